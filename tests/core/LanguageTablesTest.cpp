/*
 * Checks how a language is chosen from a preference list or the environment, and what its tables
 * then change: the program's texts, Qt's own texts, plural forms and number format. A
 * LanguageTables object has its effect while it lives, so tests keep one in a scope, ask
 * Localization or Qt for text, and let it go. Environment isolates the tests that build it without
 * a list. The last test covers PseudoTranslator, directly and through the tables.
 */
#include "app/core/LanguageTables.h"
#include "app/core/Localization.h"
#include "app/core/PseudoTranslator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using vellumin::LanguageTables;
using vellumin::Localization;
using vellumin::PseudoTranslator;

namespace {

// Sets the locale variables for one test and puts back what was there.
class Environment {
public:
    using Values = std::vector<std::pair<const char*, const char*>>;

    // Clears all the listed variables before setting the test's own. Otherwise an LC_ALL inherited
    // from the machine could override a case that sets only LANG.
    explicit Environment(const Values& values)
    {
        // A variable used by a test has to be in this list, or the destructor will not put it
        // back.
        for (const char* name : {"VELLUMIN_LANGUAGE", "VELLUMIN_PSEUDO_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            // The optional keeps "not set" apart from "set to an empty value", so the destructor
            // knows whether to unset or restore.
            m_saved.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            qunsetenv(name);
        }
        for (const auto& [name, value] : values)
            qputenv(name, value);
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    // The names are string literals, which live as long as the program, so keeping the pointers is
    // enough; the values are copies.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

} // namespace

TEST(LanguageTablesTest, ChoosesAsGettextDoesWithFallbacks)
{
    // The encoding after a dot and the modifier after "@" are ignored, and a hyphen works like an
    // underscore. A region that is not shipped falls back to the same language, so pt_PT gets
    // pt_BR. POSIX is passed over in favour of the next entry, while en_GB ends the search at
    // English.
    const struct {
        const char* preferences; // as LANGUAGE lists them
        const char* language;
    } cases[] = {
        {"de", "de"},
        {"de_AT.UTF-8", "de"},
        {"de_DE@euro", "de"},
        {"ja_JP.UTF-8", "ja"},
        {"pt_BR.UTF-8", "pt_BR"},
        {"pt_PT", "pt_BR"},
        {"fr-CA", "fr"},
        {"xx_YY", "en"},
        {"C.UTF-8", "en"},
        {"POSIX:es_MX.UTF-8", "es"},
        {"sv:de", "de"},      // the list's first shipped language
        {"en_GB:de", "en"},   // English asked for before German
        {"pseudo", "pseudo"},
        {"", "en"},
    };
    for (const auto& c : cases) {
        // Skipping empty parts turns "" into an empty list, which has to give English.
        const QStringList preferences = QString::fromLatin1(c.preferences).split(u':', Qt::SkipEmptyParts);
        EXPECT_EQ(LanguageTables::choose(preferences), QString::fromLatin1(c.language)) << c.preferences;
    }
}

TEST(LanguageTablesTest, EnvironmentPicksTheTableAndTheLocale)
{
    // The rows fix the precedence: VELLUMIN_LANGUAGE beats LANGUAGE, and LC_ALL beats LANG.
    // LANGUAGE counts even when LANG is C, and an unknown language leaves the English key.
    const struct {
        Environment::Values environment;
        const char* cancel;
    } cases[] = {
        {{{"LANGUAGE", "de"}, {"LANG", "C"}}, "Abbrechen"},
        {{{"LANG", "de_AT.UTF-8"}}, "Abbrechen"},
        {{{"LANGUAGE", "xx"}, {"LANG", "xx_YY.UTF-8"}}, "Cancel"},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "キャンセル"},
        {{{"LANGUAGE", "es"}, {"VELLUMIN_LANGUAGE", "fr"}}, "Annuler"},
    };
    for (const auto& c : cases) {
        // Has to be declared before the tables, whose constructor reads the variables. Destruction
        // runs the other way round, so the tables go before the old environment returns.
        const Environment environment(c.environment);
        const LanguageTables tables;
        EXPECT_EQ(Localization::text("Cancel"), QString::fromUtf8(c.cancel)) << tables.language().toStdString();
    }
    EXPECT_EQ(Localization::text("Cancel"), QStringLiteral("Cancel")) << "the tables go with the object";
    EXPECT_EQ(LanguageTables::current(), QStringLiteral("en"));
}

TEST(LanguageTablesTest, QtsOwnButtonsComeFromTheSystemsQtTables)
{
    // These words are looked up in a context of Qt, not of the program. If Qt's German, French or
    // Japanese table is not installed, the lookup returns "Cancel" and that row fails.
    const struct {
        const char* language;
        const char* cancel;
    } cases[] = {{"de", "Abbrechen"}, {"fr", "Annuler"}, {"ja", "キャンセル"}, {"en", "Cancel"}};
    for (const auto& c : cases) {
        const LanguageTables tables(QStringList{QString::fromLatin1(c.language)});
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel)) << c.language;
    }
}

