/*
 * Chooses a language from a list of preferences and installs its translators for the life of one
 * object. A variable shared by the process holds the language in force, which the static queries
 * read. The constructor saves its old value and the destructor puts it back, so nested objects
 * must end in the reverse order of their creation.
 */
#include "app/core/LanguageTables.h"

#include "app/core/PseudoTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace vellumin {

namespace {

const QString kEnglish = QStringLiteral("en");
const QString kPseudo = QStringLiteral("pseudo");
QString g_current = kEnglish;

// "de_AT.UTF-8@euro" to "de_AT"; "C" and "POSIX" say nothing about a language.
QString localeName(const QString& entry)
{
    QString name = entry.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0).trimmed();
    // Lets "pt-BR" match the shipped name "pt_BR".
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {};
    return name;
}

} // namespace

LanguageTables::LanguageTables()
    : LanguageTables(environmentPreferences())
{
}

// m_previous must read the shared language here, before the last line of the constructor
// overwrites it.
LanguageTables::LanguageTables(const QStringList& preferences)
    : m_language(choose(preferences))
    , m_previous(g_current)
{
    if (m_language == kPseudo) {
        install(std::make_unique<PseudoTranslator>());
    } else {
        // English has a table too: it holds the singular of every text with a count.
        auto own = std::make_unique<QTranslator>();
        if (own->load(QStringLiteral(":/translations/vellumin_") + m_language + QStringLiteral(".qm")))
            install(std::move(own));
    }
    if (m_language != kEnglish && m_language != kPseudo) {
        // Qt asks the translator installed last first, so this table comes before the program's
        // own, which still answers for the texts it lacks.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_") + m_language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            install(std::move(qt));
        // Dates and numbers follow the language the texts are in.
        QLocale::setDefault(QLocale(m_language));
    }
    g_current = m_language;
}

LanguageTables::~LanguageTables()
{
    // The application holds bare pointers, so the translators are withdrawn before m_installed
    // frees them.
    for (const auto& translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
    // The same condition as in the constructor: the default locale is reset only where it was
    // changed.
    if (m_language != kEnglish && m_language != kPseudo)
        QLocale::setDefault(QLocale::system());
    g_current = m_previous;
}

void LanguageTables::install(std::unique_ptr<QTranslator> translator)
{
    // Installing does not pass ownership. Moving the pointer into m_installed leaves the
    // translator at the same address, so the application's pointer stays valid.
    QCoreApplication::installTranslator(translator.get());
    m_installed.push_back(std::move(translator));
}

QString LanguageTables::current()
{
    return g_current;
}

bool LanguageTables::translated()
{
    return g_current != kEnglish && g_current != kPseudo;
}

QStringList LanguageTables::shipped()
{
    return {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("pt_BR"), QStringLiteral("ja")};
}

QStringList LanguageTables::environmentPreferences()
{
    // An unset variable or one that is no number reads as 0 and is ignored.
    if (qEnvironmentVariableIntValue("VELLUMIN_PSEUDO_LANGUAGE") > 0)
        return {kPseudo};
    // The only entry, so a name that matches no table ends in English and the locale variables are
    // not consulted.
    if (const QString chosen = qEnvironmentVariable("VELLUMIN_LANGUAGE"); !chosen.isEmpty())
        return {chosen};
    QStringList preferences = qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const QString value = qEnvironmentVariable(variable); !value.isEmpty()) {
            preferences << value;
            break; // the first one set is the locale; the later ones are overridden by it
        }
    }
    return preferences;
}

// Tries each entry fully before the next: the exact name, the bare language, then a table of that
// language for another territory. With "it_IT", "pt_PT", "de" the first matches nothing, the
// second yields "pt_BR", and "de" is not reached.
QString LanguageTables::choose(const QStringList& preferences)
{
    const QStringList tables = shipped();
    for (const QString& entry : preferences) {
        const QString name = localeName(entry);
        if (name.isEmpty())
            continue;
        if (name == kPseudo)
            return kPseudo;
        const QString language = name.section(QLatin1Char('_'), 0, 0);
        if (tables.contains(name))
            return name;
        if (tables.contains(language))
            return language;
        // Brazilian Portuguese reads better than English to someone who asked for Portuguese.
        for (const QString& table : tables) {
            if (table.section(QLatin1Char('_'), 0, 0) == language)
                return table;
        }
        // English has no entry in shipped, so it is matched here. It ends the search: "en_US"
        // before "de" stays English.
        if (language == kEnglish)
            return kEnglish;
    }
    return kEnglish;
}

QString LanguageTables::percent(double value)
{
    // QLocale() is the default set by the constructor. The other branch ignores the locale; both
    // round, so 41.6 becomes 42.
    return translated() ? QLocale().toString(value, 'f', 0) + QLocale().percent() : QString::asprintf("%.0f%%", value);
}

} // namespace vellumin
