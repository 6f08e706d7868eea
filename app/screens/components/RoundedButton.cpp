#include "app/screens/components/RoundedButton.h"

#include "platform/ui/Palette.h"

#include <QEvent>
#include <QFontMetrics>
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
    m_designedFont = font();
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
}

QSize RoundedButton::sizeHint() const
{
    // Asked for at the designed size: the fitted one would let a layout squeeze the button further.
    const QString title = shown(text());
    const QSize base = QPushButton::sizeHint();
    const int wider = QFontMetrics(m_designedFont).horizontalAdvance(title) - fontMetrics().horizontalAdvance(title);
    return {std::max(base.width() + wider + 48, 160), std::max(base.height(), 56)};
}

void RoundedButton::fitTitle()
{
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 8;
    const QFont fitted = platform::ui::Fonts::fitted(m_designedFont, shown(text()), width() - 32 - iconWidth, 0.6);
    if (fitted == font())
        return;
    m_fitting = true;
    setFont(fitted);
    m_fitting = false;
}

void RoundedButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_designedFont = font();
        fitTitle();
    }
    QPushButton::changeEvent(event);
}

void RoundedButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    fitTitle();
}



void RoundedButton::paintTitle(QPainter& painter, const QColor& ink)
{
    // The title may have changed since the last resize; fitting again costs nothing when it still fits.
    fitTitle();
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
