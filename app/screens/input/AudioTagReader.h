#pragma once

#include "platform/ffmpeg/MediaTags.h"

#include <memory>

namespace vellumin {

// Reads a music file's tags with FFmpeg, through the media module loaded at the first read. Safe to call
// on any thread.
class AudioTagReader {
public:
    virtual ~AudioTagReader() = default;
    virtual platform::AudioFileTags read(const QString& path) const = 0;

    // The FFmpeg reader.
    static std::shared_ptr<const AudioTagReader> standard();
};

} // namespace vellumin
