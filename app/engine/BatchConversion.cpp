#include "app/engine/BatchConversion.h"

#include "app/core/EventManager.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConversionRecorder.h"
#include "app/engine/ConvertManager.h"
#include "app/storage/LocalFileManager.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace vellumin {

// Hands one file's events to the batch while it lives; the manager holds it weakly.
class BatchConversion::Bridge : public ConvertManagerProtocol {
public:
    Bridge(BatchConversion* batch, int index) : m_batch(batch), m_index(index) {}
    void didChangeState(ConvertingState state) override { if (m_batch) m_batch->onState(m_index, state); }
    void didUpdateUploadProgress(double percent) override { if (m_batch) m_batch->onProgress(m_index, percent); }
    void didUpdateProgress(double percent) override { if (m_batch) m_batch->onProgress(m_index, percent); }
    void didUpdateStatus() override {}
    void didFailConversion(const std::optional<QString>& message) override
    {
        if (m_batch)
            m_batch->onFailed(m_index, message);
    }
    void didCompleteConversion(const QUrl& file, bool isLocal) override
    {
        if (m_batch)
            m_batch->onCompleted(m_index, file, isLocal);
    }

private:
    QPointer<BatchConversion> m_batch;
    int m_index;
};

BatchConversion::Limits BatchConversion::Limits::standard()
{
    return {std::max(1, QThread::idealThreadCount()), 4};
}

