#include "app/core/Localization.h"

#include <QTranslator>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <QDebug>

namespace vellumin {

namespace {

constexpr const char* kTable = "Localizable_Rezuvaz";
constexpr const char* kDefaultTable = "Localizable";

thread_local QString t_language;

// The table of a language asked for by a thread, loaded once and kept for the process.
const QTranslator* tableOf(const QString& language)
{
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<QTranslator>> tables;
    const std::scoped_lock lock(mutex);
    auto& table = tables[language];
    if (!table) {
        table = std::make_unique<QTranslator>();
        // English is the keys themselves.
        if (language != QLatin1String("en") && !table->load(QStringLiteral(":/translations/vellumin_") + language + QStringLiteral(".qm")))
            qWarning().noquote() << "No texts for the language" << language;
    }
    return table.get();
}

// The thread's own language's text, or nothing when the thread speaks the program's.
std::optional<QString> threadText(const char* englishText, const char* disambiguation = nullptr, int count = -1)
{
    if (t_language.isEmpty())
        return std::nullopt;
    const QString translated = tableOf(t_language)->translate(kTable, englishText, disambiguation, count);
    if (!translated.isEmpty())
        return translated;
    QString key = QString::fromUtf8(englishText);
    if (count >= 0)
        key.replace(QStringLiteral("%n"), QString::number(count));
    return key;
}

} // namespace

Localization::ScopedLanguage::ScopedLanguage(const QString& language)
    : m_previous(t_language)
{
    t_language = language;
}

Localization::ScopedLanguage::~ScopedLanguage()
{
    t_language = m_previous;
}

QString Localization::text(const char* englishText)
{
    if (auto own = threadText(englishText))
        return *own;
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
    if (auto own = threadText(englishText, disambiguation, count))
        return *own;
    const QString untranslated = QString::fromUtf8(englishText).replace(QStringLiteral("%n"), QString::number(count));
    const QString first = QCoreApplication::translate(kTable, englishText, disambiguation, count);
    if (first != untranslated)
        return first;
    return QCoreApplication::translate(kDefaultTable, englishText, disambiguation, count);
}

} // namespace vellumin
