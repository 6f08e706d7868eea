#pragma once

#include <QString>

namespace server {

// The texts a job's client reads, in the language it asked for. The app's own tables serve: a text is
// one of their English keys, looked up in the job's language rather than the process's, because jobs
// of several languages run at once.
class JobTexts {
public:
    // The shipped language a client's name for one picks, with the app's fallbacks ("de_AT" is German,
    // "pt" Brazilian Portuguese), or "en".
    static QString language(const QString& requested);
    // The text in that language; the key itself when the table has none (English, or a text that is
    // no key).
    static QString text(const QString& language, const char* englishText);
    static QString text(const QString& language, const QString& englishText);
};

} // namespace server
