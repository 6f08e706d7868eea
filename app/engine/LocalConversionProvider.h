#pragma once

#include <array>

namespace vellumin {

// The on-device engines, in order of preference.
enum class LocalConversionProvider { uikit, ffmpeg, pdf };

inline constexpr std::array<LocalConversionProvider, 3> kAllLocalConversionProviders = {
    LocalConversionProvider::uikit, LocalConversionProvider::ffmpeg, LocalConversionProvider::pdf};

} // namespace vellumin
