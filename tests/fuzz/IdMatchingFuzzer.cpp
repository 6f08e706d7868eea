// Identifiers the conversion server hands out, as the client puts them into the paths of its status,
// cancel and confirm calls, and the names of files as the app splits them into base and extension.
// An identifier is always exactly one path segment that decodes back to itself.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/File.h"
#include "app/engine/APIManager.h"

#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    if (const auto segment = vellumin::APIManager::idSegment(text)) {
        fuzz::check(!segment->contains(QLatin1Char('/')) && !segment->contains(QLatin1Char('?')) &&
                        !segment->contains(QLatin1Char('#')),
                    "an identifier leaves its path segment", *segment);
        fuzz::check(*segment != QStringLiteral(".") && *segment != QStringLiteral(".."), "an identifier is a dot segment",
                    *segment);
        const QUrl url(QStringLiteral("https://server.example/api/v2/conversions/") + *segment + QLatin1Char('/'));
        const QStringList parts = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        fuzz::check(url.isValid() && parts.size() == 4 && QUrl::fromPercentEncoding(parts.last().toUtf8()) == text,
                    "an identifier does not reach the server whole", *segment);
    } else {
        fuzz::check(text.isEmpty() || text == QStringLiteral(".") || text == QStringLiteral(".."),
                    "an identifier was refused", text);
    }
    const auto name = vellumin::FileName::split(text);
    fuzz::check(!name.extension.contains(QLatin1Char('.')), "an extension holds a dot", text);
    fuzz::check(name.extension.isEmpty() ? name.base == text || name.base + QLatin1Char('.') == text
                                         : name.base + QLatin1Char('.') + name.extension == text,
                "a name does not split into its base and extension", text);
    return 0;
}
