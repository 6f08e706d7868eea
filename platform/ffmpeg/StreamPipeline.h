#pragma once

#include "platform/ffmpeg/LibavHandles.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class LogRoute;

// One selected input stream carried to one output stream: decoder, filter graph (format, layout and
// rate negotiation as the ffmpeg program configures it), encoder. Encoded packets leave through the
// sink in the encoder's time base.
class StreamPipeline {
public:
    enum class VideoSync { passthrough, cfr, vscfr, vfr };
    // What the command asks of this stream's encoder.
    struct Settings {
        double qscale = -1; // none when negative
        std::vector<std::pair<std::string, std::string>> options; // encoder options ("b", "crf", ...)
        std::string filter;                                       // a video filter graph, one in, one out
    };
    using PacketSink = std::function<int(StreamPipeline&, AVPacket*)>;

    StreamPipeline(AVFormatContext* input, int inputIndex, AVFormatContext* output, const AVCodec* encoder,
                   Settings settings, VideoSync videoSync, LogRoute& log);
    ~StreamPipeline();
    StreamPipeline(const StreamPipeline&) = delete;
    StreamPipeline& operator=(const StreamPipeline&) = delete;

    int openDecoder();
    // Decodes one packet, or drains everything at the end of input when packet is null.
    int send(AVPacket* packet, const PacketSink& sink);
    // For a stream that produced no frame: sets the encoder up from the stream parameters.
    int initializeWithoutFrames(const PacketSink& sink);

    bool encoderOpen() const { return m_encoderOpen; }
    int inputIndex() const { return m_inputIndex; }
    AVStream* outputStream() const { return m_outStream; }
    AVRational encoderTimeBase() const;
    AVMediaType type() const { return m_type; }

private:
    int handleDecoded(AVFrame* frame, AVPacket* packet, const PacketSink& sink);
    int configureGraph(const AVFrame* frame);
    int pullFiltered(const PacketSink& sink);
    int openEncoder(const AVFrame* firstFrame);
    int openSubtitleEncoder();
    int transcodeSubtitle(AVPacket* packet, const PacketSink& sink);
    int finishOpeningEncoder();
    int encodeVideo(AVFrame* frame, const PacketSink& sink);
    int encodeAudio(AVFrame* frame, const PacketSink& sink);
    int encode(AVFrame* frame, const PacketSink& sink);
    std::string rotationFilters() const;

    AVFormatContext* m_input;
    AVStream* m_inStream;
    int m_inputIndex;
    AVFormatContext* m_output;
    AVStream* m_outStream = nullptr;
    const AVCodec* m_encoderCodec;
    Settings m_settings;
    VideoSync m_videoSync;
    LogRoute& m_log;
    AVMediaType m_type;

    libav::CodecContext m_decoder;
    libav::CodecContext m_encoder;
    libav::FilterGraph m_graph;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    bool m_encoderOpen = false;
    bool m_inputEnded = false;

    int64_t m_audioNextPts = 0;
    int64_t m_rescaleDeltaLast = AV_NOPTS_VALUE;
    int64_t m_syncOpts = 0;
    int64_t m_frameNumber = 0;
    libav::Frame m_lastFrame;
    libav::Frame m_filtered;
    libav::Packet m_encoded;
};

} // namespace platform
