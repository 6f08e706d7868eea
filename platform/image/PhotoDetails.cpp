/*
 * Moves a photo's EXIF block between files at the byte level, without decoding or re-encoding
 * pixels here. Reading picks a container parser from the first twelve bytes, and each parser
 * returns the bare TIFF structure, or an empty array when it finds none or the layout breaks. That
 * bare form is what the cleaning and embedding steps take, so a caller reads, cleans, then embeds,
 * and an empty block passes through to leave the picture unchanged. Each container adds its own
 * framing: a JPEG segment with a prefix, a PNG chunk with a CRC, or a padded RIFF chunk. Stripping
 * a JPEG is independent of that path.
 */
#include "platform/image/PhotoDetails.h"

#include "platform/image/HeifHandles.h"

#include <QFile>
#include <QtEndian>

#include <libexif/exif-data.h>
#include <zlib.h>

#include <memory>

namespace platform {

namespace {

// The explicit length keeps both trailing zero bytes; built from the literal alone, the array
// would end after "Exif".
const QByteArray kExifPrefix("Exif\0\0", 6);

// libexif counts references, so the handle drops its one reference on every return path.
struct ExifDataUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifHandle = std::unique_ptr<ExifData, ExifDataUnref>;

QByteArray fromJpeg(const QByteArray& bytes)
{
    // Segments from SOI to the first scan; APP1 with the Exif prefix holds the block.
    qsizetype at = 2;
    // Four bytes cover the marker and its length field, so both can be read before the segment
    // itself is checked.
    while (at + 4 <= bytes.size() && static_cast<uchar>(bytes[at]) == 0xFF) {
        const uchar marker = static_cast<uchar>(bytes[at + 1]);
        if (marker == 0xDA || marker == 0xD9)
            break;
        // The length counts its own two bytes but not the marker: 16 means 14 bytes of body and a
        // next segment 18 bytes on.
        const int length = qFromBigEndian<quint16>(bytes.constData() + at + 2);
        if (length < 2 || at + 2 + length > bytes.size())
            break;
        const QByteArray body = bytes.mid(at + 4, length - 2);
        if (marker == 0xE1 && body.startsWith(kExifPrefix))
            return body.mid(kExifPrefix.size());
        at += 2 + length;
    }
    return {};
}

// Walks the chunks up to the first IDAT, so an eXIf chunk behind the picture data is not found.
// CRCs are not checked.
QByteArray fromPng(const QByteArray& bytes)
{
    qsizetype at = 8;
    // Twelve bytes are a chunk's fixed cost: length, type and CRC, four each. IHDR with its 13
    // bytes of data therefore moves the walk from 8 to 33.
    while (at + 12 <= bytes.size()) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        if (qsizetype(length) > bytes.size() - at - 12)
            break;
        if (type == "eXIf")
            return bytes.mid(at + 8, length);
        if (type == "IDAT")
            break;
        at += 12 + length;
    }
    return {};
}

// libheif opens the file by its path and finds the primary image; only the first Exif block of
// that image is used.
QByteArray fromHeif(const QString& path)
{
    HeifContext context(heif_context_alloc());
    if (!context || heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    // Declared after the context, so it is destroyed before it, on the early returns too.
    HeifImageHandle handle(rawHandle);
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), "Exif", &id, 1) < 1)
        return {};
    QByteArray block(static_cast<qsizetype>(heif_image_handle_get_metadata_size(handle.get(), id)), '\0');
    if (block.size() < 4 || heif_image_handle_get_metadata(handle.get(), id, block.data()).code != heif_error_Ok)
        return {};
    // The block starts with the offset of the TIFF header behind these four bytes.
    const quint32 offset = qFromBigEndian<quint32>(block.constData());
    // The size was checked to be at least 4, so the subtraction cannot wrap. An offset of 6, for
    // example, skips an "Exif\0\0" and starts the result at byte 10.
    if (offset > quint32(block.size() - 4))
        return {};
    return block.mid(4 + offset);
}

