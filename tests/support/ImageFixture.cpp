/*
 * Makes pictures and PDFs whose content reveals how they were turned or which page they show, so a
 * test can check a conversion by looking at pixels. The write methods put a file at the given path
 * and report failure through their result. writePdf and showsPage share one page geometry, so a
 * change to the square in one must be made in the other.
 */
#include "tests/support/ImageFixture.h"

#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <libheif/heif.h>

#include <cstring>

QImage ImageFixture::marked(int width, int height)
{
    // Integer division sizes the mark: 10 pixels across give a red area 2 wide, and a side under 4
    // leaves no red at all.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 4, height / 4, Qt::red);
    return image;
}

bool ImageFixture::writeHeic(const QImage& source, const QString& path)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    // The chain stops at the first failure, so whatever was not obtained stays null and the
    // releases below can test for it.
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
              heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code == heif_error_Ok &&
              heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok;
    if (ok) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Rows are copied one at a time because the two images may pad them differently: 5 pixels
        // take 15 bytes, while QImage aligns its row to 16.
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + y * stride, rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 90);
        ok = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
             heif_context_write_to_file(context, path.toLocal8Bit().constData()).code == heif_error_Ok;
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}

bool ImageFixture::writeRotatedJpeg(const QImage& stored, const QString& path)
{
    QImageWriter writer(path, "jpeg");
    // The pixels are written as stored and only the orientation is recorded: a red corner stored
    // top left shows top right in a reader that honours it.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    return writer.write(stored);
}

bool ImageFixture::writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    QPainter painter;
    // With no pages the painter never begins, and the result is still true.
    if (pages > 0 && !painter.begin(&writer))
        return false;
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 200), QStringLiteral("Page %1").arg(i + 1));
        const QSizeF page(writer.width(), writer.height());
        // For page index 4, 4 % 3 is 1, so the square runs from 5/12 to 7/12 of the width, and
        // from 1/12 to 2/12 of the height.
        painter.fillRect(QRectF(((i % 3) / 3.0 + 1 / 12.0) * page.width(), page.height() / 12, page.width() / 6, page.height() / 12),
                         Qt::black);
    }
    if (pages > 0)
        painter.end();
    return true;
}

bool ImageFixture::showsPage(const QImage& image, int page)
{
    // The centre of each third's square.
    const auto markOf = [&](int third) {
        // The square starts 1/12 into its third and is 1/6 wide, which puts its centre at 1/6;
        // down the page, the middle of 1/12 and 2/12 is 1/8.
        return QPoint(int(((third % 3) / 3.0 + 1 / 6.0) * image.width()), int(image.height() / 8.0));
    };
    const auto dark = [&](QPoint at) { return qGray(image.pixel(at)) < 64; };
    for (int third = 0; third < 3; ++third) {
        // All three places must agree, so a wholly black or wholly white image matches no page.
        if (dark(markOf(third)) != (third == page % 3))
            return false;
    }
    return true;
}
