/*
 * Picks the language of a job's texts and looks each text up in it through the app's localization
 * tables.
 */
#include "server/JobTexts.h"

#include "app/core/LanguageTables.h"
#include "app/core/Localization.h"

namespace server {

namespace {

const QString kEnglish = QStringLiteral("en");

} // namespace

QString JobTexts::language(const QString& requested)
{
    const QString chosen = vellumin::LanguageTables::choose({requested});
    // The layout-check language is the app's alone.
    return vellumin::LanguageTables::shipped().contains(chosen) ? chosen : kEnglish;
}

QString JobTexts::text(const QString& language, const char* englishText)
{
    // Must live until the lookup below has run, since that call is given no language of its own.
    const vellumin::Localization::ScopedLanguage scoped(language);
    return vellumin::Localization::text(englishText);
}

QString JobTexts::text(const QString& language, const QString& englishText)
{
    return text(language, englishText.toUtf8().constData());
}

} // namespace server
