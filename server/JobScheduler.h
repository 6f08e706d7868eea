#pragma once

#include "server/JobRunner.h"
#include "server/JobStore.h"
#include "server/LeaseKeeper.h"
#include "server/Metrics.h"
#include "server/OfficeGate.h"
#include "server/ServerConfig.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>

namespace platform {
class OfficeProcessLedger;
class S3Store;
class UploadTask;
}

namespace server {

// Runs queued jobs on the main thread, up to the configured number at once, and deletes every job's
// files when it is confirmed, cancelled, failed, or older than the retention time. With a table shared
// by several processes it also looks for new jobs on its own, renews the leases of its running jobs,
// stops those it no longer holds, and hands results over through the S3 store.
class JobScheduler : public QObject {
    Q_OBJECT
public:
    // results: where finished files go when other processes must hand them out; none keeps them here.
    JobScheduler(const ServerConfig& config, JobStore& store, Metrics& metrics,
                 std::shared_ptr<platform::S3Store> results = {}, QObject* parent = nullptr);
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
    // Where a complete job's result is downloaded; safe from any thread.
    QString downloadUrl(const JobStore::Job& job, const QString& downloadBase) const;

private:
    void finished(const QString& id, const JobRunner::Outcome& outcome);
    void removeFolder(const QString& id);
    // The job's folder and its stored result.
    void removeFiles(const QString& id);
    void stopRunner(const QString& id);
    // Keeps an ended or cancelled runner, counted against the workers, until its processes are gone.
    void hold(const QString& id, const std::shared_ptr<JobRunner>& runner);
    // Keeps m_runningCount and the lease keeper's list in step with m_running.
    void runningChanged();
    void leasesRenewed(const std::vector<QString>& asked, const std::vector<QString>& held);
    void store(const QString& id, const JobRunner::Outcome& outcome);
    void stored(const QString& id, const JobRunner::Outcome& outcome, const QString& object, bool ok);
    void completed(const QString& id, const JobRunner::Outcome& outcome);
    // Deletes a result this process uploaded under a claim that it no longer holds, or for a job
    // that was stopped meanwhile: the name is this claim's own, so no other process's result goes.
    void dropResult(const QString& object);
    static QString resultObject(const QString& id, double claimed, const QString& extension);

    const ServerConfig& m_config;
    JobStore& m_store;
    Metrics& m_metrics;
    OfficeGate m_gate;
    const std::shared_ptr<platform::OfficeProcessLedger> m_officeLedger;
    std::map<QString, std::shared_ptr<JobRunner>> m_running;
    // Cancelled runners whose engine has not stopped yet.
    std::map<QString, std::shared_ptr<JobRunner>> m_stopping;
    std::atomic<int> m_runningCount{0};
    const std::shared_ptr<platform::S3Store> m_results;
    std::map<QString, std::shared_ptr<platform::UploadTask>> m_uploads;
    QTimer m_sweeper;
    QTimer m_poller;
    std::unique_ptr<LeaseKeeper> m_leaseKeeper;
    bool m_stopped = false;
};

} // namespace server
