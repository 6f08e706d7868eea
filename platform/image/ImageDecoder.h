#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// Decodes raster images the way the platform's image decoder does: every format Qt's image plugins
// read, HEIC and HEIF through libheif, each turned upright by its orientation. Vector and document
// formats (SVG, PDF) are not images here.
class ImageDecoder {
public:
    static std::optional<QImage> decode(const QString& path);
    // Checks the header only: whether decode has a chance.
    static bool looksLikeImage(const QString& path);
};

} // namespace platform
