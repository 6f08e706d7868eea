/*
 * Converts one input stream into one output stream: packets pass through a decoder, a filter graph
 * and an encoder, and the results leave through the caller's sink. openDecoder has to succeed
 * before send, and a null packet to send ends the input and drains the stages in that order. The
 * graph is built from the first decoded frame and the encoder from what the graph negotiated, so
 * both open late; initializeWithoutFrames opens them when no frame came. Subtitles skip the graph
 * and are encoded straight from the decoder. Negative return values are AVERROR codes.
 */
#include "platform/ffmpeg/StreamPipeline.h"

#include "platform/ffmpeg/LogRoute.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/bprint.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <cstring>
#include <vector>
#include <string>

namespace platform {

namespace {

std::string rationalText(AVRational r)
{
    return std::to_string(r.num) + "/" + std::to_string(r.den);
}

std::string layoutText(const AVChannelLayout& layout)
{
    char text[256] = {};
    av_channel_layout_describe(&layout, text, sizeof text);
    return text;
}

// The rotation a display matrix asks for, in degrees, as the ffmpeg program reads it.
double displayRotation(const int32_t* matrix)
{
    if (!matrix)
        return 0;
    // The library's angle is counterclockwise, so it is negated to clockwise and then brought into
    // 0 to 359: -90 stays 90 after the negation, while +90 becomes -90 and then 270. A degenerate
    // matrix gives NaN, which fails every angle comparison in rotationFilters.
    double theta = -std::round(av_display_rotation_get(matrix));
    theta -= 360 * std::floor(theta / 360 + 0.9 / 360);
    return theta;
}

} // namespace

StreamPipeline::StreamPipeline(AVFormatContext* input, int inputIndex, AVFormatContext* output,
                               const AVCodec* encoder, Settings settings, VideoSync videoSync, LogRoute& log)
    : m_input(input)
    , m_inStream(input->streams[inputIndex])
    , m_inputIndex(inputIndex)
    , m_output(output)
    , m_encoderCodec(encoder)
    , m_settings(std::move(settings))
    , m_videoSync(videoSync)
    , m_log(log)
    , m_type(m_inStream->codecpar->codec_type)
    , m_lastFrame(libav::makeFrame())
    , m_filtered(libav::makeFrame())
    , m_encoded(libav::makePacket())
{
    // The output stream is added on construction, so the order in which pipelines are built sets
    // the stream order of the output. A failed allocation here is reported by openDecoder.
    m_outStream = avformat_new_stream(output, nullptr);
    m_encoder.reset(avcodec_alloc_context3(encoder));
    if (m_encoder)
        m_log.registerContext(m_encoder.get());
}

StreamPipeline::~StreamPipeline() = default;

// The unit of the timestamps on packets given to the sink. A muxer may change the output stream's
// own time base when it writes its header, so the two can differ.
AVRational StreamPipeline::encoderTimeBase() const
{
    return m_encoder->time_base;
}

int StreamPipeline::openDecoder()
{
    if (!m_outStream || !m_encoder)
        return AVERROR(ENOMEM);
    const AVCodec* codec = avcodec_find_decoder(m_inStream->codecpar->codec_id);
    if (!codec) {
        av_log(nullptr, AV_LOG_ERROR, "Decoder (codec %s) not found for input stream #0:%d\n",
               avcodec_get_name(m_inStream->codecpar->codec_id), m_inputIndex);
        return AVERROR(EINVAL);
    }
    m_decoder.reset(avcodec_alloc_context3(codec));
    if (!m_decoder)
        return AVERROR(ENOMEM);
    m_log.registerContext(m_decoder.get());
    int ret = avcodec_parameters_to_context(m_decoder.get(), m_inStream->codecpar);
    if (ret < 0)
        return ret;
    // Lets the decoder interpret packet timestamps; for subtitles this is what turns them into the
    // microseconds of AVSubtitle.pts.
    m_decoder->pkt_timebase = m_inStream->time_base;
    m_decoder->framerate = m_inStream->avg_frame_rate;
    libav::Dictionary options;
    options.set("threads", "auto");
    ret = avcodec_open2(m_decoder.get(), codec, options.address());
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Error while opening decoder for input stream #0:%d : %s\n", m_inputIndex,
               libav::errorText(ret).c_str());
        return ret;
    }
    // Subtitles pass no filters: their encoder can be set up at once.
    return m_type == AVMEDIA_TYPE_SUBTITLE ? openSubtitleEncoder() : 0;
}

