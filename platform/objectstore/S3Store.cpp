/*
 * Stores objects in an S3-compatible service through the shared network manager. Requests go out
 * through send(), which signs the path, query and host and builds the URL from the same values, so
 * the two must stay in step. A large upload is a chain of replies: each finished handler starts
 * the next request, from opening the upload through its parts to the closing request. The handlers
 * keep the upload object alive meanwhile. Download URLs are computed locally.
 */
#include "platform/objectstore/S3Store.h"

#include "platform/DeploymentSettings.h"
#include "platform/MainThread.h"
#include "platform/SharedNetwork.h"

#include <QBuffer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace platform {

S3Store::Settings S3Store::Settings::fromDeployment(int downloadUrlLifetimeSeconds)
{
    using Key = DeploymentSettings::Key;
    // The values must follow the field order of Settings; region, bucket and both keys are all
    // QString, so a swap would still compile.
    return {QUrl(DeploymentSettings::value(Key::S3Endpoint)),
            DeploymentSettings::value(Key::S3Region),
            DeploymentSettings::value(Key::S3Bucket),
            DeploymentSettings::value(Key::S3AccessKey),
            DeploymentSettings::value(Key::S3SecretKey),
            downloadUrlLifetimeSeconds};
}

namespace {

// Slashes are encoded too, and the pairs keep their order: partNumber 2 and uploadId "a/b" give
// partNumber=2&uploadId=a%2Fb. An empty value keeps its equals sign, as in "uploads=".
QByteArray encodedQuery(const AwsSigV4::Pairs& query)
{
    QList<QByteArray> parts;
    for (const auto& [name, value] : query)
        parts << AwsSigV4::uriEncode(name, false) + '=' + AwsSigV4::uriEncode(value, false);
    return parts.join('&');
}

QString replyError(QNetworkReply* reply)
{
    return reply->errorString();
}

// One upload, single or multipart; lives until its completion has been called.
class S3Upload : public UploadTask, public std::enable_shared_from_this<S3Upload> {
public:
    S3Upload(S3Store& store, QString localPath, QString objectPath, ObjectStore::Progress progress,
             std::function<void(ObjectStore::UploadResult)> completion)
        : m_store(store)
        , m_file(localPath)
        , m_objectPath(std::move(objectPath))
        , m_progress(std::move(progress))
        , m_completion(std::move(completion))
    {
    }

    void start()
    {
        if (!m_file.open(QIODevice::ReadOnly)) {
            finish({std::nullopt, m_file.errorString()});
            return;
        }
        m_size = m_file.size();
        // A file of exactly 16 MiB already goes multipart, as a single part; an empty file goes up
        // whole.
        if (m_size < S3Store::kPartSize)
            putWhole();
        else
            beginMultipart();
    }

