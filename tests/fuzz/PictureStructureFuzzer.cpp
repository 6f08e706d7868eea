// The structural readers that judge every page of a result (PNG chunks and CRCs, JPEG segments), with
// Qt's image reader and writer as the reference: a file they call whole must decode, at the size they
// read, and no clean encode of a picture is called damaged.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/image/PictureStructure.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QList>

#include <iterator>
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

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A file called whole must decode, at the size read.
void judge(const QByteArray& bytes, const QByteArray& format)
{
    const std::optional<QSize> whole = structureSize(format, bytes);
    if (!whole)
        return;
    const QSize header = headerSize(bytes, format);
    fuzz::check(header == *whole, "the structure reader read another size than Qt's reader",
                QString::fromLatin1(format) + QLatin1Char(' ') + sizeText(*whole) + QStringLiteral(" / ") + sizeText(header));
    if (qint64(header.width()) * header.height() > kDecodedPixels)
        return;
    const QImage image = decoded(bytes, format);
    fuzz::check(!image.isNull(), "a file called whole does not decode", QString::fromLatin1(format));
    fuzz::check(image.size() == *whole, "a file called whole decodes at another size", QString::fromLatin1(format));
}

// What a clean encode gives is never called damaged: a picture made of the input's bytes (its size,
// pixel format, palette and pixels), written by Qt as PNG and as JPEG with the writers' options.
void judgeCleanEncodes(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return;
    const auto byte = [&](qsizetype i) { return uchar(bytes[i % bytes.size()]); };
    constexpr QImage::Format kFormats[] = {QImage::Format_Mono,   QImage::Format_Indexed8, QImage::Format_Grayscale8,
                                           QImage::Format_Grayscale16, QImage::Format_RGB32, QImage::Format_ARGB32,
                                           QImage::Format_RGB888, QImage::Format_RGBA64};
    const uchar options = byte(2);
    QImage image(1 + byte(0) % 64, 1 + byte(1) % 64, kFormats[options % std::size(kFormats)]);
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8) {
        QList<QRgb> palette(image.format() == QImage::Format_Mono ? 2 : 1 + byte(3));
        for (qsizetype i = 0; i < palette.size(); ++i)
            palette[i] = qRgba(byte(4 + 4 * i), byte(5 + 4 * i), byte(6 + 4 * i), byte(7 + 4 * i));
        image.setColorTable(palette);
    }
    // An 8-bit index past the colour table is no picture at all (Qt's writers read past the table).
    const int colours = image.format() == QImage::Format_Indexed8 ? int(image.colorTable().size()) : 256;
    uchar* pixels = image.bits();
    for (qsizetype i = 0; i < image.sizeInBytes(); ++i)
        pixels[i] = uchar(byte(4 + i) % colours);
    for (const QByteArray& format : {QByteArray("png"), QByteArray("jpeg")}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(byte(3) % 101);
        writer.setProgressiveScanWrite(options & 0x10);
        writer.setOptimizedWrite(options & 0x20);
        if (!writer.write(image))
            continue;
        const std::optional<QSize> size = structureSize(format, buffer.data());
        fuzz::check(size.has_value(), "a clean encode is called damaged", QString::fromLatin1(format) + QLatin1Char(' ') +
                                                                           sizeText(image.size()) + QStringLiteral(" format %1").arg(int(image.format())));
        fuzz::check(*size == image.size(), "a clean encode is read at another size", QString::fromLatin1(format));
    }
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
    judge(bytes, "png");
    judge(bytes, "jpeg");
    judgeCleanEncodes(bytes);
    return 0;
}
