#include "platform/ui/FittedLabel.h"

#include "platform/ui/Palette.h"

#include <QFontMetricsF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::ui {

FittedLabel::FittedLabel(QWidget* parent, Elision elision, qreal minimumScale)
    : QLabel(parent)
    , m_base(font())
    , m_elision(elision)
    , m_minimumScale(minimumScale)
{
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

namespace {

const char* const kFullTextProperty = "fullText";

// Lines `text` takes wrapped at word boundaries in `room`, or nothing when a word alone is too wide.
std::optional<int> wrappedLines(const QFontMetricsF& metrics, const QString& text, qreal room)
{
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, text);
    if (needed.width() > room + 0.5)
        return std::nullopt;
    return std::max(1, int(std::lround(needed.height() / metrics.lineSpacing())));
}

// The lines a font may use: maxLines, fewer when a height bounds them.
int allowedLines(const QFontMetricsF& metrics, int maxLines, int maxHeight)
{
    if (maxHeight <= 0)
        return maxLines;
    return std::clamp(int(maxHeight / metrics.lineSpacing()), 1, maxLines);
}

struct Fit {
    QFont font;
    QString shown;
    bool wrapped = false;
    int height = 0;
};

Fit fitText(const QFont& base, const QString& text, qreal room, int maxLines, qreal minimumScale, int maxHeight,
            FittedLabel::Elision elision)
{
    const auto lineHeight = [](const QFont& font, int lines) {
        return int(std::ceil(QFontMetricsF(font).lineSpacing() * lines));
    };
    if (room <= 0 || text.isEmpty())
        return {base, text, false, lineHeight(base, 1)};
    // Down in small steps to the smallest size allowed; at each size one line first, then more.
    for (qreal scale = 1.0;; scale = std::max(minimumScale, scale - 0.05)) {
        QFont font = base;
        font.setPointSizeF(base.pointSizeF() * scale);
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= room)
            return {font, text, false, lineHeight(font, 1)};
        const int allowed = allowedLines(metrics, maxLines, maxHeight);
        if (allowed > 1) {
            if (const auto lines = wrappedLines(metrics, text, room); lines && *lines <= allowed)
                return {font, text, true, lineHeight(font, *lines)};
            // A file's name has no spaces to break at: it may break between any two characters.
            if (elision == FittedLabel::Elision::keepExtension) {
                QString breakable;
                for (const QChar c : text)
                    breakable += breakable.isEmpty() ? QString(c) : QString(QChar(0x200B)) + c;
                if (const auto lines = wrappedLines(metrics, breakable, room); lines && *lines <= allowed)
                    return {font, breakable, true, lineHeight(font, *lines)};
            }
        }
        if (scale <= minimumScale)
            break;
    }
    QFont smallest = base;
    smallest.setPointSizeF(base.pointSizeF() * minimumScale);
    return {smallest, FittedLabel::fitted(text, QFontMetricsF(smallest), room, elision), false, lineHeight(smallest, 1)};
}

} // namespace

int FittedLabel::fitInLines(QLabel* label, const QFont& base, const QString& text, int room, int maxLines,
                            qreal minimumScale, int maxHeight)
{
    const Fit fit = fitText(base, text, room, maxLines, minimumScale, maxHeight, Elision::end);
    label->setFont(fit.font);
    label->setWordWrap(fit.wrapped);
    label->setText(fit.shown);
    label->setProperty(kFullTextProperty, text);
    // What the label needs as drawn, with whatever font stands in for the script.
    return fit.wrapped ? std::max(fit.height, label->heightForWidth(room)) : std::max(fit.height, label->sizeHint().height());
}

void FittedLabel::setFullText(const QString& text)
{
    m_full = text;
    setAccessibleName(text);
    setToolTip(text);
    setProperty(kFullTextProperty, text);
    // Ignored as a hint, so it is asked for outright.
    setMinimumWidth(minimumSizeHint().width());
    fit();
}

void FittedLabel::setMaximumLines(int lines, bool limitedByHeight)
{
    m_lines = std::max(1, lines);
    m_limitedByHeight = limitedByHeight;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(hasHeightForWidth());
    setSizePolicy(policy);
    fit();
}

int FittedLabel::heightForWidth(int width) const
{
    const int frame = (this->width() - contentsRect().width()) + 2 * margin() + std::max(0, indent()) + 1;
    const Fit fit = fitText(m_base, m_full, width - frame, m_lines, m_minimumScale,
                            m_limitedByHeight ? contentsRect().height() : 0, m_elision);
    return fit.height + (height() - contentsRect().height());
}

void FittedLabel::setBaseFont(const QFont& font)
{
    m_base = font;
    setMinimumWidth(minimumSizeHint().width());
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
    const int frame = width() - contentsRect().width() + 2 * margin() + std::max(0, indent()) + 1;
    const qreal text = QFontMetricsF(m_base).horizontalAdvance(m_full);
    return {frame + int(std::ceil(text)), QLabel::sizeHint().height()};
}

QSize FittedLabel::minimumSizeHint() const
{
    // A name elided with its extension still shows enough of itself to be told apart.
    int width = 0;
    if (m_elision == Elision::keepExtension && !m_full.isEmpty()) {
        QFont smallest = m_base;
        smallest.setPointSizeF(m_base.pointSizeF() * m_minimumScale);
        const qsizetype dot = m_full.lastIndexOf(QLatin1Char('.'));
        const QString base = dot > 0 ? m_full.left(dot) : m_full;
        if (base.size() > kKeptNameCharacters) {
            const QString kept = base.left(kKeptNameCharacters / 2) + QStringLiteral("\u2026") +
                                 base.right(kKeptNameCharacters - kKeptNameCharacters / 2) + (dot > 0 ? m_full.mid(dot) : QString());
            const int frame = this->width() - contentsRect().width() + 2 * margin() + std::max(0, indent()) + 2;
            width = frame + int(std::ceil(QFontMetricsF(smallest).horizontalAdvance(kept)));
        }
    }
    return {width, QLabel::minimumSizeHint().height()};
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width() || (m_limitedByHeight && event->size().height() != event->oldSize().height()))
        fit();
}

void FittedLabel::fit()
{
    const qreal room = contentsRect().width() - 2 * margin() - std::max(0, indent()) - 1;
    const Fit fit = fitText(m_base, m_full, room, m_lines, m_minimumScale, m_limitedByHeight ? contentsRect().height() : 0, m_elision);
    setFont(fit.font);
    setWordWrap(fit.wrapped);
    setText(m_decorator ? m_decorator(fit.shown) : fit.shown);
    if (hasHeightForWidth())
        updateGeometry();
}

} // namespace platform::ui
