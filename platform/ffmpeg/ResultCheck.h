#pragma once

#include <optional>
#include <string>

namespace platform {

// What a media file holds, as far as a result's check needs it; never the whole file decoded.
struct MediaFacts {
    bool opens = false;
    std::string error; // why it does not open
    bool audio = false;
    bool video = false; // a moving picture: a cover picture does not count
    int audioTracks = 0;
    int subtitleTracks = 0;
    std::optional<double> durationSeconds;
    // The longest sound stream's and moving picture's own lengths, where the container tells them: a
    // video whose sound stops early is shorter as sound alone.
    std::optional<double> audioSeconds;
    std::optional<double> videoSeconds;
    // Why its last second does not decode; empty when it does or when it was not asked for.
    std::optional<std::string> tailFault;
    // Where the last packet read after that seek ends, from the start: a file cut short ends before the
    // duration its header announces. Nothing when it was not read to its end.
    std::optional<double> reachedSeconds;
};

// Whether a finished run made media at all. A run whose input streams hold nothing still writes a
// container's header and trailer and ends without an error; that file is no result.
class ResultCheck {
public:
    // What is wrong with the file at path; empty when it opens as one media file and gives a packet.
    static std::optional<std::string> fault(const std::string& path);
    // The file opened through GuardedInput, by the demuxers of type only ("mp3"; empty: any the engine
    // takes). With decodeTail, one packet per stream is decoded from about a second before the end, so
    // that a file cut short is caught without decoding it whole. Safe on any thread.
    static MediaFacts inspect(const std::string& path, const std::string& type, bool decodeTail);
};

} // namespace platform
