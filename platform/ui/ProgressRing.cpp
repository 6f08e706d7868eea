/*
 * Stores progress as the integer value of a progress bar with 1000 steps and paints it as a ring.
 * setProgress turns a fraction into steps, progress turns them back, and paintEvent draws the
 * whole track first and the arc over it.
 */
#include "platform/ui/ProgressRing.h"

#include "platform/ui/Palette.h"

#include <QConicalGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::ui {

ProgressRing::ProgressRing(QWidget* parent)
    : QProgressBar(parent)
    , m_track(Palette::lightBox())
    , m_start(Palette::gradientStart())
    , m_end(Palette::gradientEnd())
{
    setRange(0, kSteps);
    setValue(0);
    setTextVisible(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

double ProgressRing::progress() const
{
    return static_cast<double>(value()) / kSteps;
}

void ProgressRing::setProgress(double progress)
{
    // Clamping lets NaN through and rounding it has no defined result, so it counts as zero.
    // Otherwise the fraction is rounded to a step: 0.1234 is stored as 123 and read back as 0.123.
    if (std::isnan(progress))
        progress = 0;
    setValue(static_cast<int>(std::lround(std::clamp(progress, 0.0, 1.0) * kSteps)));
    update();
}

void ProgressRing::setLineWidth(qreal width)
{
    m_lineWidth = std::max<qreal>(0.5, width);
    update();
}

void ProgressRing::setTrackColor(const QColor& color)
{
    m_track = color;
    update();
}

void ProgressRing::setProgressColors(const QColor& start, const QColor& end)
{
    m_start = start;
    m_end = end;
    update();
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal lineWidth = std::min(m_lineWidth, side / 2);
    // The pen is centred on the circle, so half its width is taken off to keep the stroke inside:
    // side 120 and width 8 give 56.
    const qreal radius = side / 2 - lineWidth / 2;
    if (radius <= 0)
        return;
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.setPen(QPen(m_track, lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(circle);
    const double fraction = progress();
    if (fraction <= 0)
        return;
    // From twelve o'clock, clockwise.
    QConicalGradient gradient(centre, 90);
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    painter.setPen(QPen(QBrush(gradient), lineWidth, Qt::SolidLine, Qt::RoundCap));
    // A negative span runs clockwise; a quarter is -1440 sixteenths of a degree.
    painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(fraction * 360 * 16)));
}

} // namespace platform::ui
