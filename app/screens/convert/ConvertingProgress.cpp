/*
 * Draws the round status display as stacked sibling widgets: two shadow discs at the bottom, then
 * the progress ring and the spinning arc, and the white disc with the status image on top. place()
 * derives the geometry from the widget's size, so it runs from the constructor, on a resize and
 * when the normal look is restored. A failed flag gates the arc: after setFailedLook(),
 * setActivityVisible() cannot bring it back until setNormalLook() clears the flag.
 */
#include "app/screens/convert/ConvertingProgress.h"

#include "app/screens/components/FPActivityLoader.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Palette.h"
#include "platform/ui/ProgressRing.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPropertyAnimation>

#include <algorithm>

namespace vellumin {

using namespace platform::ui;

namespace {

// A round view of one fill colour casting a shadow without offset.
QWidget* makeShadow(QWidget* parent, const QString& name, const QColor& color, qreal radius)
{
    auto view = std::make_unique<QWidget>(parent);
    view->setObjectName(name);
    view->setAttribute(Qt::WA_StyledBackground);
    auto shadow = std::make_unique<QGraphicsDropShadowEffect>();
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(radius * 2);
    shadow->setColor(color);
    // The view takes ownership of the effect, as the parent does of the view, so both pointers are
    // released, not deleted.
    view->setGraphicsEffect(shadow.release());
    return view.release();
}

void setRound(QWidget* view, const QColor& fill)
{
    // Half the width gives a full circle only because place() hands over squares: 168 px yields a
    // radius of 84. The object name in the selector keeps the style from reaching child widgets
    // such as the image label.
    const int radius = view->width() / 2;
    view->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: %3px; }")
                            .arg(view->objectName(), fill.name(), QString::number(radius)));
}

} // namespace

ConvertingProgress::ConvertingProgress(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("progressView"));
    m_blackShadow = makeShadow(this, QStringLiteral("blackShadow"), Qt::black, 12);
    m_greenShadow = makeShadow(this, QStringLiteral("greenShadow"), Palette::accent(), 30);
    m_ring = new ProgressRing(this);
    m_ring->setObjectName(QStringLiteral("convert_progress_ring"));
    m_ring->setAccessibleName(tr("Progress"));
    m_ring->setLineWidth(8);
    m_ring->setTrackColor(Palette::lightBox());
    m_loader = new FPActivityLoader(this);
    m_loader->setObjectName(QStringLiteral("activityLoader"));
    m_loader->setLineWidth(8);
    m_loader->setCircleTimeMs(2000);
    m_loader->setStrokeColor(Palette::accent());
    m_loader->setHideWhenNotAnimating(false);
    m_loader->hide();
    m_statusContainer = new QWidget(this);
    m_statusContainer->setObjectName(QStringLiteral("statusCircle"));
    m_statusContainer->setAttribute(Qt::WA_StyledBackground);
    m_statusImageView = new QLabel(m_statusContainer);
    m_statusImageView->setObjectName(QStringLiteral("statusImageView"));
    m_statusImageView->setAlignment(Qt::AlignCenter);
    m_ringAnimation = new QPropertyAnimation(m_ring, "progress", this);
    setFixedSize(sizeHint());
    // Qt defers the resize event of a widget that is not shown yet, so the first layout is done by
    // hand.
    place();
}

void ConvertingProgress::setNormalLook()
{
    m_failed = false;
    if (auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(m_greenShadow->graphicsEffect()))
        glow->setColor(Palette::accent());
    m_ring->show();
    m_loader->show();
    m_loader->setAnimating(true);
    // Also stops a ring animation left over from an earlier run.
    setProgress(0);
    place();
}

void ConvertingProgress::setFailedLook()
{
    m_failed = true;
    if (auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(m_greenShadow->graphicsEffect()))
        glow->setColor(Qt::red);
    m_ringAnimation->stop();
    m_ring->hide();
    m_loader->setAnimating(false);
    m_loader->hide();
}

QColor ConvertingProgress::glowColor() const
{
    auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(m_greenShadow->graphicsEffect());
    return glow ? glow->color() : QColor();
}

void ConvertingProgress::setProgress(double percent, int durationMs)
{
    // A running animation would overwrite a value set directly, so it ends first.
    m_ringAnimation->stop();
    // The ring works in fractions: 45 becomes 0.45, and 130 is held at 1.0.
    const double target = std::clamp(percent, 0.0, 100.0) / 100.0;
    if (durationMs <= 0) {
        m_ring->setProgress(target);
        return;
    }
    m_ringAnimation->setDuration(durationMs);
    // Starting from the value now on display lets a new figure that arrives mid-animation carry on
    // without a jump.
    m_ringAnimation->setStartValue(m_ring->progress());
    m_ringAnimation->setEndValue(target);
    m_ringAnimation->start();
}

double ConvertingProgress::progress() const
{
    return m_ring->progress() * 100.0;
}

void ConvertingProgress::setActivityVisible(bool visible)
{
    if (m_failed)
        visible = false;
    // Stopping the loader shows it again unless it hides itself: set the visibility last.
    m_loader->setAnimating(visible);
    m_loader->setVisible(visible);
}

bool ConvertingProgress::isActivityVisible() const
{
    // isHidden() looks at the loader's own flag, so the answer holds even before the window is
    // shown.
    return !m_loader->isHidden();
}

void ConvertingProgress::setStatusImage(const QString& name)
{
    m_imageName = name;
    drawImage();
}

void ConvertingProgress::drawImage()
{
    if (m_imageName.isEmpty())
        return;
    const int side = m_statusContainer->width() * 45 / 100;
    m_statusImageView->setPixmap(
        ImageAsset::pixmap(m_imageName, QSize(side, side), devicePixelRatioF(), Palette::accent()));
}

void ConvertingProgress::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ConvertingProgress::place()
{
    const int side = std::min(width(), height());
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    m_ring->setGeometry(square);
    m_loader->setGeometry(square);
    const int inner = side - 2 * 26;
    // QRect::center() rounds down: for a 220 px square at 0 it is 109. With inner at 168, the +1
    // puts the core at 109 - 84 + 1 = 26, which leaves 26 px for ring and arc on both sides.
    const QRect core(square.center().x() - inner / 2 + 1, square.center().y() - inner / 2 + 1, inner, inner);
    for (QWidget* view : {m_blackShadow, m_greenShadow, m_statusContainer})
        view->setGeometry(core);
    // Corner radii follow the size on every layout.
    setRound(m_blackShadow, Palette::white());
    setRound(m_greenShadow, Palette::white());
    setRound(m_statusContainer, Palette::white());
    m_statusImageView->setGeometry(m_statusContainer->rect());
    // The pixmap is rendered to fit the disc (168 px gives 75), so a new layout needs a new one.
    drawImage();
}

} // namespace vellumin
