#include "app/core/PseudoTranslator.h"

#include <QHash>

#include <algorithm>

namespace vellumin {

namespace {

QChar accented(QChar c)
{
    static const QHash<QChar, QChar> table = [] {
        const QString plain = QStringLiteral("abcdefghijklmnoprstuwyzABCDEFGHIJKLMNOPRSTUWYZ");
        const QString marked = QStringLiteral("åƀçďéƒĝĥîĵķļɱñöƥŕšţûŵýžÅƁÇĎÉƑĜĤÎĴĶĻṀÑÖƤŔŠŢÛŴÝŽ");
        QHash<QChar, QChar> map;
        for (qsizetype i = 0; i < plain.size(); ++i)
            map.insert(plain.at(i), marked.at(i));
        return map;
    }();
    return table.value(c, c);
}

// Length of a placeholder or markup starting at `at`, copied as it is; 0 for an ordinary character.
qsizetype verbatimLength(const QString& text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c == QLatin1Char('%') && at + 1 < text.size()) {
        qsizetype end = at + 1;
        if (text.at(end) == QLatin1Char('L'))
            ++end;
        if (end < text.size() && (text.at(end) == QLatin1Char('n') || text.at(end) == QLatin1Char('@') || text.at(end) == QLatin1Char('%')))
            return end + 1 - at;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        return end - at > 1 ? end - at : 0;
    }
    const QChar close = c == QLatin1Char('<') ? QLatin1Char('>') : c == QLatin1Char('&') ? QLatin1Char(';') : QChar();
    if (close.isNull())
        return 0;
    // A tag, or an entity such as "&amp;"; a lone "&" or "<" is an ordinary character.
    const qsizetype end = text.indexOf(close, at);
    if (end < 0 || (close == QLatin1Char(';') && (end - at > 8 || text.mid(at, end - at).contains(QLatin1Char(' ')))))
        return 0;
    return end + 1 - at;
}

} // namespace

QString PseudoTranslator::translate(const char*, const char* sourceText, const char*, int) const
{
    if (!sourceText || !*sourceText)
        return {};
    return lengthen(QString::fromUtf8(sourceText));
}

QString PseudoTranslator::lengthen(const QString& english)
{
    QString body;
    qsizetype visible = 0;
    for (qsizetype i = 0; i < english.size();) {
        if (const qsizetype run = verbatimLength(english, i); run > 0) {
            body += english.mid(i, run);
            // A tag shows nothing, an entity one character, a placeholder at least its own length.
            const QChar first = english.at(i);
            visible += first == QLatin1Char('<') ? 0 : first == QLatin1Char('&') ? 1 : run;
            i += run;
            continue;
        }
        body += accented(english.at(i));
        ++visible;
        ++i;
    }
    // The padding is in words, so that a label that wraps can still wrap where a real language would.
    static const QString filler = QStringLiteral("ļöŕéɱ îƥšûɱ ďöļöŕ šîţ åɱéţ ");
    const qsizetype extra = std::max<qsizetype>(1, (visible * 2 + 4) / 5 - 3);
    QString padding;
    for (qsizetype i = 0; i < extra; ++i)
        padding += filler.at(i % filler.size());
    return QLatin1Char('[') + body + QLatin1Char(' ') + padding.trimmed() + QLatin1Char(']');
}

} // namespace vellumin