// A WEBP's EXIF chunk (RIFF chunks are padded to an even size); some writers start it as JPEG does.
QByteArray fromWebp(const QByteArray& bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WEBP")
        return {};
    qsizetype at = 12;
    // Image chunks are stepped over, not treated as the end, because EXIF comes after them in a
    // WEBP.
    while (at + 8 <= bytes.size()) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (size > quint32(bytes.size() - at - 8))
            return {};
        if (bytes.mid(at, 4) == "EXIF") {
            const QByteArray exif = bytes.mid(at + 8, size);
            return exif.startsWith(kExifPrefix) ? exif.mid(kExifPrefix.size()) : exif;
        }
        // The size field leaves out the padding: a chunk of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
    return {};
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), chunk.data());
    chunk += type + data;
    uLong crc = crc32(0L, Z_NULL, 0);
    // The CRC covers the type and the data but not the length, hence the start at byte 4.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.constData() + 4), static_cast<uInt>(chunk.size() - 4));
    QByteArray tail(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(crc), tail.data());
    return chunk + tail;
}

// The size field holds the unpadded length, which is how fromWebp finds the exact end of the data
// again.
QByteArray riffChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk = type + QByteArray(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(data.size()), chunk.data() + 4);
    chunk += data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

// A simple WEBP (one VP8 or VP8L chunk) becomes an extended one with an EXIF chunk.
QByteArray intoWebp(const QByteArray& webp, const QByteArray& exif)
{
    // Thirty bytes reach the end of the VP8 height field: 12 of RIFF header, 8 of chunk header and
    // 10 of frame header.
    if (webp.size() < 30 || !webp.startsWith("RIFF") || webp.mid(8, 4) != "WEBP")
        return webp;
    const QByteArray first = webp.mid(12, 4);
    const QByteArray image = webp.mid(12);
    int width = 0;
    int height = 0;
    const uchar* data = reinterpret_cast<const uchar*>(webp.constData()) + 20;
    if (first == "VP8 ") {
        width = qFromLittleEndian<quint16>(data + 6) & 0x3fff;
        height = qFromLittleEndian<quint16>(data + 8) & 0x3fff;
    } else if (first == "VP8L") {
        // Behind a signature byte, VP8L packs width and height as 14 bits each, both stored less
        // one.
        const quint32 bits = qFromLittleEndian<quint32>(data + 1);
        width = int(bits & 0x3fff) + 1;
        height = int((bits >> 14) & 0x3fff) + 1;
    } else {
        return webp; // extended already: left as it is
    }
    QByteArray header(10, '\0');
    header[0] = 0x08; // EXIF present
    auto put24 = [&header](int offset, int value) {
        header[offset] = static_cast<char>(value & 0xff);
        header[offset + 1] = static_cast<char>((value >> 8) & 0xff);
        header[offset + 2] = static_cast<char>((value >> 16) & 0xff);
    };
    // VP8X also stores the sides less one, in 24 little-endian bits: a width of 4000 is written as
    // 3999, bytes 9F 0F 00.
    put24(4, width - 1);
    put24(7, height - 1);
    // VP8X has to be the first chunk and EXIF follows the image. The RIFF size below counts
    // everything after its own field, "WEBP" included.
    QByteArray body = "WEBP" + riffChunk("VP8X", header) + image + riffChunk("EXIF", exif);
    QByteArray riff = "RIFF" + QByteArray(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(body.size()), riff.data() + 4);
    return riff + body;
}

} // namespace

QByteArray PhotoDetails::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Peeking leaves the position at the start, so the reads below still return the file from its
    // first byte.
    const QByteArray head = file.peek(12);
    // Only the first mebibyte is loaded, as the details stand before the first scan; a segment
    // running past that limit ends the walk.
    if (head.startsWith("\xFF\xD8\xFF"))
        return fromJpeg(file.read(1024 * 1024));
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return fromPng(file.readAll());
    // This matches other ISO media files as well, such as MP4; one that libheif cannot read gives
    // an empty result.
    if (head.mid(4, 4) == "ftyp")
        return fromHeif(path);
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return fromWebp(file.readAll());
    return {};
}

