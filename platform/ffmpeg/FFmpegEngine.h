#pragma once

#include "platform/ffmpeg/FFmpegRunner.h"
#include "platform/ffmpeg/MediaTags.h"
#include "platform/ffmpeg/ResultCheck.h"

namespace platform {

// The FFmpeg runner as the media module offers it. Executables never link FFmpeg's libraries: the
// module is loaded the first time a job needs it.
class FFmpegEngine {
public:
    virtual ~FFmpegEngine() = default;

    // As FFmpegRunner::start.
    virtual std::shared_ptr<FFmpegSession> start(const QStringList& arguments, FFmpegRunner::CompletionCallback completion,
                                                FFmpegRunner::LogCallback log,
                                                FFmpegRunner::StatisticsCallback statistics) = 0;
    // Runs whose threads have not all let go yet.
    virtual int liveSessions() const = 0;
    // As FFmpegSession::stopAll.
    virtual bool stopAll(std::chrono::milliseconds timeout) = 0;
    // As MediaTags::readAudio.
    virtual AudioFileTags readAudioTags(const QString& path) const = 0;
    // As ResultCheck::inspect.
    virtual MediaFacts inspect(const QString& path, const QString& type, bool decodeTail) const = 0;

    // The module's engine, loaded at the first call; nullptr when the module is missing or broken.
    static FFmpegEngine* shared();
    // The engine if a job has loaded it already; never loads it.
    static FFmpegEngine* ifLoaded();
};

} // namespace platform
