#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QCoreApplication;

namespace platform {

// Pictures as the graphics module offers them: decoding (Qt's image readers, HEIC and HEIF through
// libheif), encoding and one-page PDFs. Qt's graphical side and libheif live in that module, loaded
// the first time a picture is converted.
class ImageEngine {
public:
    // The largest picture decoded, in pixels: about 268 megapixels, well above the photos of today's
    // phones.
    static constexpr qint64 kMaxPixels = 256LL * 1024 * 1024;

    virtual ~ImageEngine() = default;
    // As ImageDecoder: the header only, whether decoding has a chance.
    virtual bool looksLikeImage(const QString& path) const = 0;
    // The size the header claims, or nothing when there is no readable header.
    virtual std::optional<QSize> declaredSize(const QString& path) const = 0;
    // Whether the whole picture decodes.
    virtual bool decodes(const QString& path) const = 0;
    // The size of the picture decoded whole as format only ("png", "jpeg"), or nothing when it does not
    // decode as that format.
    virtual std::optional<QSize> decodedSize(const QString& path, const QByteArray& format) const = 0;
    // The size the header claims once the file's orientation is applied, as decoding applies it.
    virtual std::optional<QSize> uprightSize(const QString& path) const = 0;
    struct Encoding {
        int quality = 100; // JPEG and WEBP, 0-100
        int maxSide = 0;   // the longest side at most this, never enlarged; 0: as it is
        // The photo's EXIF details: left out, kept (orientation made upright), or kept without GPS.
        enum class Details { remove, keep, keepWithoutLocation } details = Details::remove;
    };
    // The picture, upright, as "PNG", "JPEG", "WEBP" or "TIFF"; empty when it does not decode.
    virtual QByteArray encoded(const QString& path, const char* format, const Encoding& encoding) const = 0;
    // A one-page PDF that shows the picture at its own size; a JPEG keeps its own picture data, with
    // its details as asked. Nothing when the file holds no picture.
    virtual std::optional<QByteArray> pdfPage(const QString& path, Encoding::Details details) const = 0;

    // One PDF with a page per picture, in the given order, JPEGs keeping their own picture data; nothing
    // when one of the files holds no picture (its path is then in failedPath).
    virtual std::optional<QByteArray> combinedPdf(const QStringList& paths, Encoding::Details details,
                                                  QString* failedPath) const = 0;

    // The module's engine, loaded at the first call; nullptr when the module is missing or broken.
    static ImageEngine* shared();
    // The graphical application of a command that prints pages with Chromium, made by the module;
    // nullptr when the module is missing or broken.
    static std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv);
};

} // namespace platform
