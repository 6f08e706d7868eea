#pragma once

#include "platform/objectstore/AwsSigV4.h"
#include "platform/objectstore/ObjectStore.h"

#include <QIODevice>

class QNetworkReply;

namespace platform {

// An S3-compatible service addressed path-style (endpoint/bucket/key), signed with Signature V4.
// Small files go up in one PUT, large ones as a multipart upload of 16 MiB parts that is aborted when
// it fails or is cancelled. Download URLs are pre-signed GETs. The keys are never logged.
class S3Store : public ObjectStore {
public:
    static constexpr qint64 kPartSize = 16 * 1024 * 1024;

    struct Settings {
        QUrl endpoint;
        QString region;
        QString bucket;
        QString accessKey;
        QString secretKey;
        int downloadUrlLifetimeSeconds = 3600;

        // The deployment's storage/s3* settings.
        static Settings fromDeployment(int downloadUrlLifetimeSeconds);
    };

    explicit S3Store(Settings settings);
    ~S3Store() override;

    std::shared_ptr<UploadTask> upload(const QString& localPath, const QString& objectPath, Progress progress,
                                       std::function<void(UploadResult)> completion) override;
    void downloadUrl(const QString& objectPath,
                     std::function<void(std::optional<QUrl>, std::optional<QString>)> completion) override;
    void remove(const QString& objectPath, std::function<void(std::optional<QString>)> completion) override;

    // Sends one signed request; the reply belongs to the caller.
    QNetworkReply* send(const QByteArray& method, const QString& objectPath, const AwsSigV4::Pairs& query,
                        QIODevice* body, qint64 bodySize);
    QUrl objectUrl(const QString& objectPath, const AwsSigV4::Pairs& query) const;
    // The pre-signed GET of an object; computed here without a request, so safe from any thread.
    QUrl presignedGet(const QString& objectPath) const;
    // The upload id of the reply that starts a multipart upload; nothing when it names none.
    static std::optional<QByteArray> uploadIdOf(const QByteArray& body);

private:
    AwsSigV4::Options signingOptions() const;
    QByteArray hostHeader() const;

    Settings m_settings;
};

} // namespace platform
