// The structural readers that judge every page of a result (PNG chunks and CRCs, JPEG segments), with
// Qt's image reader as the reference: a file they call whole must decode, at the size they read, and a
// file they call damaged must not be what a clean encode of its own picture gives.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/image/PictureStructure.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <optional>

namespace {

// Pictures larger than this are judged by their header alone: decoding them would measure the
// allocator rather than the reader.
constexpr qint64 kDecodedPixels = 1024 * 1024;

std::optional<QSize> structureSize(const QByteArray& format, QByteArrayView bytes)
{
    return format == "png" ? platform::PictureStructure::pngSize(bytes) : platform::PictureStructure::jpegSize(bytes);
}

QSize headerSize(const QByteArray& bytes, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    return reader.size();
}

QImage decoded(const QByteArray& bytes, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

QByteArray encoded(const QImage& image, const QByteArray& format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? buffer.data() : QByteArray();
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

void judge(const QByteArray& bytes, const QByteArray& format)
{
    const std::optional<QSize> whole = structureSize(format, bytes);
    const QSize header = headerSize(bytes, format);
    const bool small = header.isValid() && qint64(header.width()) * header.height() <= kDecodedPixels;
    if (whole) {
        fuzz::check(header == *whole, "the structure reader read another size than Qt's reader",
                    QString::fromLatin1(format) + QLatin1Char(' ') + sizeText(*whole) + QStringLiteral(" / ") + sizeText(header));
        if (!small)
            return;
        const QImage image = decoded(bytes, format);
        fuzz::check(!image.isNull(), "a file called whole does not decode", QString::fromLatin1(format));
        fuzz::check(image.size() == *whole, "a file called whole decodes at another size", QString::fromLatin1(format));
        return;
    }
    if (!small)
        return;
    // Called damaged: whatever Qt makes of it, a clean encode of that picture is whole.
    const QImage image = decoded(bytes, format);
    if (image.isNull())
        return;
    const QByteArray clean = encoded(image, format);
    fuzz::check(!clean.isEmpty(), "Qt could not encode what it decoded", QString::fromLatin1(format));
    const std::optional<QSize> again = structureSize(format, clean);
    fuzz::check(again.has_value(), "a clean encode is called damaged", QString::fromLatin1(format));
    fuzz::check(*again == image.size(), "a clean encode is read at another size", QString::fromLatin1(format));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    // Each reader on what starts as its format: Qt's reader takes nothing else (and libpng says so on
    // standard error each time).
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        judge(bytes, "png");
    else if (bytes.startsWith("\xFF\xD8"))
        judge(bytes, "jpeg");
    else
        fuzz::check(!platform::PictureStructure::pngSize(bytes) && !platform::PictureStructure::jpegSize(bytes),
                    "a file without the format's signature called whole");
    return 0;
}
