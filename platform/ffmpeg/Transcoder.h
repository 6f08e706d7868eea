#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class LogRoute;

// Runs one `-i IN [-qscale Q] [encoder options] OUT` job in process (options: -q:a, -q:v, -b:a, -b:v,
// -crf, -preset, -deadline, -cpu-used, -row-mt, -vf, and our own -all_tracks: every sound and subtitle
// track the container holds instead of the program's one of each), the way the ffmpeg program runs it: container and
// encoders guessed from OUT, the program's default stream selection, metadata and chapters carried
// over, formats negotiated by libavfilter. Unlike the program it opens IN as one media file only
// (GuardedInput) and fails a run whose result holds no media (ResultCheck). Returns the program's exit
// code (0, 1, or 255 when cancelled).
class Transcoder {
public:
    struct Hooks {
        LogRoute* log = nullptr;
        const std::atomic<bool>* cancelled = nullptr;
        std::function<void(int64_t outputTimeMs)> statistics;
    };

    Transcoder(std::vector<std::string> arguments, Hooks hooks);
    int run();

private:
    std::vector<std::string> m_arguments;
    Hooks m_hooks;
};

} // namespace platform
