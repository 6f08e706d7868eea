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
    : QPushButton(text, parent)
{
    auto shadow = std::make_unique<QGraphicsDropShadowEffect>();
    QColor colour = Palette::darkText();
    colour.setAlphaF(0.3f);
    shadow->setColor(colour);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(10); // a radius of 5 in the phone's terms: Qt counts the whole blur
    setGraphicsEffect(shadow.release());
    setFont(platform::ui::Fonts::bold(17));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
}

QSize GradientButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    return {std::max(base.width() + 48, 160), std::max(base.height(), 56)};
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
        painter.setPen(QPen(Palette::darkText(), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 14, 14);
    }
    // The image sits in front of the gradient, before the title.
    QRect content = rect().adjusted(16, 0, -16, 0);
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 8;
    int x = content.center().x() - (textWidth + iconWidth) / 2;
    if (iconWidth > 0) {
        const QRect iconRect(x, content.center().y() - iconSize().height() / 2, iconSize().width(), iconSize().height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += iconWidth;
    }
    painter.setPen(Palette::white());
    painter.setFont(font());
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace vellumin
