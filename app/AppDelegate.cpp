#include "app/AppDelegate.h"

#include "app/AppLaunch.h"
#include "app/screens/ScreenRoutes.h"
#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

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
    AppLaunch::storeHandedOverUrl(url);
    if (m_window)
        showInputScreen();
    return true;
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
