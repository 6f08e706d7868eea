#pragma once

#include <QCoreApplication>
#include <QString>

namespace vellumin {

// Every text a user sees goes through here. The English text is the key: the "Localizable_Rezuvaz"
// table is asked first, then the default table, and the key itself is the last resort.
class Localization {
    // lupdate files every Localization::text key under this table's name.
    Q_DECLARE_TR_FUNCTIONS(Localizable_Rezuvaz)

public:
    static QString text(const char* englishText);
    static QString text(const QString& englishText);
    // A text with a count: "%n" becomes the count, in the plural form the language uses for it.
    // The middle argument tells lupdate the count follows (and tells apart two uses of one key).
    static QString text(const char* englishText, const char* disambiguation, int count);

    // Texts made on this thread while it lives are in language (a shipped one, as "de"), not the
    // program's: work done for a reader elsewhere (a server's job) speaks that reader's language.
    class ScopedLanguage {
    public:
        explicit ScopedLanguage(const QString& language);
        ~ScopedLanguage();
        ScopedLanguage(const ScopedLanguage&) = delete;
        ScopedLanguage& operator=(const ScopedLanguage&) = delete;

    private:
        QString m_previous;
    };
};

} // namespace vellumin
