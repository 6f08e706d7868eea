#pragma once

#include <QString>

#include <optional>

namespace platform {

// What the input side needs to know of a music file before it is taken in.
struct AudioFileTags {
    bool readable = false;
    // The container's or the first audio stream's "title" tag, when it has a non-blank one.
    std::optional<QString> title;
    // The audio is encrypted (FairPlay "drms"/"drmi" entries, common encryption): it cannot be played
    // or converted.
    bool isProtected = false;
};

// Reads tags with libavformat, the file opened through GuardedInput; no decoding. Safe on any thread.
class MediaTags {
public:
    static AudioFileTags readAudio(const QString& path);
};

} // namespace platform
