#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What an Office Open XML document is, read from its ZIP entries: each kind is told by its main part,
// and a whole document also declares its parts' types in "[Content_Types].xml".
class OfficeOpenXml {
public:
    // "docx", "xlsx" or "pptx" by the main part the entries hold; empty when they hold none.
    static QString kindOf(const QStringList& entries);
    // Whether the entries make a whole document of that kind ("docx", ...); false for other kinds.
    static bool isWhole(const QStringList& entries, const QString& kind);
    // The kind's MIME type name, as the shared MIME database knows it; empty for other kinds.
    static QString mimeTypeOf(const QString& kind);
};

} // namespace platform
