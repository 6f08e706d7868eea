#pragma once

#include "platform/ffmpeg/FFmpegSession.h"

#include <cstdint>

namespace platform {

struct FFmpegLogEntry {
    int level = 0; // libav log level
    QString message;
};

// Runs FFmpeg in this process as the ffmpeg program would run with the same arguments. Each run gets
// a worker thread and one callback thread: log entries (one per av_log call) and statistics entries
// arrive there in the order FFmpeg made them, then the completion.
class FFmpegRunner {
public:
    using CompletionCallback = std::function<void(const std::shared_ptr<FFmpegSession>&)>;
    using LogCallback = std::function<void(const FFmpegLogEntry&)>;
    // The output time processed so far, in milliseconds.
    using StatisticsCallback = std::function<void(int32_t timeMs)>;

    static std::shared_ptr<FFmpegSession> start(const QStringList& arguments, CompletionCallback completion,
                                                LogCallback log, StatisticsCallback statistics);
};

} // namespace platform
