#include "cli/ConversionBatch.h"

#include "app/storage/LocalFileManager.h"
#include "cli/BatchProgress.h"
#include "cli/Interruption.h"
#include "cli/ProgressDisplay.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace vellumin {

ConversionBatch::ConversionBatch(ServiceContainer& container, Interruption& interruption, std::FILE* err, Limits limits)
    : m_container(container)
    , m_interruption(interruption)
    , m_err(err)
    , m_limits{std::max(1, limits.jobs), std::max(1, limits.serverJobs)}
{
}

ConversionBatch::~ConversionBatch() = default;

bool ConversionBatch::run(const QStringList& inputs, const OptionsFor& optionsFor, const FileType& outputType, bool quiet,
                          const Report& report)
{
    m_inputs = inputs;
    m_optionsFor = optionsFor;
    m_outputType = outputType;
    m_quiet = quiet;
    m_report = report;
    m_outcomes.assign(static_cast<std::size_t>(inputs.size()), std::nullopt);
    if (!quiet && inputs.size() > 1 && ProgressDisplay::isTerminal(m_err))
        m_progress = std::make_unique<BatchProgress>(m_err, static_cast<int>(inputs.size()));
    const auto connection = QObject::connect(&m_interruption, &Interruption::interrupted, &m_loop, [this] { interrupt(); });
    schedule();
    if (m_reported < m_inputs.size())
        m_loop.exec();
    QObject::disconnect(connection);
    m_graveyard.clear();
    m_progress.reset();
    // What failed runs left behind; results have moved out already.
    LocalFileManager::clearTemporaryFolder();
    return !m_interrupted;
}

void ConversionBatch::schedule()
{
    // Jobs may end inside the calls made here; the outer pass goes on with the counts they leave.
    if (m_scheduling)
        return;
    m_scheduling = true;
    while (!m_interrupted) {
        if (!m_waitingForServer.empty() && m_serverUsed < m_limits.serverJobs) {
            const qsizetype index = m_waitingForServer.front();
            m_waitingForServer.pop_front();
            begin(index, true);
        } else if (m_next < m_inputs.size() && m_waitingForServer.empty() && m_deviceUsed < m_limits.jobs) {
            // A prepared job waiting for the server holds its imported copy: none is taken up
            // while one waits, so a long list keeps only the running jobs' files.
            startNext();
        } else {
            break;
        }
    }
    m_scheduling = false;
    if (m_reported == m_inputs.size() && m_running.empty())
        m_loop.quit();
}

void ConversionBatch::startNext()
{
    const qsizetype index = m_next++;
    m_clocks[index].start();
    auto job = std::make_unique<ConversionJob>(m_container, m_err);
    if (m_progress)
        m_progress->pause(); // a confirmation may be asked
    if (const auto early = job->prepare(m_inputs[index], m_optionsFor(index))) {
        ended(index, *early);
        return;
    }
    Running running;
    const bool onDevice = job->runsOnDevice();
    running.deviceShare = !onDevice ? 0 : job->takesEveryCore() ? m_limits.jobs : 1;
    running.job = std::move(job);
    m_running.emplace(index, std::move(running));
    if (!onDevice && m_serverUsed >= m_limits.serverJobs)
        m_waitingForServer.push_back(index);
    else
        begin(index, !onDevice);
}

void ConversionBatch::begin(qsizetype index, bool onServer)
{
    Running& running = m_running.at(index);
    ConversionJob* job = running.job.get();
    if (onServer) {
        running.onServer = true;
        ++m_serverUsed;
    } else {
        m_deviceUsed += running.deviceShare;
    }
    if (running.started) {
        job->startOnServer(); // after a failure on this device
        return;
    }
    running.started = true;
    job->start(
        progressFor(index), [this, index](const ConversionJob::Outcome& outcome) { ended(index, outcome); },
        [this, index] {
            // The device gave up; the job waits for a server slot of its own.
            Running& failed = m_running.at(index);
            m_deviceUsed -= failed.deviceShare;
            failed.deviceShare = 0;
            m_waitingForServer.push_back(index);
            QTimer::singleShot(0, &m_loop, [this] { schedule(); });
        });
}

std::unique_ptr<ProgressSink> ConversionBatch::progressFor(qsizetype index)
{
    const QString label = QFileInfo(m_inputs[index]).fileName();
    if (m_progress)
        return m_progress->row(label);
    return std::make_unique<ProgressDisplay>(m_err, label, m_quiet);
}

void ConversionBatch::ended(qsizetype index, const ConversionJob::Outcome& outcome)
{
    if (const auto it = m_running.find(index); it != m_running.end()) {
        if (it->second.onServer)
            --m_serverUsed;
        m_deviceUsed -= it->second.deviceShare;
        // The job may be inside its own callback: it goes once the event loop is back.
        m_graveyard.push_back(std::move(it->second.job));
        m_running.erase(it);
        QTimer::singleShot(0, &m_loop, [this] { m_graveyard.clear(); });
    }
    auto& stored = m_outcomes[static_cast<std::size_t>(index)];
    stored = outcome;
    if (const auto clock = m_clocks.find(index); clock != m_clocks.end()) {
        stored->seconds = clock->second.elapsed() / 1000.0;
        m_clocks.erase(clock);
    }
    if (m_progress)
        m_progress->ended();
    while (m_reported < m_inputs.size() && m_outcomes[static_cast<std::size_t>(m_reported)]) {
        if (m_progress)
            m_progress->pause();
        m_report(m_reported, *m_outcomes[static_cast<std::size_t>(m_reported)]);
        ++m_reported;
    }
    schedule();
}

void ConversionBatch::interrupt()
{
    if (m_interrupted)
        return;
    m_interrupted = true;
    std::vector<qsizetype> running;
    for (const auto& [index, entry] : m_running)
        running.push_back(index);
    for (const qsizetype index : running) {
        const auto it = m_running.find(index);
        if (it == m_running.end())
            continue;
        ConversionJob* job = it->second.job.get();
        const bool started = it->second.started;
        job->cancel(); // a started job reports through its callback
        if (!started)
            ended(index, ConversionJob::Outcome::cancelled());
    }
    m_waitingForServer.clear();
    // Inputs never taken up are recorded as cancelled too, so that the history holds each one.
    while (m_next < m_inputs.size()) {
        const qsizetype index = m_next++;
        ConversionJob::recordNeverStarted(m_container, m_inputs[index], m_outputType);
        ended(index, ConversionJob::Outcome::cancelled());
    }
    schedule();
}

} // namespace vellumin
