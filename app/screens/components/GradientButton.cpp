/*
 * Draws a push button as a top-to-bottom gradient with a soft shadow and a white title. Both
 * constructors end in the one that installs the shadow, and the paint handler builds the face in
 * layers before handing the painter to the base class for icon and title.
 */
#include "app/screens/components/GradientButton.h"

#include "platform/ui/Palette.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

namespace vellumin {

using platform::ui::Palette;

GradientButton::GradientButton(QWidget* parent)
    : GradientButton(QString(), parent)
{
}

GradientButton::GradientButton(const QString& text, QWidget* parent)
    : RoundedButton(text, parent)
{
    auto shadow = std::make_unique<QGraphicsDropShadowEffect>();
    QColor colour = Palette::darkText();
    colour.setAlphaF(0.3f);
    shadow->setColor(colour);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(10); // a radius of 5 in the phone's terms: Qt counts the whole blur
    setGraphicsEffect(shadow.release());
}

void GradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 16, 16);
    QLinearGradient gradient(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
    gradient.setColorAt(0, Palette::gradientStart());
    gradient.setColorAt(1, Palette::gradientEnd());
    painter.fillPath(shape, gradient);
    if (isDown())
        painter.fillPath(shape, QColor(0, 0, 0, 30));
    if (!isEnabled())
        painter.fillPath(shape, QColor(255, 255, 255, 110));
    if (hasFocus()) {
        // A 2-pixel pen centred on an outline inset by 2 covers the band from 1 to 3 pixels inside
        // the edge; the radius drops from 16 to 14 to keep the ring's corners concentric with the
        // shape's.
        painter.setPen(QPen(Palette::darkText(), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 14, 14);
    }
    paintTitle(painter, Palette::white());
}

} // namespace vellumin