int StreamPipeline::openSubtitleEncoder()
{
    AVCodecContext* enc = m_encoder.get();
    // Microseconds, the unit of AVSubtitle.pts.
    enc->time_base = AV_TIME_BASE_Q;
    enc->width = m_decoder->width;
    enc->height = m_decoder->height;
    // The codec context owns this buffer and frees it with libavutil's allocator, so it must come
    // from there. The extra zeroed byte is the terminator and is not counted in
    // subtitle_header_size.
    if (m_decoder->subtitle_header) {
        // The encoder takes the style header (ASS) as its own, with a terminating zero.
        enc->subtitle_header = static_cast<uint8_t*>(av_mallocz(static_cast<size_t>(m_decoder->subtitle_header_size) + 1));
        if (!enc->subtitle_header)
            return AVERROR(ENOMEM);
        memcpy(enc->subtitle_header, m_decoder->subtitle_header, static_cast<size_t>(m_decoder->subtitle_header_size));
        enc->subtitle_header_size = m_decoder->subtitle_header_size;
    }
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    libav::Dictionary options;
    options.set("threads", "auto");
    const int ret = avcodec_open2(enc, m_encoderCodec, options.address());
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Error while opening encoder for output stream #0:%d\n", m_outStream->index);
        return ret;
    }
    return finishOpeningEncoder();
}

// Packets that do not decode, or that carry no pts, cost only themselves: they are logged and 0 is
// returned. Encoder, memory and sink errors go back to the caller. A null packet has nothing to
// drain here.
int StreamPipeline::transcodeSubtitle(AVPacket* packet, const PacketSink& sink)
{
    if (!packet)
        return 0;
    AVSubtitle subtitle{};
    int got = 0;
    const int ret = avcodec_decode_subtitle2(m_decoder.get(), &subtitle, &got, packet);
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Error while decoding stream #0:%d: %s\n", m_inputIndex, libav::errorText(ret).c_str());
        return 0;
    }
    if (!got)
        return 0;
    // Releases the decoded rectangles on every return below.
    struct Freer {
        AVSubtitle* s;
        ~Freer() { avsubtitle_free(s); }
    } freer{&subtitle};
    if (subtitle.pts == AV_NOPTS_VALUE) {
        av_log(nullptr, AV_LOG_ERROR, "Subtitle packets must have a pts\n");
        return 0;
    }
    // DVB subtitles need one packet to draw and another to clear.
    const bool dvb = m_encoder->codec_id == AV_CODEC_ID_DVB_SUBTITLE;
    const int64_t pts = subtitle.pts;
    std::vector<uint8_t> out(1024 * 1024);
    for (int i = 0; i < (dvb ? 2 : 1); ++i) {
        const unsigned rects = subtitle.num_rects;
        // Moves the display delay into the timestamp, so the encoder sees a subtitle that starts
        // at once. With pts 10000000, start 500 ms and end 2500 ms, the first pass gives pts
        // 10500000, start 0 and end 2000.
        subtitle.pts = pts + av_rescale_q(subtitle.start_display_time, AVRational{1, 1000}, AV_TIME_BASE_Q);
        subtitle.end_display_time -= subtitle.start_display_time;
        subtitle.start_display_time = 0;
        if (i == 1)
            subtitle.num_rects = 0;
        const int size = avcodec_encode_subtitle(m_encoder.get(), out.data(), static_cast<int>(out.size()), &subtitle);
        // Restored before any return, because avsubtitle_free walks num_rects and would leave the
        // rectangles allocated if it were still 0.
        subtitle.num_rects = rects;
        if (size < 0) {
            av_log(nullptr, AV_LOG_FATAL, "Subtitle encoding failed\n");
            return size;
        }
        libav::Packet encoded = libav::makePacket();
        if (av_new_packet(encoded.get(), size) < 0)
            return AVERROR(ENOMEM);
        memcpy(encoded->data, out.data(), static_cast<size_t>(size));
        encoded->pts = av_rescale_q(subtitle.pts, AV_TIME_BASE_Q, m_encoder->time_base);
        encoded->duration = av_rescale_q(subtitle.end_display_time, AVRational{1, 1000}, m_encoder->time_base);
        // The drawing packet keeps its time and the empty one moves to the end of the display:
        // with start 0 and end 2000 ms, the clearing follows 2 s after the drawing.
        if (dvb)
            encoded->pts += av_rescale_q(i == 0 ? subtitle.start_display_time : subtitle.end_display_time, AVRational{1, 1000},
                                         m_encoder->time_base);
        encoded->dts = encoded->pts;
        encoded->stream_index = m_outStream->index;
        const int r = sink(*this, encoded.get());
        if (r < 0)
            return r;
    }
    return 0;
}

