#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// A running upload; cancelling it ends it with an error.
class UploadTask {
public:
    virtual ~UploadTask() = default;
    virtual void cancel() = 0;
};

// Cloud object storage: upload a local file to an object path, hand out a download URL for an object,
// delete an object. Every callback runs on the main thread.
class ObjectStore {
public:
    struct UploadResult {
        std::optional<qint64> size;   // the stored object's size, on success
        std::optional<QString> error; // the error's description, on failure
    };
    using Progress = std::function<void(qint64 completed, qint64 total)>;

    virtual ~ObjectStore() = default;

    virtual std::shared_ptr<UploadTask> upload(const QString& localPath, const QString& objectPath, Progress progress,
                                               std::function<void(UploadResult)> completion) = 0;
    virtual void downloadUrl(const QString& objectPath,
                             std::function<void(std::optional<QUrl> url, std::optional<QString> error)> completion) = 0;
    virtual void remove(const QString& objectPath, std::function<void(std::optional<QString> error)> completion) = 0;

    // The store the deployment settings choose: a folder under the app home ("local", the default) or
    // an S3-compatible service ("s3").
    static std::shared_ptr<ObjectStore> fromSettings();
};

} // namespace platform
