/*
 * Reads an audio file's title and whether its audio is encrypted, opening it through GuardedInput.
 * The container's title comes first, then that of the first audio stream that has one.
 */
#include "platform/ffmpeg/MediaTags.h"

#include "platform/ffmpeg/GuardedInput.h"

namespace platform {

namespace {

// A blank title counts as none, so the search can go on: "  Intro " gives "Intro", while "   "
// gives nullopt.
std::optional<QString> titleIn(const AVDictionary* metadata)
{
    const AVDictionaryEntry* entry = av_dict_get(metadata, "title", nullptr, 0);
    if (!entry || !entry->value)
        return std::nullopt;
    const QString title = QString::fromUtf8(entry->value).trimmed();
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

bool isEncrypted(const AVStream* stream)
{
    const uint32_t tag = stream->codecpar->codec_tag;
    if (tag == MKTAG('d', 'r', 'm', 's') || tag == MKTAG('d', 'r', 'm', 'i') || tag == MKTAG('e', 'n', 'c', 'a') ||
        tag == MKTAG('p', '6', '0', 'a'))
        return true;
#if LIBAVFORMAT_VERSION_MAJOR < 60
    // Before libavformat 60, encryption setup data attached to the stream also marks it, whatever
    // its codec tag.
    size_t size = 0;
    return av_stream_get_side_data(stream, AV_PKT_DATA_ENCRYPTION_INIT_INFO, &size) != nullptr;
#else
    return false;
#endif
}

} // namespace

AudioFileTags MediaTags::readAudio(const QString& path)
{
    AudioFileTags tags;
    GuardedInput input = GuardedInput::open(path.toUtf8().toStdString());
    if (!input)
        return tags;
    AVFormatContext* context = input.get();
    // The result is not checked: a file that opened counts as readable even if probing its streams
    // fails.
    avformat_find_stream_info(context, nullptr);
    tags.readable = true;
    tags.title = titleIn(context->metadata);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        if (!tags.title)
            tags.title = titleIn(stream->metadata);
        // One encrypted audio stream is enough to mark the whole file, and later streams never
        // clear the mark.
        if (isEncrypted(stream))
            tags.isProtected = true;
    }
    return tags;
}

} // namespace platform
