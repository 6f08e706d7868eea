#include "platform/objectstore/ObjectStore.h"

#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "platform/objectstore/LocalFolderStore.h"
#include "platform/objectstore/S3Store.h"

namespace platform {

std::shared_ptr<ObjectStore> ObjectStore::fromSettings()
{
    using Key = DeploymentSettings::Key;
    if (DeploymentSettings::value(Key::StorageBackend) == QStringLiteral("s3")) {
        return std::make_shared<S3Store>(S3Store::Settings{
            QUrl(DeploymentSettings::value(Key::S3Endpoint)), DeploymentSettings::value(Key::S3Region),
            DeploymentSettings::value(Key::S3Bucket), DeploymentSettings::value(Key::S3AccessKey),
            DeploymentSettings::value(Key::S3SecretKey), 3600});
    }
    return std::make_shared<LocalFolderStore>(AppPaths::home() + QStringLiteral("/objects"));
}

} // namespace platform
