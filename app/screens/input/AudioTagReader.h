#pragma once

#include "platform/ffmpeg/MediaTags.h"

#include <memory>

namespace vellumin {

// Reads a music file's tags. Behind an interface so that the reader (FFmpeg) can be swapped or
// loaded on demand; safe to call on any thread.
class AudioTagReader {
public:
    virtual ~AudioTagReader() = default;
    virtual platform::AudioFileTags read(const QString& path) const = 0;

    // The FFmpeg reader.
    static std::shared_ptr<const AudioTagReader> standard();
};

} // namespace vellumin
