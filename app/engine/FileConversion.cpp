#include "app/engine/FileConversion.h"

#include "app/engine/APIManager.h"

#include "app/core/EventManager.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConversionRecorder.h"
#include "app/engine/ConvertManager.h"
#include "platform/BackgroundWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace vellumin {

// The manager's end of the job; the manager holds it weakly, and it holds the job weakly.
class FileConversion::Bridge : public ConvertManagerProtocol {
public:
    explicit Bridge(std::weak_ptr<FileConversion> job) : m_job(std::move(job)) {}
    void didChangeState(ConvertingState state) override
    {
        if (const auto job = m_job.lock())
            job->onState(state);
    }
    void didUpdateUploadProgress(double percent) override
    {
        if (const auto job = m_job.lock())
            job->onUploadProgress(percent);
    }
    void didUpdateProgress(double percent) override
    {
        if (const auto job = m_job.lock(); job && !job->m_ended)
            if (const auto delegate = job->m_delegate.lock())
                delegate->didUpdateProgress(percent);
    }
    void didUpdateStatus() override
    {
        if (const auto job = m_job.lock(); job && !job->m_ended)
            if (const auto delegate = job->m_delegate.lock())
                delegate->didUpdateStatus();
    }
    void didFailConversion(const std::optional<QString>& message) override
    {
        if (const auto job = m_job.lock())
            job->onFailed(message);
    }
    void didCompleteConversion(const QUrl& file, bool isLocal) override
    {
        if (const auto job = m_job.lock())
            job->onCompleted(file, isLocal);
    }

private:
    std::weak_ptr<FileConversion> m_job;
};

FileConversion::FileConversion(ServiceContainer& container, std::shared_ptr<File> file, std::weak_ptr<Delegate> delegate)
    : m_container(container)
    , m_file(std::move(file))
    , m_delegate(std::move(delegate))
{
}

FileConversion::~FileConversion() = default;

std::shared_ptr<FileConversion> FileConversion::create(ServiceContainer& container, std::shared_ptr<File> file,
                                                       std::weak_ptr<Delegate> delegate)
{
    auto job = std::shared_ptr<FileConversion>(new FileConversion(container, std::move(file), std::move(delegate)));
    job->m_bridge = std::make_shared<Bridge>(job);
    // Made now so that the engine it chooses when asked is the one that runs the job.
    job->m_manager = ConvertManager::create(*job->m_file, job->m_bridge, container);
    return job;
}

bool FileConversion::runsOnDevice() const
{
    if (!m_runsOnDevice)
        m_runsOnDevice = !m_serverOnly && m_file->isLocalFile && m_manager && m_manager->localFileConverter &&
                         m_manager->localFileConverter->canConvert(*m_file);
    return *m_runsOnDevice;
}

ConversionScheduler::Placement FileConversion::placement() const
{
    using Placement = ConversionScheduler::Placement;
    if (!runsOnDevice())
        return Placement::server;
    return m_file->inputType.type.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0 ? Placement::everyCore : Placement::device;
}

void FileConversion::start()
{
    if (m_ended)
        return;
    m_state = ConvertingState::uploading;
    m_manager->verifyResults = m_manager->verifyResults && m_verify;
    m_manager->startConversion(!runsOnDevice());
}

void FileConversion::startOnServer()
{
    if (m_ended)
        return;
    startManager(true);
}

void FileConversion::startManager(bool forceServer)
{
    m_state = ConvertingState::uploading;
    m_manager = ConvertManager::create(*m_file, m_bridge, m_container);
    m_manager->verifyResults = m_manager->verifyResults && m_verify;
    m_manager->startConversion(forceServer);
}

void FileConversion::onState(ConvertingState state)
{
    if (m_ended)
        return;
    m_state = state;
    if (const auto delegate = m_delegate.lock())
        delegate->didChangePhase(state);
}

void FileConversion::onUploadProgress(double percent)
{
    if (m_ended)
        return;
    // The upload is over: the server converts from here on.
    if (percent >= 100) {
        onState(ConvertingState::convert);
        return;
    }
    if (const auto delegate = m_delegate.lock())
        delegate->didUpdateProgress(percent);
}

