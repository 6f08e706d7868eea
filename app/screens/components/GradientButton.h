#pragma once

#include "app/screens/components/RoundedButton.h"

namespace vellumin {

// The main call to action: white text on a rounded gradient with a soft shadow.
class GradientButton : public RoundedButton {
    Q_OBJECT
public:
    explicit GradientButton(QWidget* parent = nullptr);
    explicit GradientButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vellumin
