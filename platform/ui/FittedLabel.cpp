/*
 * Shrinks a line of text first and elides it only after that, starting each time from the
 * untouched full text and base font, so a label that was narrow recovers fully when it widens. The
 * setters and each change of width end in fit(), which picks the font, cuts the text with fitted()
 * and hands the result to QLabel.
 */
#include "platform/ui/FittedLabel.h"

#include "platform/ui/Palette.h"

#include <QFontMetricsF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

FittedLabel::FittedLabel(QWidget* parent, Elision elision, qreal minimumScale)
    : QLabel(parent)
    , m_base(font())
    , m_elision(elision)
    , m_minimumScale(minimumScale)
{
    // Ignored makes a layout disregard the width hint, so a long text cannot force its window
    // wider.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void FittedLabel::setFullText(const QString& text)
{
    m_full = text;
    setAccessibleName(text);
    setToolTip(text);
    fit();
}

void FittedLabel::setBaseFont(const QFont& font)
{
    m_base = font;
    fit();
}

void FittedLabel::setDecorator(std::function<QString(const QString&)> decorator)
{
    m_decorator = std::move(decorator);
    fit();
}

QString FittedLabel::fitted(const QString& text, const QFontMetricsF& metrics, qreal width, Elision elision)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0, as in ".profile", does not count as the start of an extension.
    if (elision == Elision::keepExtension && dot > 0) {
        const QString extension = text.mid(dot);
        const qreal room = width - metrics.horizontalAdvance(extension);
        if (room > metrics.horizontalAdvance(QStringLiteral("\u2026")))
            return metrics.elidedText(text.left(dot), Qt::ElideMiddle, room) + extension;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QSize FittedLabel::sizeHint() const
{
    // The last pixel is the one fit() takes off again: with no margins, a text 100.2 wide asks for
    // 102, which leaves room for 101.
    const int frame = width() - contentsRect().width() + 2 * margin() + std::max(0, indent()) + 1;
    const qreal text = QFontMetricsF(m_base).horizontalAdvance(m_full);
    return {frame + int(std::ceil(text)), QLabel::sizeHint().height()};
}

QSize FittedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Height plays no part in the fit, so a change of height alone is ignored.
    if (event->size().width() != event->oldSize().width())
        fit();
}

void FittedLabel::fit()
{
    const qreal room = contentsRect().width() - 2 * margin() - std::max(0, indent()) - 1;
    QFont font = room > 0 ? Fonts::fitted(m_base, m_full, room, m_minimumScale) : m_base;
    setFont(font);
    const QString shown = room > 0 ? fitted(m_full, QFontMetricsF(font), room, m_elision) : m_full;
    // The decorator gets text that is already cut, so its markup is neither measured nor elided.
    setText(m_decorator ? m_decorator(shown) : shown);
}

} // namespace platform::ui
