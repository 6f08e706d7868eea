#include "platform/ffmpeg/FFmpegEngine.h"

#include "platform/EngineModules.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<FFmpegEngine*> loadedEngine{nullptr};
} // namespace

FFmpegEngine* FFmpegEngine::shared()
{
    if (FFmpegEngine* engine = loadedEngine.load())
        return engine;
    using Entry = FFmpegEngine* (*)();
    const auto entry = reinterpret_cast<Entry>(EngineModules::entryPoint(QStringLiteral(VELLUMIN_MEDIA_MODULE),
                                                                         "vellumin_ffmpeg_engine"));
    FFmpegEngine* engine = entry ? entry() : nullptr;
    loadedEngine.store(engine);
    return engine;
}

FFmpegEngine* FFmpegEngine::ifLoaded()
{
    return loadedEngine.load();
}

} // namespace platform