TEST(LanguageTablesTest, CountsTakeEachLanguagesPluralForms)
{
    // One, two and five show singular and plural; Japanese uses a single form, so its three
    // sentences differ only in the number.
    const struct {
        const char* language;
        const char* one;
        const char* two;
        const char* five;
    } cases[] = {
        {"en", "1 file converted", "2 files converted", "5 files converted"},
        {"de", "1 Datei umgewandelt", "2 Dateien umgewandelt", "5 Dateien umgewandelt"},
        {"fr", "1 fichier converti", "2 fichiers convertis", "5 fichiers convertis"},
        {"es", "1 archivo convertido", "2 archivos convertidos", "5 archivos convertidos"},
        {"pt_BR", "1 arquivo convertido", "2 arquivos convertidos", "5 arquivos convertidos"},
        {"ja", "1 個のファイルを変換しました", "2 個のファイルを変換しました", "5 個のファイルを変換しました"},
    };
    for (const auto& c : cases) {
        const LanguageTables tables(QStringList{QString::fromLatin1(c.language)});
        // The count does two jobs: it selects the plural form and replaces %n.
        EXPECT_EQ(Localization::text("%n files converted", nullptr, 1), QString::fromUtf8(c.one)) << c.language;
        EXPECT_EQ(Localization::text("%n files converted", nullptr, 2), QString::fromUtf8(c.two)) << c.language;
        EXPECT_EQ(Localization::text("%n files converted", nullptr, 5), QString::fromUtf8(c.five)) << c.language;
    }
}

TEST(LanguageTablesTest, TranslatedLanguagesWriteNumbersTheirWay)
{
    {
        // The inner scope ends the German tables before the English ones are made.
        const LanguageTables tables(QStringList{QStringLiteral("de_AT")});
        EXPECT_TRUE(LanguageTables::translated());
        // A default-constructed QLocale takes the program's default locale, so the German
        // separators show that the tables changed that default.
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
    }
    const LanguageTables english(QStringList{QStringLiteral("en_US")});
    EXPECT_FALSE(LanguageTables::translated());
}

TEST(LanguageTablesTest, PseudoLanguageLengthensAndKeepsWhatTheProgramFillsIn)
{
    // Placeholders, tags and entities have to survive, since altering them would break later
    // substitution or the markup.
    const struct {
        const char* english;
        const char* kept; // what must come through as it is, separated by spaces
    } cases[] = {
        {"Select the location of the input file", ""},
        {"%1 of %2 done", "%1 %2"},
        {"Sorry, file size exceeded file limit %@", "%@"},
        {"We do not support <b>%@</b> to %@ conversions.", "<b> </b> %@"},
        {"Help &amp; FAQs", "&amp;"},
        {"OK", ""},
    };
    for (const auto& c : cases) {
        const QString english = QString::fromUtf8(c.english);
        const QString pseudo = PseudoTranslator::lengthen(english);
        // Measured as shown: markup takes no room, an entity one character.
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        static const QRegularExpression entity(QStringLiteral("&[a-z]+;"));
        // Takes the text by value because remove() and replace() change it in place. "Help &amp;
        // FAQs" counts as 11 characters, the entity being one.
        const auto shown = [](QString text) { return text.remove(tag).replace(entity, QStringLiteral("_")).size(); };
        // Asks for at least 1.4 times the shown length, rounded down: 11 * 14 / 10 = 15 for the
        // Help text, and 2 for "OK".
        EXPECT_GE(shown(pseudo), shown(english) * 14 / 10) << pseudo.toStdString();
        EXPECT_TRUE(pseudo.startsWith(u'[') && pseudo.endsWith(u']')) << pseudo.toStdString();
        // Skips the opening bracket and compares a stretch as long as the original. It would be
        // equal if the text had only been bracketed and padded.
        EXPECT_NE(pseudo.mid(1, english.size()), english) << "accented: " << pseudo.toStdString();
        // Compares counts instead of mere presence, so the text with two "%@" has to keep both.
        for (const QString& kept : QString::fromLatin1(c.kept).split(u' ', Qt::SkipEmptyParts))
            EXPECT_EQ(pseudo.count(kept), english.count(kept)) << pseudo.toStdString();
    }
    const Environment environment(Environment::Values{{"VELLUMIN_PSEUDO_LANGUAGE", "1"}});
    const LanguageTables tables;
    EXPECT_EQ(tables.language(), QStringLiteral("pseudo"));
    const QString counted = Localization::text("%n files converted", nullptr, 3);
    // "3 files converted" has 17 characters, so more than 20 shows that the text was lengthened as
    // well as filled in.
    EXPECT_TRUE(counted.startsWith(QStringLiteral("[3 ")) && counted.size() > 20) << counted.toStdString();
}
