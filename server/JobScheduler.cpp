/*
 * Claims queued jobs from the table while there is room, gives each to a runner, and turns the
 * runner's outcome into a row that is complete, failed or queued again. A job sits in m_running
 * from its claim until its outcome is settled, including any upload of the result. If its work has
 * to be stopped, it moves to m_stopping, which still counts against the workers until the runner
 * reports release. Changes to m_running are followed by runningChanged, and paths that free a
 * worker end in wake. Timers drive the expiry of old jobs and, with a shared table, the search for
 * new ones.
 */
#include "server/JobScheduler.h"

#include "platform/objectstore/S3Store.h"
#include "platform/office/OfficeConverter.h"
#include "platform/office/OfficeProcessLedger.h"
#include "server/JobTexts.h"
#include "server/ServerLog.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace server {

namespace {

// Rows of jobs whose files are long gone are kept a day for the figures, then forgotten.
constexpr double kRowLifetimeSeconds = 24 * 3600;
// How often a process of a shared table looks for jobs that reached another process.
constexpr int kPollMs = 500;

} // namespace

JobScheduler::JobScheduler(const ServerConfig& config, JobStore& store, Metrics& metrics,
                           std::shared_ptr<platform::S3Store> results, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_store(store)
    , m_metrics(metrics)
    , m_officeLedger(std::make_shared<platform::OfficeProcessLedger>(config.officeRecordFolder(),
                                                                      platform::OfficeConverter::profileArgument()))
    , m_results(std::move(results))
{
    // Often enough that no file outlives the retention time by more than a quarter of it.
    m_sweeper.setInterval(std::clamp(config.retentionSeconds * 250, 250, 60000));
    // The interval is a quarter of the retention time in milliseconds, held between 250 ms and a
    // minute: 120 s of retention gives a sweep every 30000 ms, while 3600 s would give 900000 and
    // is cut to 60000.
    connect(&m_sweeper, &QTimer::timeout, this, &JobScheduler::sweep);
    m_sweeper.start();
    if (m_store.isShared()) {
        m_poller.setInterval(kPollMs);
        connect(&m_poller, &QTimer::timeout, this, &JobScheduler::wake);
        m_poller.start();
        // Three renewals per lease: one late or lost renewal does not cost the job.
        m_leaseKeeper = std::make_unique<LeaseKeeper>(
            std::chrono::milliseconds(std::max(1, config.leaseSeconds * 1000 / 3)),
            [&store](const LeaseKeeper::Ids& ids) { return store.renewLeases(ids); },
            [this](const LeaseKeeper::Ids& asked, const LeaseKeeper::Ids& held) { leasesRenewed(asked, held); });
    }
}

JobScheduler::~JobScheduler()
{
    stop();
}

// The id must not be empty: the path would then be the jobs folder itself, and removeFolder
// deletes whatever this returns, with its contents.
QString JobScheduler::jobFolder(const QString& id) const
{
    return m_config.jobsFolder() + QLatin1Char('/') + id;
}

// The claim time is cut to whole milliseconds, so 1700000000.25 becomes 1700000000250. Upload,
// download and deletion each rebuild the name, so they must start from the same claim time and
// extension or they miss the object.
QString JobScheduler::resultObject(const QString& id, double claimed, const QString& extension)
{
    // One name per claim: a process that lost the job uploads, and deletes, only its own result.
    return QStringLiteral("vellumin-server/%1/%2/result.%3")
        .arg(id, QString::number(qint64(claimed * 1000)), extension);
}

// With a result store the link is signed and leads straight to the object, named by the row's
// start time. Otherwise it leads to this server and carries the job's token; downloadBase must end
// in a slash, as none is added here.
QString JobScheduler::downloadUrl(const JobStore::Job& job, const QString& downloadBase) const
{
    if (m_results)
        return m_results->presignedGet(resultObject(job.id, job.started, job.resultExtension)).toString(QUrl::FullyEncoded);
    return downloadBase + QStringLiteral("files/%1/%2/result.%3").arg(job.id, job.token, job.resultExtension);
}

// With 4 workers, 3 jobs running and 1 stopping, nothing is claimed. Calling this too often does
// no harm: it returns when there is no room or the queue is empty.
void JobScheduler::wake()
{
    // A stopping job holds its worker until its processes are gone.
    while (!m_stopped && static_cast<int>(m_running.size() + m_stopping.size()) < m_config.workers) {
        auto job = m_store.claimNext();
        if (!job)
            return;
        // Copied now, because the job itself is moved into the runner below while the id is still
        // needed as the map key.
        const QString id = job->id;
        if (job->claims > JobStore::kMaxClaims) {
            // Taken up before and never ended: the input most likely brings down whoever converts it.
            m_store.fail(id, JobTexts::text(job->language, QT_TRANSLATE_NOOP("Localizable_Rezuvaz",
                                 "The conversion failed after %1 claims: the file ended the converter each time."))
                                 .arg(JobStore::kMaxClaims));
            removeFiles(id);
            m_metrics.jobEnded(JobStore::State::failed, 0, job->inputSize, 0);
            logLine(QStringLiteral("job %1 failed after %2 claims without an end").arg(id).arg(JobStore::kMaxClaims));
            // The job given up took no worker, so the loop goes on to the next one.
            continue;
        }
        JobRunner::Setup setup{jobFolder(id),
                               {m_config.maxInputBytes, m_config.maxRedirects, m_config.objectFolder,
                                m_config.allowedEndpoints},
                               m_config.jobTimeoutSeconds * 1000, m_officeLedger, m_config.converterProgram,
                               ConversionProcess::Limits{m_config.jobMemoryMegabytes * 1024 * 1024,
                                                         m_config.jobCpuSeconds, m_config.jobOpenFiles}};
        logLine(QStringLiteral("job %1 started %2 to %3").arg(id, job->inputType, job->outputType));
        auto runner = JobRunner::create(std::move(*job), std::move(setup), m_store, m_gate,
                                        [this](const QString& finishedId, const JobRunner::Outcome& outcome) {
                                            finished(finishedId, outcome);
                                        });
        // Entered before start, so that the job counts as running, and its lease is on the
        // keeper's list, before any work begins.
        m_running[id] = runner;
        runningChanged();
        runner->start();
    }
}

void JobScheduler::finished(const QString& id, const JobRunner::Outcome& outcome)
{
    // Posted, so that the runner is not destroyed inside its own call.
    QMetaObject::invokeMethod(this, [this, id, outcome] {
        // The job may have been cancelled, confirmed or expired between the post and this call.
        // Whoever stopped it has then dealt with its row and files, and the outcome is ignored.
        const auto runner = m_running.find(id);
        if (runner == m_running.end())
            return;
        if (outcome.ok && m_results) {
            // Still running, and its lease renewed, until the result is in the shared store.
            store(id, outcome);
            return;
        }
        // This copy keeps the runner alive past the erase, for hold to take over.
        const auto ended = runner->second;
        m_running.erase(runner);
        runningChanged();
        if (outcome.ok) {
            completed(id, outcome);
        } else if (outcome.retry) {
            hold(id, ended);
            // The folder goes before the job is queued again: the next claim uses the same path,
            // and the wake below may make that claim at once. No end is counted in the metrics, as
            // the job has not ended.
            removeFolder(id);
            m_store.requeue(id);
            logLine(QStringLiteral("job %1 put back in the queue after %2 s").arg(id).arg(outcome.seconds, 0, 'f', 2));
        } else {
            hold(id, ended);
            m_store.fail(id, outcome.error);
            removeFiles(id);
            m_metrics.jobEnded(JobStore::State::failed, outcome.seconds, outcome.inputSize, 0);
            logLine(QStringLiteral("job %1 failed after %2 s: %3").arg(id).arg(outcome.seconds, 0, 'f', 2).arg(outcome.error));
        }
        // After a success a worker is free now. A held job still occupies its worker here, and
        // hold calls wake again on release.
        wake();
    }, Qt::QueuedConnection);
}

// The table decides whether the result counts: only if it accepts the completion is a success
// recorded. Without a result store the folder then stays, since the result is handed out from it
// until the job is confirmed, cancelled or expires.
void JobScheduler::completed(const QString& id, const JobRunner::Outcome& outcome)
{
    const QString extension = QFileInfo(outcome.resultPath).suffix();
    if (!m_store.complete(id, extension, outcome.resultSize)) {
        // Ended meanwhile, or taken over by another process after this one lost its lease.
        removeFolder(id);
        if (m_results)
            dropResult(resultObject(id, outcome.claimed, extension));
        logLine(QStringLiteral("job %1 finished here but no longer held, result dropped").arg(id));
        return;
    }
    m_metrics.jobEnded(JobStore::State::complete, outcome.seconds, outcome.inputSize, outcome.resultSize);
    logLine(QStringLiteral("job %1 complete: %2 bytes in, %3 bytes out, %4 s")
                .arg(id).arg(outcome.inputSize).arg(outcome.resultSize).arg(outcome.seconds, 0, 'f', 2));
}

void JobScheduler::store(const QString& id, const JobRunner::Outcome& outcome)
{
    const QString object = resultObject(id, outcome.claimed, QFileInfo(outcome.resultPath).suffix());
    // The task is kept so that stopRunner can cancel it. The guarded pointer covers a report that
    // arrives after the scheduler is gone.
    m_uploads[id] = m_results->upload(outcome.resultPath, object, {},
                                      [self = QPointer(this), id, outcome, object](platform::ObjectStore::UploadResult result) {
                                          if (self)
                                              self->stored(id, outcome, object, result.size.has_value());
                                      });
}

void JobScheduler::stored(const QString& id, const JobRunner::Outcome& outcome, const QString& object, bool ok)
{
    m_uploads.erase(id);
    // The local copy is of no more use, whether the upload succeeded or not.
    removeFolder(id);
    const auto runner = m_running.find(id);
    if (runner == m_running.end()) {
        // Stopped while the result went up.
        dropResult(object);
        return;
    }
    // Copied before the erase, which may destroy the runner that owns the string.
    const QString language = runner->second->language();
    m_running.erase(runner);
    runningChanged();
    if (ok) {
        completed(id, outcome);
    } else {
        m_store.fail(id, JobTexts::text(language, QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The converted file could not be stored.")));
        m_metrics.jobEnded(JobStore::State::failed, outcome.seconds, outcome.inputSize, 0);
        logLine(QStringLiteral("job %1 failed: the result could not be uploaded").arg(id));
    }
    wake();
}

void JobScheduler::dropResult(const QString& object)
{
    m_results->remove(object, {});
}

// The lease keeper gets the whole list each time, not the difference. During stop the keeper is
// already gone and only the count is updated.
void JobScheduler::runningChanged()
{
    m_runningCount = static_cast<int>(m_running.size());
    if (!m_leaseKeeper)
        return;
    std::vector<QString> ids;
    for (const auto& entry : m_running)
        ids.push_back(entry.first);
    m_leaseKeeper->setRunning(std::move(ids));
}

void JobScheduler::leasesRenewed(const std::vector<QString>& asked, const std::vector<QString>& held)
{
    // Only the jobs asked about: one started since has a fresh lease of its own.
    std::vector<QString> lost;
    // Asked about A and B, with A held and A, B and C running, only B is lost: C was not part of
    // the question.
    for (const QString& id : asked) {
        if (m_running.count(id) > 0 && std::find(held.begin(), held.end(), id) == held.end())
            lost.push_back(id);
    }
    // Cancelled through another process, or taken over by one after a lease ran out.
    for (const QString& id : lost) {
        stopRunner(id);
        // Only the local folder is deleted. The row and any stored result are left alone, as they
        // may now belong to another process.
        removeFolder(id);
        logLine(QStringLiteral("job %1 no longer held here, stopped").arg(id));
    }
    wake();
}

// Does nothing for a job that is not running here, so cancel, confirm and sweep can call it for
// any id.
void JobScheduler::stopRunner(const QString& id)
{
    const auto runner = m_running.find(id);
    if (runner == m_running.end())
        return;
    const auto stopping = runner->second;
    m_running.erase(runner);
    runningChanged();
    // Out of m_running first: the cancelled upload's report then only removes what it stored.
    if (const auto upload = m_uploads.find(id); upload != m_uploads.end()) {
        // Taken out of the map before the cancel, because the report of the cancelled upload ends
        // in stored, which erases from the same map.
        const auto task = upload->second;
        m_uploads.erase(upload);
        task->cancel();
    }
    hold(id, stopping);
}

void JobScheduler::hold(const QString& id, const std::shared_ptr<JobRunner>& runner)
{
    // Entered before cancel, so that a release reported at once still finds its entry. The
    // callback only compares the raw pointer and never follows it.
    m_stopping[id] = runner;
    runner->cancel([this, id, held = runner.get()] {
        // The same job may have been claimed, and stopped, again meanwhile.
        const auto stopping = m_stopping.find(id);
        if (stopping != m_stopping.end() && stopping->second.get() == held) {
            m_stopping.erase(stopping);
            wake();
        }
    });
}

void JobScheduler::removeFolder(const QString& id)
{
    QDir(jobFolder(id)).removeRecursively();
}

void JobScheduler::removeFiles(const QString& id)
{
    removeFolder(id);
    if (!m_results)
        return;
    // The row supplies the name, so a result uploaded by another process is found as well. An
    // empty extension means there is no stored result to delete.
    if (const auto job = m_store.find(id); job && !job->resultExtension.isEmpty())
        m_results->remove(resultObject(id, job->started, job->resultExtension), {});
}

void JobScheduler::cancel(const QString& id)
{
    stopRunner(id);
    // Runs before the row is ended, since it reads the result's name from that row.
    removeFiles(id);
    if (m_store.end(id, JobStore::State::cancelled))
        logLine(QStringLiteral("job %1 cancelled").arg(id));
    wake();
}

void JobScheduler::confirm(const QString& id)
{
    stopRunner(id);
    removeFiles(id);
    if (m_store.end(id, JobStore::State::expired))
        logLine(QStringLiteral("job %1 confirmed, files deleted").arg(id));
    wake();
}

void JobScheduler::sweep()
{
    const double now = JobStore::now();
    // Takes in jobs of any age past the limit, running ones too: with 3600 s of retention and a
    // clock at 10000, those created before 6400.
    for (const QString& id : m_store.createdBefore(now - m_config.retentionSeconds)) {
        stopRunner(id);
        removeFiles(id);
        m_store.end(id, JobStore::State::expired);
        logLine(QStringLiteral("job %1 expired, files deleted").arg(id));
    }
    m_store.prune(now - kRowLifetimeSeconds);
    wake();
}

void JobScheduler::stop()
{
    // Set first, so that a wake triggered by anything below claims no new job.
    m_stopped = true;
    m_sweeper.stop();
    m_poller.stop();
    m_leaseKeeper.reset();
    // Emptied here but cancelled only after m_running is cleared: stored then finds no runner and
    // drops whatever was uploaded instead of completing the job.
    const auto uploads = std::exchange(m_uploads, {});
    for (auto& [id, runner] : m_running) {
        runner->cancel();
        removeFolder(id); // a running job has no result yet
    }
    m_running.clear();
    for (const auto& [id, upload] : uploads)
        upload->cancel();
    m_stopping.clear();
    runningChanged();
    // Comes last, when the runners are cancelled and their folders deleted, so that a job is not
    // offered again while this process still works on it.
    const int requeued = m_store.requeueRunning(JobStore::Requeue::afterStop);
    if (requeued > 0)
        logLine(QStringLiteral("%1 running jobs put back in the queue").arg(requeued));
}

} // namespace server
