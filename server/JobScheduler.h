#pragma once

#include "server/JobRunner.h"
#include "server/JobStore.h"
#include "server/Metrics.h"
#include "server/OfficeGate.h"
#include "server/ServerConfig.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>

namespace server {

// Runs queued jobs on the main thread, up to the configured number at once, and deletes every job's
// files when it is confirmed, cancelled, failed, or older than the retention time.
class JobScheduler : public QObject {
    Q_OBJECT
public:
    JobScheduler(const ServerConfig& config, JobStore& store, Metrics& metrics, QObject* parent = nullptr);
    ~JobScheduler() override;

    // Starts queued jobs while there is room.
    void wake();
    void cancel(const QString& id);
    void confirm(const QString& id);
    // Deletes the files of jobs past the retention time.
    void sweep();
    // Stops every running job and puts it back in the queue for the next start.
    void stop();

    int running() const { return m_runningCount.load(); }
    QString jobFolder(const QString& id) const;

private:
    void finished(const QString& id, const JobRunner::Outcome& outcome);
    void removeFiles(const QString& id);
    void stopRunner(const QString& id);

    const ServerConfig& m_config;
    JobStore& m_store;
    Metrics& m_metrics;
    OfficeGate m_gate;
    std::map<QString, std::shared_ptr<JobRunner>> m_running;
    // Cancelled runners whose engine has not stopped yet.
    std::map<QString, std::shared_ptr<JobRunner>> m_stopping;
    std::atomic<int> m_runningCount{0};
    QTimer m_sweeper;
    bool m_stopped = false;
};

} // namespace server
