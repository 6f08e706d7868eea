#include "platform/image/ImageEngine.h"

#include "platform/EngineModules.h"

namespace platform {

ImageEngine* ImageEngine::shared()
{
    static ImageEngine* const engine = [] {
        using Entry = ImageEngine* (*)();
        const auto entry = reinterpret_cast<Entry>(
            EngineModules::entryPoint(QStringLiteral(VELLUMIN_GRAPHICS_MODULE), "vellumin_image_engine"));
        return entry ? entry() : nullptr;
    }();
    return engine;
}

} // namespace platform
