#pragma once

#include "app/core/File.h"
#include "app/engine/APIManager.h"
#include "app/engine/CloudStorageManager.h"
#include "app/engine/ConvertingState.h"
#include "app/engine/LocalFileConverter.h"
#include "app/engine/ResultVerifier.h"

#include <memory>

namespace platform {
class ObjectStore;
}

namespace vellumin {

class ServiceContainer;

// The convert screen's side of a conversion. Every call arrives on the main thread.
class ConvertManagerProtocol {
public:
    virtual ~ConvertManagerProtocol() = default;
    virtual void didChangeState(ConvertingState state) = 0;
    virtual void didUpdateUploadProgress(double percent) = 0;
    virtual void didUpdateProgress(double percent) = 0;
    virtual void didUpdateStatus() = 0;
    virtual void didFailConversion(const std::optional<QString>& message) = 0;
    virtual void didCompleteConversion(const QUrl& file, bool isLocal) = 0;
};

// Runs one conversion attempt: on the device when an engine takes it, else upload, ask the server,
// poll with waits of 1, 2, 3, ... seconds, download, confirm and remove the upload.
class ConvertManager : public CloudStorageManagerProtocol,
                       public APIManagerProtocol,
                       public LocalFileConverterProtocol,
                       public std::enable_shared_from_this<ConvertManager> {
public:
    static std::shared_ptr<ConvertManager> create(File file, std::weak_ptr<ConvertManagerProtocol> delegate,
                                                  ServiceContainer& container,
                                                  std::shared_ptr<platform::ObjectStore> storage = nullptr);

    const File file;
    std::weak_ptr<ConvertManagerProtocol> delegate;
    std::optional<QString> convert_id;
    std::shared_ptr<CloudStorageManager> cloudStorageManager;
    std::unique_ptr<APIManager> apiManager;
    std::shared_ptr<LocalFileConverter> localFileConverter;
    // Results, of this device and of the server, are checked before they count (ResultVerifier).
    bool verifyResults = ResultVerifier::enabled();

    void startConversion(bool forceServer);
    // Stops the job in whatever phase it is, whatever the screen believes the phase to be: a
    // cancelled job never delivers a file and leaves no object in storage.
    void cancelConversion(ConvertingState state);

    void didUpdateUploadProgress(double percent) override;
    void didUpdateDownloadProgress(double percent) override;
    void didFinishLocalConversion(const QUrl& convertedFile) override;
    void didFailLocalConversion(const QString& message) override;
    void didUpdateLocalProgress(double percent) override;

private:
    explicit ConvertManager(File job);
    void upload();
    void request(const QUrl& source, qint64 size);
    void poll(int count);
    void download(const QString& url);
    void deliverDownload(const QUrl& result);
    void fail(const std::optional<QString>& message);
    void stopLocalConversion();
    std::shared_ptr<ConvertManagerProtocol> receiver() const { return delegate.lock(); }

    // Set by cancelConversion: from then on no late reply starts another step.
    bool m_cancelled = false;
};

} // namespace vellumin
