#include "app/screens/input/AudioTagReader.h"

namespace vellumin {

namespace {

class LibavTagReader : public AudioTagReader {
public:
    platform::AudioFileTags read(const QString& path) const override { return platform::MediaTags::readAudio(path); }
};

} // namespace

std::shared_ptr<const AudioTagReader> AudioTagReader::standard()
{
    static const auto reader = std::make_shared<const LibavTagReader>();
    return reader;
}

} // namespace vellumin
