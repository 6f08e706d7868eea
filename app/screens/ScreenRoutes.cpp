#include "app/screens/ScreenRoutes.h"

#include "app/core/Localization.h"
#include "app/screens/input/InputViewController.h"
#include "app/screens/output/OutputViewController.h"
#include "app/screens/placeholder/PlaceholderViewController.h"

namespace vellumin {

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::input(ServiceContainer& container)
{
    return std::make_unique<InputViewController>(container);
}

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::output(ServiceContainer& container, std::shared_ptr<File> file)
{
    return std::make_unique<OutputViewController>(container, std::move(file));
}

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::convert(ServiceContainer&, std::shared_ptr<File> file,
                                                                    ConvertingState state)
{
    auto screen = std::make_unique<PlaceholderViewController>(QStringLiteral("ConvertViewController"),
                                                              Localization::text("Converting"), QStringLiteral("cap_convert_back"));
    screen->setJob(std::move(file), state);
    return screen;
}

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::settings(ServiceContainer&)
{
    return std::make_unique<PlaceholderViewController>(QStringLiteral("SettingsViewController"),
                                                       Localization::text("Settings"), QStringLiteral("cap_settings_close"));
}

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::history(ServiceContainer&)
{
    return std::make_unique<PlaceholderViewController>(QStringLiteral("HistoryViewController"),
                                                       Localization::text("History"), QStringLiteral("cap_history_back"));
}

} // namespace vellumin
