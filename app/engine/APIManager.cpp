/*
 * Talks to the conversion server through the shared network manager and turns what comes back into
 * a success or failure for the caller's completion. API requests are built by endpoint, which adds
 * the credentials and limits; a download goes to the address it is given through FileDownload,
 * without them. An id passes through idSegment before it enters a path. Reply handlers capture
 * copies and not the manager, so they can still run after it is gone. A running download shares
 * one cancel flag with the manager, which lets a late cancel discard a file that has already
 * arrived.
 */
#include "app/engine/APIManager.h"

#include "app/engine/ResultVerifier.h"

#include "app/core/AnalyticsEvents.h"
#include "app/core/EventManager.h"
#include "app/core/Localization.h"
#include "app/storage/LocalFileManager.h"
#include "platform/Console.h"
#include "platform/DeploymentSettings.h"
#include "platform/MainThread.h"
#include "platform/ServerTrust.h"
#include "platform/SharedNetwork.h"
#include "platform/http/FileDownload.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QUrlQuery>

#include <algorithm>

namespace vellumin {

namespace {

// Only marked for translation here; the lookup waits for temporaryProblemText, so the text follows
// the language in force at that moment.
constexpr char kTemporaryProblem[] = QT_TRANSLATE_NOOP(
    "Localizable_Rezuvaz",
    "There is a temporary problem with the app that we are working to fix right away. Please try again later.");

// Form encoding: keys in ascending order, values percent-escaped.
QByteArray formBody(std::vector<std::pair<QString, QString>> fields)
{
    // Takes the fields by value, so sorting leaves the caller's list alone. Pairs compare by key
    // first, so app_id comes before app_version and country.
    std::sort(fields.begin(), fields.end());
    QList<QByteArray> parts;
    // Escaping both sides keeps the separators unambiguous: the value "a&b c" becomes "a%26b%20c",
    // with a space as %20 and not as a plus sign.
    for (const auto& [key, value] : fields)
        parts << QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    return parts.join('&');
}

// The status code of a reply that came back, or nothing when there was no reply at all.
std::optional<int> statusOf(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
}

} // namespace

std::optional<QString> APIManager::idSegment(const QString& id)
{
    // Percent-encoding leaves dots as they are, so both dot segments need this check, and an empty
    // id would address the whole collection. Other ids are escaped: "a/b" becomes "a%2Fb" and
    // stays one segment.
    if (id.isEmpty() || id == QStringLiteral(".") || id == QStringLiteral(".."))
        return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

APIManager::APIManager(std::shared_ptr<EventManagerProtocol> eventManager, AppSetting settings)
    : m_eventManager(std::move(eventManager))
    , m_settings(std::move(settings))
{
    // Release builds normally compile this check out, so a non-null sink is the caller's duty:
    // requestConversion uses it without a test.
    Q_ASSERT_X(m_eventManager, "APIManager", "the server client needs the analytics event sink");
}

APIManager::~APIManager() = default;

QString APIManager::temporaryProblemText()
{
    return Localization::text(kTemporaryProblem);
}

QString APIManager::deviceCountry()
{
    const QLocale::Territory territory = QLocale().territory();
    return territory == QLocale::AnyTerritory ? QStringLiteral("EN") : QLocale::territoryToCode(territory);
}

QString APIManager::deviceLanguage()
{
    const QLocale::Language language = QLocale().language();
    // QLocale has C as a language value of its own, so it is tested beside AnyLanguage.
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return QStringLiteral("en");
    return QLocale::languageToCode(language);
}

QNetworkRequest APIManager::endpoint(const QString& path) const
{
    // The base address is read anew for every call: a launch may have stored a new one.
    QNetworkRequest request(QUrl(m_settings.apiBaseUrl() + path));
    const QByteArray credentials =
        platform::DeploymentSettings::serverCredentials().toUtf8();
    request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
    // The credential goes to the API's own origin only, and a silent server ends the request.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    // Seconds become milliseconds. The timer restarts whenever bytes move, so a slow transfer goes
    // on and only a stalled one is aborted.
    request.setTransferTimeout(platform::DeploymentSettings::networkTimeoutSeconds() * 1000);
    // The server's own certificate is trusted here, for the server's address, and nowhere else.
    platform::ServerTrust::apply(request);
    return request;
}

void APIManager::requestConversion(const File& file, const QUrl& source, qint64 size,
                                   std::function<void(APIManagerResult<ConvertingResponseModel>)> completion)
{
    const QString output = file.outputType ? file.outputType->type : QString();
    const QString filename = lastPathComponent(source);
    const QString appId = m_settings.bundle().identifier;
    const QString appVersion = m_settings.buildVersion();
    QNetworkRequest request = endpoint(QStringLiteral("conversions/"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    // The address is already percent-encoded and formBody escapes it once more, so "%20" travels
    // as "%2520" and one round of form decoding gives back the encoded address.
    const QByteArray body = formBody({
        {QStringLiteral("input_filetype"), file.inputType.type},
        {QStringLiteral("output_filetype"), output},
        {QStringLiteral("url"), QString::fromUtf8(source.toEncoded())},
        {QStringLiteral("filename"), filename},
        {QStringLiteral("filesize"), QString::number(size)},
        {QStringLiteral("app_id"), appId},
        {QStringLiteral("app_version"), appVersion},
        {QStringLiteral("country"), deviceCountry()},
        {QStringLiteral("language"), deviceLanguage()},
    });
    QNetworkReply* reply = platform::SharedNetwork::manager().post(request, body);
    // The QPointer clears itself when the reply is deleted, so cancelApiRequest never reaches a
    // reply that is gone.
    apiRequest = reply;
    const QVariantMap eventBase{{QStringLiteral("input_filetype"), file.inputType.type},
                                {QStringLiteral("output_filetype"), output},
                                {QStringLiteral("filename"), filename},
                                {QStringLiteral("app_id"), appId},
                                {QStringLiteral("app_version"), appVersion}};
    // The handler holds the sink through its own shared_ptr and does not capture this, so the
    // event can be logged even if the manager is destroyed first.
    auto events = m_eventManager;
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion, events, eventBase] {
        // The reply is still emitting its signal, so deletion waits for the event loop and the
        // body stays readable below.
        reply->deleteLater();
        const auto status = statusOf(reply);
        QVariantMap parameters = eventBase;
        // Without any reply the code is logged as "0", which sets a failed connection apart from
        // an HTTP error such as "500".
        parameters.insert(QStringLiteral("code"), QString::number(status.value_or(0)));
        // The status code plays no part: a body that decodes is an answer.
        const auto model = status ? ConvertingResponseModel::fromJson(reply->readAll()) : std::nullopt;
        if (!status) {
            events->logEvent(QString::fromLatin1(AnalyticsEvents::unexpectedApiResponse), parameters);
            completion(APIManagerResult<ConvertingResponseModel>::failure(temporaryProblemText()));
        } else if (model) {
            completion(APIManagerResult<ConvertingResponseModel>::success(*model));
        } else {
            // The completion runs before the event here, so whatever it destroys, the captured
            // sink must still be alive for the next line.
            completion(APIManagerResult<ConvertingResponseModel>::failure(temporaryProblemText()));
            events->logEvent(QString::fromLatin1(AnalyticsEvents::unexpectedApiResponse), parameters);
        }
    });
}

void APIManager::checkConversionStatus(const QString& id,
                                       std::function<void(APIManagerResult<ConvertingResponseModel>)> completion)
{
    const auto segment = idSegment(id);
    if (!segment) {
        // Posted and not called in place, so an unusable id is answered as a reply would be, on
        // the main thread.
        platform::MainThread::post(
            [completion] { completion(APIManagerResult<ConvertingResponseModel>::failure(temporaryProblemText())); });
        return;
    }
    QNetworkReply* reply = platform::SharedNetwork::manager().get(endpoint(QStringLiteral("conversions/") + *segment + QLatin1Char('/')));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
        reply->deleteLater();
        // As with the start call, any body that decodes counts, whatever its status code; a
        // failure here logs no event.
        const auto model = statusOf(reply) ? ConvertingResponseModel::fromJson(reply->readAll()) : std::nullopt;
        if (model)
            completion(APIManagerResult<ConvertingResponseModel>::success(*model));
        else
            completion(APIManagerResult<ConvertingResponseModel>::failure(temporaryProblemText()));
    });
}