void FileConversion::record(ConvertStatus status, const std::optional<QString>& error, bool onDevice)
{
    ConversionRecorder::record(m_container.resolve<EventManagerProtocol>().get(), *m_file, status, error, onDevice);
}

void FileConversion::onFailed(const std::optional<QString>& message)
{
    if (m_ended)
        return;
    const bool onDevice = m_state == ConvertingState::localConverting;
    // The engine's own cause says more than its failure text ("Encode failed"), in the history too.
    const QString cause = onDevice && m_manager && m_manager->localFileConverter ? m_manager->localFileConverter->failureCause() : QString();
    record(ConvertStatus::failed, cause.isEmpty() ? message : std::optional(cause), false);
    if (onDevice) {
        // As the convert screen does: the same job goes to the server, when the owner has a place.
        m_deviceFailure = !cause.isEmpty()                  ? cause
                          : message && !message->isEmpty() ? *message
                                                           : Localization::text("Error converting your file");
        m_state = ConvertingState::uploading;
        if (const auto delegate = m_delegate.lock())
            delegate->didWantServer(*m_deviceFailure);
        return;
    }
    const QString reason = message && !message->isEmpty() ? *message : Localization::text("Error converting your file");
    end({ConvertStatus::failed, combinedFailure(reason, m_deviceFailure), std::nullopt, false, m_deviceFailure.value_or(QString()),
         reason.startsWith(APIManager::temporaryProblemText())});
}

QString FileConversion::combinedFailure(const QString& server, const std::optional<QString>& device)
{
    // The server's word alone hides what was wrong with the file, which the device often knew. Its one
    // text for every trouble blames the app: then the device's cause is the reason.
    if (device && !device->isEmpty() && server.startsWith(APIManager::temporaryProblemText()))
        return Localization::text("%1; the conversion server did not convert it either").arg(*device);
    if (device && !device->isEmpty() && *device != server)
        return Localization::text("%1 (on this device: %2)").arg(server, *device);
    return server;
}

void FileConversion::onCompleted(const QUrl& url, bool isLocal)
{
    if (m_ended || m_placing)
        return;
    m_placing = true;
    // An archive counts as done only once it is unpacked into Output; unpacking a large one takes a
    // while, away from the main thread.
    std::weak_ptr<FileConversion> weak = weak_from_this();
    platform::BackgroundWork::start([weak, url, isLocal](const std::atomic<bool>&) -> platform::BackgroundWork::Outcome {
        // One at a time: two archives of one name must not pick the same free folder.
        static std::mutex placing;
        std::optional<QUrl> placed;
        {
            const std::lock_guard lock(placing);
            placed = ConversionRecorder::placeResult(url);
        }
        return [weak, placed, isLocal] {
            const auto job = weak.lock();
            if (!job)
                return;
            job->m_placing = false;
            if (job->m_ended) {
                // Cancelled while it was unpacked: a cancelled job delivers nothing.
                if (placed && QFileInfo(placed->toLocalFile()).isDir())
                    QDir(placed->toLocalFile()).removeRecursively();
                else if (placed)
                    QFile::remove(placed->toLocalFile());
                return;
            }
            if (!placed) {
                const QString error = ConversionRecorder::unpackFailure();
                job->record(ConvertStatus::failed, error, isLocal);
                job->end({ConvertStatus::failed, error, std::nullopt, isLocal, {}});
                return;
            }
            job->record(ConvertStatus::success, std::nullopt, isLocal);
            job->end({ConvertStatus::success, QString(), placed, isLocal, {}});
        };
    });
}

void FileConversion::cancel()
{
    if (m_ended)
        return;
    record(ConvertStatus::canceled, std::nullopt, false);
    if (m_manager)
        m_manager->cancelConversion(m_state);
    end({ConvertStatus::canceled, QString(), std::nullopt, false, {}});
}

void FileConversion::end(Outcome outcome)
{
    if (m_ended)
        return;
    m_ended = true;
    if (const auto delegate = m_delegate.lock())
        delegate->didEnd(outcome);
}

} // namespace vellumin
