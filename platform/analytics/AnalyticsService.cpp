/*
 * Appends an event to a local log as one JSON line and, when a collector URL is usable, also
 * queues it in memory for sending. The queue is drained by one request at a time: a successful
 * reply starts the next batch, a failed one waits 30 seconds. Sending runs on timers and network
 * replies, so it needs a running event loop in this object's thread.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "platform/SharedNetwork.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace platform {

AnalyticsService::AnalyticsService(QString logPath, QUrl collector, QObject* parent)
    : QObject(parent)
    , m_logPath(std::move(logPath))
    , m_collector(std::move(collector))
{
}

AnalyticsService::~AnalyticsService() = default;

AnalyticsService& AnalyticsService::shared()
{
    // Created on first use and never deleted, so its destructor does not run during static
    // destruction at exit.
    static AnalyticsService* service =
        new AnalyticsService(AppPaths::home() + QStringLiteral("/analytics.jsonl"),
                             QUrl(DeploymentSettings::value(DeploymentSettings::Key::AnalyticsCollectorUrl)));
    return *service;
}

void AnalyticsService::logEvent(const QString& name, const QVariantMap& parameters)
{
    // The event carries the user properties as they stand now; a later setUserProperty does not
    // change events already queued.
    const QJsonObject event{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("name"), name},
        {QStringLiteral("parameters"), QJsonObject::fromVariantMap(parameters)},
        {QStringLiteral("userProperties"), m_userProperties},
    };
    QDir().mkpath(QFileInfo(m_logPath).absolutePath());
    QFile log(m_logPath);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');

    if (!m_collector.isValid() || m_collector.isEmpty())
        return;
    m_pending.push_back(event);
    while (m_pending.size() > kMaxPending)
        m_pending.pop_front();
    // Deferring to the event loop lets a burst of events share a batch; surplus timers return at
    // once from sendBatch.
    if (!m_sending)
        QTimer::singleShot(0, this, [this] { sendBatch(); });
}

void AnalyticsService::setUserProperty(const QString& value, const QString& name)
{
    m_userProperties.insert(name, value);
}

void AnalyticsService::sendBatch()
{
    if (m_sending || m_pending.empty())
        return;
    m_sending = true;
    QJsonArray batch;
    // With 120 events waiting, successive sends take 50, 50 and 20.
    const size_t count = std::min<size_t>(m_pending.size(), kBatchSize);
    for (size_t i = 0; i < count; ++i)
        batch.append(m_pending[i]);
    QNetworkRequest request(m_collector);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(10000);
    QNetworkReply* reply = SharedNetwork::manager().post(request, QJsonDocument(batch).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, this, [this, reply, count] {
        reply->deleteLater();
        // Must be cleared before sendBatch is called below, or its guard would end the chain.
        m_sending = false;
        if (reply->error() == QNetworkReply::NoError) {
            // Only what was sent goes; events dropped meanwhile moved the front, so count again.
            for (size_t i = 0; i < count && !m_pending.empty(); ++i)
                m_pending.pop_front();
            sendBatch();
        } else {
            // Try again later; the queue stays bounded by dropping its oldest events.
            QTimer::singleShot(30000, this, [this] { sendBatch(); });
        }
    });
}

} // namespace platform