// Feeds one packet and pushes whatever it yields through to the sink before returning; a null
// packet marks the end, after which further calls do nothing and return 0. Decoding errors are
// logged and passed over, while errors from filtering, encoding or the sink stop the call.
int StreamPipeline::send(AVPacket* packet, const PacketSink& sink)
{
    if (m_inputEnded)
        return 0;
    if (m_type == AVMEDIA_TYPE_SUBTITLE) {
        m_inputEnded = !packet;
        return transcodeSubtitle(packet, sink);
    }
    int ret = avcodec_send_packet(m_decoder.get(), packet);
    // A damaged packet is skipped, as the program does; only the end matters for draining.
    if (ret < 0 && ret != AVERROR_EOF && packet) {
        av_log(nullptr, AV_LOG_ERROR, "Error while decoding stream #0:%d: %s\n", m_inputIndex,
               libav::errorText(ret).c_str());
        return 0;
    }
    libav::Frame frame = libav::makeFrame();
    // Frames are taken until the decoder asks for more input; leaving some inside could make it
    // refuse the next packet.
    while (true) {
        ret = avcodec_receive_frame(m_decoder.get(), frame.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            break;
        if (ret < 0) {
            av_log(nullptr, AV_LOG_ERROR, "Error while decoding stream #0:%d: %s\n", m_inputIndex,
                   libav::errorText(ret).c_str());
            // A decoding error while draining only ends the decoder's part, so the graph and the
            // encoder are still emptied below.
            if (packet)
                return 0;
            break;
        }
        ret = handleDecoded(frame.get(), packet, sink);
        av_frame_unref(frame.get());
        if (ret < 0)
            return ret;
    }
    if (packet)
        return 0;

    // End of input: close the graph, drain it and the encoder.
    m_inputEnded = true;
    if (!m_graph)
        return 0; // no frame ever arrived; the caller sets the encoder up from the parameters
    // Closing the source sends the end of the stream through the filters.
    ret = av_buffersrc_close(m_source, AV_NOPTS_VALUE, AV_BUFFERSRC_FLAG_PUSH);
    if (ret < 0)
        return ret;
    // Filters that hold frames back until the end (a palette made from the whole clip) give them up
    // only when asked, as the program asks at the end of its input.
    while (true) {
        ret = pullFiltered(sink);
        if (ret < 0)
            return ret;
        // The sink is emptied before each request, and once more after the loop for what the last
        // request may have left there.
        const int requested = avfilter_graph_request_oldest(m_graph.get());
        if (requested == AVERROR_EOF || requested == AVERROR(EAGAIN))
            break;
        if (requested < 0)
            return requested;
    }
    ret = pullFiltered(sink);
    if (ret < 0)
        return ret;
    // A video encoder opens with the first filtered frame, so if the filters let none through
    // there is nothing to flush.
    if (!m_encoderOpen)
        return 0;
    return encode(nullptr, sink);
}

// Settles the frame's timestamp, builds the graph if this is the first frame, and then filters and
// encodes. Audio timestamps leave here counted in samples, video timestamps stay in the input
// stream's time base; configureGraph declares the same units to the source.
int StreamPipeline::handleDecoded(AVFrame* frame, AVPacket* packet, const PacketSink& sink)
{
    if (m_type == AVMEDIA_TYPE_AUDIO) {
        if (m_decoder->sample_rate <= 0)
            return AVERROR_INVALIDDATA;
        const AVRational sampleTb{1, m_decoder->sample_rate};
        AVRational frameTb = m_inStream->time_base;
        // The frame's own timestamp comes first, then the packet's, then the end of the previous
        // frame. The last is already counted in samples, so the time base has to change with it.
        if (frame->pts == AV_NOPTS_VALUE && packet && packet->pts != AV_NOPTS_VALUE) {
            frame->pts = packet->pts;
        } else if (frame->pts == AV_NOPTS_VALUE) {
            frame->pts = m_audioNextPts;
            frameTb = sampleTb;
        }
        // Plain rescaling from a coarse time base would leave small gaps and overlaps. Frames of
        // 1024 samples at 44100 Hz stamped 0, 23 and 46 ms would land on 0, 1014 and 2029;
        // following the running sample count gives 0, 1024 and 2048. A real jump in the timestamps
        // is still taken over.
        frame->pts = av_rescale_delta(frameTb, frame->pts, sampleTb, frame->nb_samples, &m_rescaleDeltaLast, sampleTb);
        m_audioNextPts = frame->pts + frame->nb_samples;
        // With only a channel count known, the usual layout for that count is assumed, such as
        // stereo for 2, so the filters can match it against the encoder's layouts.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            const int channels = frame->ch_layout.nb_channels;
            av_channel_layout_uninit(&frame->ch_layout);
            av_channel_layout_default(&frame->ch_layout, channels);
        }
    } else {
        frame->pts = frame->best_effort_timestamp;
    }

    if (!m_graph) {
        const int ret = configureGraph(frame);
        if (ret < 0)
            return ret;
    }
    // The push flag runs the frame through the graph now, so pullFiltered can find its output at
    // once. The source takes over the frame's reference, and the caller's unref then meets an
    // empty frame.
    const int ret = av_buffersrc_add_frame_flags(m_source, frame, AV_BUFFERSRC_FLAG_PUSH);
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Error while filtering: %s\n", libav::errorText(ret).c_str());
        return ret;
    }
    return pullFiltered(sink);
}

