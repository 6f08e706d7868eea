#include "app/screens/input/AudioTagReader.h"

#include "platform/ffmpeg/FFmpegEngine.h"

namespace vellumin {

namespace {

class LibavTagReader : public AudioTagReader {
public:
    // Without the media module the file is still taken in, under its own name.
    platform::AudioFileTags read(const QString& path) const override
    {
        if (const platform::FFmpegEngine* engine = platform::FFmpegEngine::shared())
            return engine->readAudioTags(path);
        return {};
    }
};

} // namespace

std::shared_ptr<const AudioTagReader> AudioTagReader::standard()
{
    static const auto reader = std::make_shared<const LibavTagReader>();
    return reader;
}

} // namespace vellumin
