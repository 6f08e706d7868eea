#include "app/engine/BatchConversion.h"

#include "app/core/EventManager.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConversionRecorder.h"
#include "app/storage/LocalFileManager.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace vellumin {

// Hands one file's events to the batch while it lives; the job holds it weakly.
class BatchConversion::Listener : public FileConversion::Delegate {
public:
    Listener(BatchConversion* batch, int index) : m_batch(batch), m_index(index) {}
    void didChangePhase(ConvertingState state) override
    {
        if (m_batch)
            m_batch->onPhase(m_index, state);
    }
    void didUpdateProgress(double percent) override
    {
        if (m_batch)
            m_batch->onProgress(m_index, percent);
    }
    void didWantServer(const QString&) override
    {
        if (m_batch)
            m_batch->onWantServer(m_index);
    }
    void didEnd(const FileConversion::Outcome& outcome) override
    {
        if (m_batch)
            m_batch->onEnd(m_index, outcome);
    }

private:
    QPointer<BatchConversion> m_batch;
    int m_index;
};

BatchConversion::BatchConversion(ServiceContainer& container, std::vector<std::shared_ptr<File>> files, Limits limits)
    : m_container(container)
    , m_scheduler(static_cast<int>(files.size()), limits,
                  {[this](int index) { return takeUp(index); }, [this](int index, bool onServer) { begin(index, onServer); },
                   [this] {
                       // What failed runs left behind; the results have moved out already.
                       LocalFileManager::clearTemporaryFolder();
                       Q_EMIT finished();
                   }})
{
    for (auto& file : files) {
        Item item;
        item.file = std::move(file);
        m_items.push_back(std::move(item));
    }
}

BatchConversion::~BatchConversion()
{
    if (isRunning())
        cancel();
}

int BatchConversion::count(State state) const
{
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [state](const Item& item) { return item.state == state; }));
}

int BatchConversion::ended() const
{
    return count(State::done) + count(State::failed) + count(State::canceled);
}

double BatchConversion::overallPercent() const
{
    if (m_items.empty())
        return 100;
    double sum = 0;
    for (const Item& item : m_items) {
        const bool over = item.state == State::done || item.state == State::failed || item.state == State::canceled;
        sum += over ? 100 : std::clamp(item.percent, 0.0, 100.0);
    }
    return sum / static_cast<double>(m_items.size());
}

void BatchConversion::start()
{
    m_scheduler.start();
}

std::optional<ConversionScheduler::Placement> BatchConversion::takeUp(int index)
{
    // The window's files are in Imported already: taking one up only chooses its engine.
    auto listener = std::make_shared<Listener>(this, index);
    auto job = FileConversion::create(m_container, m_items[static_cast<std::size_t>(index)].file, listener);
    m_listeners[index] = std::move(listener);
    m_jobs[index] = job;
    return job->placement();
}

void BatchConversion::begin(int index, bool onServer)
{
    Item& item = m_items[static_cast<std::size_t>(index)];
    item.state = onServer ? State::onServer : State::converting;
    item.percent = 0;
    Q_EMIT itemChanged(index);
    // The job may report its end inside this call.
    const std::shared_ptr<FileConversion> job = m_jobs.at(index);
    if (onServer && job->runsOnDevice())
        job->startOnServer(); // after a failure on this device
    else
        job->start();
}

void BatchConversion::onPhase(int index, ConvertingState state)
{
    Item& item = m_items[static_cast<std::size_t>(index)];
    item.state = state == ConvertingState::localConverting ? State::converting : State::onServer;
    item.percent = 0;
    Q_EMIT itemChanged(index);
}

void BatchConversion::onProgress(int index, double percent)
{
    m_items[static_cast<std::size_t>(index)].percent = std::clamp(percent, 0.0, 100.0);
    Q_EMIT itemChanged(index);
}

void BatchConversion::onWantServer(int index)
{
    // The device gave up: the server tries when a place is free, from the event loop.
    QTimer::singleShot(0, this, [this, index] { m_scheduler.wantsServer(index); });
}

void BatchConversion::onEnd(int index, const FileConversion::Outcome& outcome)
{
    Item& item = m_items[static_cast<std::size_t>(index)];
    item.result = outcome.result;
    const State state = outcome.status == ConvertStatus::success    ? State::done
                        : outcome.status == ConvertStatus::canceled ? State::canceled
                                                                    : State::failed;
    end(index, state, outcome.error);
}

void BatchConversion::end(int index, State state, const QString& reason)
{
    if (const auto it = m_jobs.find(index); it != m_jobs.end()) {
        // The job may be inside its own callback: it goes once the event loop is back.
        m_retired.push_back(std::move(it->second));
        m_jobs.erase(it);
        QTimer::singleShot(0, this, [this] { m_retired.clear(); });
    }
    Item& item = m_items[static_cast<std::size_t>(index)];
    item.state = state;
    item.reason = reason;
    item.percent = state == State::done ? 100 : item.percent;
    Q_EMIT itemChanged(index);
    m_scheduler.ended(index);
}

void BatchConversion::cancel()
{
    if (m_cancelled || !m_scheduler.isStarted())
        return;
    m_cancelled = true;
    const std::vector<int> never = m_scheduler.stop();
    std::vector<std::shared_ptr<FileConversion>> running;
    for (const auto& [index, job] : m_jobs)
        running.push_back(job);
    for (const auto& job : running)
        job->cancel(); // records it and ends it through its listener
    // Files never taken up are recorded as cancelled too, so that the history holds each one.
    const auto events = m_container.resolve<EventManagerProtocol>();
    for (const int index : never) {
        ConversionRecorder::record(events.get(), *m_items[static_cast<std::size_t>(index)].file, ConvertStatus::canceled,
                                   std::nullopt, false);
        end(index, State::canceled);
    }
}

} // namespace vellumin
