#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// Writes one-page PDFs that show one image at its own size (one pixel, one point). A JPEG is embedded
// as its own bytes, turned upright by its orientation through the page's drawing matrix; any other
// image is stored losslessly.
class ImagePdfWriter {
public:
    // Nothing when the bytes are not a JPEG that a PDF can carry as it is.
    static std::optional<QByteArray> fromJpeg(const QByteArray& jpeg, int exifOrientation);
    static QByteArray fromImage(const QImage& image);
};

} // namespace platform
