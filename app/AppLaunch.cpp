/*
 * Prepares services and folders and stores handed-over URLs without needing a window. Storing
 * takes two steps, first the copy into the shared container and then the record that points to it,
 * so a failed copy leaves no record behind.
 */
#include "app/AppLaunch.h"

#include "app/core/AppConfiguration.h"
#include "app/core/AppSetting.h"
#include "app/core/RemoteConfigManager.h"
#include "app/core/ServiceContainer.h"
#include "app/storage/LocalFileManager.h"
#include "handoff/ShareFileManager.h"

#include "platform/desktop/DesktopNotifications.h"

#include <cstdio>

namespace vellumin {

void AppLaunch::startServices(ServiceContainer& container)
{
    AppConfiguration configuration(container);
    configuration.registerServices();
    // Comes after registerServices, which provides the remote configuration; when none resolves,
    // the stored settings stay as they were.
    if (const auto remote = container.resolve<RemoteConfigManagerProtocol>())
        AppSetting().applyRemoteConfiguration(remote->remoteConfig());
    configuration.setUserCountry();
}

void AppLaunch::ensureFolders()
{
    LocalFileManager::ensureDirectory(LocalFileManager::importedFolder());
    LocalFileManager::ensureDirectory(LocalFileManager::outputFolder());
}

bool AppLaunch::storeHandedOverUrl(const QUrl& url)
{
    // Tested here as well, so a caller that has not filtered its URLs gets false and nothing is
    // stored.
    if (ShareFileManager::isAppAddress(url) || ShareFileManager::handOverRefusal(url))
        return false;
    // Only the last path component is used as a name; one that is not a plain name is refused.
    const auto destination = ShareFileManager::storeInSharedContainer(url);
    if (!destination)
        return false;
    // The address is kept percent-encoded, so a copy named "a b.pdf" is recorded with "a%20b.pdf".
    ShareFileManager::appendSharedObject(ShareObject{destination->isLocalFile(), QString::fromUtf8(destination->toEncoded())});
    return true;
}

void AppLaunch::reportRefusedHandOver(const QString& reason)
{
    std::fprintf(stderr, "vellumin: %s\n", reason.toLocal8Bit().constData());
    platform::DesktopNotifications::deliverNow(QStringLiteral("Vellumin"), reason);
}

} // namespace vellumin
