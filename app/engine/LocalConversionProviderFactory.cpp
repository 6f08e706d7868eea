#include "app/engine/LocalConversionProviderFactory.h"

#include "app/engine/FFmpegConversionProvider.h"

namespace vellumin {

std::shared_ptr<LocalConversionProtocol> LocalConversionProviderFactory::make(LocalConversionProvider provider)
{
    switch (provider) {
    case LocalConversionProvider::ffmpeg:
        return std::make_shared<FFmpegConversionProvider>();
    case LocalConversionProvider::uikit:
    case LocalConversionProvider::pdf:
        return nullptr;
    }
    return nullptr;
}

} // namespace vellumin
