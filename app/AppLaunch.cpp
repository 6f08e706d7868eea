#include "app/AppLaunch.h"

#include "app/core/AppConfiguration.h"
#include "app/core/AppSetting.h"
#include "app/core/RemoteConfigManager.h"
#include "app/core/ServiceContainer.h"
#include "app/storage/LocalFileManager.h"
#include "handoff/ShareFileManager.h"

#include <QFile>

namespace vellumin {

void AppLaunch::startServices(ServiceContainer& container)
{
    AppConfiguration configuration(container);
    configuration.registerServices();
    if (const auto remote = container.resolve<RemoteConfigManagerProtocol>())
        AppSetting().applyRemoteConfiguration(remote->remoteConfig());
    configuration.setUserCountry();
}

void AppLaunch::ensureFolders()
{
    LocalFileManager::ensureDirectory(LocalFileManager::importedFolder());
    LocalFileManager::ensureDirectory(LocalFileManager::outputFolder());
}

void AppLaunch::storeHandedOverUrl(const QUrl& url)
{
    if (url.toString() == QStringLiteral("roruvevuvoz://"))
        return;
    // Only the last path component is used as a name; one that is not a plain name is refused.
    const auto destination = ShareFileManager::sharedContainerURL(url.fileName(QUrl::FullyDecoded));
    if (!destination)
        return;
    if (url.isLocalFile())
        QFile::copy(url.toLocalFile(), destination->toLocalFile()); // a failed copy is ignored
    ShareFileManager::saveSharedObject(ShareObject{destination->isLocalFile(), QString::fromUtf8(destination->toEncoded())});
}

} // namespace vellumin
