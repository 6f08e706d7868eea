// The graphics module: Qt's graphical side and libheif, loaded by the executables on demand. It
// decodes and encodes pictures, writes them as PDF pages, and makes the graphical application that
// Chromium's printing needs.
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageEngine.h"
#include "platform/image/PhotoDetails.h"
#include "platform/pdf/ImagePdfWriter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

#include <algorithm>

namespace {

// Turns Qt's reading of the orientation back into the EXIF number, 1 to 8, without decoding the
// pixels. An upright picture, or one that cannot be read, gives 1. From 5 upwards the picture lies
// on its side, which uprightSize() relies on.
int exifOrientation(const QString& path)
{
    QImageReader reader(path);
    switch (reader.transformation()) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

// Stateless implementation of the interface: each call opens the path afresh, so the methods share
// nothing but the file itself.
class QtImageEngine final : public platform::ImageEngine {
public:
    bool looksLikeImage(const QString& path) const override { return platform::ImageDecoder::looksLikeImage(path); }
    std::optional<QSize> declaredSize(const QString& path) const override
    {
        return platform::ImageDecoder::declaredSize(path);
    }
    bool decodes(const QString& path) const override { return platform::ImageDecoder::decode(path).has_value(); }

    std::optional<QSize> decodedSize(const QString& path, const QByteArray& format) const override
    {
        QImageReader reader(path, format);
        // Both switches are needed to hold the reader to the named format. With detection on, a
        // JPEG would pass when asked for as "png".
        reader.setDecideFormatFromContent(false);
        reader.setAutoDetectImageFormat(false);
        const QSize declared = reader.size();
        // The header's size is checked before any pixels are allocated. The product is taken in 64
        // bits because 65536 x 65536 would overflow an int.
        if (!declared.isValid() || qint64(declared.width()) * declared.height() > kMaxPixels)
            return std::nullopt;
        const QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        return image.size();
    }

    std::optional<QSize> uprightSize(const QString& path) const override
    {
        // A header of 4000 x 3000 with orientation 6 gives 3000 x 4000; orientations 1 to 4 keep
        // the sides as they are.
        auto size = platform::ImageDecoder::declaredSize(path);
        if (size && (exifOrientation(path) >= 5))
            size->transpose();
        return size;
    }

    // A JPEG's bytes for a PDF page: its details as asked, the picture data its own. The page turns it
    // upright, so kept details say orientation 1 as in any other upright copy.
    static QByteArray withDetails(const QByteArray& jpeg, const QString& path, Encoding::Details details)
    {
        if (details == Encoding::Details::keep)
            return jpeg;
        const QByteArray bare = platform::PhotoDetails::withoutDetails(jpeg);
        if (details == Encoding::Details::remove)
            return bare;
        // The details are read from the file at path, since the stripped bytes no longer hold
        // them. The flag is the one encoded() sets for keepWithoutLocation.
        return platform::PhotoDetails::embedded(bare, "JPEG", platform::PhotoDetails::cleaned(platform::PhotoDetails::read(path), true));
    }

    // Decodes upright, shrinks, compresses into memory and last puts the details back. An empty
    // result stands for failure at either decoding or saving.
    QByteArray encoded(const QString& path, const char* format, const Encoding& encoding) const override
    {
        auto image = platform::ImageDecoder::decode(path);
        if (!image)
            return {};
        // With maxSide 2000, a 4000 x 3000 picture becomes 2000 x 1500, while one of 1600 x 1200
        // is left alone.
        if (encoding.maxSide > 0 && std::max(image->width(), image->height()) > encoding.maxSide)
            image = image->scaled(encoding.maxSide, encoding.maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Only these two take the caller's quality. Qt reads the number as a compression level for
        // PNG, where 100 would mean large files, so the others get -1, Qt's default.
        const bool lossy = qstrcmp(format, "JPEG") == 0 || qstrcmp(format, "WEBP") == 0;
        if (!image->save(&buffer, format, lossy ? encoding.quality : -1))
            return {};
        if (encoding.details == Encoding::Details::remove)
            return bytes;
        // The decoded pixels carry no EXIF block into the new file, so it is taken from the source
        // again and embedded after compression.
        const QByteArray exif = platform::PhotoDetails::cleaned(platform::PhotoDetails::read(path),
                                                                encoding.details == Encoding::Details::keepWithoutLocation);
        return platform::PhotoDetails::embedded(bytes, format, exif);
    }

    // Adds a page per path and gives up at the first file that holds no picture, so a result never
    // lacks a page. failedPath may be null and is written only on that failure.
    std::optional<QByteArray> combinedPdf(const QStringList& paths, Encoding::Details details, QString* failedPath) const override
    {
        platform::ImagePdfWriter::Pages pages;
        for (const QString& path : paths) {
            QFile source(path);
            // peek leaves the read position at the start, so the later readAll returns the whole
            // file. A file that does not open gives an empty head and goes on to the decoder.
            const QByteArray head = source.open(QIODevice::ReadOnly) ? source.peek(3) : QByteArray();
            // The tests run in this order: the JPEG signature, a trial decode, then adding the
            // original bytes. If one fails, the file is decoded and added as pixels instead.
            if (head.startsWith("\xFF\xD8\xFF") && platform::ImageDecoder::jpegDecodes(path) &&
                pages.addJpeg(withDetails(source.readAll(), path, details), exifOrientation(path)))
                continue;
            const auto image = platform::ImageDecoder::decode(path);
            if (!image) {
                if (failedPath)
                    *failedPath = path;
                return std::nullopt;
            }
            pages.addImage(*image);
        }
        return pages.document();
    }

    // Stricter than combinedPdf() with JPEGs: a file with the signature that fails the trial
    // decode is refused at once. Only a JPEG that the PDF writer turns down goes on to be decoded
    // and added as pixels.
    std::optional<QByteArray> pdfPage(const QString& path, Encoding::Details details) const override
    {
        QFile source(path);
        const QByteArray head = source.open(QIODevice::ReadOnly) ? source.peek(3) : QByteArray();
        if (head.startsWith("\xFF\xD8\xFF")) {
            // A JPEG keeps its own bytes: no second compression. They must still be a picture.
            if (!platform::ImageDecoder::jpegDecodes(path))
                return std::nullopt;
            if (auto pdf = platform::ImagePdfWriter::fromJpeg(withDetails(source.readAll(), path, details), exifOrientation(path)))
                return pdf;
        }
        source.close();
        const auto image = platform::ImageDecoder::decode(path);
        if (!image)
            return std::nullopt;
        return platform::ImagePdfWriter::fromImage(*image);
    }
};

} // namespace

// C linkage keeps the exported name unmangled, since the loader looks it up as text. The engine is
// a static object of the module, so callers must not delete it.
extern "C" Q_DECL_EXPORT platform::ImageEngine* vellumin_image_engine()
{
    static QtImageEngine engine;
    return &engine;
}

// The application object of a command that prints pages with Chromium: graphical, sharing OpenGL
// contexts as Chromium needs when it is loaded after the application is made.
extern "C" Q_DECL_EXPORT QCoreApplication* vellumin_gui_application(int* argc, char** argv)
{
    // Qt requires this attribute to be set before the application object is constructed. The
    // caller owns the returned object, and argc and argv must outlive it because Qt keeps
    // referring to them.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return std::make_unique<QGuiApplication>(*argc, argv).release();
}
