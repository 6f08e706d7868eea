#include "app/screens/components/RoundedButton.h"

#include "platform/ui/Palette.h"

#include <QPainter>

namespace vellumin {

namespace {

// The title as drawn: a button's text marks a mnemonic with "&" and a plain ampersand with "&&".
QString shown(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

} // namespace

// Titles are plain text: "Help & Support" keeps its ampersand on screen and in a screen reader.
RoundedButton::RoundedButton(const QString& text, QWidget* parent)
    : QPushButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), parent)
{
    setFont(platform::ui::Fonts::bold(17));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
}

QSize RoundedButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    return {std::max(base.width() + 48, 160), std::max(base.height(), 56)};
}

void RoundedButton::paintTitle(QPainter& painter, const QColor& ink) const
{
    const QRect content = rect().adjusted(16, 0, -16, 0);
    const QString title = shown(text());
    const int textWidth = QFontMetrics(font()).horizontalAdvance(title);
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 8;
    int x = content.center().x() - (textWidth + iconWidth) / 2;
    if (iconWidth > 0) {
        const QRect iconRect(x, content.center().y() - iconSize().height() / 2, iconSize().width(), iconSize().height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += iconWidth;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
}

} // namespace vellumin
