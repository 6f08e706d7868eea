/*
 * Runs one conversion from an ffmpeg-style argument list: the arguments become a Job, and a Run
 * opens the input, sets up the output container with one StreamPipeline per transcoded stream, and
 * moves packets from demuxer to muxer. Each packet goes to the pipeline of its input stream, which
 * hands encoded packets back through a sink to Run::mux(). Packets encoded before all encoders are
 * open wait in a queue, because the container header needs the final parameters of every stream.
 * Streams, tags and chapters are laid out before the output file is created; decoding, draining
 * and the trailer follow in that order. Unless the run reaches its end, the output file it created
 * is removed again.
 */
#include "platform/ffmpeg/Transcoder.h"

#include "platform/ffmpeg/GuardedInput.h"
#include "platform/ffmpeg/LibavHandles.h"
#include "platform/ffmpeg/LogRoute.h"
#include "platform/ffmpeg/ResultCheck.h"
#include "platform/ffmpeg/StreamPipeline.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/base64.h>
#include <libavutil/intreadwrite.h>
}

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Results of run() besides 0 for success. Once the Run has started, kCancelled takes precedence
// over kFailure if the cancel flag is set when execute() ends.
constexpr int kFailure = 1;
constexpr int kCancelled = 255;

// The parsed command. Run keeps a reference to it, so it has to outlive the Run.
struct Job {
    std::string input;
    std::string output;
    StreamPipeline::Settings video;
    StreamPipeline::Settings audio;
    bool allTracks = false; // every sound and subtitle track the container can hold
};

// Encoder options the command may give, as the ffmpeg program names them.
bool isEncoderOption(const std::string& name)
{
    for (const char* option : {"crf", "preset", "deadline", "cpu-used", "row-mt"}) {
        if (name == option)
            return true;
    }
    return false;
}

// Reads the arguments from left to right; an option with a value takes the next argument by
// advancing i. A value option that stands last, or a second -i, fits none of its branches and ends
// as an unsupported option.
std::optional<Job> parseArguments(const std::vector<std::string>& args)
{
    Job job;
    bool haveInput = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "-i" && hasValue && !haveInput) {
            job.input = args[++i];
            haveInput = true;
        } else if ((arg == "-qscale" || arg == "-q" || arg == "-q:v" || arg == "-q:a") && hasValue) {
            char* end = nullptr;
            // The whole text must be a number: "5" leaves end on the terminator, while "5x" leaves
            // it on the x and is refused.
            const double value = std::strtod(args[++i].c_str(), &end);
            if (!end || *end != '\0') {
                av_log(nullptr, AV_LOG_ERROR, "Invalid value '%s' for option '%s'\n", args[i].c_str(), arg.c_str());
                return std::nullopt;
            }
            // The program reads a bare -qscale as -q:v.
            if (arg == "-qscale")
                av_log(nullptr, AV_LOG_WARNING, "Please use -q:a or -q:v, -qscale is ambiguous\n");
            // -q 5 sets both qualities, -q:a 5 only the sound, and -q:v 5 or -qscale 5 only the
            // picture.
            if (arg != "-q:a")
                job.video.qscale = value;
            if (arg == "-q" || arg == "-q:a")
                job.audio.qscale = value;
        } else if ((arg == "-b:a" || arg == "-b:v") && hasValue) {
            (arg == "-b:a" ? job.audio : job.video).options.emplace_back("b", args[++i]);
        } else if (arg.size() > 1 && isEncoderOption(arg.substr(1)) && hasValue) {
            // These options reach the video encoder only and are stored without the dash: -crf 23
            // becomes the pair "crf", "23".
            job.video.options.emplace_back(arg.substr(1), args[++i]);
        } else if (arg == "-all_tracks") {
            job.allTracks = true;
        } else if ((arg == "-vf" || arg == "-filter:v") && hasValue) {
            job.video.filter = args[++i];
        } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
            av_log(nullptr, AV_LOG_ERROR, "Unsupported option '%s'.\n", arg.c_str());
            return std::nullopt;
        } else if (job.output.empty() && haveInput) {
            // The first bare word after the input is the output name. One that comes before -i, or
            // a second one, is refused below.
            job.output = arg;
        } else {
            av_log(nullptr, AV_LOG_ERROR, "Unexpected argument '%s'.\n", arg.c_str());
            return std::nullopt;
        }
    }
    if (!haveInput || job.output.empty()) {
        av_log(nullptr, AV_LOG_ERROR, "At least one input and one output file must be specified\n");
        return std::nullopt;
    }
    return job;
}