// Builds the filters that turn the picture upright, or an empty string when none are needed. The
// angle alone cannot tell a rotation from a rotation with a mirror, so the signs of the matrix
// entries decide: matrix[1] = 65536 with matrix[3] = -65536 reads as 90 degrees and gives
// "transpose=clock", while a positive matrix[3] adds the flip.
std::string StreamPipeline::rotationFilters() const
{
    const auto* matrix = reinterpret_cast<const int32_t*>(
        av_stream_get_side_data(m_inStream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    const double theta = displayRotation(matrix);
    if (!matrix)
        return {};
    if (std::fabs(theta - 90) < 1.0)
        return matrix[3] > 0 ? "transpose=cclock_flip" : "transpose=clock";
    // A half turn has both entries negative and gives "hflip,vflip"; a sideways mirror also reads
    // as 180 degrees but has a positive matrix[4], which gives "hflip" alone.
    if (std::fabs(theta - 180) < 1.0) {
        std::string chain;
        if (matrix[0] < 0)
            chain = "hflip";
        if (matrix[4] < 0)
            chain += chain.empty() ? "vflip" : ",vflip";
        return chain;
    }
    if (std::fabs(theta - 270) < 1.0)
        return matrix[3] < 0 ? "transpose=clock_flip" : "transpose=cclock";
    // The rotate filter takes radians: 45 degrees becomes about 0.785398.
    if (std::fabs(theta) > 1.0)
        return "rotate=" + std::to_string(theta * M_PI / 180);
    if (matrix[4] < 0)
        return "vflip";
    return {};
}

// Describes the incoming frames to a source filter, joins the filter text and links source, chain
// and sink. The frame supplies only its properties and is not filtered here, which is why
// initializeWithoutFrames can pass one without any picture or sound data.
int StreamPipeline::configureGraph(const AVFrame* frame)
{
    m_graph.reset(avfilter_graph_alloc());
    if (!m_graph)
        return AVERROR(ENOMEM);
    std::string sourceArgs;
    std::string chain;
    const bool video = m_type == AVMEDIA_TYPE_VIDEO;
    if (video) {
        AVRational frameRate = av_guess_frame_rate(m_input, m_inStream, nullptr);
        sourceArgs = "video_size=" + std::to_string(frame->width) + "x" + std::to_string(frame->height) +
                     ":pix_fmt=" + std::to_string(frame->format) +
                     ":time_base=" + rationalText(m_inStream->time_base) +
                     ":pixel_aspect=" + rationalText(frame->sample_aspect_ratio);
        if (frameRate.num && frameRate.den)
            sourceArgs += ":frame_rate=" + rationalText(frameRate);
        // Rotation comes first so that the configured filter works on the upright picture, and the
        // format limit comes last. "transpose=clock" with a filter "scale=640:-2" gives
        // "transpose=clock,scale=640:-2,format=pix_fmts=...".
        chain = rotationFilters();
        if (!m_settings.filter.empty())
            chain += (chain.empty() ? "" : ",") + m_settings.filter;
        // Restricts the output to what the encoder accepts; libavfilter inserts a conversion where
        // needed. An encoder without a list sets no limit.
        if (const AVPixelFormat* formats = m_encoderCodec->pix_fmts) {
            std::string list;
            for (; *formats != AV_PIX_FMT_NONE; ++formats)
                list += std::string(list.empty() ? "" : "|") + av_get_pix_fmt_name(*formats);
            chain += std::string(chain.empty() ? "" : ",") + "format=pix_fmts=" + list;
        }
        m_graph->scale_sws_opts = av_strdup("flags=bicubic");
    } else {
        sourceArgs = "time_base=1/" + std::to_string(frame->sample_rate) +
                     ":sample_rate=" + std::to_string(frame->sample_rate) +
                     ":sample_fmt=" + av_get_sample_fmt_name(static_cast<AVSampleFormat>(frame->format));
        if (frame->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
            sourceArgs += ":channel_layout=" + layoutText(frame->ch_layout);
        else
            sourceArgs += ":channels=" + std::to_string(frame->ch_layout.nb_channels);
        std::string formats;
        std::string rates;
        std::string layouts;
        // Each list has its own end marker and may be null, in which case its part is left out.
        // The result looks like "aformat=sample_fmts=s16p:sample_rates=44100|48000".
        for (const AVSampleFormat* f = m_encoderCodec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
            formats += std::string(formats.empty() ? "" : "|") + av_get_sample_fmt_name(*f);
        for (const int* r = m_encoderCodec->supported_samplerates; r && *r; ++r)
            rates += std::string(rates.empty() ? "" : "|") + std::to_string(*r);
        for (const AVChannelLayout* l = m_encoderCodec->ch_layouts; l && l->nb_channels; ++l)
            layouts += std::string(layouts.empty() ? "" : "|") + layoutText(*l);
        std::string aformat;
        if (!formats.empty())
            aformat += "sample_fmts=" + formats;
        if (!rates.empty())
            aformat += std::string(aformat.empty() ? "" : ":") + "sample_rates=" + rates;
        if (!layouts.empty())
            aformat += std::string(aformat.empty() ? "" : ":") + "channel_layouts=" + layouts;
        if (!aformat.empty())
            chain = "aformat=" + aformat;
    }
    // A pass-through filter gives the source and the sink something to be linked by when nothing
    // else is wanted.
    if (chain.empty())
        chain = video ? "null" : "anull";

    int ret = avfilter_graph_create_filter(&m_source, avfilter_get_by_name(video ? "buffer" : "abuffer"), "in",
                                           sourceArgs.c_str(), nullptr, m_graph.get());
    if (ret < 0)
        return ret;
    ret = avfilter_graph_create_filter(&m_sink, avfilter_get_by_name(video ? "buffersink" : "abuffersink"),
                                       "out", nullptr, nullptr, m_graph.get());
    if (ret < 0)
        return ret;

    libav::FilterInOut outputs(avfilter_inout_alloc());
    libav::FilterInOut inputs(avfilter_inout_alloc());
    if (!outputs || !inputs)
        return AVERROR(ENOMEM);
    // The names are seen from the chain: the source's open output feeds the chain's input "in",
    // and the chain's "out" feeds the sink.
    outputs->name = av_strdup("in");
    outputs->filter_ctx = m_source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = m_sink;
    // The parser may free or replace these lists, so ownership is given up before the call and
    // whatever remains is taken back after it, also on failure; otherwise the lists could be freed
    // twice.
    AVFilterInOut* rawInputs = inputs.release();
    AVFilterInOut* rawOutputs = outputs.release();
    ret = avfilter_graph_parse_ptr(m_graph.get(), chain.c_str(), &rawInputs, &rawOutputs, nullptr);
    inputs.reset(rawInputs);
    outputs.reset(rawOutputs);
    if (ret < 0)
        return ret;
    // Settles formats, sizes and rates across the graph; the sink's values read by openEncoder are
    // valid only after this.
    ret = avfilter_graph_config(m_graph.get(), nullptr);
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Error configuring filter graph: %s\n", libav::errorText(ret).c_str());
        return ret;
    }
    // Audio encoders with a fixed frame size are opened before the first frame so that the sink can
    // cut whole frames for them.
    if (!video)
        return openEncoder(nullptr);
    // The video encoder waits for the first filtered frame, whose colour properties it takes over.
    return 0;
}

// Needs a configured graph, since size, format and rate are read from its sink. Without a first
// frame the colour properties keep their defaults.
int StreamPipeline::openEncoder(const AVFrame* firstFrame)
{
    AVCodecContext* enc = m_encoder.get();
    // A negative value means no fixed quality was asked for. FF_QP2LAMBDA is 118, so a qscale of 2
    // gives a global_quality of 236.
    if (m_settings.qscale >= 0) {
        enc->flags |= AV_CODEC_FLAG_QSCALE;
        enc->global_quality = static_cast<int>(FF_QP2LAMBDA * m_settings.qscale);
    }
    // Such containers keep codec headers once in the file header instead of in the packets, and
    // the encoder must know this before it is opened.
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    if (m_type == AVMEDIA_TYPE_VIDEO) {
        AVRational frameRate = av_buffersink_get_frame_rate(m_sink);
        if (!frameRate.num)
            frameRate = av_guess_frame_rate(m_input, m_inStream, nullptr);
        if (!frameRate.num)
            frameRate = AVRational{25, 1};
        if (m_encoderCodec->supported_framerates)
            frameRate = m_encoderCodec->supported_framerates[av_find_nearest_q_idx(frameRate, m_encoderCodec->supported_framerates)];
        // MPEG-4 stores its time resolution in 16 bits, so the fraction is brought within 65535.
        if (enc->codec_id == AV_CODEC_ID_MPEG4)
            av_reduce(&frameRate.num, &frameRate.den, frameRate.num, frameRate.den, 65535);
        // One tick is one frame: 25/1 becomes 1/25. encodeVideo counts output frames in this unit.
        enc->time_base = av_inv_q(frameRate);
        if (!(enc->time_base.num && enc->time_base.den))
            enc->time_base = av_buffersink_get_time_base(m_sink);
        enc->width = av_buffersink_get_w(m_sink);
        enc->height = av_buffersink_get_h(m_sink);
        enc->sample_aspect_ratio = m_outStream->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(m_sink);
        enc->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(m_sink));
        enc->framerate = frameRate;
        m_outStream->avg_frame_rate = frameRate;
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(enc->pix_fmt);
        // The source's bit depth is carried over only when size and pixel format are unchanged,
        // and no higher than the format can hold.
        if (enc->width == m_decoder->width && enc->height == m_decoder->height && enc->pix_fmt == m_decoder->pix_fmt)
            enc->bits_per_raw_sample = FFMIN(m_decoder->bits_per_raw_sample, desc ? desc->comp[0].depth : 0);
        enc->chroma_sample_location = m_decoder->chroma_sample_location;
        if (firstFrame) {
            enc->color_range = firstFrame->color_range;
            enc->color_primaries = firstFrame->color_primaries;
            enc->color_trc = firstFrame->color_trc;
            enc->colorspace = firstFrame->colorspace;
        }
    } else {
        enc->sample_fmt = static_cast<AVSampleFormat>(av_buffersink_get_format(m_sink));
        enc->sample_rate = av_buffersink_get_sample_rate(m_sink);
        int ret = av_buffersink_get_ch_layout(m_sink, &enc->ch_layout);
        if (ret < 0)
            return ret;
        enc->time_base = AVRational{1, enc->sample_rate};
    }

    libav::Dictionary options;
    options.set("threads", "auto");
    for (const auto& [key, value] : m_settings.options)
        options.set(key.c_str(), value.c_str());
    int ret = avcodec_open2(enc, m_encoderCodec, options.address());
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR,
               "Error while opening encoder for output stream #0:%d - maybe incorrect parameters such as "
               "bit_rate, rate, width or height\n",
               m_outStream->index);
        return ret;
    }
    // The frame size is known only once the encoder is open. From then on the sink regroups the
    // samples into frames of that size, with only the last one possibly shorter.
    if (m_type == AVMEDIA_TYPE_AUDIO && !(m_encoderCodec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE))
        av_buffersink_set_frame_size(m_sink, static_cast<unsigned>(enc->frame_size));
    return finishOpeningEncoder();
}

