#pragma once

#include "platform/image/ImageEngine.h"

#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// Decodes raster images the way the platform's image decoder does: every format Qt's image plugins
// read, HEIC and HEIF through libheif, each turned upright by its orientation. Vector and document
// formats (SVG, PDF) are not images here.
class ImageDecoder {
public:
    // The largest picture decoded; Qt's own allocation limit is raised to match (its default stops
    // near 33 MP).
    static constexpr qint64 kMaxPixels = ImageEngine::kMaxPixels;

    static std::optional<QImage> decode(const QString& path);
    // Checks the header only: whether decode has a chance.
    static bool looksLikeImage(const QString& path);
    // The size the header claims, or nothing when there is no readable header.
    static std::optional<QSize> declaredSize(const QString& path);
    // Decodes a JPEG at an eighth of its size: whether its bytes hold a picture at all.
    static bool jpegDecodes(const QString& path);
};

} // namespace platform
