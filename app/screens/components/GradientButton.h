#pragma once

#include <QPushButton>

namespace vellumin {

// The main call to action: white text on a rounded gradient with a soft shadow.
class GradientButton : public QPushButton {
    Q_OBJECT
public:
    explicit GradientButton(QWidget* parent = nullptr);
    explicit GradientButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vellumin
