/*
 * Fetches a configuration template, keeps it in the settings store and serves single values from
 * it. A body from a file or the network passes through keep, which stores it whole as the fetched
 * template; activate then copies it over the active one, which reads use by default. Nothing is
 * cached in memory: reads parse the stored bytes again, so a newly activated template shows at the
 * next read. Without a store, reads are absent and nothing is kept.
 */
#include "platform/remoteconfig/RemoteConfigClient.h"

#include "platform/DeploymentSettings.h"
#include "platform/MainThread.h"
#include "platform/SharedNetwork.h"
#include "platform/defaults/UserDefaults.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cmath>
#include <limits>

namespace platform {

namespace {

// The first two keys hold raw template bytes; the last holds seconds since the epoch.
const QString kFetchedKey = QStringLiteral("remoteConfig.fetched");
const QString kActiveKey = QStringLiteral("remoteConfig.active");
const QString kLastFetchKey = QStringLiteral("remoteConfig.lastFetch");

} // namespace

std::optional<QJsonObject> RemoteConfigClient::templateEntries(const QByteArray& body)
{
    // Malformed JSON gives a null document whose object is empty, so looking up the entries before
    // the check does no harm. An empty entries object still counts as a template.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue entries = document.object().value(QStringLiteral("entries"));
    if (!document.isObject() || !entries.isObject())
        return std::nullopt;
    return entries.toObject();
}

RemoteConfigClient::RemoteConfigClient(std::shared_ptr<UserDefaults> store, QUrl templateUrl, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_templateUrl(std::move(templateUrl))
{
}

RemoteConfigClient::~RemoteConfigClient() = default;

RemoteConfigClient& RemoteConfigClient::shared()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static RemoteConfigClient* client = new RemoteConfigClient(
        UserDefaults::standard(), QUrl(DeploymentSettings::value(DeploymentSettings::Key::RemoteConfigUrl)));
    return *client;
}

void RemoteConfigClient::fetch(std::function<void(bool fetched)> completion)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto last = m_store ? m_store->integer(kLastFetchKey) : std::nullopt;
    // With the default interval of 43200 and a last fetch at 1000, a call at 44199 is refused and
    // one at 44200 goes ahead. With no recorded fetch there is no wait.
    if (!m_templateUrl.isValid() || m_templateUrl.isEmpty() || (last && now - *last < m_minimumFetchInterval)) {
        MainThread::post([completion = std::move(completion)] { completion(false); });
        return;
    }
    // Qt opens resources by a colon path, so qrc:/a/b.json is read as :/a/b.json.
    if (m_templateUrl.isLocalFile() || m_templateUrl.scheme() == QLatin1String("qrc")) {
        // A file is read at once, so that even a command that ends right away leaves the template for
        // the next launch.
        QFile file(m_templateUrl.isLocalFile() ? m_templateUrl.toLocalFile() : QLatin1Char(':') + m_templateUrl.path());
        std::optional<QByteArray> body;
        if (file.open(QIODevice::ReadOnly))
            body = file.readAll();
        // keep runs while the capture is built, so the template is stored before fetch returns;
        // only the completion is posted.
        MainThread::post([completion = std::move(completion), usable = keep(body)] { completion(usable); });
        return;
    }
    QNetworkRequest request(m_templateUrl);
    // Without network the cycle still ends, after the time limit at the latest.
    request.setTransferTimeout(kFetchTimeoutMs);
    QNetworkReply* reply = SharedNetwork::manager().get(request);
    // With this as the context object, a client destroyed before the reply ends is not called
    // back, and neither is the completion.
    connect(reply, &QNetworkReply::finished, this, [this, reply, completion = std::move(completion)]() mutable {
        reply->deleteLater();
        std::optional<QByteArray> body;
        if (reply->error() == QNetworkReply::NoError)
            body = reply->readAll();
        completion(keep(body));
    });
}

bool RemoteConfigClient::keep(const std::optional<QByteArray>& body)
{
    // A failed or unusable body changes neither the stored template nor the fetch time, so the
    // next fetch need not wait out a new interval.
    const bool usable = body && templateEntries(*body);
    if (usable && m_store) {
        m_store->set(kFetchedKey, *body);
        m_store->set(kLastFetchKey, QDateTime::currentSecsSinceEpoch());
    }
    return usable;
}

void RemoteConfigClient::activate(std::function<void(bool changed)> completion)
{
    bool changed = false;
    if (m_store) {
        const auto fetchedBody = m_store->data(kFetchedKey);
        // The bytes are compared, so fetching an identical template again reports no change, while
        // a difference in spacing alone does.
        if (fetchedBody && fetchedBody != m_store->data(kActiveKey)) {
            m_store->set(kActiveKey, *fetchedBody);
            changed = true;
        }
    }
    MainThread::post([completion = std::move(completion), changed] { completion(changed); });
}

std::optional<QString> RemoteConfigClient::string(const QString& key, Values which) const
{
    const auto stored = m_store ? m_store->data(which == Values::active ? kActiveKey : kFetchedKey) : std::nullopt;
    const auto entries = stored ? templateEntries(*stored) : std::nullopt;
    if (!entries)
        return std::nullopt;
    const QJsonValue value = entries->value(key);
    // Values must be JSON strings: an entry of 5 instead of "5" reads as absent.
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> RemoteConfigClient::integer(const QString& key) const
{
    const auto text = string(key);
    if (!text)
        return std::nullopt;
    return integerValue(*text);
}

qint64 RemoteConfigClient::integerValue(const QString& text)
{
    // Numeric text is read as a number and truncated: "500.0" is 500, not 0.
    bool ok = false;
    // Text such as "inf" or "nan" can convert successfully, hence the extra finite check.
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    // Converting a double outside the qint64 range is undefined, so the limits apply a little
    // inside it: 9.21e18 already gives the maximum.
    if (number >= 9.2e18 || number <= -9.2e18)
        return number > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(number));
}

std::optional<QJsonArray> RemoteConfigClient::jsonList(const QString& key, Values which) const
{
    const auto text = string(key, which);
    if (!text)
        return std::nullopt;
    return jsonListValue(*text);
}

std::optional<QJsonArray> RemoteConfigClient::jsonListValue(const QString& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // "[]" passes and gives an empty list, unlike a JSON object or broken text, which give
    // nothing.
    if (!document.isArray())
        return std::nullopt;
    return document.array();
}

} // namespace platform
