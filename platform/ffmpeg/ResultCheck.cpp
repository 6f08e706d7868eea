#include "platform/ffmpeg/ResultCheck.h"

#include "platform/ffmpeg/GuardedInput.h"

namespace platform {

std::optional<std::string> ResultCheck::fault(const std::string& path)
{
    GuardedInput result = GuardedInput::open(path);
    if (!result)
        return "the result does not open: " + result.error();
    const libav::Packet packet = libav::makePacket();
    if (!packet)
        return libav::errorText(AVERROR(ENOMEM));
    // Some containers announce their streams only with their first packets.
    const int ret = av_read_frame(result.get(), packet.get());
    if (ret >= 0)
        return std::nullopt;
    if (result.get()->nb_streams == 0)
        return std::string("the result contains no stream");
    return "the result's streams hold nothing: " + libav::errorText(ret);
}

} // namespace platform
