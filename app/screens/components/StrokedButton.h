#pragma once

#include "app/screens/components/RoundedButton.h"

namespace vellumin {

// The secondary button: an accent outline over a faint accent fill.
class StrokedButton : public RoundedButton {
    Q_OBJECT
public:
    explicit StrokedButton(QWidget* parent = nullptr);
    explicit StrokedButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vellumin
