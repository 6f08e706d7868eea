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
    : QPushButton(text, parent)
{
    setFont(platform::ui::Fonts::bold(17));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
}

QSize StrokedButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    return {std::max(base.width() + 48, 160), std::max(base.height(), 56)};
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
    QRect content = rect().adjusted(16, 0, -16, 0);
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 8;
    int x = content.center().x() - (textWidth + iconWidth) / 2;
    if (iconWidth > 0) {
        const QRect iconRect(x, content.center().y() - iconSize().height() / 2, iconSize().width(), iconSize().height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += iconWidth;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace vellumin
