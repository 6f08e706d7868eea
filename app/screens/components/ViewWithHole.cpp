/*
 * Paints a solid fill with a rounded gap at the place of another widget. An event filter on that
 * widget requests a repaint when it moves or resizes, and painting works out the gap afresh from
 * the current positions.
 */
#include "app/screens/components/ViewWithHole.h"

#include "platform/ui/Palette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace vellumin {

ViewWithHole::ViewWithHole(QWidget* parent)
    : QWidget(parent)
    , m_fill(platform::ui::Palette::white())
{
}

void ViewWithHole::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void ViewWithHole::setTransparentHoleView(QWidget* view)
{
    if (m_hole)
        m_hole->removeEventFilter(this);
    m_hole = view;
    if (view)
        view->installEventFilter(this);
    update();
}

// Both origins are taken in window coordinates and subtracted, so the two widgets need a common
// window but not a common parent: a hole at (120, 80) with this view at (20, 30) starts at (100,
// 50).
QRectF ViewWithHole::holeRect() const
{
    if (!m_hole)
        return {};
    // The hole view's frame, wherever it sits in the window.
    const QPoint origin = m_hole->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    return QRectF(origin, QSizeF(m_hole->size()));
}

void ViewWithHole::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Odd-even filling counts the inner rounded rectangle as outside the shape, which leaves it
    // unpainted.
    shape.setFillRule(Qt::OddEvenFill);
    shape.addRect(QRectF(rect()));
    const QRectF hole = holeRect();
    if (!hole.isEmpty())
        shape.addRoundedRect(hole, kCornerRadius, kCornerRadius);
    painter.fillPath(shape, m_fill);
}

bool ViewWithHole::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_hole && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QWidget::eventFilter(watched, event);
}

} // namespace vellumin
