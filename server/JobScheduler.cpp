#include "server/JobScheduler.h"

#include "server/ServerLog.h"

#include <QDir>
#include <QFileInfo>

namespace server {

namespace {

// Rows of jobs whose files are long gone are kept a day for the figures, then forgotten.
constexpr double kRowLifetimeSeconds = 24 * 3600;

} // namespace

JobScheduler::JobScheduler(const ServerConfig& config, JobStore& store, Metrics& metrics, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_store(store)
    , m_metrics(metrics)
{
    // Often enough that no file outlives the retention time by more than a quarter of it.
    m_sweeper.setInterval(std::clamp(config.retentionSeconds * 250, 250, 60000));
    connect(&m_sweeper, &QTimer::timeout, this, &JobScheduler::sweep);
    m_sweeper.start();
}

JobScheduler::~JobScheduler()
{
    stop();
}

QString JobScheduler::jobFolder(const QString& id) const
{
    return m_config.jobsFolder() + QLatin1Char('/') + id;
}

void JobScheduler::wake()
{
    while (!m_stopped && static_cast<int>(m_running.size()) < m_config.workers) {
        auto job = m_store.claimNext();
        if (!job)
            return;
        const QString id = job->id;
        JobRunner::Setup setup{jobFolder(id),
                               {m_config.maxInputBytes, m_config.maxRedirects, m_config.objectFolder,
                                m_config.allowedEndpoints},
                               m_config.jobTimeoutSeconds * 1000};
        logLine(QStringLiteral("job %1 started %2 to %3").arg(id, job->inputType, job->outputType));
        auto runner = JobRunner::create(std::move(*job), std::move(setup), m_store, m_gate,
                                        [this](const QString& finishedId, const JobRunner::Outcome& outcome) {
                                            finished(finishedId, outcome);
                                        });
        m_running[id] = runner;
        m_runningCount = static_cast<int>(m_running.size());
        runner->start();
    }
}

void JobScheduler::finished(const QString& id, const JobRunner::Outcome& outcome)
{
    // Posted, so that the runner is not destroyed inside its own call.
    QMetaObject::invokeMethod(this, [this, id, outcome] {
        const auto runner = m_running.find(id);
        if (runner == m_running.end())
            return;
        m_running.erase(runner);
        m_runningCount = static_cast<int>(m_running.size());
        if (outcome.ok) {
            m_store.complete(id, QFileInfo(outcome.resultPath).suffix(), outcome.resultSize);
            m_metrics.jobEnded(JobStore::State::complete, outcome.seconds, outcome.inputSize, outcome.resultSize);
            logLine(QStringLiteral("job %1 complete: %2 bytes in, %3 bytes out, %4 s")
                        .arg(id).arg(outcome.inputSize).arg(outcome.resultSize).arg(outcome.seconds, 0, 'f', 2));
        } else {
            m_store.fail(id, outcome.error);
            removeFiles(id);
            m_metrics.jobEnded(JobStore::State::failed, outcome.seconds, outcome.inputSize, 0);
            logLine(QStringLiteral("job %1 failed after %2 s").arg(id).arg(outcome.seconds, 0, 'f', 2));
        }
        wake();
    }, Qt::QueuedConnection);
}

void JobScheduler::stopRunner(const QString& id)
{
    const auto runner = m_running.find(id);
    if (runner == m_running.end())
        return;
    const auto stopping = runner->second;
    m_running.erase(runner);
    m_runningCount = static_cast<int>(m_running.size());
    m_stopping[id] = stopping;
    stopping->cancel([this, id] { m_stopping.erase(id); });
}

void JobScheduler::removeFiles(const QString& id)
{
    QDir(jobFolder(id)).removeRecursively();
}

void JobScheduler::cancel(const QString& id)
{
    stopRunner(id);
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
    m_stopped = true;
    m_sweeper.stop();
    for (auto& [id, runner] : m_running) {
        runner->cancel();
        removeFiles(id);
    }
    m_running.clear();
    m_stopping.clear();
    m_runningCount = 0;
    const int requeued = m_store.requeueRunning();
    if (requeued > 0)
        logLine(QStringLiteral("%1 running jobs put back in the queue").arg(requeued));
}

} // namespace server
