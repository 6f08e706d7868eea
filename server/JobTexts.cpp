#include "server/JobTexts.h"

#include "app/core/LanguageTables.h"

#include <QTranslator>

#include <map>
#include <memory>

namespace server {

namespace {

// The table lupdate files every key of the program under.
constexpr char kTable[] = "Localizable_Rezuvaz";
const QString kEnglish = QStringLiteral("en");

using Tables = std::map<QString, std::unique_ptr<QTranslator>>;

const Tables& tables()
{
    static const Tables loaded = [] {
        Tables tables;
        for (const QString& language : vellumin::LanguageTables::shipped()) {
            auto table = std::make_unique<QTranslator>();
            if (table->load(QStringLiteral(":/translations/vellumin_") + language + QStringLiteral(".qm")))
                tables.emplace(language, std::move(table));
        }
        return tables;
    }();
    return loaded;
}

} // namespace

QString JobTexts::language(const QString& requested)
{
    const QString chosen = vellumin::LanguageTables::choose({requested});
    // The layout-check language is the app's alone.
    return vellumin::LanguageTables::shipped().contains(chosen) ? chosen : kEnglish;
}

QString JobTexts::text(const QString& language, const char* englishText)
{
    const auto table = tables().find(language);
    if (table != tables().end()) {
        if (const QString translated = table->second->translate(kTable, englishText); !translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(englishText);
}

QString JobTexts::text(const QString& language, const QString& englishText)
{
    return text(language, englishText.toUtf8().constData());
}

} // namespace server
