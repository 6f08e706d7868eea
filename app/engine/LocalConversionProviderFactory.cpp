/*
 * Builds the engine object that belongs to a provider case, giving the caller a fresh instance on
 * each call.
 */
#include "app/engine/LocalConversionProviderFactory.h"

#include "app/engine/FFmpegConversionProvider.h"
#include "app/engine/PdfConversionProvider.h"
#include "app/engine/UIKitConversionProvider.h"

namespace vellumin {

std::shared_ptr<LocalConversionProtocol> LocalConversionProviderFactory::make(LocalConversionProvider provider)
{
    switch (provider) {
    case LocalConversionProvider::uikit:
        return std::make_shared<UIKitConversionProvider>();
    case LocalConversionProvider::ffmpeg:
        return std::make_shared<FFmpegConversionProvider>();
    case LocalConversionProvider::pdf:
        return std::make_shared<PdfConversionProvider>();
    }
    // Reached only by a value outside the enum; LocalFileConverter skips a null provider as it
    // does a refusal.
    return nullptr;
}

} // namespace vellumin
