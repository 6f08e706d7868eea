/*
 * Fills a widget with a two-stop linear gradient along its vertical or horizontal middle line. The
 * setters store a value and request a repaint, and painting takes the axis from the current size,
 * so a resize needs no extra work.
 */
#include "app/screens/components/GradientView.h"

#include "platform/ui/Palette.h"

#include <QLinearGradient>
#include <QPainter>

namespace vellumin {

GradientView::GradientView(QWidget* parent)
    : QWidget(parent)
    , m_start(platform::ui::Palette::gradientStart())
    , m_end(platform::ui::Palette::gradientEnd())
{
}

void GradientView::setVertical(bool vertical)
{
    m_vertical = vertical;
    update();
}

void GradientView::setStartColor(const QColor& color)
{
    m_start = color;
    update();
}

void GradientView::setEndColor(const QColor& color)
{
    m_end = color;
    update();
}

QPointF GradientView::startPoint() const
{
    // For a view of 200 by 100 the vertical axis runs from (100, 0) to (100, 100), the horizontal
    // one from (0, 50) to (200, 50).
    return m_vertical ? QPointF(width() / 2.0, 0) : QPointF(0, height() / 2.0);
}

QPointF GradientView::endPoint() const
{
    return m_vertical ? QPointF(width() / 2.0, height()) : QPointF(width(), height() / 2.0);
}

void GradientView::paintEvent(QPaintEvent*)
{
    QLinearGradient gradient(startPoint(), endPoint());
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    QPainter(this).fillRect(rect(), gradient);
}

} // namespace vellumin
