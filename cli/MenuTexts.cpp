/*
 * Builds one JSON object per language, mapping each English key to its text, by making one
 * language current at a time and looking up the same keys again.
 */
#include "cli/MenuTexts.h"

#include "app/core/LanguageTables.h"
#include "app/core/Localization.h"

namespace vellumin {

namespace {

// "%1" is an output type's name from the catalog ("MP3 Audio"), or its type in capitals ("MP3").
constexpr const char* kKeys[] = {
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Convert to"),
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Convert to %1"),
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Converts the selected files to %1 with Vellumin"),
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Open in Vellumin"),
    QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "Hands the selected files to Vellumin"),
};

} // namespace

QJsonObject MenuTexts::all()
{
    QJsonObject languages;
    for (const QString& language : QStringList{QStringLiteral("en")} + LanguageTables::shipped()) {
        // The lookups below name no language, so they depend on this object living until the end
        // of the pass.
        const Localization::ScopedLanguage scoped(language);
        QJsonObject texts;
        for (const char* key : kKeys)
            texts.insert(QLatin1String(key), Localization::text(key));
        languages.insert(language, texts);
    }
    return languages;
}

} // namespace vellumin