// Runs after avcodec_open2, because only an open encoder has the headers and final parameters the
// output stream needs. The time base is a wish that the muxer may change, and an "encoder" tag
// already present is kept.
int StreamPipeline::finishOpeningEncoder()
{
    AVCodecContext* enc = m_encoder.get();
    const int ret = avcodec_parameters_from_context(m_outStream->codecpar, enc);
    if (ret < 0)
        return ret;
    m_outStream->time_base = enc->time_base;
    m_outStream->disposition = m_inStream->disposition;
    const std::string encoderTag = std::string(LIBAVCODEC_IDENT) + " " + m_encoderCodec->name;
    av_dict_set(&m_outStream->metadata, "encoder", encoderTag.c_str(), AV_DICT_DONT_OVERWRITE);
    m_encoderOpen = true;
    return 0;
}

// Opens the graph and the encoder from the decoder's parameters when no frame did so, which gives
// the output stream its codec parameters, and then flushes the encoder. It does nothing if the
// encoder is already open.
int StreamPipeline::initializeWithoutFrames(const PacketSink& sink)
{
    if (m_encoderOpen)
        return 0;
    libav::Frame frame = libav::makeFrame();
    if (m_type == AVMEDIA_TYPE_VIDEO) {
        frame->width = m_decoder->width;
        frame->height = m_decoder->height;
        frame->format = m_decoder->pix_fmt;
        frame->sample_aspect_ratio = m_decoder->sample_aspect_ratio;
    } else {
        frame->sample_rate = m_decoder->sample_rate;
        frame->format = m_decoder->sample_fmt;
        if (m_decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&frame->ch_layout, m_decoder->ch_layout.nb_channels);
        else
            av_channel_layout_copy(&frame->ch_layout, &m_decoder->ch_layout);
    }
    // Both format enums use a negative value for "none"; without a format and a size or sample
    // rate the source filter cannot be described.
    if (frame->format < 0 || (m_type == AVMEDIA_TYPE_VIDEO ? frame->width <= 0 : frame->sample_rate <= 0)) {
        av_log(nullptr, AV_LOG_ERROR, "Cannot determine format of input stream 0:%d after EOF\n", m_inputIndex);
        return AVERROR(EINVAL);
    }
    int ret = configureGraph(frame.get());
    // For audio, configureGraph has already opened the encoder; only video still needs it here.
    if (ret >= 0 && !m_encoderOpen)
        ret = openEncoder(nullptr);
    if (ret >= 0)
        ret = encode(nullptr, sink);
    return ret;
}

