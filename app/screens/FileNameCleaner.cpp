/*
 * Copies the name character by character, leaving out the reserved ones and null: "a/b?.pdf"
 * becomes "abpdf", and a name of reserved characters alone becomes empty.
 */
#include "app/screens/FileNameCleaner.h"

namespace vellumin {

QString FileNameCleaner::removeReservedCharacters(const QString& name)
{
    static const QString reserved = QStringLiteral(".[]{}?<>!@#$%^&:;*\"/\\");
    QString cleaned;
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (!reserved.contains(c) && c != QChar(0))
            cleaned += c;
    }
    return cleaned;
}

} // namespace vellumin
