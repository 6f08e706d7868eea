/*
 * Ties each libav handle type to its matching free function through a stateless deleter for
 * unique_ptr. The libav functions that take a pointer's address get that of the deleter's own
 * parameter, so they null a local copy while the unique_ptr handles its own pointer. Dictionary is
 * a class instead, because libav calls need the address of the stored pointer and may replace it.
 */
#pragma once

// RAII owners for the libav handles the runner uses. Private to platform/ffmpeg: no public header
// includes libav.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <string>

namespace platform::libav {

struct InputCloser {
    void operator()(AVFormatContext* ctx) const { avformat_close_input(&ctx); }
};
// avformat_free_context does not close the output file, so pb is closed first, while the context
// can still be read. Formats flagged AVFMT_NOFILE do their own input and output, so their pb is
// left alone.
struct OutputCloser {
    void operator()(AVFormatContext* ctx) const
    {
        if (ctx && ctx->pb && !(ctx->oformat->flags & AVFMT_NOFILE))
            avio_closep(&ctx->pb);
        avformat_free_context(ctx);
    }
};
struct CodecCloser {
    void operator()(AVCodecContext* ctx) const { avcodec_free_context(&ctx); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
// Frees the graph's filter contexts too, so pointers to them must not be used afterwards.
struct GraphFreer {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
// Frees the whole linked list from this entry on, not one node.
struct InOutFreer {
    void operator()(AVFilterInOut* inout) const { avfilter_inout_free(&inout); }
};
struct IoCloser {
    void operator()(AVIOContext* io) const { avio_closep(&io); }
};

using InputContext = std::unique_ptr<AVFormatContext, InputCloser>;
using OutputContext = std::unique_ptr<AVFormatContext, OutputCloser>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;
using FilterGraph = std::unique_ptr<AVFilterGraph, GraphFreer>;
using FilterInOut = std::unique_ptr<AVFilterInOut, InOutFreer>;
using IoContext = std::unique_ptr<AVIOContext, IoCloser>;

// An AVDictionary that frees itself; libav calls take its address.
class Dictionary {
public:
    Dictionary() = default;
    ~Dictionary() { av_dict_free(&m_dict); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    // libav copies both strings, so the caller's may be temporary; an existing value for the key
    // is replaced.
    void set(const char* key, const char* value) { av_dict_set(&m_dict, key, value, 0); }
    AVDictionary** address() { return &m_dict; }

private:
    AVDictionary* m_dict = nullptr;
};

// Holds null when allocation fails, so callers need to check it.
inline Frame makeFrame() { return Frame(av_frame_alloc()); }
inline Packet makePacket() { return Packet(av_packet_alloc()); }

// The text libav gives for an error code.
inline std::string errorText(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

} // namespace platform::libav