    void cancel() override
    {
        // Aborting the reply makes its finished handler run and report the error. With no request
        // in flight, as when a progress callback cancels between two parts, the flag stops
        // sendPart() instead.
        m_cancelled = true;
        if (m_reply)
            m_reply->abort();
    }

private:
    void putWhole()
    {
        // The copies of self in the handlers keep this object, and with it the file being sent,
        // alive until the reply is deleted.
        auto self = shared_from_this();
        m_reply = m_store.send("PUT", m_objectPath, {}, &m_file, m_size);
        QObject::connect(m_reply, &QNetworkReply::uploadProgress, m_reply, [self](qint64 sent, qint64 total) {
            if (self->m_progress && total > 0)
                self->m_progress(sent, total);
        });
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [self] {
            // Cleared before a callback runs, so that a cancel() from inside one does not abort a
            // reply that has already finished.
            QNetworkReply* reply = std::exchange(self->m_reply, nullptr);
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                self->finish({std::nullopt, replyError(reply)});
                return;
            }
            if (self->m_progress)
                self->m_progress(self->m_size, self->m_size);
            self->finish({self->m_size, std::nullopt});
        });
    }

    void beginMultipart()
    {
        auto self = shared_from_this();
        m_reply = m_store.send("POST", m_objectPath, {{"uploads", ""}}, nullptr, 0);
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [self] {
            QNetworkReply* reply = std::exchange(self->m_reply, nullptr);
            reply->deleteLater();
            const auto uploadId = S3Store::uploadIdOf(reply->readAll());
            // A reply that names no upload id is a failure even when the request succeeded.
            // Without an id there is nothing to abort, so this goes straight to finish().
            if (reply->error() != QNetworkReply::NoError || !uploadId) {
                self->finish({std::nullopt, reply->error() != QNetworkReply::NoError ? replyError(reply)
                                                                                      : QStringLiteral("The storage service did not start the upload.")});
                return;
            }
            self->m_uploadId = *uploadId;
            self->sendPart();
        });
    }

    void sendPart()
    {
        if (m_cancelled) {
            abort(QStringLiteral("The upload was cancelled."));
            return;
        }
        // One ETag is kept per finished part, so their count gives the next part number, starting
        // at 1.
        const int number = static_cast<int>(m_etags.size()) + 1;
        m_part = m_file.read(S3Store::kPartSize);
        m_partBuffer = std::make_unique<QBuffer>(&m_part);
        m_partBuffer->open(QIODevice::ReadOnly);
        auto self = shared_from_this();
        // read() has already moved the file position past this part. The third part of a 40 MiB
        // file holds 8 MiB, so before is 40 - 8 = 32 MiB.
        const qint64 before = m_file.pos() - m_part.size();
        m_reply = m_store.send("PUT", m_objectPath, {{"partNumber", QByteArray::number(number)}, {"uploadId", m_uploadId}},
                               m_partBuffer.get(), m_part.size());
        QObject::connect(m_reply, &QNetworkReply::uploadProgress, m_reply, [self, before](qint64 sent, qint64) {
            if (self->m_progress)
                self->m_progress(before + sent, self->m_size);
        });
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [self] {
            QNetworkReply* reply = std::exchange(self->m_reply, nullptr);
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                self->abort(self->m_cancelled ? QStringLiteral("The upload was cancelled.") : replyError(reply));
                return;
            }
            // Appended in part order, because complete() derives each part number from the
            // position in this list.
            self->m_etags << reply->rawHeader("ETag");
            if (self->m_progress)
                self->m_progress(self->m_file.pos(), self->m_size);
            if (self->m_file.atEnd())
                self->complete();
            else
                self->sendPart();
        });
    }

    void complete()
    {
        QByteArray xml = "<CompleteMultipartUpload>";
        for (qsizetype i = 0; i < m_etags.size(); ++i)
            xml += "<Part><PartNumber>" + QByteArray::number(i + 1) + "</PartNumber><ETag>" + m_etags[i] + "</ETag></Part>";
        xml += "</CompleteMultipartUpload>";
        // The request reads its body after this method has returned, so the XML has to live in a
        // member. The last part's bytes are no longer needed by now.
        m_part = xml;
        m_partBuffer = std::make_unique<QBuffer>(&m_part);
        m_partBuffer->open(QIODevice::ReadOnly);
        auto self = shared_from_this();
        m_reply = m_store.send("POST", m_objectPath, {{"uploadId", m_uploadId}}, m_partBuffer.get(), m_part.size());
        QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [self] {
            QNetworkReply* reply = std::exchange(self->m_reply, nullptr);
            reply->deleteLater();
            const QByteArray body = reply->readAll();
            // S3 can answer this request with status 200 and still report an error in the body, so
            // the body is searched as well.
            if (reply->error() != QNetworkReply::NoError || body.contains("<Error>"))
                self->abort(reply->error() != QNetworkReply::NoError ? replyError(reply) : QString::fromUtf8(body));
            else
                self->finish({self->m_size, std::nullopt});
        });
    }

    // A multipart upload that will not complete is aborted so that no parts are left behind.
    void abort(const QString& error)
    {
        auto self = shared_from_this();
        // This reply is not stored in m_reply, so a later cancel() cannot interrupt the clean-up.
        // The upload ends with the error that led here, whether or not the DELETE succeeds.
        QNetworkReply* reply = m_store.send("DELETE", m_objectPath, {{"uploadId", m_uploadId}}, nullptr, 0);
        QObject::connect(reply, &QNetworkReply::finished, reply, [self, reply, error] {
            reply->deleteLater();
            self->finish({std::nullopt, error});
        });
    }

    void finish(ObjectStore::UploadResult result)
    {
        if (!m_completion)
            return;
        // Moved out before the call, so that a second finish() does nothing, even one made from
        // inside the callback.
        auto completion = std::move(m_completion);
        m_completion = nullptr;
        m_file.close();
        completion(result);
    }

    // Only a reference, so the store has to outlive its running uploads.
    S3Store& m_store;
    QFile m_file;
    QString m_objectPath;
    ObjectStore::Progress m_progress;
    std::function<void(ObjectStore::UploadResult)> m_completion;
    QNetworkReply* m_reply = nullptr;
    qint64 m_size = 0;
    bool m_cancelled = false;
    QByteArray m_uploadId;
    QList<QByteArray> m_etags;
    // m_partBuffer reads straight from these bytes, so they must not change while a request is
    // sending them.
    QByteArray m_part;
    std::unique_ptr<QBuffer> m_partBuffer;
};

} // namespace

