#pragma once

#include <QPushButton>

class QPainter;

namespace vellumin {

// What the two large buttons share: their font, height and width, and an icon set before the centred title.
class RoundedButton : public QPushButton {
    Q_OBJECT
public:
    explicit RoundedButton(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintTitle(QPainter& painter, const QColor& ink) const;
};

} // namespace vellumin
