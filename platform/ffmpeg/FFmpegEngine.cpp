#include "platform/ffmpeg/FFmpegEngine.h"

#include "platform/EngineModules.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<FFmpegEngine*> loadedEngine{nullptr};
} // namespace

FFmpegEngine* FFmpegEngine::shared()
{
    // Loaded once, as the other modules are: a module that is missing stays missing for this process.
    static FFmpegEngine* const engine = [] {
        const auto entry =
            EngineModules::entry<FFmpegEngine* (*)()>(QStringLiteral(VELLUMIN_MEDIA_MODULE), "vellumin_ffmpeg_engine");
        FFmpegEngine* loaded = entry ? entry() : nullptr;
        loadedEngine.store(loaded);
        return loaded;
    }();
    return engine;
}

FFmpegEngine* FFmpegEngine::ifLoaded()
{
    return loadedEngine.load();
}

} // namespace platform
