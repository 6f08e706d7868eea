/*
 * Bridges the interface to the graphics module by looking up two C functions by name; a lookup
 * that yields nothing becomes a null result.
 */
#include "platform/image/ImageEngine.h"

#include "platform/EngineModules.h"

#include <QCoreApplication>

namespace platform {

ImageEngine* ImageEngine::shared()
{
    // Looked up once; a null result is kept too, so later calls do not retry.
    static ImageEngine* const engine = [] {
        const auto entry =
            EngineModules::entry<ImageEngine* (*)()>(QStringLiteral(VELLUMIN_GRAPHICS_MODULE), "vellumin_image_engine");
        return entry ? entry() : nullptr;
    }();
    return engine;
}

std::unique_ptr<QCoreApplication> ImageEngine::makeGuiApplication(int& argc, char** argv)
{
    const auto entry = EngineModules::entry<QCoreApplication* (*)(int*, char**)>(QStringLiteral(VELLUMIN_GRAPHICS_MODULE),
                                                                                "vellumin_gui_application");
    // Takes over ownership of the application the module released.
    return std::unique_ptr<QCoreApplication>(entry ? entry(&argc, argv) : nullptr);
}

} // namespace platform