BatchConversion::BatchConversion(ServiceContainer& container, std::vector<std::shared_ptr<File>> files, Limits limits)
    : m_container(container)
    , m_events(container.resolve<EventManagerProtocol>())
    , m_limits(limits)
{
    m_limits.deviceJobs = std::max(1, m_limits.deviceJobs);
    m_limits.serverJobs = std::max(1, m_limits.serverJobs);
    for (auto& file : files)
    {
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
    if (m_started)
        return;
    m_started = true;
    schedule();
}

void BatchConversion::schedule()
{
    // Files may end inside the calls made here; the outer pass goes on with the counts they leave.
    if (m_scheduling)
        return;
    m_scheduling = true;
    while (!m_cancelled) {
        if (!m_waitingForServer.empty() && m_serverUsed < m_limits.serverJobs) {
            const int index = m_waitingForServer.front();
            m_waitingForServer.erase(m_waitingForServer.begin());
            begin(index, true);
        } else if (m_next < static_cast<int>(m_items.size()) && m_deviceUsed < m_limits.deviceJobs &&
                   m_waitingForServer.empty()) {
            takeUp(m_next++);
        } else {
            break;
        }
    }
    m_scheduling = false;
    if (!m_finished && m_started && ended() == static_cast<int>(m_items.size())) {
        m_finished = true;
        // What failed runs left behind; the results have moved out already.
        LocalFileManager::clearTemporaryFolder();
        Q_EMIT finished();
    }
}

void BatchConversion::takeUp(int index)
{
    Item& item = m_items[static_cast<std::size_t>(index)];
    Running running;
    running.bridge = std::make_shared<Bridge>(this, index);
    running.manager = ConvertManager::create(*item.file, running.bridge, m_container);
    const bool onDevice = item.file->isLocalFile && running.manager->localFileConverter &&
                          running.manager->localFileConverter->canConvert(*item.file);
    const bool pages = item.file->inputType.type.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
    running.deviceShare = !onDevice ? 0 : pages ? m_limits.deviceJobs : 1;
    m_running.emplace(index, std::move(running));
    if (!onDevice && m_serverUsed >= m_limits.serverJobs)
        m_waitingForServer.push_back(index);
    else
        begin(index, !onDevice);
}

void BatchConversion::begin(int index, bool onServer)
{
    Running& running = m_running.at(index);
    if (onServer) {
        running.onServer = true;
        ++m_serverUsed;
    } else {
        m_deviceUsed += running.deviceShare;
    }
    Item& item = m_items[static_cast<std::size_t>(index)];
    item.state = onServer ? State::onServer : State::converting;
    item.percent = 0;
    Q_EMIT itemChanged(index);
    // The manager may report its end inside this call.
    const std::shared_ptr<ConvertManager> manager = running.manager;
    manager->startConversion(onServer);
}

void BatchConversion::onState(int index, ConvertingState state)
{
    const auto it = m_running.find(index);
    if (it == m_running.end())
        return;
    it->second.phase = state;
    Item& item = m_items[static_cast<std::size_t>(index)];
    item.state = state == ConvertingState::localConverting ? State::converting : State::onServer;
    item.percent = 0;
    Q_EMIT itemChanged(index);
}

void BatchConversion::onProgress(int index, double percent)
{
    if (!m_running.contains(index))
        return;
    m_items[static_cast<std::size_t>(index)].percent = std::clamp(percent, 0.0, 100.0);
    Q_EMIT itemChanged(index);
}

void BatchConversion::record(int index, ConvertStatus status, const std::optional<QString>& error, bool onDevice)
{
    ConversionRecorder::record(m_events.get(), *m_items[static_cast<std::size_t>(index)].file, status, error, onDevice);
}

void BatchConversion::onFailed(int index, const std::optional<QString>& message)
{
    const auto it = m_running.find(index);
    if (it == m_running.end())
        return;
    record(index, ConvertStatus::failed, message, false);
    if (it->second.phase == ConvertingState::localConverting && !it->second.onServer) {
        // The device gave up: the server tries, with a manager of its own, when a place is free.
        m_deviceUsed -= it->second.deviceShare;
        it->second.deviceShare = 0;
        it->second.deviceFailure = message;
        m_retired.push_back(std::move(it->second.manager));
        it->second.bridge = std::make_shared<Bridge>(this, index);
        it->second.manager = ConvertManager::create(*m_items[static_cast<std::size_t>(index)].file, it->second.bridge, m_container);
        it->second.phase = ConvertingState::uploading;
        m_waitingForServer.push_back(index);
        QTimer::singleShot(0, this, [this] { schedule(); });
        return;
    }
    QString reason = message && !message->isEmpty() ? *message : Localization::text("Error converting your file");
    // The server's word alone hides what was wrong with the file, which the device often knew.
    if (const auto& device = it->second.deviceFailure; device && !device->isEmpty() && *device != reason)
        reason = Localization::text("%1 (on this device: %2)").arg(reason, *device);
    end(index, State::failed, reason);
}

void BatchConversion::onCompleted(int index, const QUrl& url, bool isLocal)
{
    if (!m_running.contains(index))
        return;
    // An archive counts as done only once it is unpacked into Output.
    const std::optional<QUrl> placed = ConversionRecorder::placeResult(url);
    if (!placed) {
        const QString error = ConversionRecorder::unpackFailure();
        record(index, ConvertStatus::failed, error, isLocal);
        end(index, State::failed, error);
        return;
    }
    record(index, ConvertStatus::success, std::nullopt, isLocal);
    m_items[static_cast<std::size_t>(index)].result = placed;
    end(index, State::done);
}

void BatchConversion::end(int index, State state, const QString& reason)
{
    if (const auto it = m_running.find(index); it != m_running.end()) {
        if (it->second.onServer)
            --m_serverUsed;
        m_deviceUsed -= it->second.deviceShare;
        // The manager may be inside its own callback: it goes once the event loop is back.
        m_retired.push_back(std::move(it->second.manager));
        m_running.erase(it);
        QTimer::singleShot(0, this, [this] { m_retired.clear(); });
    }
    Item& item = m_items[static_cast<std::size_t>(index)];
    item.state = state;
    item.reason = reason;
    item.percent = state == State::done ? 100 : item.percent;
    Q_EMIT itemChanged(index);
    schedule();
}

void BatchConversion::cancel()
{
    if (m_cancelled || !m_started)
        return;
    m_cancelled = true;
    std::vector<int> running;
    for (const auto& [index, entry] : m_running)
        running.push_back(index);
    for (const int index : running) {
        const auto it = m_running.find(index);
        if (it == m_running.end())
            continue;
        const std::shared_ptr<ConvertManager> manager = it->second.manager;
        const ConvertingState phase = it->second.phase;
        record(index, ConvertStatus::canceled, std::nullopt, false);
        end(index, State::canceled);
        manager->cancelConversion(phase);
    }
    m_waitingForServer.clear();
    // Files never taken up are recorded as cancelled too, so that the history holds each one.
    while (m_next < static_cast<int>(m_items.size())) {
        const int index = m_next++;
        record(index, ConvertStatus::canceled, std::nullopt, false);
        end(index, State::canceled);
    }
    schedule();
}

} // namespace vellumin
