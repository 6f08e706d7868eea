#pragma once

#include "app/core/ConvertStatus.h"
#include "app/core/File.h"
#include "app/engine/ConversionScheduler.h"
#include "app/engine/ConvertingState.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace vellumin {

class ConvertManager;
class ServiceContainer;

// One file's conversion from start to recorded outcome, as a batch and the command line run it: on
// this device when an engine takes it (the engine chosen once), on the server otherwise or after the
// device failed (each attempt's outcome recorded, as the convert screen records it), the result
// checked, a ZIP result unpacked into Output off the main thread, then the history entry and event.
class FileConversion : public std::enable_shared_from_this<FileConversion> {
public:
    struct Outcome {
        ConvertStatus status = ConvertStatus::failed;
        QString error; // why it failed: the server's word, and the device's where it knew more
        std::optional<QUrl> result; // the stored file, or the folder an archive was unpacked into
        bool onDevice = false;
        // What the device said when it failed first: the engine's cause where it knew one.
        QString deviceFailure;
        // The server gave no reason of its own (its one text for every trouble, or none answered).
        bool serverUnexplained = false;
    };
    // Every call arrives on the main thread.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void didChangePhase(ConvertingState state) = 0;
        virtual void didUpdateProgress(double percent) = 0;
        virtual void didUpdateStatus() {}
        // The device failed; the file waits for startOnServer().
        virtual void didWantServer(const QString& deviceFailure) = 0;
        virtual void didEnd(const Outcome& outcome) = 0;
    };

    static std::shared_ptr<FileConversion> create(ServiceContainer& container, std::shared_ptr<File> file,
                                                  std::weak_ptr<Delegate> delegate);
    ~FileConversion();

    const std::shared_ptr<File>& file() const { return m_file; }
    // Whether a job's result is checked before it counts (the deployment may turn that off too).
    void setVerifyResults(bool verify) { m_verify = verify; }
    // The server converts even what this device could.
    void setServerOnly(bool serverOnly) { m_serverOnly = serverOnly; }
    bool runsOnDevice() const;
    // Where the job runs first: the server, or this device (pages of a PDF render in a worker per
    // core and take every one).
    ConversionScheduler::Placement placement() const;
    bool isEnded() const { return m_ended; }

    // On this device when an engine takes the job, else on the server.
    void start();
    void startOnServer();
    // Stops the job wherever it is and records it as cancelled; didEnd follows.
    void cancel();

    // The failure text when the device failed and then the server did.
    static QString combinedFailure(const QString& server, const std::optional<QString>& device);

private:
    class Bridge;
    friend class Bridge;
    FileConversion(ServiceContainer& container, std::shared_ptr<File> file, std::weak_ptr<Delegate> delegate);

    void startManager(bool forceServer);
    void onState(ConvertingState state);
    void onUploadProgress(double percent);
    void onFailed(const std::optional<QString>& message);
    void onCompleted(const QUrl& url, bool isLocal);
    void record(ConvertStatus status, const std::optional<QString>& error, bool onDevice);
    void end(Outcome outcome);

    ServiceContainer& m_container;
    std::shared_ptr<File> m_file;
    std::weak_ptr<Delegate> m_delegate;
    std::shared_ptr<ConvertManager> m_manager;
    std::shared_ptr<Bridge> m_bridge;
    ConvertingState m_state = ConvertingState::uploading;
    std::optional<QString> m_deviceFailure;
    mutable std::optional<bool> m_runsOnDevice;
    bool m_verify = true;
    bool m_serverOnly = false;
    bool m_placing = false;
    bool m_ended = false;
};

} // namespace vellumin
