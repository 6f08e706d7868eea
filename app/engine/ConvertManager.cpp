#include "app/engine/ConvertManager.h"

#include "app/core/DecimalText.h"
#include "app/core/EventManager.h"
#include "app/core/HtmlText.h"
#include "app/core/Localization.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConversionRecorder.h"
#include "app/storage/LocalFileManager.h"
#include "platform/Console.h"
#include "platform/MainThread.h"
#include "platform/SharedNetwork.h"
#include "platform/objectstore/ObjectStore.h"

#include <QFile>
#include <QNetworkReply>

namespace vellumin {

namespace {

// The text of an HTML message, as the screen shows it.
std::optional<QString> plainText(const std::optional<QString>& html)
{
    if (!html)
        return std::nullopt;
    return HtmlText::plain(*html);
}

} // namespace

ConvertManager::ConvertManager(File job)
    : file(std::move(job))
{
}

std::shared_ptr<ConvertManager> ConvertManager::create(File job, std::weak_ptr<ConvertManagerProtocol> delegate,
                                                       ServiceContainer& container,
                                                       std::shared_ptr<platform::ObjectStore> storage)
{
    auto manager = std::shared_ptr<ConvertManager>(new ConvertManager(std::move(job)));
    manager->delegate = std::move(delegate);
    const AppSetting settings;
    manager->cloudStorageManager = std::make_shared<CloudStorageManager>(
        storage ? std::move(storage) : platform::ObjectStore::fromSettings(), settings.buildVersion());
    manager->cloudStorageManager->delegate = manager;
    manager->apiManager = std::make_unique<APIManager>(container.resolve<EventManagerProtocol>(), settings);
    manager->apiManager->delegate = manager;
    manager->localFileConverter = LocalFileConverter::create(manager);
    return manager;
}

void ConvertManager::startConversion(bool forceServer)
{
    if (!file.isLocalFile) {
        request(file.inputUrl, 0);
        return;
    }
    if (!forceServer && localFileConverter && localFileConverter->canConvert(file)) {
        if (const auto r = receiver())
            r->didChangeState(ConvertingState::localConverting);
        if (m_cancelled) // the screen may cancel as soon as it hears of the phase
            return;
        localFileConverter->verifyResults = verifyResults;
        localFileConverter->convert(file);
        return;
    }
    upload();
}

void ConvertManager::upload()
{
    if (const auto r = receiver())
        r->didChangeState(ConvertingState::uploading);
    if (m_cancelled)
        return;
    auto self = shared_from_this();
    cloudStorageManager->uploadFile(file, [self](CloudStorageManagerResult result) {
        if (self->m_cancelled)
            return; // the storage manager deletes what a cancelled upload stored
        if (result.isSuccess())
            self->request(result.value().url, result.value().size);
        else if (const auto r = self->receiver())
            r->didFailConversion(result.error());
    });
}

void ConvertManager::request(const QUrl& source, qint64 size)
{
    if (const auto r = receiver())
        r->didChangeState(ConvertingState::convert);
    if (m_cancelled)
        return;
    auto self = shared_from_this();
    apiManager->requestConversion(file, source, size, [self](APIManagerResult<ConvertingResponseModel> result) {
        if (self->m_cancelled) {
            // The server made the job after all: it is told to drop it.
            if (result.isSuccess())
                self->apiManager->deleteConversion(result.value().conversion_id);
            return;
        }
        if (!result.isSuccess()) {
            self->fail(result.error());
            return;
        }
        self->convert_id = result.value().conversion_id;
        self->poll(1);
    });
}

void ConvertManager::poll(int count)
{
    if (m_cancelled)
        return;
    if (!convert_id) {
        fail(APIManager::temporaryProblemText());
        return;
    }
    // The pending reply and the scheduled next poll hold the manager until they have run.
    auto self = shared_from_this();
    apiManager->checkConversionStatus(*convert_id, [self, count](APIManagerResult<ConvertingResponseModel> result) {
        if (self->m_cancelled)
            return;
        if (!result.isSuccess()) {
            self->fail(result.error());
            return;
        }
        const ConvertingResponseModel& reply = result.value();
        switch (reply.state) {
        case ConvertingResponseState::failed:
            self->fail(plainText(reply.localized_error_message));
            return;
        case ConvertingResponseState::complete:
            if (reply.download_url)
                self->download(*reply.download_url);
            else
                self->fail(Localization::text("Converted file not available"));
            return;
        case ConvertingResponseState::importing:
        case ConvertingResponseState::converting:
        case ConvertingResponseState::exporting: {
            double percent = 100; // 100 or no usable number: only "still working"
            if (reply.known_progress && reply.progress) {
                if (const auto value = decimalValue(*reply.progress))
                    percent = *value;
            }
            if (const auto r = self->receiver()) {
                if (percent != 100)
                    r->didUpdateProgress(percent);
                else
                    r->didUpdateStatus();
            }
            platform::MainThread::postAfter(std::chrono::seconds(count), [self, count] { self->poll(count + 1); });
            return;
        }
        }
    });
}

void ConvertManager::download(const QString& url)
{
    if (const auto r = receiver())
        r->didChangeState(ConvertingState::download);
    if (m_cancelled)
        return;
    auto self = shared_from_this();
    apiManager->downloadConvertedFile(file, url, [self](APIManagerResult<QUrl> result) {
        if (self->m_cancelled) {
            // A download that finished before the cancel reached it is not delivered.
            if (result.isSuccess())
                QFile::remove(result.value().toLocalFile());
            return;
        }
        if (!result.isSuccess()) {
            // The job is done on the server and nothing fetches it again: it goes as after a success.
            self->apiManager->confirmConversion(self->convert_id);
            self->fail(result.error());
            return;
        }
        if (!self->verifyResults) {
            self->deliverDownload(result.value());
            return;
        }
        // A server's result is outside input: it is checked as the device's own are.
        ResultVerifier::check(self->file, result.value().toLocalFile(), [self, url = result.value()](std::optional<QString> reason) {
            if (self->m_cancelled) {
                QFile::remove(url.toLocalFile());
                return;
            }
            if (!reason) {
                self->deliverDownload(url);
                return;
            }
            platform::Console::line(QStringLiteral("The server's result failed its check: %1").arg(*reason));
            QFile::remove(url.toLocalFile());
            // The server's job and the upload go as after any other end.
            self->apiManager->confirmConversion(self->convert_id);
            self->fail(ResultVerifier::failureText(*reason));
        });
    });
}

void ConvertManager::deliverDownload(const QUrl& result)
{
    if (const auto r = receiver())
        r->didCompleteConversion(result, false);
    apiManager->confirmConversion(convert_id);
    cloudStorageManager->deleteUploadedFile();
}

void ConvertManager::fail(const std::optional<QString>& message)
{
    if (const auto r = receiver())
        r->didFailConversion(message);
    cloudStorageManager->deleteUploadedFile();
}

void ConvertManager::cancelConversion(ConvertingState state)
{
    delegate.reset();
    if (m_cancelled)
        return;
    m_cancelled = true;
    // The screen's state can be behind the job (it shows convert once the upload reports 100 %, while
    // the upload may still run), so every phase that may be under way is stopped, not only the one
    // named. Steps that are not running do nothing.
    cloudStorageManager->deleteUploadedFile();
    cloudStorageManager->cancelUpload();
    apiManager->deleteConversion(convert_id);
    // A start request still waiting for its reply may bring an id that must then be cancelled.
    if (apiManager->apiRequest && !apiManager->apiRequest->isFinished())
        platform::SharedNetwork::mustGoOut(apiManager->apiRequest);
    if (state == ConvertingState::download)
        platform::Console::line(QStringLiteral("Download canceled"));
    apiManager->cancelDownload();
    stopLocalConversion();
}

void ConvertManager::stopLocalConversion()
{
    if (localFileConverter && localFileConverter->localConversionProvider)
        localFileConverter->localConversionProvider->cancel();
}

void ConvertManager::didUpdateUploadProgress(double percent)
{
    if (const auto r = receiver())
        r->didUpdateUploadProgress(percent);
}

void ConvertManager::didUpdateDownloadProgress(double percent)
{
    if (const auto r = receiver())
        r->didUpdateProgress(percent);
}

void ConvertManager::didUpdateLocalProgress(double percent)
{
    if (const auto r = receiver())
        r->didUpdateProgress(percent);
}

void ConvertManager::didFinishLocalConversion(const QUrl& convertedFile)
{
    if (m_cancelled) {
        QFile::remove(convertedFile.toLocalFile());
        return;
    }
    if (ConversionRecorder::isZip(convertedFile)) {
        if (const auto r = receiver())
            r->didCompleteConversion(convertedFile, true);
        return;
    }
    const QString type = file.outputType ? file.outputType->type : QString();
    const auto stored = LocalFileManager::placeResult(convertedFile, file.outputBaseName(), type);
    const auto r = receiver();
    if (!r)
        return;
    if (!stored)
        r->didFailConversion(Localization::text("Failed to copy converted file"));
    else
        r->didCompleteConversion(*stored, true);
}

void ConvertManager::didFailLocalConversion(const QString& message)
{
    if (const auto r = receiver())
        r->didFailConversion(message);
    cloudStorageManager->deleteUploadedFile();
}

} // namespace vellumin
