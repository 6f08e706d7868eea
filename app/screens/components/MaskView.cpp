/*
 * Fades a widget and its children towards two opposite edges by putting a gradient mask on an
 * opacity effect. The mask is laid out in pixels, so a new direction, new locations or a new size
 * rebuilds it. The visibility query computes the same curve by arithmetic, so the two must be
 * changed together.
 */
#include "app/screens/components/MaskView.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>

#include <algorithm>

namespace vellumin {

namespace {
constexpr double kFaded = 0.1;
}

MaskView::MaskView(QWidget* parent)
    : QWidget(parent)
{
    auto effect = std::make_unique<QGraphicsOpacityEffect>();
    effect->setOpacity(1.0); // the mask alone decides
    // The widget takes ownership here. The effect must be installed before updateMask runs,
    // because that method finds it through graphicsEffect() and returns early without one.
    setGraphicsEffect(effect.release());
    updateMask();
}

void MaskView::setVertical(bool vertical)
{
    m_vertical = vertical;
    updateMask();
}

bool MaskView::setLocations(const QList<double>& locations)
{
    if (locations.size() != 4 || !std::is_sorted(locations.begin(), locations.end()) || locations.front() < 0 ||
        locations.back() > 1)
        return false;
    m_locations = locations;
    updateMask();
    return true;
}

double MaskView::visibilityAt(const QPointF& point) const
{
    const double extent = m_vertical ? height() : width();
    // A view without extent counts as fully visible, which also avoids a division by zero below.
    if (extent <= 0)
        return 1;
    const double t = std::clamp((m_vertical ? point.y() : point.x()) / extent, 0.0, 1.0);
    const double stops[4] = {kFaded, 1, 1, kFaded};
    if (t <= m_locations[0])
        return kFaded;
    for (int i = 1; i < 4; ++i) {
        if (t <= m_locations[i]) {
            const double span = m_locations[i] - m_locations[i - 1];
            const double f = span > 0 ? (t - m_locations[i - 1]) / span : 1;
            // With a width of 200 and the default locations, x = 5 gives t = 0.025, halfway from 0
            // to 0.05, so the result is 0.1 + 0.9 * 0.5 = 0.55.
            return stops[i - 1] + (stops[i] - stops[i - 1]) * f;
        }
    }
    return kFaded;
}

void MaskView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void MaskView::updateMask()
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (!effect)
        return;
    const QPointF start = m_vertical ? QPointF(width() / 2.0, 0) : QPointF(0, height() / 2.0);
    const QPointF end = m_vertical ? QPointF(width() / 2.0, height()) : QPointF(width(), height() / 2.0);
    QLinearGradient gradient(start, end);
    QColor faded(0, 0, 0);
    faded.setAlphaF(static_cast<float>(kFaded));
    gradient.setColorAt(m_locations[0], faded);
    gradient.setColorAt(m_locations[1], Qt::black);
    gradient.setColorAt(m_locations[2], Qt::black);
    gradient.setColorAt(m_locations[3], faded);
    effect->setOpacityMask(gradient);
    update();
}

} // namespace vellumin
