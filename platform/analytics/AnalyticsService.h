#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <deque>
#include <memory>

namespace platform {

// Takes named events with parameters and user properties. Each event becomes one JSON line in a local
// log; when a collector is configured, events are also sent to it in batches in the background. Nothing
// here blocks or fails the caller: a slow or failing collector only drops the oldest unsent events.
class AnalyticsService : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPending = 1000;
    static constexpr int kBatchSize = 50;

    AnalyticsService(QString logPath, QUrl collector, QObject* parent = nullptr);
    ~AnalyticsService() override;

    // The process's service, configured from the deployment settings and the app home.
    static AnalyticsService& shared();

    void logEvent(const QString& name, const QVariantMap& parameters);
    void setUserProperty(const QString& value, const QString& name);

    size_t pendingForCollector() const { return m_pending.size(); }
    const QString& logPath() const { return m_logPath; }

private:
    void sendBatch();

    QString m_logPath;
    QUrl m_collector;
    QJsonObject m_userProperties;
    std::deque<QJsonObject> m_pending;
    bool m_sending = false;
};

} // namespace platform
