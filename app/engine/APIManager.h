#pragma once

#include "app/core/AppSetting.h"
#include "app/core/File.h"
#include "app/engine/ConvertingResponseModel.h"
#include "app/engine/OperationResult.h"

#include <QNetworkRequest>
#include <QPointer>

#include <functional>
#include <memory>

class QNetworkReply;

namespace platform {
class FileDownload;
}

namespace vellumin {

class EventManagerProtocol;

class APIManagerProtocol {
public:
    virtual ~APIManagerProtocol() = default;
    virtual void didUpdateDownloadProgress(double percent) = 0;
};

template <class Value>
using APIManagerResult = OperationResult<Value>;

// The conversion server's client: start, status, cancel and confirm a conversion, download its result.
// Every completion and progress report runs on the main thread.
class APIManager {
public:
    // The event sink is required: the start call reports unusable replies to analytics.
    APIManager(std::shared_ptr<EventManagerProtocol> eventManager, AppSetting settings = AppSetting());
    ~APIManager();

    std::weak_ptr<APIManagerProtocol> delegate;
    // The start request in flight; the download has a handle of its own (cancelApiRequest stops either).
    QPointer<QNetworkReply> apiRequest;

    void requestConversion(const File& file, const QUrl& source, qint64 size,
                           std::function<void(APIManagerResult<ConvertingResponseModel>)> completion);
    void checkConversionStatus(const QString& id, std::function<void(APIManagerResult<ConvertingResponseModel>)> completion);
    void deleteConversion(const std::optional<QString>& id);
    void confirmConversion(const std::optional<QString>& id);
    void downloadConvertedFile(const File& file, const QString& downloadUrl,
                               std::function<void(APIManagerResult<QUrl>)> completion);
    // Stops the running download, or else the start request.
    void cancelApiRequest();
    // Stops the running download, if any; a download that has already arrived is dropped, not stored.
    void cancelDownload();

    // The device's region and language, "EN" and "en" when it has none.
    static QString deviceCountry();
    static QString deviceLanguage();
    static QString temporaryProblemText();
    // A server-supplied identifier as one path segment: slashes and the like are escaped, and a dot
    // segment, which would climb out of the API's path, names no conversion.
    static std::optional<QString> idSegment(const QString& id);

private:
    QNetworkRequest endpoint(const QString& path) const;
    // Cancel and confirm: nothing waits for the answer.
    void sendIgnoringReply(const QByteArray& method, const QString& path, const QString& consoleLine);

    std::shared_ptr<EventManagerProtocol> m_eventManager;
    AppSetting m_settings;
    std::shared_ptr<platform::FileDownload> m_download;
    std::shared_ptr<bool> m_downloadCancelled;
};

} // namespace vellumin
