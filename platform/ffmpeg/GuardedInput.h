#pragma once

#include "platform/ffmpeg/LibavHandles.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Opens one media file and nothing that it names. Only the file protocol, and only the single-file
// demuxers of the types the engine takes: a playlist, a concatenation script, an image sequence or a
// session description would make libavformat read other files or the network, whatever the name of
// the file says, so they are refused after probing and before their demuxer reads anything.
class GuardedInput {
public:
    // Called on the fresh context before anything is read: interrupt callback, log registration.
    using Prepare = std::function<void(AVFormatContext*)>;

    static GuardedInput open(const std::string& path, const Prepare& prepare = {}, libav::Dictionary* options = nullptr);
    // As open, by the demuxers of one type only ("mp3"): a result is read as what it was made to be, and
    // a file of another type fails to open. Nothing opens for a type the engine does not take.
    static GuardedInput openAs(const std::string& path, const std::string& type);

    explicit operator bool() const { return m_context != nullptr; }
    AVFormatContext* get() const { return m_context.get(); }
    libav::InputContext take() { return std::move(m_context); }
    // Why the open failed, for the log; empty when it succeeded.
    const std::string& error() const { return m_error; }

    // The demuxers allowed, as libavformat's format_whitelist option takes them.
    static const std::string& formatWhitelist();
    // The input types whose demuxers these are ("mp3", "mkv").
    static std::vector<std::string> inputTypes();
    // The demuxers of one of those types, as a whitelist; empty for any other type.
    static std::string demuxersOf(const std::string& type);

private:
    static GuardedInput openWith(const std::string& path, const Prepare& prepare, libav::Dictionary* options,
                                 const std::string& whitelist);

    libav::InputContext m_context;
    std::string m_error;
};

} // namespace platform
