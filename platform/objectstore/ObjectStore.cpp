/*
 * Picks the storage backend: only the exact setting "s3" gives the S3 store, with download URLs
 * valid for 3600 seconds; any other value gives the local folder.
 */
#include "platform/objectstore/ObjectStore.h"

#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "platform/objectstore/LocalFolderStore.h"
#include "platform/objectstore/S3Store.h"

namespace platform {

std::shared_ptr<ObjectStore> ObjectStore::fromSettings()
{
    if (DeploymentSettings::value(DeploymentSettings::Key::StorageBackend) == QStringLiteral("s3"))
        return std::make_shared<S3Store>(S3Store::Settings::fromDeployment(3600));
    return std::make_shared<LocalFolderStore>(AppPaths::home() + QStringLiteral("/objects"));
}

} // namespace platform
