#pragma once

#include <QPushButton>

namespace vellumin {

// The secondary button: an accent outline over a faint accent fill.
class StrokedButton : public QPushButton {
    Q_OBJECT
public:
    explicit StrokedButton(QWidget* parent = nullptr);
    explicit StrokedButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vellumin
