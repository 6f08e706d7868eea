#include "app/AppDelegate.h"

#include "app/AppLaunch.h"
#include "app/core/Localization.h"
#include "app/screens/BaseViewController.h"
#include "app/screens/ScreenRoutes.h"
#include "app/screens/convert/ConvertViewController.h"
#include "app/screens/input/PickedFileCopy.h"
#include "handoff/ShareFileManager.h"
#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/MainThread.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

namespace vellumin {

using namespace std::chrono_literals;

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunching()
{
    AppLaunch::startServices(m_container);
    m_container.registerInstance<platform::NotificationCenter>(std::make_shared<platform::DesktopNotifications>());
    platform::ui::ProgressOverlay::setDefaultMaskType(platform::ui::ProgressOverlay::MaskType::gradient);
    platform::ui::ProgressOverlay::setMaximumDismissTimeInterval(2s);
    AppLaunch::ensureFolders();
    m_window = std::make_unique<platform::ui::Window>(platform::AppPaths::home() + QStringLiteral("/window.ini"));
    showInputScreen();
    return true;
}

bool AppDelegate::openUrl(const QUrl& url)
{
    platform::Console::line(QStringLiteral("Opened by ") + url.toString());
    if (const auto refusal = ShareFileManager::handOverRefusal(url)) {
        AppLaunch::reportRefusedHandOver(*refusal);
        if (m_window)
            m_window->makeKeyAndVisible();
        return false;
    }
    const bool large = url.isLocalFile() && QFileInfo(url.toLocalFile()).size() >= PickedFileCopy::kBusyThresholdBytes;
    if (!m_window || !large) {
        const bool stored = AppLaunch::storeHandedOverUrl(url);
        if (!stored && !ShareFileManager::isAppAddress(url)) {
            // The screens stay as they are: nothing came that could replace them.
            reportFailedCopy(url);
            return false;
        }
        if (m_window)
            handOver();
        return true;
    }
    // A file of gigabytes copies for a while: the window stays responsive behind the busy overlay.
    m_window->makeKeyAndVisible();
    platform::ui::ProgressOverlay::showBusy();
    ++m_copying;
    QPointer<platform::ui::Window> window = m_window.get();
    QThreadPool::globalInstance()->start([this, url, window] {
        const std::optional<QUrl> stored = ShareFileManager::storeInSharedContainer(url);
        platform::MainThread::post([this, url, stored, window] {
            if (!window)
                return; // the application is closing
            --m_copying;
            platform::ui::ProgressOverlay::dismiss();
            if (!stored) {
                reportFailedCopy(url);
                return;
            }
            ShareFileManager::saveSharedObject(ShareObject{true, QString::fromUtf8(stored->toEncoded())});
            handOver();
        });
    });
    return true;
}

void AppDelegate::reportFailedCopy(const QUrl& url)
{
    AppLaunch::reportRefusedHandOver(
        QStringLiteral("“%1” could not be copied; nothing was opened.").arg(url.toDisplayString(QUrl::PreferLocalFile)));
    if (m_window)
        m_window->makeKeyAndVisible();
}

void AppDelegate::handOver()
{
    if (m_copying > 0)
        return;
    ConvertViewController* converting = runningConversion();
    if (!converting) {
        showInputScreen();
        return;
    }
    m_window->makeKeyAndVisible();
    QPointer<ConvertViewController> screen = converting;
    Alert alert;
    alert.title = Localization::text("A conversion is running");
    alert.message = Localization::text("Opening another file stops it.");
    // Kept: the record stays, and the input screen takes the file when it next appears.
    alert.actions.push_back({Localization::text("Keep Converting"), AlertAction::Style::cancel,
                             QStringLiteral("cap_convert_handover_keep"), {}});
    alert.actions.push_back({Localization::text("Stop and Open"), AlertAction::Style::destructive,
                             QStringLiteral("cap_convert_handover_stop"), [this, screen] {
                                 if (screen)
                                     screen->stopConversion();
                                 showInputScreen();
                             }});
    converting->present(alert);
}

ConvertViewController* AppDelegate::runningConversion() const
{
    const platform::ui::NavigationController* stack = m_window ? m_window->rootViewController() : nullptr;
    if (!stack)
        return nullptr;
    for (platform::ui::ViewController* screen : stack->viewControllers()) {
        if (auto* convert = qobject_cast<ConvertViewController*>(screen); convert && convert->isConverting())
            return convert;
    }
    return nullptr;
}

std::unique_ptr<platform::ui::ViewController> AppDelegate::makeInputScreen()
{
    return ScreenRoutes::input(m_container);
}

void AppDelegate::showInputScreen()
{
    m_window->setRootViewController(std::make_unique<platform::ui::NavigationController>(makeInputScreen()));
    m_window->makeKeyAndVisible();
}

} // namespace vellumin