int StreamPipeline::pullFiltered(const PacketSink& sink)
{
    while (true) {
        // Takes only frames already waiting in the sink, without asking the filters for more, so
        // an empty sink is the normal way out.
        int ret = av_buffersink_get_frame_flags(m_sink, m_filtered.get(), AV_BUFFERSINK_FLAG_NO_REQUEST);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return 0;
        if (ret < 0)
            return ret;
        if (!m_encoderOpen) {
            ret = openEncoder(m_filtered.get());
            if (ret < 0) {
                av_frame_unref(m_filtered.get());
                return ret;
            }
        }
        ret = m_type == AVMEDIA_TYPE_VIDEO ? encodeVideo(m_filtered.get(), sink) : encodeAudio(m_filtered.get(), sink);
        av_frame_unref(m_filtered.get());
        if (ret < 0)
            return ret;
    }
}

int StreamPipeline::encodeAudio(AVFrame* frame, const PacketSink& sink)
{
    const AVRational filterTb = av_buffersink_get_time_base(m_sink);
    // A frame without a timestamp continues where the previous one ended; m_syncOpts holds that
    // position in samples.
    if (frame->pts != AV_NOPTS_VALUE)
        frame->pts = av_rescale_q(frame->pts, filterTb, m_encoder->time_base);
    else
        frame->pts = m_syncOpts;
    m_syncOpts = frame->pts + frame->nb_samples;
    return encode(frame, sink);
}