// libavformat polls this while it blocks on input or output, and a nonzero answer makes the
// operation give up. A stalled read therefore ends soon after a cancel.
int interruptCallback(void* opaque)
{
    return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

// The subtitle codec of the container: its own default, or when asked for every track and it names
// none (MP4 in this FFmpeg), the first text form it takes.
AVCodecID subtitleCodecFor(const AVOutputFormat* format, bool allTracks)
{
    if (format->subtitle_codec != AV_CODEC_ID_NONE || !allTracks)
        return format->subtitle_codec;
    for (AVCodecID id : {AV_CODEC_ID_MOV_TEXT, AV_CODEC_ID_ASS, AV_CODEC_ID_SUBRIP, AV_CODEC_ID_WEBVTT}) {
        // The query answers 1 for a codec the container can store, 0 for one it can't and a
        // negative value when it doesn't know, so comparing with 1 accepts only a definite yes.
        // The encoder must also be built into this libavcodec.
        if (avformat_query_codec(format, id, FF_COMPLIANCE_NORMAL) == 1 && avcodec_find_encoder(id))
            return id;
    }
    return AV_CODEC_ID_NONE;
}

// The ffmpeg program's default choice: the video stream with the most pixels, the audio stream with
// the most channels, each only when the container has a default codec for that type.
std::vector<int> selectStreams(AVFormatContext* input, AVFormatContext* output, const std::string& path, bool allTracks)
{
    // Holds indexes into input->streams. Their order becomes the order of the output streams:
    // video, then sound, then subtitles.
    std::vector<int> chosen;
    const AVOutputFormat* format = output->oformat;
    auto pick = [&](AVMediaType type) {
        if (av_guess_codec(format, nullptr, path.c_str(), nullptr, type) == AV_CODEC_ID_NONE)
            return;
        // The MP3 muxer, for one, answers with the tag APIC instead of 1 for picture codecs,
        // meaning that it stores them only as attached pictures.
        const int qcr = type == AVMEDIA_TYPE_VIDEO ? avformat_query_codec(format, format->video_codec, 0) : 0;
        const int apic = MKTAG('A', 'P', 'I', 'C');
        int bestScore = 0;
        int bestIndex = -1;
        AVStream* last = nullptr;
        for (unsigned i = 0; i < input->nb_streams; ++i) {
            AVStream* st = input->streams[i];
            last = st;
            const int size = type == AVMEDIA_TYPE_VIDEO ? st->codecpar->width * st->codecpar->height
                                                        : st->codecpar->ch_layout.nb_channels;
            // The default flag outweighs ordinary sizes: a 640x360 default stream scores 230400 +
            // 5000000 = 5230400 and beats a 1920x1080 stream without the flag, at 2073600. A
            // stream that has already delivered packets gains far more still.
            int score = size + 100000000 * !!(st->event_flags & AVSTREAM_EVENT_FLAG_NEW_PACKETS) +
                        5000000 * !!(st->disposition & AV_DISPOSITION_DEFAULT);
            // A score of 1 keeps a cover as a last resort: it is taken when there is no real
            // video, but loses to one of ordinary size.
            if (type == AVMEDIA_TYPE_VIDEO && qcr != apic && (st->disposition & AV_DISPOSITION_ATTACHED_PIC))
                score = 1;
            // A muxer that takes pictures only as attached covers gets no ordinary video.
            if (type == AVMEDIA_TYPE_VIDEO && qcr == apic && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC))
                continue;
            // The strict comparison lets the first of equal streams win and leaves out a stream
            // whose score is 0, such as one with unknown dimensions and no flags.
            if (st->codecpar->codec_type == type && score > bestScore) {
                bestScore = score;
                bestIndex = static_cast<int>(i);
            }
        }
        // The program discounts the default flag using the last stream it looked at, not the best one;
        // keep that, since it decides between files and never between streams of one file.
        if (bestIndex >= 0) {
            const bool discount = type == AVMEDIA_TYPE_AUDIO || qcr == apic ||
                                  !(last->disposition & AV_DISPOSITION_ATTACHED_PIC);
            if (discount)
                bestScore -= 5000000 * !!(last->disposition & AV_DISPOSITION_DEFAULT);
            if (bestScore > 0)
                chosen.push_back(bestIndex);
        }
    };
    pick(AVMEDIA_TYPE_VIDEO);
    if (allTracks && av_guess_codec(format, nullptr, path.c_str(), nullptr, AVMEDIA_TYPE_AUDIO) != AV_CODEC_ID_NONE) {
        // Every sound track, in the input's order, so that the first stays first.
        for (unsigned i = 0; i < input->nb_streams; ++i) {
            if (input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                chosen.push_back(static_cast<int>(i));
        }
    } else {
        pick(AVMEDIA_TYPE_AUDIO);
    }

    // Subtitles: the first stream whose kind (text or pictures) the container's encoder can write.
    if (const AVCodec* encoder = avcodec_find_encoder(subtitleCodecFor(format, allTracks))) {
        const AVCodecDescriptor* out = avcodec_descriptor_get(encoder->id);
        const int kinds = AV_CODEC_PROP_TEXT_SUB | AV_CODEC_PROP_BITMAP_SUB;
        for (unsigned i = 0; i < input->nb_streams; ++i) {
            if (input->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
                continue;
            const AVCodecDescriptor* in = avcodec_descriptor_get(input->streams[i]->codecpar->codec_id);
            const int inProps = in ? in->props & kinds : 0;
            const int outProps = out ? out->props & kinds : 0;
            // Text can become text and pictures can become pictures, but neither turns into the
            // other: SubRip fits a mov_text output, DVD subtitles do not. A codec whose descriptor
            // lists no properties is let through, since its kind can't be told.
            if ((inProps & outProps) || (in && out && (!in->props || !out->props))) {
                chosen.push_back(static_cast<int>(i));
                if (!allTracks)
                    break;
            }
        }
    }
    return chosen;
}

// Chooses the frame timing from the container. Formats with a variable frame rate get vfr, or
// passthrough if they store no timestamps; the others get a constant rate, as vscfr when the input
// has a single stream. The AVI test comes first and overrides the flags.
StreamPipeline::VideoSync videoSyncFor(const AVOutputFormat* format, const AVFormatContext* input)
{
    using Sync = StreamPipeline::VideoSync;
    if (std::string(format->name) == "avi")
        return Sync::vfr;
    if (format->flags & AVFMT_VARIABLE_FPS)
        return (format->flags & AVFMT_NOTIMESTAMPS) ? Sync::passthrough : Sync::vfr;
    return input->nb_streams == 1 ? Sync::vscfr : Sync::cfr;
}

// A cover is listed as a video stream, so the media type alone can't tell it from a film; the
// disposition does.
bool isCover(const AVStream* stream)
{
    return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC);
}

// Where a container keeps album art: a picture of its own (MP4 covr, ID3 APIC, FLAC PICTURE), a
// METADATA_BLOCK_PICTURE comment (Ogg), or nowhere. Only JPEG and PNG travel: every reader knows them.
enum class CoverPlace { none, picture, comment };

// Compares muxer names, not file extensions: an .m4a output, for example, is written by the muxer
// named ipod.
CoverPlace coverPlace(const AVOutputFormat* format, AVCodecID codec)
{
    if (codec != AV_CODEC_ID_MJPEG && codec != AV_CODEC_ID_PNG)
        return CoverPlace::none;
    const std::string name = format->name;
    for (const char* holder : {"mp3", "ipod", "mp4", "mov", "flac"}) {
        if (name == holder)
            return CoverPlace::picture;
    }
    for (const char* ogg : {"ogg", "oga", "ogv", "opus", "spx"}) {
        if (name == ogg)
            return CoverPlace::comment;
    }
    return CoverPlace::none;
}

// The picture as a FLAC PICTURE block in base64, the form Vorbis comments carry it in.
std::string pictureComment(const AVStream* cover)
{
    const AVPacket& picture = cover->attached_pic;
    const std::string mime = cover->codecpar->codec_id == AV_CODEC_ID_PNG ? "image/png" : "image/jpeg";
    // Eight 32-bit fields make 32 bytes, followed in size by the MIME type and the picture: a JPEG
    // of 1000 bytes needs 32 + 10 + 1000 = 1042.
    std::vector<uint8_t> block(32 + mime.size() + static_cast<size_t>(picture.size));
    uint8_t* at = block.data();
    // Writes one big-endian field and moves on, so the order of the calls below is the layout of
    // the block.
    auto put = [&at](uint32_t value) {
        AV_WB32(at, value);
        at += 4;
    };
    put(3); // front cover
    put(static_cast<uint32_t>(mime.size()));
    memcpy(at, mime.data(), mime.size());
    at += mime.size();
    put(0); // no description
    put(static_cast<uint32_t>(cover->codecpar->width));
    put(static_cast<uint32_t>(cover->codecpar->height));
    // Colour depth in bits per pixel; the 0 after it is the number of palette colours, for a
    // picture without a palette.
    put(24);
    put(0);
    put(static_cast<uint32_t>(picture.size));
    memcpy(at, picture.data, static_cast<size_t>(picture.size));
    std::string text(AV_BASE64_SIZE(block.size()), '\0');
    if (!av_base64_encode(text.data(), static_cast<int>(text.size()), block.data(), static_cast<int>(block.size())))
        return {};
    // AV_BASE64_SIZE counts the terminator as well: a block of 1042 bytes gives a buffer of 1393
    // and a text of 1392 characters.
    text.resize(strlen(text.c_str()));
    return text;
}

// Judges the input, not the chosen streams. A song with a cover has no moving pictures, and
// openOutput() then lifts its stream tags to the file.
bool hasMovingPictures(const AVFormatContext* input)
{
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !isCover(stream))
            return true;
    }
    return false;
}

