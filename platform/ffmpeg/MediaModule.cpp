// The media module: FFmpeg's libraries and the runner on them, loaded by the executables on demand.
#include "platform/ffmpeg/FFmpegEngine.h"

#include <QFile>

namespace {

// Holds no state: each override forwards to a static function inside the module. Callers reach
// these through the virtual table, so they need not link to the functions themselves.
class RunnerEngine final : public platform::FFmpegEngine {
public:
    std::shared_ptr<platform::FFmpegSession> start(const QStringList& arguments,
                                                   platform::FFmpegRunner::CompletionCallback completion,
                                                   platform::FFmpegRunner::LogCallback log,
                                                   platform::FFmpegRunner::StatisticsCallback statistics) override
    {
        return platform::FFmpegRunner::start(arguments, std::move(completion), std::move(log), std::move(statistics));
    }
    int liveSessions() const override { return platform::FFmpegSession::liveSessions(); }
    bool stopAll(std::chrono::milliseconds timeout) override { return platform::FFmpegSession::stopAll(timeout); }
    platform::AudioFileTags readAudioTags(const QString& path) const override
    {
        return platform::MediaTags::readAudio(path);
    }
    platform::MediaFacts inspect(const QString& path, const QString& type, bool decodeTail) const override
    {
        // The path is turned into the file system's own encoding, since ResultCheck takes plain
        // byte strings.
        return platform::ResultCheck::inspect(QFile::encodeName(path).toStdString(), type.toStdString(), decodeTail);
    }
};

} // namespace

// C linkage keeps the symbol name unmangled, because FFmpegEngine::shared() looks it up by that
// exact string.
extern "C" Q_DECL_EXPORT platform::FFmpegEngine* vellumin_ffmpeg_engine()
{
    // Built on the first call and owned by the module; callers get the same pointer each time and
    // must not delete it.
    static RunnerEngine engine;
    return &engine;
}