std::optional<QByteArray> S3Store::uploadIdOf(const QByteArray& body)
{
    // The pattern needs at least one character, so an empty element counts as no id.
    static const QRegularExpression id(QStringLiteral("<UploadId>([^<]+)</UploadId>"));
    const auto match = id.match(QString::fromUtf8(body));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toUtf8();
}

S3Store::S3Store(Settings settings)
    : m_settings(std::move(settings))
{
}

S3Store::~S3Store() = default;

AwsSigV4::Options S3Store::signingOptions() const
{
    AwsSigV4::Options options;
    options.region = m_settings.region.toUtf8();
    options.service = "s3";
    options.time = QDateTime::currentDateTimeUtc();
    // S3 takes object keys literally: "a//b" and "a/b" name different objects.
    options.normalizePath = false;
    // Bodies are streamed from a device, so the signature does not cover their content.
    options.payloadHash = "UNSIGNED-PAYLOAD";
    options.expiresSeconds = m_settings.downloadUrlLifetimeSeconds;
    return options;
}

// The signed host must equal the Host header Qt sends, which leaves out the scheme's default port.
// For a host named store, https on port 443 gives "store" and http on port 9000 gives
// "store:9000".
QByteArray S3Store::hostHeader() const
{
    const QUrl& e = m_settings.endpoint;
    const int port = e.port();
    const bool defaultPort = port < 0 || (e.scheme() == QStringLiteral("http") && port == 80) ||
                             (e.scheme() == QStringLiteral("https") && port == 443);
    return e.host().toUtf8() + (defaultPort ? QByteArray() : ':' + QByteArray::number(port));
}

QUrl S3Store::objectUrl(const QString& objectPath, const AwsSigV4::Pairs& query) const
{
    QByteArray base = m_settings.endpoint.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::StripTrailingSlash);
    const QByteArray path = '/' + m_settings.bucket.toUtf8() + '/' + objectPath.toUtf8();
    QByteArray url = base + AwsSigV4::uriEncode(path, true);
    if (!query.isEmpty())
        url += '?' + encodedQuery(query);
    // The text is already encoded; parsing it as such keeps its percent signs from being encoded
    // again, which would no longer match the signature.
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

QNetworkReply* S3Store::send(const QByteArray& method, const QString& objectPath, const AwsSigV4::Pairs& query,
                             QIODevice* body, qint64 bodySize)
{
    AwsSigV4::Request request{method, '/' + m_settings.bucket.toUtf8() + '/' + objectPath.toUtf8(), query,
                              {{"Host", hostHeader()}}, {}};
    const auto signature = AwsSigV4::signHeaders(
        request, {m_settings.accessKey.toUtf8(), m_settings.secretKey.toUtf8(), {}}, signingOptions());
    QNetworkRequest networkRequest(objectUrl(objectPath, query));
    for (const auto& [name, value] : signature.addedHeaders)
        networkRequest.setRawHeader(name, value);
    if (body)
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, bodySize);
    // The manager does not take ownership of body, so the caller keeps the device open until the
    // reply has finished.
    return SharedNetwork::manager().sendCustomRequest(networkRequest, method, body);
}

std::shared_ptr<UploadTask> S3Store::upload(const QString& localPath, const QString& objectPath, Progress progress,
                                            std::function<void(UploadResult)> completion)
{
    // The caller may drop the returned task, as the reply handlers hold it too. When the local
    // file cannot be opened, completion runs before this method returns.
    auto upload = std::make_shared<S3Upload>(*this, localPath, objectPath, std::move(progress), std::move(completion));
    upload->start();
    return upload;
}

QUrl S3Store::presignedGet(const QString& objectPath) const
{
    AwsSigV4::Request request{"GET", '/' + m_settings.bucket.toUtf8() + '/' + objectPath.toUtf8(), {},
                              {{"Host", hostHeader()}}, {}};
    const auto signature =
        AwsSigV4::presign(request, {m_settings.accessKey.toUtf8(), m_settings.secretKey.toUtf8(), {}}, signingOptions());
    return objectUrl(objectPath, signature.addedQuery);
}

void S3Store::downloadUrl(const QString& objectPath,
                          std::function<void(std::optional<QUrl>, std::optional<QString>)> completion)
{
    // Signing does not ask the service whether the object exists, so a missing one still yields a
    // URL and the failure shows only when it is fetched.
    const QUrl url = presignedGet(objectPath);
    MainThread::post([completion, url] { completion(url, std::nullopt); });
}

void S3Store::remove(const QString& objectPath, std::function<void(std::optional<QString>)> completion)
{
    QNetworkReply* reply = send("DELETE", objectPath, {}, nullptr, 0);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
        reply->deleteLater();
        const std::optional<QString> error =
            reply->error() == QNetworkReply::NoError ? std::nullopt : std::optional<QString>(reply->errorString());
        if (completion)
            completion(error);
    });
}

} // namespace platform