// Ogg and some other files keep a song's tags on its audio stream; the container's own tags (ID3, MP4
// atoms, FLAC comments) are written from the file's, so a sound file's stream tags move up.
void liftStreamTags(const AVStream* audio, AVFormatContext* output)
{
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so passing the previous entry
    // back walks the whole dictionary.
    while ((entry = av_dict_get(audio->metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        bool technical = false;
        for (const char* key : {"encoder", "language", "handler_name", "vendor_id", "duration",
                                "METADATA_BLOCK_PICTURE"})
            technical = technical || av_strcasecmp(entry->key, key) == 0;
        // A tag the file already has wins over the stream's, which is why copyMetadata() has to
        // run first: with title A on the file and B on the stream, A stays.
        if (!technical)
            av_dict_set(&output->metadata, entry->key, entry->value, AV_DICT_DONT_OVERWRITE);
    }
}

void copyMetadata(AVFormatContext* input, AVFormatContext* output)
{
    av_dict_copy(&output->metadata, input->metadata, AV_DICT_DONT_OVERWRITE);
    // Setting a null value deletes the entry. These tags describe the source file and would be
    // untrue of the new one.
    for (const char* key : {"creation_time", "company_name", "product_name", "product_version"})
        av_dict_set(&output->metadata, key, nullptr, 0);
    // Comes after the copy, so that it replaces an encoder tag taken over from the input.
    av_dict_set(&output->metadata, "encoder", LIBAVFORMAT_IDENT, 0);
}

int copyChapters(AVFormatContext* input, AVFormatContext* output)
{
    if (input->nb_chapters == 0)
        return 0;
    // Chapters shift by the same start time as the packets; otherwise they would drift from the
    // picture and sound.
    const int64_t startTime = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
    auto** chapters = static_cast<AVChapter**>(
        av_realloc_f(output->chapters, input->nb_chapters + output->nb_chapters, sizeof(*output->chapters)));
    if (!chapters)
        return AVERROR(ENOMEM);
    output->chapters = chapters;
    for (unsigned i = 0; i < input->nb_chapters; ++i) {
        const AVChapter* in = input->chapters[i];
        const int64_t offset = av_rescale_q(startTime, AV_TIME_BASE_Q, in->time_base);
        // With a start time of 2 s and a chapter time base of 1/1000 the offset is 2000: a chapter
        // from 1500 to 9500 becomes 0 to 7500, and one that ends at 1500 is dropped.
        if (in->end < offset)
            continue;
        auto* out = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!out)
            return AVERROR(ENOMEM);
        out->id = in->id;
        out->time_base = in->time_base;
        out->start = FFMAX(0, in->start - offset);
        out->end = in->end - offset;
        av_dict_copy(&out->metadata, in->metadata, 0);
        // The count grows only once the chapter is complete. From here the output context owns it
        // and frees it along with itself.
        output->chapters[output->nb_chapters++] = out;
    }
    return 0;
}

// Creates the output file without ever replacing one that exists.
bool createNewFile(const std::string& path)
{
    // O_CREAT with O_EXCL checks and creates in one step, so a file that appears in the meantime
    // isn't overwritten. On failure errno is left for the caller's message.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// One conversion, meant for a single call of execute(). It refers to the job and the hooks without
// copying them, so both must outlive it.
class Run {
public:
    Run(const Job& job, const Transcoder::Hooks& hooks)
        : m_job(job)
        , m_hooks(hooks)
        , m_packet(libav::makePacket())
    {
    }

    ~Run()
    {
        // The pipelines hold raw pointers into both contexts and so must go first. The output
        // context follows before the file is removed; the input, declared ahead of the pipelines,
        // goes last.
        m_pipelines.clear();
        m_output.reset();
        // A run that did not finish leaves nothing half-written behind.
        if (m_createdOutput && !m_finished)
            std::remove(m_job.output.c_str());
    }

    int execute();

private:
    int openInput();
    int openOutput();
    void takeCover(int index);
    int transcode();
    int mux(StreamPipeline& pipeline, AVPacket* packet);
    int writeHeaderWhenReady();
    int write(StreamPipeline& pipeline, AVPacket* packet);
    void reportStatistics(bool force);
    // Without a flag the run simply can't be cancelled here.
    bool cancelled() const { return m_hooks.cancelled && m_hooks.cancelled->load(); }

    const Job& m_job;
    const Transcoder::Hooks& m_hooks;
    libav::InputContext m_input;
    libav::OutputContext m_output;
    std::vector<std::unique_ptr<StreamPipeline>> m_pipelines;
    // One slot per input stream, null where no pipeline takes its packets. The pointers don't own;
    // m_pipelines does.
    std::vector<StreamPipeline*> m_byInputIndex;
    // The last DTS written to each output stream, in that stream's time base, or AV_NOPTS_VALUE
    // before its first one.
    std::vector<int64_t> m_lastDts;
    // Clones of packets encoded before the header was written, in order of arrival and still in
    // the encoder's time base.
    std::vector<std::pair<StreamPipeline*, libav::Packet>> m_queued;
    // The input's cover, copied as it is, and its output stream; or its Ogg comment.
    int m_coverInput = -1;
    AVStream* m_coverOutput = nullptr;
    std::string m_coverComment;
    libav::Packet m_packet;
    // In microseconds: the negated start time of the input, or 0 when that is unknown.
    int64_t m_tsOffset = 0;
    // The furthest end time of a packet so far, in milliseconds; this is what the statistics hook
    // receives.
    int64_t m_outputTimeMs = 0;
    bool m_headerWritten = false;
    // Set only after createNewFile() has succeeded, so the destructor can't delete a file that was
    // there before the run.
    bool m_createdOutput = false;
    bool m_finished = false;
    std::chrono::steady_clock::time_point m_lastReport = std::chrono::steady_clock::now();
};

int Run::execute()
{
    int ret = openInput();
    if (ret == 0)
        ret = openOutput();
    if (ret == 0)
        ret = transcode();
    // An interrupted read or write comes back from libav as an ordinary error, so the flag, not
    // ret, tells a cancel from a failure.
    if (cancelled())
        return kCancelled;
    return ret;
}

int Run::openInput()
{
    libav::Dictionary options;
    // Makes the MPEG-TS demuxer scan and combine all program map tables.
    options.set("scan_all_pmts", "1");
    GuardedInput input = GuardedInput::open(
        m_job.input,
        [this](AVFormatContext* context) {
            // The callback takes its argument as void*, which is why the const is cast away;
            // interruptCallback() only reads the flag.
            context->interrupt_callback =
                AVIOInterruptCB{interruptCallback, const_cast<std::atomic<bool>*>(m_hooks.cancelled)};
            m_hooks.log->registerContext(context);
        },
        &options);
    if (!input) {
        av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", m_job.input.c_str(), input.error().c_str());
        return kFailure;
    }
    m_input = input.take();
    AVFormatContext* raw = m_input.get();
    // Some formats say little about their streams up front. This reads ahead to fill in dimensions
    // and channel counts, on which selectStreams() bases its scores.
    if (avformat_find_stream_info(raw, nullptr) < 0) {
        av_log(nullptr, AV_LOG_FATAL, "%s: could not find codec parameters\n", m_job.input.c_str());
        return kFailure;
    }
    if (raw->start_time != AV_NOPTS_VALUE)
        m_tsOffset = -raw->start_time;
    av_dump_format(raw, 0, m_job.input.c_str(), 0);
    return 0;
}

int Run::openOutput()
{
    AVFormatContext* raw = nullptr;
    int ret = avformat_alloc_output_context2(&raw, nullptr, nullptr, m_job.output.c_str());
    if (!raw) {
        av_log(nullptr, AV_LOG_ERROR, "Unable to find a suitable output format for '%s'\n", m_job.output.c_str());
        av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", m_job.output.c_str(), libav::errorText(ret < 0 ? ret : AVERROR(EINVAL)).c_str());
        return kFailure;
    }
    m_output.reset(raw);
    m_hooks.log->registerContext(raw);
    // Shares the input's callback, so that a cancel also interrupts blocked output.
    raw->interrupt_callback = m_input->interrupt_callback;

    const std::vector<int> chosen = selectStreams(m_input.get(), raw, m_job.output, m_job.allTracks);
    m_byInputIndex.assign(m_input->nb_streams, nullptr);
    const auto sync = videoSyncFor(raw->oformat, m_input.get());
    for (int index : chosen) {
        const AVMediaType type = m_input->streams[index]->codecpar->codec_type;
        // Album art is copied where the container holds it and left out elsewhere, never made a
        // video; containers that hold pictures only (GIF) still draw it.
        if (isCover(m_input->streams[index]) && raw->oformat->audio_codec != AV_CODEC_ID_NONE) {
            takeCover(index);
            // takeCover() records the input index before it makes the output stream, so an index
            // without a stream means that copying failed. A cover left out or turned into a
            // comment leaves both unset, and the run goes on.
            if (m_coverOutput == nullptr && m_coverInput >= 0)
                return kFailure;
            continue;
        }
        const AVCodecID codecId = type == AVMEDIA_TYPE_SUBTITLE
                                      ? subtitleCodecFor(raw->oformat, m_job.allTracks)
                                      : av_guess_codec(raw->oformat, nullptr, m_job.output.c_str(), nullptr, type);
        const AVCodec* encoder = avcodec_find_encoder(codecId);
        if (!encoder) {
            av_log(nullptr, AV_LOG_FATAL,
                   "Automatic encoder selection failed for output stream #0:%zu. Default encoder for format %s "
                   "(codec %s) is probably disabled. Please choose an encoder manually.\n",
                   m_pipelines.size(), raw->oformat->name, avcodec_get_name(codecId));
            return kFailure;
        }
        m_pipelines.push_back(std::make_unique<StreamPipeline>(m_input.get(), index, raw, encoder,
                                                               type == AVMEDIA_TYPE_VIDEO ? m_job.video : m_job.audio,
                                                               sync, *m_hooks.log));
        m_byInputIndex[static_cast<size_t>(index)] = m_pipelines.back().get();
        if (!m_pipelines.back()->outputStream())
            return kFailure;
        av_dict_copy(&m_pipelines.back()->outputStream()->metadata, m_input->streams[index]->metadata,
                     AV_DICT_DONT_OVERWRITE);
        // The copied tag names the encoder of the source stream, which no longer applies to a
        // stream encoded anew.
        av_dict_set(&m_pipelines.back()->outputStream()->metadata, "encoder", nullptr, 0);
    }
    // Can be sized only now, when the pipelines and a copied cover have added their output
    // streams.
    m_lastDts.assign(raw->nb_streams, AV_NOPTS_VALUE);
    // A copied cover doesn't count: an input that offers nothing else for this container ends
    // here.
    if (m_pipelines.empty()) {
        av_log(nullptr, AV_LOG_ERROR, "Output file #0 does not contain any stream\n");
        return kFailure;
    }
    copyMetadata(m_input.get(), raw);
    if (!hasMovingPictures(m_input.get())) {
        for (const auto& pipeline : m_pipelines) {
            if (pipeline->type() == AVMEDIA_TYPE_AUDIO) {
                liftStreamTags(m_input->streams[pipeline->inputIndex()], raw);
                if (!m_coverComment.empty())
                    av_dict_set(&pipeline->outputStream()->metadata, "METADATA_BLOCK_PICTURE", m_coverComment.c_str(), 0);
                break;
            }
        }
    }
    if (copyChapters(m_input.get(), raw) < 0)
        return kFailure;

    // Formats with AVFMT_NOFILE do their own input and output, so no file is created or opened for
    // them.
    if (!(raw->oformat->flags & AVFMT_NOFILE)) {
        if (!createNewFile(m_job.output)) {
            if (errno == EEXIST)
                av_log(nullptr, AV_LOG_FATAL, "File '%s' already exists. Exiting.\n", m_job.output.c_str());
            else
                av_log(nullptr, AV_LOG_FATAL, "%s: %s\n", m_job.output.c_str(), libav::errorText(AVERROR(errno)).c_str());
            return kFailure;
        }
        // Set before the file is opened again, so that a failed open also has the empty file
        // removed.
        m_createdOutput = true;
        ret = avio_open2(&raw->pb, m_job.output.c_str(), AVIO_FLAG_WRITE, &raw->interrupt_callback, nullptr);
        if (ret < 0) {
            av_log(nullptr, AV_LOG_FATAL, "%s: %s\n", m_job.output.c_str(), libav::errorText(ret).c_str());
            return kFailure;
        }
    }
    for (auto& pipeline : m_pipelines) {
        if (pipeline->openDecoder() < 0)
            return kFailure;
    }
    // Lets the demuxer drop packets nobody takes. This includes a copied cover, whose picture
    // comes from attached_pic instead.
    for (unsigned i = 0; i < m_input->nb_streams; ++i) {
        if (!m_byInputIndex[i])
            m_input->streams[i]->discard = AVDISCARD_ALL;
    }
    return 0;
}

void Run::takeCover(int index)
{
    AVStream* cover = m_input->streams[index];
    if (cover->attached_pic.size <= 0)
        return;
    switch (coverPlace(m_output->oformat, cover->codecpar->codec_id)) {
    case CoverPlace::none:
        av_log(nullptr, AV_LOG_INFO, "The cover of stream #0:%d is left out: %s keeps none\n", index,
               m_output->oformat->name);
        return;
    case CoverPlace::comment:
        m_coverComment = pictureComment(cover);
        return;
    case CoverPlace::picture:
        break;
    }
    m_coverInput = index;
    AVStream* out = avformat_new_stream(m_output.get(), nullptr);
    if (!out || avcodec_parameters_copy(out->codecpar, cover->codecpar) < 0)
        return;
    // The tag belongs to the input's container and may be invalid in this one; 0 lets the muxer
    // choose its own.
    out->codecpar->codec_tag = 0;
    out->time_base = cover->time_base;
    out->disposition = AV_DISPOSITION_ATTACHED_PIC;
    av_dict_copy(&out->metadata, cover->metadata, 0);
    m_coverOutput = out;
}

int Run::transcode()
{
    const auto sink = [this](StreamPipeline& pipeline, AVPacket* packet) { return mux(pipeline, packet); };
    while (!cancelled()) {
        reportStatistics(false);
        int ret = av_read_frame(m_input.get(), m_packet.get());
        // The input has nothing ready yet. The short sleep avoids a busy loop, and the loop
        // condition checks for a cancel again afterwards.
        if (ret == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (ret < 0) {
            // A read error is logged and then treated like the end of the file: what was read so
            // far is still drained and written.
            if (ret != AVERROR_EOF && !cancelled())
                av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", m_job.input.c_str(), libav::errorText(ret).c_str());
            break;
        }
        // An input can gain streams while it is being read. Their indexes lie beyond the table,
        // and their packets are dropped.
        StreamPipeline* pipeline = m_packet->stream_index < static_cast<int>(m_byInputIndex.size())
                                       ? m_byInputIndex[static_cast<size_t>(m_packet->stream_index)]
                                       : nullptr;
        if (pipeline) {
            const AVRational tb = m_input->streams[m_packet->stream_index]->time_base;
            // A start time of 1.4 s gives m_tsOffset = -1400000; in a time base of 1/90000 that is
            // -126000, so a PTS of 126000 becomes 0.
            const int64_t offset = av_rescale_q(m_tsOffset, AV_TIME_BASE_Q, tb);
            if (m_packet->pts != AV_NOPTS_VALUE)
                m_packet->pts += offset;
            if (m_packet->dts != AV_NOPTS_VALUE)
                m_packet->dts += offset;
            ret = pipeline->send(m_packet.get(), sink);
        }
        // The same packet serves every read, so its data is released here even if no pipeline took
        // it.
        av_packet_unref(m_packet.get());
        if (ret < 0)
            return kFailure;
    }
    if (cancelled())
        return kCancelled;

    for (auto& pipeline : m_pipelines) {
        if (pipeline->send(nullptr, sink) < 0 || cancelled())
            return cancelled() ? kCancelled : kFailure;
    }
    // Only after draining is it certain that a stream gave no frame. Its encoder would still be
    // closed and would hold back the header for all the others.
    for (auto& pipeline : m_pipelines) {
        if (pipeline->initializeWithoutFrames(sink) < 0)
            return kFailure;
    }
    // If the last encoder opened without a packet following it, no call of mux() has written the
    // header yet, so this does, and it also empties the queue. A header still missing means that
    // an encoder stayed closed, and a trailer can't be written without a header.
    if (writeHeaderWhenReady() < 0 || !m_headerWritten)
        return kFailure;
    if (cancelled())
        return kCancelled;
    const int ret = av_write_trailer(m_output.get());
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Error writing trailer of %s: %s\n", m_job.output.c_str(),
               libav::errorText(ret).c_str());
        return kFailure;
    }
    // Closing flushes the remaining bytes, so an error here counts as a failure. It has to happen
    // before ResultCheck is given the file.
    if (m_output->pb && avio_closep(&m_output->pb) < 0)
        return kFailure;
    if (const auto fault = ResultCheck::fault(m_job.output)) {
        av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", m_job.output.c_str(), fault->c_str());
        return kFailure;
    }
    reportStatistics(true);
    // Set last of all: each earlier return leaves it false, and the destructor then removes the
    // file.
    m_finished = true;
    return 0;
}

// Returns 0 also when it is too early for the header, so callers look at m_headerWritten to learn
// whether it was written.
int Run::writeHeaderWhenReady()
{
    if (m_headerWritten)
        return 0;
    for (const auto& pipeline : m_pipelines) {
        if (!pipeline->encoderOpen())
            return 0;
    }
    const int ret = avformat_write_header(m_output.get(), nullptr);
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR,
               "Could not write header for output file #0 (incorrect codec parameters ?): %s\n",
               libav::errorText(ret).c_str());
        return ret;
    }
    m_headerWritten = true;
    av_dump_format(m_output.get(), 0, m_job.output.c_str(), 1);
    if (m_coverOutput) {
        // Muxers hold the sound back until their pictures have come, so the cover goes first.
        libav::Packet cover(av_packet_clone(&m_input->streams[m_coverInput]->attached_pic));
        if (!cover)
            return AVERROR(ENOMEM);
        // The cover goes straight to the muxer, not through write(), so its times are set here and
        // neither m_lastDts nor the statistics see it.
        cover->stream_index = m_coverOutput->index;
        cover->pts = cover->dts = 0;
        cover->duration = 0;
        cover->flags |= AV_PKT_FLAG_KEY;
        const int r = av_interleaved_write_frame(m_output.get(), cover.get());
        if (r < 0) {
            av_log(nullptr, AV_LOG_ERROR, "Error muxing the cover: %s\n", libav::errorText(r).c_str());
            return r;
        }
    }
    // Moved into a local, so the packets are freed on return whether or not a write fails.
    auto queued = std::move(m_queued);
    for (auto& [pipeline, packet] : queued) {
        const int r = write(*pipeline, packet.get());
        if (r < 0)
            return r;
    }
    return 0;
}

