/*
 * Starts the services and folders, then stores each opened URL as a shared record before asking
 * for new screens. The screens come from the showInputScreen callback, which may be unset, so both
 * methods also work without a window.
 */
#include "app/core/AppDelegate.h"

#include "app/core/AppConfiguration.h"
#include "app/core/AppSetting.h"
#include "app/core/RemoteConfigManager.h"
#include "app/storage/LocalFileManager.h"
#include "handoff/ShareFileManager.h"

#include <QFile>

namespace vellumin {

bool AppDelegate::didFinishLaunching()
{
    AppConfiguration configuration(m_container);
    configuration.registerServices();
    if (const auto remote = m_container.resolve<RemoteConfigManagerProtocol>())
        AppSetting().applyRemoteConfiguration(remote->remoteConfig());
    configuration.setUserCountry();
    LocalFileManager::ensureDirectory(LocalFileManager::importedFolder());
    LocalFileManager::ensureDirectory(LocalFileManager::outputFolder());
    if (showInputScreen)
        showInputScreen();
    return true;
}

bool AppDelegate::openUrl(const QUrl& url)
{
    // The app's own address carries no file, so it skips storing and goes straight to the
    // callback.
    if (url.toString() != QStringLiteral("roruvevuvoz://")) {
        // Only the last path component is used as a name; one that is not a plain name is refused.
        if (const auto destination = ShareFileManager::sharedContainerURL(url.fileName(QUrl::FullyDecoded))) {
            // Only a local file has content to copy; for other URLs just the record is saved.
            if (url.isLocalFile())
                QFile::copy(url.toLocalFile(), destination->toLocalFile()); // a failed copy is ignored
            ShareFileManager::saveSharedObject(
                ShareObject{destination->isLocalFile(), QString::fromUtf8(destination->toEncoded())});
        }
    }
    if (showInputScreen)
        showInputScreen();
    return true;
}

} // namespace vellumin
