/*
 * Drives a set of conversions on one event loop. The scheduler calls back into takeUp(), which
 * prepares a job, and begin(), which starts it or sends it on to the server. A job's end comes
 * back through ended(), which stores the outcome, reports what is due and tells the scheduler.
 * Cancelled inputs leave through ended() as well, so the reports keep to input order after an
 * interruption too.
 */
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

// One object serves one run: m_reported and m_interrupted are not set back here.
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
    m_scheduler = std::make_unique<ConversionScheduler>(
        static_cast<int>(inputs.size()), ConversionScheduler::Limits{m_limits.jobs, m_limits.serverJobs},
        ConversionScheduler::Hooks{[this](int index) { return takeUp(index); },
                                   [this](int index, bool onServer) { begin(index, onServer); }, [this] { m_loop.quit(); }});
    const auto connection = QObject::connect(&m_interruption, &Interruption::interrupted, &m_loop, [this] { interrupt(); });
    m_scheduler->start();
    // Inputs that all fail in prepare() end inside start(). The quit() hook has then run before
    // the loop, where it has no effect, and exec() would wait forever.
    if (m_reported < m_inputs.size() || m_scheduler->endedCount() < m_scheduler->count())
        m_loop.exec();
    QObject::disconnect(connection);
    m_graveyard.clear();
    m_progress.reset();
    // What failed runs left behind; results have moved out already.
    LocalFileManager::clearTemporaryFolder();
    return !m_interrupted;
}

std::optional<ConversionScheduler::Placement> ConversionBatch::takeUp(int index)
{
    m_clocks[index].start();
    auto job = std::make_unique<ConversionJob>(m_container, m_err);
    if (m_progress)
        m_progress->pause(); // a confirmation may be asked
    // An early outcome goes to ended() without an entry in m_running, and the empty return tells
    // the scheduler that there is nothing to begin.
    if (const auto early = job->prepare(m_inputs[index], m_optionsFor(index))) {
        ended(index, *early);
        return std::nullopt;
    }
    const ConversionScheduler::Placement placement = job->placement();
    m_running.emplace(index, Running{std::move(job), false});
    return placement;
}

void ConversionBatch::begin(int index, bool onServer)
{
    Running& running = m_running.at(index);
    ConversionJob* job = running.job.get();
    if (running.started) {
        job->startOnServer(); // after a failure on this device
        return;
    }
    running.started = true;
    // The request for a server place goes through a timer, so that the conversion's callback has
    // returned before the scheduler acts on it.
    job->start(
        progressFor(index), [this, index](const ConversionJob::Outcome& outcome) { ended(index, outcome); },
        [this, index] {
            // The device gave up; the job waits for a server place of its own.
            QTimer::singleShot(0, &m_loop, [this, index] { m_scheduler->wantsServer(index); });
        });
    Q_UNUSED(onServer)
}

std::unique_ptr<ProgressSink> ConversionBatch::progressFor(int index)
{
    const QString label = QFileInfo(m_inputs[index]).fileName();
    if (m_progress)
        return m_progress->row(label);
    return std::make_unique<ProgressDisplay>(m_err, label, m_quiet);
}

void ConversionBatch::ended(int index, const ConversionJob::Outcome& outcome)
{
    // The outcome may be a reference into the job itself, so the job has to outlive this call.
    if (const auto it = m_running.find(index); it != m_running.end()) {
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
    // If input 1 ends first, slot 0 is still empty and nothing is reported. When input 0 ends, 0
    // and 1 go out together, and the loop stops at 2 if that one is still open.
    while (m_reported < m_inputs.size() && m_outcomes[static_cast<std::size_t>(m_reported)]) {
        if (m_progress)
            m_progress->pause();
        m_report(m_reported, *m_outcomes[static_cast<std::size_t>(m_reported)]);
        ++m_reported;
    }
    // Told last, because its hooks can take up another input or quit the loop; by then this
    // outcome is stored.
    m_scheduler->ended(index);
}

void ConversionBatch::interrupt()
{
    if (m_interrupted)
        return;
    m_interrupted = true;
    const std::vector<int> never = m_scheduler->stop();
    std::vector<int> running;
    // The keys are copied because cancel() can end a job at once, and ended() then erases its
    // entry from m_running.
    for (const auto& [index, entry] : m_running)
        running.push_back(index);
    for (const int index : running) {
        const auto it = m_running.find(index);
        if (it == m_running.end())
            continue;
        ConversionJob* job = it->second.job.get();
        // Read before cancel(), which may erase the entry. A job not yet started has no done
        // callback, so its end is passed on below.
        const bool started = it->second.started;
        job->cancel(); // a started job reports through its callback
        if (!started)
            ended(index, ConversionJob::Outcome::cancelled());
    }
    // Inputs never taken up are recorded as cancelled too, so that the history holds each one.
    for (const int index : never) {
        ConversionJob::recordNeverStarted(m_container, m_inputs[index], m_outputType);
        ended(index, ConversionJob::Outcome::cancelled());
    }
}

} // namespace vellumin