int Run::mux(StreamPipeline& pipeline, AVPacket* packet)
{
    if (!m_headerWritten) {
        const int ret = writeHeaderWhenReady();
        if (ret < 0)
            return ret;
        if (!m_headerWritten) {
            // The packet belongs to the caller, so the queue keeps a clone. Its times are
            // converted only in write(), because writing the header may still change the stream's
            // time base.
            m_queued.emplace_back(&pipeline, libav::Packet(av_packet_clone(packet)));
            return 0;
        }
    }
    return write(pipeline, packet);
}

int Run::write(StreamPipeline& pipeline, AVPacket* packet)
{
    AVStream* st = pipeline.outputStream();
    // For example, a PTS of 3 in an encoder time base of 1/25 becomes 1536 in a stream time base
    // of 1/12800.
    av_packet_rescale_ts(packet, pipeline.encoderTimeBase(), st->time_base);
    packet->stream_index = st->index;

    int64_t& lastDts = m_lastDts[static_cast<size_t>(st->index)];
    if (packet->dts != AV_NOPTS_VALUE && lastDts != AV_NOPTS_VALUE) {
        // The lowest DTS allowed: one above the last, or equal to it where the muxer accepts
        // repeats. After 1536, a strict muxer's packet with DTS 1500 and PTS 1520 gets 1537 for
        // both, while a PTS of 2048 would stay. An unset PTS is below any DTS and remains unset.
        const int64_t max = lastDts + !(m_output->oformat->flags & AVFMT_TS_NONSTRICT);
        if (packet->dts < max) {
            if (packet->pts >= packet->dts)
                packet->pts = FFMAX(packet->pts, max);
            packet->dts = max;
        }
    }
    if (packet->dts != AV_NOPTS_VALUE)
        lastDts = packet->dts;
    if (packet->pts != AV_NOPTS_VALUE) {
        // A PTS of 1536 with a duration of 512 at 1/12800 ends at 160 ms. The maximum is kept
        // because streams interleave and reordered frames have a PTS that steps back.
        const int64_t end = av_rescale_q(packet->pts + packet->duration, st->time_base, AVRational{1, 1000});
        m_outputTimeMs = FFMAX(m_outputTimeMs, end);
    }
    // The muxer takes over the packet's data and leaves the packet blank, so its times have to be
    // read before this call.
    const int ret = av_interleaved_write_frame(m_output.get(), packet);
    if (ret < 0) {
        av_log(nullptr, AV_LOG_ERROR, "Error muxing a packet: %s\n", libav::errorText(ret).c_str());
        return ret;
    }
    return 0;
}

// Calls the hook at most about twice a second unless forced. The forced call at the end delivers
// the final time even if the last report was only a moment ago.
void Run::reportStatistics(bool force)
{
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastReport < std::chrono::milliseconds(500))
        return;
    m_lastReport = now;
    if (m_hooks.statistics)
        m_hooks.statistics(m_outputTimeMs);
}

} // namespace

Transcoder::Transcoder(std::vector<std::string> arguments, Hooks hooks)
    : m_arguments(std::move(arguments))
    , m_hooks(std::move(hooks))
{
}

int Transcoder::run()
{
    const auto job = parseArguments(m_arguments);
    if (!job)
        return kFailure;
    // Declared after the job, so it is destroyed first. The result is settled before its
    // destructor runs, and an unfinished file is gone by the time the caller gets that result.
    Run run(*job, m_hooks);
    return run.execute();
}

} // namespace platform
