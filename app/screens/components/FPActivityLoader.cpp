/*
 * Draws a turning arc whose two ends move at different times within a turn. One endlessly looping
 * animation serves as the clock: its value is not read, its ticks only ask for a repaint, and
 * paintEvent works out both stroke ends and the rotation from the time in the current loop.
 * Stopping pauses that clock, so the arc keeps its shape, while setUpAnimations replaces it and
 * starts again from 0.
 */
#include "app/screens/components/FPActivityLoader.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vellumin {

namespace {

// One property animation inside the turn: starts at `begin` (a fraction of the turn) and lasts
// `length`, with ease-in-ease-out timing; before it the value is 0, after it 1.
double phase(double t, double begin, double length)
{
    static const QEasingCurve ease(QEasingCurve::InOutQuad);
    return ease.valueForProgress(std::clamp((t - begin) / length, 0.0, 1.0));
}

} // namespace

FPActivityLoader::FPActivityLoader(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Loading"));
    // Must run before other methods are used: setAnimating and currentTimeMs use m_animation
    // without a null check.
    setUpAnimations();
    // Returning to the application starts the arc afresh, as the platform drops running animations
    // of an inactive application.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            setUpAnimations();
    });
}

void FPActivityLoader::setUpAnimations()
{
    // deleteLater keeps the old animation alive until control is back in the event loop, so this
    // may also run while that animation is emitting.
    if (m_animation)
        m_animation->deleteLater();
    m_animation = std::make_unique<QVariantAnimation>(this).release();
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(m_circleTimeMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_animation->start();
    // A stopped loader still needs a started and then paused animation, because setAnimating
    // resumes only from the Paused state.
    if (!m_animating)
        m_animation->pause();
    update();
}

void FPActivityLoader::setAnimating(bool animating)
{
    m_animating = animating;
    setVisible(!(m_hideWhenNotAnimating && !m_animating));
    // Resuming keeps the loop time, where start would go back to 0. The state checks make a
    // repeated call with the same value harmless to the clock.
    if (animating && m_animation->state() == QAbstractAnimation::Paused)
        m_animation->resume();
    else if (!animating && m_animation->state() == QAbstractAnimation::Running)
        m_animation->pause();
}

void FPActivityLoader::setHideWhenNotAnimating(bool hide)
{
    m_hideWhenNotAnimating = hide;
    setVisible(!(m_hideWhenNotAnimating && !m_animating));
}

void FPActivityLoader::setStrokeColor(const QColor& color)
{
    m_strokeColor = color;
    update();
}

void FPActivityLoader::setLineWidth(qreal width)
{
    m_lineWidth = std::max<qreal>(0, width);
    update();
}

void FPActivityLoader::setCircleTimeMs(int ms)
{
    // At least 1, as the stroke and rotation methods divide by this time.
    m_circleTimeMs = std::max(1, ms);
    setUpAnimations();
}

int FPActivityLoader::currentTimeMs() const
{
    return m_animation->currentLoopTime();
}

double FPActivityLoader::strokeStart() const
{
    const double t = static_cast<double>(currentTimeMs()) / m_circleTimeMs;
    // The start waits for a third of the turn and arrives at its end. At 750 of 1500 ms, t is 0.5,
    // the progress 0.25 and the eased result 0.125.
    return phase(t, 1.0 / 3.0, 1.0 / 1.5);
}

double FPActivityLoader::strokeEnd() const
{
    const double t = static_cast<double>(currentTimeMs()) / m_circleTimeMs;
    // The end leads: it leaves at once and is done after two thirds. At the same 750 ms the
    // progress is 0.75 and the result 0.875, so three quarters of the circle are drawn.
    return phase(t, 0, 1.0 / 1.5);
}

double FPActivityLoader::rotationDegrees() const
{
    return 360.0 * currentTimeMs() / m_circleTimeMs;
}

qreal FPActivityLoader::radius() const
{
    // The pen straddles the path, so half its width is taken off to keep the stroke inside: 40 by
    // 40 with width 2 gives 19.
    return std::max<qreal>(0, std::min(width(), height()) / 2.0 - m_lineWidth / 2);
}

void FPActivityLoader::paintEvent(QPaintEvent*)
{
    const double start = strokeStart();
    const double end = strokeEnd();
    const qreal r = radius();
    if (end <= start || r <= 0 || m_lineWidth <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect()).center());
    painter.rotate(rotationDegrees());
    painter.setPen(QPen(m_strokeColor, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // The path runs clockwise from angle 0 (three o'clock); Qt counts angles anticlockwise.
    const QRectF circle(-r, -r, 2 * r, 2 * r);
    // drawArc takes sixteenths of a degree. A start of 0.125 and an end of 0.875 give -720 and a
    // span of -4320, which is 270 degrees clockwise.
    painter.drawArc(circle, static_cast<int>(std::lround(-start * 360 * 16)),
                    -static_cast<int>(std::lround((end - start) * 360 * 16)));
}

} // namespace vellumin