QByteArray PhotoDetails::cleaned(const QByteArray& exif, bool dropLocation)
{
    if (exif.isEmpty())
        return {};
    // libexif expects the prefix that read() removed, so it is put back for parsing and taken off
    // again after saving.
    const QByteArray prefixed = kExifPrefix + exif;
    ExifHandle data(exif_data_new_from_data(reinterpret_cast<const unsigned char*>(prefixed.constData()),
                                            static_cast<unsigned int>(prefixed.size())));
    if (!data)
        return {};
    // The picture written is upright already.
    if (ExifEntry* orientation = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        exif_set_short(orientation->data, exif_data_get_byte_order(data.get()), 1);
    if (dropLocation) {
        ExifContent* gps = data->ifd[EXIF_IFD_GPS];
        // Removing an entry closes the gap and lowers the count, so index 0 is the next one until
        // none is left.
        while (gps && gps->count > 0)
            exif_content_remove_entry(gps, gps->entries[0]);
    }
    unsigned char* saved = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data.get(), &saved, &size);
    if (!saved)
        return {};
    // The array takes its own copy, after which the buffer libexif allocated can be freed.
    QByteArray block(reinterpret_cast<const char*>(saved), static_cast<qsizetype>(size));
    free(saved);
    return block.startsWith(kExifPrefix) ? block.mid(kExifPrefix.size()) : block;
}

QByteArray PhotoDetails::embedded(const QByteArray& encoded, const char* format, const QByteArray& exif)
{
    if (exif.isEmpty())
        return encoded;
    const QByteArray name(format);
    if (name == "JPEG" && encoded.startsWith("\xFF\xD8")) {
        const QByteArray body = kExifPrefix + exif;
        // The 16-bit length counts itself, leaving 65533 bytes of body, or 65527 of EXIF after the
        // prefix. A bigger block is left out and the picture returned as it came.
        if (body.size() + 2 > 0xFFFF)
            return encoded; // larger than one segment holds
        QByteArray segment("\xFF\xE1\0\0", 4);
        qToBigEndian<quint16>(static_cast<quint16>(body.size() + 2), segment.data() + 2);
        segment += body;
        // After JFIF's APP0, where readers look for it.
        qsizetype at = 2;
        // APP0's length excludes its marker, so the usual 16 gives 20: SOI, the marker and 16
        // bytes.
        if (encoded.size() > 6 && static_cast<uchar>(encoded[3]) == 0xE0)
            at = 4 + qFromBigEndian<quint16>(encoded.constData() + 4);
        return encoded.left(at) + segment + encoded.mid(at);
    }
    if (name == "PNG" && encoded.size() > 33) {
        // Behind IHDR (8 bytes of signature, 25 of IHDR), before the picture data.
        return encoded.left(33) + pngChunk("eXIf", exif) + encoded.mid(33);
    }
    if (name == "WEBP")
        return intoWebp(encoded, exif);
    return encoded;
}

// Copies the segments to keep into a new array until the first scan. Every failure returns the
// input itself, never the partly built copy.
QByteArray PhotoDetails::withoutDetails(const QByteArray& jpeg)
{
    if (!jpeg.startsWith("\xFF\xD8"))
        return jpeg;
    QByteArray kept = jpeg.left(2);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size()) {
        if (static_cast<uchar>(jpeg[at]) != 0xFF)
            return jpeg;
        const uchar marker = static_cast<uchar>(jpeg[at + 1]);
        // In FF FF E1 the walk moves to the second FF, which then pairs with E1. Fill bytes are
        // not copied.
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA) // the scan: the picture data follows to the end
            return kept + jpeg.mid(at);
        const qsizetype length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (length < 2 || at + 2 + length > jpeg.size())
            return jpeg;
        // APP1 and APP13 go whatever they contain; others, such as APP2 with a colour profile,
        // stay.
        if (marker != 0xE1 && marker != 0xED)
            kept += jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    return jpeg;
}

} // namespace platform