void APIManager::deleteConversion(const std::optional<QString>& id)
{
    // A missing id and one that idSegment refuses end alike: no request is sent and no console
    // line is written.
    const auto segment = id ? idSegment(*id) : std::nullopt;
    if (segment)
        sendIgnoringReply("DELETE", QStringLiteral("conversions/") + *segment, QStringLiteral("Conversion canceled"));
}

void APIManager::confirmConversion(const std::optional<QString>& id)
{
    const auto segment = id ? idSegment(*id) : std::nullopt;
    if (segment)
        sendIgnoringReply("GET", QStringLiteral("confirm/") + *segment, QStringLiteral("Conversion completed"));
}

void APIManager::sendIgnoringReply(const QByteArray& method, const QString& path, const QString& consoleLine)
{
    // The verb is passed in as bytes, so this one call serves both DELETE and GET.
    QNetworkReply* reply = platform::SharedNetwork::manager().sendCustomRequest(endpoint(path), method);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    platform::SharedNetwork::mustGoOut(reply);
    // Written as soon as the request is handed over, before the server has answered.
    platform::Console::line(consoleLine);
}

void APIManager::downloadConvertedFile(const File& file, const QString& downloadUrl,
                                       std::function<void(APIManagerResult<QUrl>)> completion)
{
    QString address = downloadUrl;
    address.replace(QStringLiteral("http://"), QStringLiteral("https://"));
    const QUrl url(address);
    QString extension = file.outputType ? file.outputType->type : QStringLiteral("file");
    // A zip keeps its own extension: with output type png and an address ending in ".zip", the
    // result is stored as zip. The extension goes into both the temporary name and the final one.
    if (url.isValid() && FileName::of(url).extension == QStringLiteral("zip"))
        extension = QStringLiteral("zip");
    const QString base = file.outputBaseName();

    // A file of this download's own: another download of the same name must not write into it.
    const QString folder = LocalFileManager::temporaryFolder().toLocalFile();
    // QTemporaryFile does not create missing folders, so the open below would fail without this.
    QDir().mkpath(folder);
    QTemporaryFile reserved(folder + QStringLiteral("/download-XXXXXX.") + extension);
    // Otherwise the file would be deleted when this method returns, while the download still needs
    // it. The price is that the handler below has to remove it on failure.
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        platform::MainThread::post([completion] {
            completion(APIManagerResult<QUrl>::failure(vellumin::Localization::text("Failed to save downloaded file")));
        });
        return;
    }
    // A reserved file is private (0600); a result gets the mode every other result gets.
    reserved.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The unique name exists only after open has filled in the placeholder. The handle is then
    // closed, and the download works by path.
    const QString target = reserved.fileName();
    reserved.close();
    // Copied now, so this download reports to the delegate set at its start, and only while that
    // delegate lives.
    std::weak_ptr<APIManagerProtocol> receiver = delegate;
    // A new flag for each download: cancelling a later one does not mark an earlier one whose
    // handler is still to run.
    auto cancelled = std::make_shared<bool>(false);
    m_downloadCancelled = cancelled;
    m_download = platform::FileDownload::start(
        url, target,
        [receiver](qint64 received, qint64 total) {
            // The casts come before the division, since whole numbers would give 0 until the end:
            // 50 of 200 bytes gives 25.
            if (const auto d = receiver.lock())
                d->didUpdateDownloadProgress(static_cast<double>(received) / static_cast<double>(total) * 100);
        },
        [target, base, extension, completion, cancelled](std::optional<QString> error, bool wroteData) {
            // The bytes may all have arrived before the cancel. The flag then turns that success
            // into an error, so the file is removed and not stored; a real error keeps its own
            // text.
            if (*cancelled && !error)
                error = QStringLiteral("cancelled");
            if (error) {
                QFile::remove(target);
                completion(APIManagerResult<QUrl>::failure(*error));
                return;
            }
            if (!wroteData) {
                // An answer without a body is no result, whether results are checked or not.
                QFile::remove(target);
                completion(APIManagerResult<QUrl>::failure(ResultVerifier::failureText(vellumin::Localization::text("it is empty"))));
                return;
            }
            // The download is ours alone, so it is moved rather than copied: a large result is not
            // written twice.
            const auto stored = LocalFileManager::moveToOutput(QUrl::fromLocalFile(target), base, extension);
            if (!stored) {
                completion(APIManagerResult<QUrl>::failure(vellumin::Localization::text("Failed to copy downloaded file")));
                return;
            }
            completion(APIManagerResult<QUrl>::success(*stored));
        });
}

void APIManager::cancelDownload()
{
    // Set before cancel is called, so a completion that runs during or after that call already
    // sees it.
    if (m_downloadCancelled)
        *m_downloadCancelled = true;
    if (m_download)
        m_download->cancel();
}

// Aborting a reply makes it emit finished, so the handler from requestConversion still runs and
// answers its completion.
void APIManager::cancelApiRequest()
{
    if (m_download)
        m_download->cancel();
    else if (apiRequest)
        apiRequest->abort();
}

} // namespace vellumin
