/*
 * Builds each screen and hands it back as a plain platform::ui::ViewController, so a screen that
 * opens another needs this class and not the other screen's header. The caller owns the returned
 * pointer and can move it into a navigation controller. The container goes in by reference, and
 * the batch complete screen keeps that reference, so the container must outlive the screens made
 * from it.
 */
#include "app/screens/ScreenRoutes.h"

#include "app/screens/complete/BatchCompleteViewController.h"
#include "app/screens/convert/BatchConvertViewController.h"
#include "app/screens/convert/ConvertViewController.h"
#include "app/screens/history/HistoryViewController.h"
#include "app/screens/input/InputViewController.h"
#include "app/screens/output/BatchOutputViewController.h"
#include "app/screens/output/OutputViewController.h"
#include "app/screens/settings/SettingsViewController.h"

namespace vellumin {

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::input(ServiceContainer& container)
{
    return std::make_unique<InputViewController>(container);
}

// The shared pointer is moved on, so the screen receives the same File object the caller holds,
// not a copy.
std::unique_ptr<platform::ui::ViewController> ScreenRoutes::output(ServiceContainer& container, std::shared_ptr<File> file)
{
    return std::make_unique<OutputViewController>(container, std::move(file));
}

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::convert(ServiceContainer& container, std::shared_ptr<File> file,
                                                                    ConvertingState state)
{
    return std::make_unique<ConvertViewController>(container, std::move(file), state);
}

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::batchOutput(ServiceContainer& container,
                                                                        std::vector<std::shared_ptr<File>> files)
{
    return std::make_unique<BatchOutputViewController>(container, std::move(files));
}

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::batchConvert(ServiceContainer& container,
                                                                         std::vector<std::shared_ptr<File>> files)
{
    return std::make_unique<BatchConvertViewController>(container, std::move(files));
}

// Takes the batch's items rather than files, since the end screen needs each one's state, result
// and failure reason.
std::unique_ptr<platform::ui::ViewController> ScreenRoutes::batchComplete(ServiceContainer& container,
                                                                          std::vector<BatchConversion::Item> items)
{
    return std::make_unique<BatchCompleteViewController>(container, std::move(items));
}

std::unique_ptr<platform::ui::ViewController> ScreenRoutes::settings(ServiceContainer& container)
{
    return std::make_unique<SettingsViewController>(container);
}

// An empty optional reaches the screen as it is; a folder is given relative to the documents
// folder, as in "Output" or "Output/NAME".
std::unique_ptr<platform::ui::ViewController> ScreenRoutes::history(ServiceContainer& container,
                                                                    std::optional<QString> rootFolder)
{
    return std::make_unique<HistoryViewController>(container, std::move(rootFolder));
}

} // namespace vellumin
