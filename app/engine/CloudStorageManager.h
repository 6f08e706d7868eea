#pragma once

#include "app/core/File.h"
#include "app/engine/OperationResult.h"

#include <functional>
#include <memory>

namespace platform {
class ObjectStore;
class UploadTask;
} // namespace platform

namespace vellumin {

class CloudStorageManagerProtocol {
public:
    virtual ~CloudStorageManagerProtocol() = default;
    virtual void didUpdateUploadProgress(double percent) = 0;
};

struct UploadedObject {
    QUrl url;
    qint64 size = 0;
};
using CloudStorageManagerResult = OperationResult<UploadedObject>;

// Puts the job's input into object storage for the server, and removes it again.
class CloudStorageManager : public std::enable_shared_from_this<CloudStorageManager> {
public:
    CloudStorageManager(std::shared_ptr<platform::ObjectStore> storage, QString buildVersion);

    std::weak_ptr<CloudStorageManagerProtocol> delegate;
    std::shared_ptr<platform::UploadTask> uploadTask;
    std::optional<QString> uploadReference;

    void uploadFile(const File& file, std::function<void(CloudStorageManagerResult)> completion);
    // Issues one deletion of the referenced object and forgets it at once. While the upload still runs
    // the object does not exist yet: it is deleted as soon as the upload has stored it.
    void deleteUploadedFile();
    // Stops a running upload; what it stored after all is deleted, and its completion is a failure.
    void cancelUpload();

    // "conversion/vellumin/vellumin-<build>-<16 letters>.<input type>"
    static QString objectPath(const QString& buildVersion, const QString& inputType);

private:
    void removeObject(const QString& path);

    std::shared_ptr<platform::ObjectStore> m_storage;
    bool m_uploading = false;
    bool m_discardUpload = false;
    QString m_buildVersion;
};

} // namespace vellumin
