#include "app/core/Localization.h"

namespace vellumin {

namespace {

constexpr const char* kTable = "Localizable_Rezuvaz";
constexpr const char* kDefaultTable = "Localizable";

} // namespace

QString Localization::text(const char* englishText)
{
    const QString first = QCoreApplication::translate(kTable, englishText);
    if (first != QString::fromUtf8(englishText))
        return first;
    return QCoreApplication::translate(kDefaultTable, englishText);
}

QString Localization::text(const QString& englishText)
{
    return text(englishText.toUtf8().constData());
}

QString Localization::text(const char* englishText, const char* disambiguation, int count)
{
    // Without a table the key is returned with "%n" filled in, so English needs no entry to read right
    // for a count other than one; a translated text never equals the filled-in key.
    const QString untranslated = QString::fromUtf8(englishText).replace(QStringLiteral("%n"), QString::number(count));
    const QString first = QCoreApplication::translate(kTable, englishText, disambiguation, count);
    if (first != untranslated)
        return first;
    return QCoreApplication::translate(kDefaultTable, englishText, disambiguation, count);
}

} // namespace vellumin