// Places a frame on the encoder's tick grid by encoding it zero, one or several times. m_syncOpts
// is the next free tick, and the sync mode decides what happens when the frame's own time drifts
// from it.
int StreamPipeline::encodeVideo(AVFrame* frame, const PacketSink& sink)
{
    const AVRational filterTb = av_buffersink_get_time_base(m_sink);
    const AVRational encTb = m_encoder->time_base;
    double syncIpts = static_cast<double>(m_syncOpts);
    if (frame->pts != AV_NOPTS_VALUE) {
        AVRational fine = encTb;
        // Extra denominator bits keep the fraction that whole ticks would lose. For 1/25 it adds
        // 16 bits, and pts 50 in a 1/1000 time base becomes 1.25 ticks instead of 1.
        const int extraBits = av_clip(29 - av_log2(static_cast<unsigned>(fine.den)), 0, 16);
        fine.den <<= extraBits;
        double floatPts = static_cast<double>(av_rescale_q(frame->pts, filterTb, fine));
        floatPts /= 1 << extraBits;
        // A tiny push away from zero keeps exact halves from hanging on floating-point noise when
        // they are rounded later.
        floatPts += (floatPts > 0 ? 1 : floatPts < 0 ? -1 : 0) * 1.0 / (1 << 17);
        syncIpts = floatPts;
        frame->pts = av_rescale_q(frame->pts, filterTb, encTb);
    }

    double duration = 0;
    const AVRational sinkRate = av_buffersink_get_frame_rate(m_sink);
    if (sinkRate.num > 0 && sinkRate.den > 0)
        duration = 1 / (av_q2d(sinkRate) * av_q2d(encTb));
    // The frame's own duration, once it rounds to at least one tick, takes precedence over the one
    // derived from the frame rate: 40 in a 1/1000 stream is one tick of 1/25.
    const long frameDuration = lrint(static_cast<double>(frame->pkt_duration) * av_q2d(m_inStream->time_base) / av_q2d(encTb));
    if (frameDuration > 0)
        duration = static_cast<double>(frameDuration);

    // delta0 is how far the frame starts after the next free tick, and delta how far it ends after
    // it.
    double delta0 = syncIpts - static_cast<double>(m_syncOpts);
    double delta = delta0 + duration;
    int64_t frames = 1;
    int64_t duplicatesOfLast = 0;
    // A frame that starts too early but still reaches past the free tick is cut to the remaining
    // part: delta0 -0.4 with duration 1 becomes delta0 0 with duration 0.6.
    if (delta0 < 0 && delta > 0 && m_videoSync != VideoSync::passthrough) {
        syncIpts = static_cast<double>(m_syncOpts);
        duration += delta0;
        delta0 = 0;
    }
    switch (m_videoSync) {
    case VideoSync::vscfr:
        // A late first frame moves the counter to its own time, so the gap before it is not filled
        // with copies.
        if (m_frameNumber == 0 && delta0 >= 0.5) {
            delta = duration;
            delta0 = 0;
            m_syncOpts = llrint(syncIpts);
        }
        [[fallthrough]];
    case VideoSync::cfr:
        // One frame goes out while the drift stays within 1.1 ticks. With delta0 2 and delta 3,
        // three go out: llrint(1.4) = 1 copy of the previous picture for the gap, then the new one
        // twice.
        if (delta < -1.1)
            frames = 0;
        else if (delta > 1.1) {
            frames = llrint(delta);
            if (delta0 > 1.1)
                duplicatesOfLast = llrint(delta0 - 0.6);
        }
        break;
    case VideoSync::vfr:
        // Frames that end too far behind are dropped; otherwise the counter jumps to the frame's
        // time, which leaves gaps in the timestamps instead of copies. Between -0.6 and 0.6 the
        // next free tick is used.
        if (delta <= -0.6)
            frames = 0;
        else if (delta > 0.6)
            m_syncOpts = llrint(syncIpts);
        break;
    case VideoSync::passthrough:
        m_syncOpts = llrint(syncIpts);
        break;
    }
    duplicatesOfLast = FFMIN(duplicatesOfLast, frames);

    for (int64_t i = 0; i < frames; ++i) {
        // Before the first picture is stored there is nothing to repeat, so the current one fills
        // in.
        AVFrame* picture = (i < duplicatesOfLast && m_lastFrame->buf[0]) ? m_lastFrame.get() : frame;
        // A clone shares the pixels but has its own timestamp and picture type. Clearing the type
        // lets the encoder choose its keyframes instead of following the source's.
        libav::Frame copy(av_frame_clone(picture));
        if (!copy)
            return AVERROR(ENOMEM);
        copy->pts = m_syncOpts;
        copy->pict_type = AV_PICTURE_TYPE_NONE;
        const int ret = encode(copy.get(), sink);
        if (ret < 0)
            return ret;
        ++m_syncOpts;
        ++m_frameNumber;
    }
    // Kept even when the frame was dropped, so a later gap repeats the newest picture. It needs
    // its own reference because pullFiltered releases the frame afterwards.
    av_frame_unref(m_lastFrame.get());
    av_frame_ref(m_lastFrame.get(), frame);
    return 0;
}

// A null frame starts the final drain, and sending into an encoder that is already drained is
// tolerated. Packets are collected until the encoder wants more input. One packet object is reused
// and released after each sink call, so a sink that keeps the data needs its own reference.
int StreamPipeline::encode(AVFrame* frame, const PacketSink& sink)
{
    int ret = avcodec_send_frame(m_encoder.get(), frame);
    if (ret < 0 && ret != AVERROR_EOF) {
        av_log(nullptr, AV_LOG_ERROR, "Error submitting %s frame to the encoder\n",
               m_type == AVMEDIA_TYPE_VIDEO ? "video" : "audio");
        return ret;
    }
    while (true) {
        ret = avcodec_receive_packet(m_encoder.get(), m_encoded.get());
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return 0;
        if (ret < 0) {
            av_log(nullptr, AV_LOG_ERROR, "%s encoding failed\n", m_type == AVMEDIA_TYPE_VIDEO ? "Video" : "Audio");
            return ret;
        }
        m_encoded->stream_index = m_outStream->index;
        ret = sink(*this, m_encoded.get());
        av_packet_unref(m_encoded.get());
        if (ret < 0)
            return ret;
    }
}

} // namespace platform
