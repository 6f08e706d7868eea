/*
 * Tells which Office Open XML kind a list of ZIP entry names stands for, by looking for the main
 * part named in one fixed table. The three public lookups all work from that table, so a row added
 * there extends them together; kindOf walks it directly, while the other two go through find.
 */
#include "platform/office/OfficeOpenXml.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

struct Kind {
    const char* type;
    const char* mainPart;
    const char* mimeType;
};

constexpr Kind kKinds[] = {
    {"docx", "word/document.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"xlsx", "xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"pptx", "ppt/presentation.xml", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
};

const Kind* find(const QString& type)
{
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const Kind& entry) { return type == QLatin1String(entry.type); });
    return kind == std::end(kKinds) ? nullptr : kind;
}

} // namespace

QString OfficeOpenXml::kindOf(const QStringList& entries)
{
    // The table's order decides: entries that hold both word/document.xml and xl/workbook.xml give
    // "docx".
    for (const Kind& kind : kKinds) {
        if (entries.contains(QLatin1String(kind.mainPart)))
            return QLatin1String(kind.type);
    }
    return {};
}

bool OfficeOpenXml::isWhole(const QStringList& entries, const QString& kind)
{
    const Kind* found = find(kind);
    return found && entries.contains(QStringLiteral("[Content_Types].xml"))
        && entries.contains(QLatin1String(found->mainPart));
}

QString OfficeOpenXml::mimeTypeOf(const QString& kind)
{
    const Kind* found = find(kind);
    return found ? QString::fromLatin1(found->mimeType) : QString();
}

} // namespace platform
