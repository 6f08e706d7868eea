/*
 * Reduces HTML to plain text in passes whose order matters. Breaks first become two Unicode
 * separators, then the remaining tags go, white space is collapsed and entities are decoded.
 * Splitting at the separators at the end gives the lines and blocks.
 */
#include "app/core/HtmlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace vellumin {

namespace {

// Neither separator is in the white-space pattern of plain, so they survive the collapse that
// turns the source's own new lines into blanks.
constexpr QChar kLineBreak = QChar::LineSeparator;
constexpr QChar kBlockBreak = QChar::ParagraphSeparator;

QString decodeEntities(const QString& text)
{
    static const QHash<QString, QChar> named = {
        {QStringLiteral("amp"), QLatin1Char('&')},   {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},    {QStringLiteral("quot"), QLatin1Char('"')},
        {QStringLiteral("apos"), QLatin1Char('\'')}, {QStringLiteral("nbsp"), QLatin1Char(' ')},
    };
    // The digit limits keep each number within a uint, so the range test below sees the true
    // value.
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]+);"));
    QString decoded;
    qsizetype last = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString name = match.captured(1);
        QString replacement = match.captured(0); // an entity not known here stays as written
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and values past the Unicode range are no characters, so "&#0;"
            // stays as written. "&#x41;" is read as hexadecimal 41, which is 65, and becomes "A".
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t character = code;
                replacement = QString::fromUcs4(&character, 1);
            }
        } else if (const auto found = named.constFind(name); found != named.constEnd()) {
            replacement = *found;
        }
        // Copies the text between the previous entity and this one; last is where the previous one
        // ended.
        decoded += QStringView(text).mid(last, match.capturedStart() - last);
        decoded += replacement;
        last = match.capturedEnd();
    }
    decoded += QStringView(text).mid(last);
    return decoded;
}

} // namespace

QString HtmlText::plain(const QString& html)
{
    // The back reference makes the end tag match the start tag. A style element that is never
    // closed does not match, so only its tag goes later and its content stays.
    static const QRegularExpression hidden(QStringLiteral("<(head|style|script|title)\\b[^>]*>.*?</\\1\\s*>|<!--.*?-->"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression lineBreak(QStringLiteral("<br\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression block(
        QStringLiteral("</?(p|div|h[1-6]|li|ul|ol|tr|table|blockquote|pre|body|html)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression space(QStringLiteral("[ \\t\\r\\n\\f]+"));

    QString text = html;
    // Must come before the tag pass, which would strip the script tags and leave the script as
    // text.
    text.remove(hidden);
    text.replace(lineBreak, QString(kLineBreak));
    text.replace(block, QString(kBlockBreak));
    text.remove(tag);
    text.replace(space, QStringLiteral(" "));
    // Decoding follows tag removal so that "&lt;b&gt;" shows as "<b>" and is not dropped as a tag.
    text = decodeEntities(text);

    QStringList blocks;
    for (const QString& part : text.split(kBlockBreak)) {
        QStringList lines;
        for (const QString& line : part.split(kLineBreak))
            lines << line.trimmed();
        const QString joined = lines.join(QLatin1Char('\n'));
        // Adjacent block tags leave blank parts, dropped here: "<p>A</p> <p>B<br>C</p>" gives "A",
        // "B" and "C" on three lines.
        if (!joined.trimmed().isEmpty())
            blocks << joined;
    }
    return blocks.join(QLatin1Char('\n'));
}

} // namespace vellumin
