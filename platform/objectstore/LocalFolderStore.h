#pragma once

#include "platform/objectstore/ObjectStore.h"

namespace platform {

// Objects are files below a folder; an object's download URL is its file URL.
class LocalFolderStore : public ObjectStore {
public:
    explicit LocalFolderStore(QString root);

    std::shared_ptr<UploadTask> upload(const QString& localPath, const QString& objectPath, Progress progress,
                                       std::function<void(UploadResult)> completion) override;
    void downloadUrl(const QString& objectPath,
                     std::function<void(std::optional<QUrl>, std::optional<QString>)> completion) override;
    void remove(const QString& objectPath, std::function<void(std::optional<QString>)> completion) override;

private:
    std::optional<QString> pathOf(const QString& objectPath) const;

    QString m_root;
};

} // namespace platform
