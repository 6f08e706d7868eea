#pragma once

#include "app/core/File.h"
#include "app/engine/BatchConversion.h"
#include "app/engine/ConvertingState.h"

#include <memory>
#include <optional>

namespace platform::ui {
class ViewController;
}

namespace vellumin {

class ServiceContainer;

// The screens one screen opens from another, made in one place each.
class ScreenRoutes {
public:
    static std::unique_ptr<platform::ui::ViewController> input(ServiceContainer& container);
    static std::unique_ptr<platform::ui::ViewController> output(ServiceContainer& container, std::shared_ptr<File> file);
    static std::unique_ptr<platform::ui::ViewController> convert(ServiceContainer& container, std::shared_ptr<File> file,
                                                                 ConvertingState state);
    // Several files: their output screen, their batch and its end.
    static std::unique_ptr<platform::ui::ViewController> batchOutput(ServiceContainer& container,
                                                                     std::vector<std::shared_ptr<File>> files);
    static std::unique_ptr<platform::ui::ViewController> batchConvert(ServiceContainer& container,
                                                                      std::vector<std::shared_ptr<File>> files);
    static std::unique_ptr<platform::ui::ViewController> batchComplete(ServiceContainer& container,
                                                                       std::vector<BatchConversion::Item> items);
    static std::unique_ptr<platform::ui::ViewController> settings(ServiceContainer& container);
    // The history browser at the top of the documents folder, or with a folder inside it as its top.
    static std::unique_ptr<platform::ui::ViewController> history(ServiceContainer& container,
                                                                 std::optional<QString> rootFolder = {});
};

} // namespace vellumin
