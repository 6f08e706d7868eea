#pragma once

#include <QColor>
#include <QWidget>

namespace vellumin {

// A two-colour gradient fill, top to bottom or left to right, behind its child widgets.
class GradientView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool isVertical READ isVertical WRITE setVertical)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor)
public:
    explicit GradientView(QWidget* parent = nullptr);

    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical);
    QColor startColor() const { return m_start; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return m_end; }
    void setEndColor(const QColor& color);

    // The gradient's two ends in the view's coordinates, for the current size.
    QPointF startPoint() const;
    QPointF endPoint() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_vertical = true;
    QColor m_start;
    QColor m_end;
};

} // namespace vellumin
