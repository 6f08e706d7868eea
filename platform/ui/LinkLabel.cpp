/*
 * Builds escaped rich text from plain text and a list of links, and reports an activated anchor as
 * its target. render() rebuilds the whole markup from the stored text, links and colour, so the
 * setters for these only store and call it. Separately, resizeEvent() shrinks the font from
 * m_designedFont, which changeEvent() keeps current; m_shrinking tells the label's own font
 * changes from outside ones.
 */
#include "platform/ui/LinkLabel.h"

#include "platform/ui/Palette.h"

#include <QEvent>
#include <QFocusEvent>
#include <QUrl>

namespace platform::ui {

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
    , m_linkColor(Palette::linkBlue())
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    // With external links on, QLabel would open the address itself and not emit linkActivated.
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLabel::linkActivated, this, [this](const QString& href) {
        // Targets travel percent-encoded inside the anchor so that any text survives the markup.
        Q_EMIT linkTapped(QUrl::fromPercentEncoding(href.mid(1).toUtf8()));
    });
}

void LinkLabel::setLinkedText(const QString& text, const std::vector<Link>& links)
{
    m_plain = text;
    m_links = links;
    setAccessibleName(text);
    render();
}

void LinkLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    // Tab lands on a link at once: the label and its first link are one stop, not two.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
}

void LinkLabel::setLinkColor(const QColor& color)
{
    m_linkColor = color;
    render();
}

void LinkLabel::render()
{
    struct Span {
        qsizetype start, length;
        QString target;
    };
    std::vector<Span> spans;
    for (const Link& link : m_links) {
        // Searching for an empty string would match at 0, so an empty link text is ruled out
        // first.
        const qsizetype at = link.text.isEmpty() ? -1 : m_plain.indexOf(link.text);
        if (at < 0)
            continue;
        // The link listed first wins. After "Terms" at 0 to 5, "Terms of" also starts at 0 and is
        // dropped; spans that merely touch are both kept.
        const bool overlaps = std::any_of(spans.begin(), spans.end(), [&](const Span& s) {
            return at < s.start + s.length && s.start < at + link.text.size();
        });
        if (!overlaps)
            spans.push_back({at, link.text.size(), link.target});
    }
    // The list order set the priority; the assembly below needs the order of position.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    QString html;
    qsizetype pos = 0;
    for (const Span& span : spans) {
        html += m_plain.mid(pos, span.start - pos).toHtmlEscaped();
        // The three arguments go in with a single arg() call. Chained calls would take a "%20" in
        // the encoded target for a placeholder.
        html += QStringLiteral("<a href=\"#%1\" style=\"color:%2; font-weight:bold; text-decoration:none;\">%3</a>")
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(span.target)), m_linkColor.name(),
                         m_plain.mid(span.start, span.length).toHtmlEscaped());
        pos = span.start + span.length;
    }
    html += m_plain.mid(pos).toHtmlEscaped();
    // Done after the escaping, which would otherwise turn the tags into visible text.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    setText(html);
}

void LinkLabel::setShrinkToFit(qreal minimumPointSize)
{
    m_minimumPointSize = minimumPointSize;
    m_designedFont = font();
}

void LinkLabel::changeEvent(QEvent* event)
{
    // Without this check a shrunken font would become the designed one, and the text could not
    // grow back.
    if (event->type() == QEvent::FontChange && !m_shrinking)
        m_designedFont = font();
    QLabel::changeEvent(event);
}

void LinkLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_minimumPointSize <= 0 || !wordWrap())
        return;
    // Each pass restarts at the designed size, so text regains its size when there is room again.
    QFont fitted = m_designedFont;
    m_shrinking = true;
    setFont(fitted);
    // With 14 designed and a minimum of 13, it tries 14, 13.5 and 13, then stops even if the text
    // is still too tall.
    while (heightForWidth(width()) > height() && fitted.pointSizeF() - 0.5 >= m_minimumPointSize) {
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
        setFont(fitted);
    }
    m_shrinking = false;
}

} // namespace platform::ui
