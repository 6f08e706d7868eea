#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class UserDefaults;

// The remote-configuration service: fetches a template {"entries": {"key": "text", ...}} from a URL
// (http, https, file, or qrc for the one shipped inside the program), activates it, and keeps the active values in the settings store so that
// they survive launches. Lives on the main thread.
class RemoteConfigClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kFetchTimeoutMs = 10000;

    RemoteConfigClient(std::shared_ptr<UserDefaults> store, QUrl templateUrl, QObject* parent = nullptr);
    ~RemoteConfigClient() override;

    // The process's client, configured from the deployment settings on first use.
    static RemoteConfigClient& shared();

    void setMinimumFetchInterval(int seconds) { m_minimumFetchInterval = seconds; }
    // The completion runs on the main thread once, with whether new values were fetched.
    void fetch(std::function<void(bool fetched)> completion);
    // Makes the fetched values the active ones.
    void activate(std::function<void(bool changed)> completion);

    // The active values, or those fetched last: the ones the next launch starts with.
    enum class Values { active, fetched };

    // Reads of a value: absent when the service holds none or the text is empty.
    std::optional<QString> string(const QString& key, Values which = Values::active) const;
    // Text that is not a number reads as 0.
    std::optional<qint64> integer(const QString& key) const;
    // Absent also when the text is not a JSON list.
    std::optional<QJsonArray> jsonList(const QString& key, Values which = Values::active) const;

    // The entries of a template, or nothing when the text is not one.
    static std::optional<QJsonObject> templateEntries(const QByteArray& body);
    // A value's text read as a whole number: truncated, clamped to qint64, 0 when it is no number.
    static qint64 integerValue(const QString& text);
    // A value's text read as a JSON list.
    static std::optional<QJsonArray> jsonListValue(const QString& text);

private:
    // Keeps a usable template as the fetched one; whether it was usable.
    bool keep(const std::optional<QByteArray>& body);

    std::shared_ptr<UserDefaults> m_store;
    QUrl m_templateUrl;
    int m_minimumFetchInterval = 43200;
};

} // namespace platform
