/*
 * Reads raster pictures by two routes: files that libheif recognises by their first bytes go
 * through libheif, the rest through Qt's image readers, with vector and document formats turned
 * away. The format is judged by content and not by the file's extension. The cheap checks read
 * headers only, while decode() returns upright pixels. Both full decoding and the JPEG trial first
 * raise Qt's process-wide allocation limit.
 */
#include "platform/image/ImageDecoder.h"

#include "platform/image/HeifHandles.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

bool isHeif(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The signature check needs 12 bytes: a box size, the box type and the main brand, four bytes
    // each. A shorter file cannot be HEIF.
    const QByteArray head = file.read(12);
    if (head.size() < 12)
        return false;
    const heif_filetype_result result =
        heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), static_cast<int>(head.size()));
    // "Maybe" is let through, as the real decoding settles it; a HEIF kind that libheif reports as
    // unsupported goes to Qt's readers.
    return result == heif_filetype_yes_supported || result == heif_filetype_maybe;
}

// Goes from context to primary image to pixels. The raw pointers are wrapped only after their call
// succeeds, and the owners are released in reverse order, the context last.
std::optional<QImage> decodeHeif(const QString& path)
{
    HeifContext context(heif_context_alloc());
    if (!context)
        return std::nullopt;
    if (heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    HeifImageHandle handle(rawHandle);
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image* rawImage = nullptr;
    // libheif applies the file's rotation and mirroring while decoding.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    HeifImage image(rawImage);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0)
        return std::nullopt;
    // The view only borrows libheif's buffer, which is freed on return, hence the deep copy. The
    // stride is passed because rows may be padded beyond width times 3 or 4 bytes, and the format
    // must match the chroma requested above.
    const QImage view(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    return view.copy();
}

// Room for kMaxPixels at 8 bytes a pixel (16-bit channels), in megabytes.
void raiseAllocationLimit()
{
    static std::once_flag once;
    // 268435456 pixels x 8 bytes / 1048576 gives 2048 megabytes.
    std::call_once(once, [] { QImageReader::setAllocationLimit(static_cast<int>(ImageDecoder::kMaxPixels * 8 / (1024 * 1024))); });
}

bool isVectorOrDocument(const QByteArray& format)
{
    return format == "svg" || format == "svgz" || format == "pdf";
}

} // namespace

std::optional<QImage> ImageDecoder::decode(const QString& path)
{
    raiseAllocationLimit();
    if (isHeif(path))
        return decodeHeif(path);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead() || isVectorOrDocument(reader.format()))
        return std::nullopt;
    const QSize size = reader.size();
    // Refuses an oversized picture before its pixels are read. A format that declares no size
    // passes here and is held only by Qt's allocation limit.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

// For files read by Qt this is the stored size, before any orientation is applied; uprightSize()
// swaps the sides where needed.
std::optional<QSize> ImageDecoder::declaredSize(const QString& path)
{
    if (isHeif(path)) {
        HeifContext context(heif_context_alloc());
        if (!context || heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
            return std::nullopt;
        heif_image_handle* rawHandle = nullptr;
        if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
            return std::nullopt;
        HeifImageHandle handle(rawHandle);
        return QSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    return size.isValid() ? std::optional(size) : std::nullopt;
}

bool ImageDecoder::jpegDecodes(const QString& path)
{
    raiseAllocationLimit();
    QImageReader reader(path, "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels)
        return false;
    // A 4000 x 3000 picture is read at 500 x 375, which takes far less memory. The lower bound of
    // 1 keeps a side under 8 pixels from becoming 0.
    reader.setScaledSize(QSize(std::max(1, size.width() / 8), std::max(1, size.height() / 8)));
    return !reader.read().isNull();
}

bool ImageDecoder::looksLikeImage(const QString& path)
{
    if (isHeif(path))
        return true;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && !isVectorOrDocument(reader.format());
}

} // namespace platform
