#include "app/screens/components/StrokedButton.h"

#include "platform/ui/Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace vellumin {

using platform::ui::Palette;

StrokedButton::StrokedButton(QWidget* parent)
    : StrokedButton(QString(), parent)
{
}

StrokedButton::StrokedButton(const QString& text, QWidget* parent)
    : RoundedButton(text, parent)
{
}

void StrokedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the bounds, as a clipped layer border does.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 16, 16);
    painter.setClipPath(clip);
    QColor fill = Palette::accent();
    fill.setAlphaF(isDown() ? 0.35f : 0.2f);
    painter.fillPath(clip, fill);
    painter.setPen(QPen(Palette::accent(), hasFocus() ? 6 : 4)); // half of it is clipped away
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
    painter.setClipping(false);
    QColor ink = Palette::darkText();
    if (!isEnabled())
        ink = Palette::secondaryText();
    paintTitle(painter, ink);
}

} // namespace vellumin
