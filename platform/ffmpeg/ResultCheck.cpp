/*
 * Judges a media file by what can be demuxed from it and, on request, decoded near its end. The
 * quick check opens the file and asks for one packet; the fuller one gathers stream facts first
 * and then may hand the same open context to the tail check. That order matters: the tail check
 * works from the stream list and start times that avformat_find_stream_info has settled, and its
 * seek moves the read position away from the start. Faults come back as text, and the two checks
 * share no state.
 */
#include "platform/ffmpeg/ResultCheck.h"

#include "platform/ffmpeg/GuardedInput.h"

#include <algorithm>
#include <vector>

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
    // The count is read after av_read_frame, because the read itself may have added streams.
    if (result.get()->nb_streams == 0)
        return std::string("the result contains no stream");
    return "the result's streams hold nothing: " + libav::errorText(ret);
}

} // namespace platform

namespace platform {

namespace {

// libavformat exposes cover art as a video stream with the attached-picture disposition, so the
// codec type alone would make a song with a cover look like a video.
bool isPicture(const AVStream* stream)
{
    return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

bool isChecked(const AVStream* stream)
{
    return stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO || isPicture(stream);
}

// A decoder per audio and moving-picture stream; null for the others and for codecs this build lacks.
struct Decoders {
    std::vector<libav::CodecContext> byStream;
    // Equals the number of non-null entries in byStream; tailFault compares it with the streams
    // that gave a frame.
    size_t wanted = 0;
};

Decoders openDecoders(AVFormatContext* context)
{
    Decoders decoders;
    // Indexed like context->streams, so a packet's stream_index finds its decoder directly.
    decoders.byStream.resize(context->nb_streams);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (!isChecked(stream))
            continue;
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        // A stream whose decoder is missing or fails to open is left out of wanted, so it is not
        // reported as a fault of the file.
        if (!codec)
            continue;
        libav::CodecContext decoder(avcodec_alloc_context3(codec));
        if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
            continue;
        // One thread: frame threading would hold the first frames back for more packets.
        decoder->thread_count = 1;
        if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
            continue;
        decoders.byStream[i] = std::move(decoder);
        ++decoders.wanted;
    }
    return decoders;
}

// Seeks to about a second before the end, decodes until every stream gave a frame and reads on to the
// end to see where the packets stop (only read: a video's last group of pictures is not decoded). The
// packets read are bounded, so a damaged file cannot make this read on and on.
std::optional<std::string> tailFault(AVFormatContext* context, double duration, std::optional<double>& reached)
{
    Decoders decoders = openDecoders(context);
    if (decoders.wanted == 0)
        return std::nullopt;
    // Timestamps need not begin at zero, so the start time is added to the target. A start of 1.4
    // s and a duration of 10 s give (1.4 + 9) * 1000000 = 10400000; a duration below one second
    // gives the start itself.
    const double startSeconds = context->start_time != AV_NOPTS_VALUE ? double(context->start_time) / AV_TIME_BASE : 0;
    const auto target = static_cast<int64_t>((startSeconds + std::max(0.0, duration - 1.0)) * AV_TIME_BASE);
    // The target is also the upper bound, so the seek lands at or before it and decoding can begin
    // from an earlier keyframe. Stream index -1 makes the unit AV_TIME_BASE.
    if (avformat_seek_file(context, -1, INT64_MIN, target, target, 0) < 0 &&
        av_seek_frame(context, -1, target, AVSEEK_FLAG_BACKWARD) < 0)
        return std::string("its end cannot be reached");
    const libav::Packet packet = libav::makePacket();
    const libav::Frame frame = libav::makeFrame();
    if (!packet || !frame)
        return libav::errorText(AVERROR(ENOMEM));
    std::vector<bool> decoded(context->nb_streams, false);
    size_t done = 0;
    constexpr int kMaxPackets = 20000;
    double end = 0;
    for (int read = 0;; ++read) {
        if (read == kMaxPackets) {
            end = -1; // not read to its end: where it ends stays unknown
            break;
        }
        if (av_read_frame(context, packet.get()) < 0)
            break;
        const auto index = static_cast<size_t>(packet->stream_index);
        if (index < context->nb_streams && packet->pts != AV_NOPTS_VALUE && isChecked(context->streams[index])) {
            const AVStream* stream = context->streams[index];
            const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
            // Packets come in decoding order, so with reordered frames the last one read need not
            // end last; hence the maximum. In a 1/1000 time base, start 1400, pts 11380 and
            // duration 20 give (11380 - 1400 + 20) / 1000 = 10 s.
            end = std::max(end, double(packet->pts - start + packet->duration) * av_q2d(stream->time_base));
        }
        // A stream that appears only while reading has an index beyond byStream, and the size test
        // keeps it out of both vectors. A decoder that needs more input fails the receive and is
        // tried again with its next packet; once it gave a frame, it gets no more.
        if (index < decoders.byStream.size() && decoders.byStream[index] && !decoded[index] &&
            avcodec_send_packet(decoders.byStream[index].get(), packet.get()) >= 0 &&
            avcodec_receive_frame(decoders.byStream[index].get(), frame.get()) >= 0) {
            decoded[index] = true;
            ++done;
        }
        av_packet_unref(packet.get());
    }
    // Frames a decoder still holds at the end count as well.
    for (size_t i = 0; i < decoders.byStream.size() && done < decoders.wanted; ++i) {
        if (!decoders.byStream[i] || decoded[i])
            continue;
        // A null packet switches the decoder to draining, which releases frames it was delaying.
        avcodec_send_packet(decoders.byStream[i].get(), nullptr);
        if (avcodec_receive_frame(decoders.byStream[i].get(), frame.get()) >= 0) {
            decoded[i] = true;
            ++done;
        }
    }
    // After the packet limit end is -1, which leaves reached empty.
    if (end >= 0)
        reached = end;
    if (done < decoders.wanted)
        return std::string("its last second does not play");
    return std::nullopt;
}

} // namespace

MediaFacts ResultCheck::inspect(const std::string& path, const std::string& type, bool tail)
{
    MediaFacts facts;
    GuardedInput input = type.empty() ? GuardedInput::open(path) : GuardedInput::openAs(path, type);
    if (!input) {
        facts.error = input.error();
        return facts;
    }
    AVFormatContext* context = input.get();
    if (avformat_find_stream_info(context, nullptr) < 0) {
        facts.error = "its streams cannot be read";
        return facts;
    }
    facts.opens = true;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        const bool audio = stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        const bool picture = isPicture(stream);
        facts.audio = facts.audio || audio;
        facts.video = facts.video || picture;
        facts.audioTracks += audio ? 1 : 0;
        facts.subtitleTracks += stream->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE ? 1 : 0;
        // Streams without a length of their own are skipped, so audioSeconds or videoSeconds stays
        // empty when no stream of that kind tells one.
        if ((!audio && !picture) || stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
            continue;
        const double seconds = double(stream->duration) * av_q2d(stream->time_base);
        std::optional<double>& longest = audio ? facts.audioSeconds : facts.videoSeconds;
        longest = std::max(longest.value_or(0), seconds);
    }
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        facts.durationSeconds = double(context->duration) / AV_TIME_BASE;
    // An unknown duration is passed as 0, which makes the tail check seek to the start and read
    // from there, up to its packet limit.
    if (tail)
        facts.tailFault = tailFault(context, facts.durationSeconds.value_or(0), facts.reachedSeconds);
    return facts;
}

} // namespace platform
