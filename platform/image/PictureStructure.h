#pragma once

#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace platform {

// PNG and JPEG files judged by their structure, none of their pixels decoded: cheap enough for every
// page of a result of dozens of pages, and what a full disk, a cut transfer or a changed byte leaves
// behind breaks it.
class PictureStructure {
public:
    // A PNG's chunks read in order: the signature, IHDR first, every chunk's CRC, the image data in one
    // run of IDAT chunks that opens with a zlib header, IEND last and nothing after it. Its size, or
    // nothing when it is damaged.
    static std::optional<QSize> pngSize(QByteArrayView bytes);
    // A JPEG's segments read in order: SOI, every segment within the file, one frame header before the
    // first scan, each scan's data up to the marker after it, EOI last and nothing after it. A JPEG has
    // no checksum: a changed byte inside a scan goes unseen, as it does when it is decoded (libjpeg also
    // decodes a JPEG cut short, filling in the rest). Its size, or nothing when it is damaged.
    static std::optional<QSize> jpegSize(QByteArrayView bytes);
};

} // namespace platform
