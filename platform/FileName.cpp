#include "platform/FileName.h"

namespace platform {

FileName FileName::split(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

namespace {

constexpr qsizetype kNameMaxBytes = 255;

qsizetype utf8Length(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// The longest start of text, in whole characters, that takes at most budget bytes of UTF-8.
QString leadingBytes(const QString& text, qsizetype budget)
{
    QString kept;
    for (const char32_t codePoint : text.toUcs4()) {
        budget -= utf8Length(codePoint);
        if (budget < 0)
            break;
        kept += QString::fromUcs4(&codePoint, 1);
    }
    return kept;
}

} // namespace

QString cleanFileName(const QString& name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (c == QLatin1Char('/'))
            cleaned += QLatin1Char('-');
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            cleaned += c;
    }
    qsizetype begin = 0;
    while (begin < cleaned.size() && (cleaned[begin] == QLatin1Char('.') || cleaned[begin] == QLatin1Char(' ')))
        ++begin;
    cleaned.remove(0, begin);
    while (cleaned.endsWith(QLatin1Char(' ')))
        cleaned.chop(1);
    // Stray halves of surrogate pairs are measured as the replacement character they are written as.
    cleaned = QString::fromUtf8(cleaned.toUtf8());
    if (cleaned.toUtf8().size() <= kNameMaxBytes)
        return cleaned;
    const FileName parts = FileName::split(cleaned);
    // Room for the dot and at least one character of any size before it.
    const qsizetype extensionBytes = parts.extension.toUtf8().size();
    if (parts.extension.isEmpty() || extensionBytes + 1 + 4 > kNameMaxBytes) {
        QString shortened = leadingBytes(cleaned, kNameMaxBytes);
        while (shortened.endsWith(QLatin1Char(' ')))
            shortened.chop(1);
        return shortened;
    }
    return leadingBytes(parts.base, kNameMaxBytes - 1 - extensionBytes) + QLatin1Char('.') + parts.extension;
}

QString lastPathComponent(const QUrl& url)
{
    const QStringList parts = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

FileName FileName::of(const QUrl& url)
{
    return split(lastPathComponent(url));
}

} // namespace platform
