#pragma once

#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

namespace vellumin {

// Puts the texts in the user's language for as long as it lives: the program's own table and Qt's
// (dialog buttons), chosen from the environment as gettext does (LANGUAGE's list, then LC_ALL,
// LC_MESSAGES, LANG), each entry tried as it is and then without its territory (de_AT, then de),
// English when nothing matches. VELLUMIN_LANGUAGE names one outright; VELLUMIN_PSEUDO_LANGUAGE=1 or the
// name "pseudo" picks the lengthened layout-check language.
class LanguageTables {
public:
    LanguageTables();
    explicit LanguageTables(const QStringList& preferences);
    ~LanguageTables();
    LanguageTables(const LanguageTables&) = delete;
    LanguageTables& operator=(const LanguageTables&) = delete;

    // The shipped table in use ("de", "pt_BR", "pseudo"), or "en".
    QString language() const { return m_language; }
    // The language of the tables alive now, "en" when none are.
    static QString current();
    // Whether the texts are in a shipped language other than English, which also writes dates and
    // numbers as that language does.
    static bool translated();
    // A whole percentage as the language writes it ("42 %" in German); English keeps "42%".
    static QString percent(double value);

    static QStringList environmentPreferences();
    static QString choose(const QStringList& preferences);
    static QStringList shipped();

private:
    void install(std::unique_ptr<QTranslator> translator);

    std::vector<std::unique_ptr<QTranslator>> m_installed;
    QString m_language;
    QString m_previous;
};

} // namespace vellumin
