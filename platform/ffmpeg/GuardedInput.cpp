#include "platform/ffmpeg/GuardedInput.h"

#include "platform/TypeTable.h"

extern "C" {
#include <libavutil/avstring.h>
}

#include <algorithm>
#include <string_view>

namespace platform {

namespace {

std::string unionOfDemuxers()
{
    std::vector<std::string_view> names;
    // Extensions are not trusted: any demuxer of a type the engine reads may read a file of any of them.
    for (const TypeTable::Row& row : TypeTable::rows()) {
        if (!row.demuxers)
            continue;
        std::string_view rest = row.demuxers;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string_view name = rest.substr(0, comma);
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    std::string list;
    for (std::string_view name : names) {
        if (!list.empty())
            list += ',';
        list += name;
    }
    return list;
}

bool allowed(const AVInputFormat* format, const std::string& whitelist)
{
    // A demuxer's name may list several ("matroska,webm"); one of them on the list is enough, as for
    // libavformat's own check.
    return format && av_match_list(format->name, whitelist.c_str(), ',') > 0;
}

std::string refusal(const AVInputFormat* format)
{
    return std::string("the content is ") + format->name + " (" + (format->long_name ? format->long_name : "") +
           "), not a single media file of a type this engine takes; refused";
}

// What avformat_open_input took the file for, probed the way it probes: formats that read no file
// themselves (image sequences) by the name alone, then the content.
const AVInputFormat* probe(const std::string& path, const AVIOInterruptCB& interrupt)
{
    AVProbeData byName = {};
    byName.filename = path.c_str();
    int score = AVPROBE_SCORE_RETRY;
    if (const AVInputFormat* format = av_probe_input_format2(&byName, 0, &score))
        return format;
    libav::Dictionary options;
    options.set("protocol_whitelist", "file");
    AVIOContext* raw = nullptr;
    if (avio_open2(&raw, path.c_str(), AVIO_FLAG_READ, &interrupt, options.address()) < 0)
        return nullptr;
    const libav::IoContext io(raw);
    const AVInputFormat* format = nullptr;
    if (av_probe_input_buffer2(io.get(), &format, path.c_str(), nullptr, 0, 0) < 0)
        return nullptr;
    return format;
}

// Why the open failed. A refusal comes back as EINVAL alone, so the file is probed again to say what it is.
std::string explain(const std::string& path, int code, const AVIOInterruptCB& interrupt, const std::string& whitelist)
{
    const AVInputFormat* format = probe(path, interrupt);
    if (format && !allowed(format, whitelist))
        return refusal(format);
    return libav::errorText(code);
}

} // namespace

const std::string& GuardedInput::formatWhitelist()
{
    static const std::string list = unionOfDemuxers();
    return list;
}

std::vector<std::string> GuardedInput::inputTypes()
{
    std::vector<std::string> types;
    for (const TypeTable::Row& row : TypeTable::rows()) {
        if (row.demuxers)
            types.emplace_back(row.type);
    }
    return types;
}

std::string GuardedInput::demuxersOf(const std::string& type)
{
    const TypeTable::Row* row = TypeTable::find(QString::fromStdString(type));
    return row && row->demuxers ? row->demuxers : std::string();
}

GuardedInput GuardedInput::open(const std::string& path, const Prepare& prepare, libav::Dictionary* options)
{
    return openWith(path, prepare, options, formatWhitelist());
}

GuardedInput GuardedInput::openAs(const std::string& path, const std::string& type)
{
    const std::string demuxers = demuxersOf(type);
    if (demuxers.empty()) {
        GuardedInput input;
        input.m_error = "no demuxer reads " + type;
        return input;
    }
    return openWith(path, {}, nullptr, demuxers);
}

GuardedInput GuardedInput::openWith(const std::string& path, const Prepare& prepare, libav::Dictionary* options,
                                    const std::string& whitelist)
{
    GuardedInput input;
    libav::InputContext context(avformat_alloc_context());
    if (!context) {
        input.m_error = libav::errorText(AVERROR(ENOMEM));
        return input;
    }
    if (prepare)
        prepare(context.get());

    // Kept for the explanation: avformat_open_input frees the context when it fails.
    const AVIOInterruptCB interrupt = context->interrupt_callback;
    libav::Dictionary ownOptions;
    libav::Dictionary& settings = options ? *options : ownOptions;
    settings.set("format_whitelist", whitelist.c_str());
    settings.set("protocol_whitelist", "file");
    // The whitelist refuses any other format after probing, before its demuxer reads anything.
    AVFormatContext* raw = context.release();
    const int ret = avformat_open_input(&raw, path.c_str(), nullptr, settings.address());
    if (ret < 0) {
        input.m_error = explain(path, ret, interrupt, whitelist);
        return input;
    }
    context.reset(raw);
    if (!allowed(raw->iformat, whitelist)) {
        input.m_error = refusal(raw->iformat);
        return input;
    }
    input.m_context = std::move(context);
    return input;
}

} // namespace platform
