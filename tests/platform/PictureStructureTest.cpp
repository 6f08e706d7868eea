/*
 * PictureStructure judges PNG and JPEG bytes by their structure, and Qt's image reader serves as
 * the second opinion. The helpers take a picture apart into chunks or segments, or build one by
 * hand, so that a single part can be damaged while lengths and checksums still agree. Each case
 * then goes to both judges, and both have to match the verdict in the table. Whole pictures must
 * also yield their true size.
 */
#include "platform/image/PictureStructure.h"

#include "tests/support/ImageFixture.h"
#include "tests/support/TempHome.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <iterator>

using platform::PictureStructure;

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

bool decodes(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Holds the reader to the named format, so it cannot succeed by recognising another one in the
    // bytes.
    reader.setDecideFormatFromContent(false);
    return !reader.read().isNull();
}

// One PNG chunk with its length and a checksum that matches, as a forger or a careless encoder writes it.
QByteArray pngChunk(const char* type, const QByteArray& body)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), chunk.data());
    chunk += QByteArray(type, 4) + body;
    // A PNG checksum covers the type and the body but not the length, so the first 4 bytes are
    // left out.
    const QByteArray covered = chunk.mid(4);
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(covered.constData()), uInt(covered.size()))), crc.data());
    return chunk + crc;
}

QByteArray deflated(const QByteArray& raw)
{
    // compressBound() gives the largest size that may be needed. compress() then stores the real
    // size in the same variable, and the buffer is cut down to it.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()));
    out.resize(qsizetype(size));
    return out;
}

// A 4 x 2 grey PNG whose image data is the given bytes, every chunk's checksum right.
QByteArray greyPng(const QByteArray& imageData, const QByteArray& extraChunk = {})
{
    // Width and height are big-endian at offsets 0 and 4. The fields left at zero are valid
    // values, so only the sample depth has to be filled in.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(4, header.data());
    qToBigEndian<quint32>(2, header.data() + 4);
    header[8] = 8; // bits per sample; colour type 0, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + extraChunk + pngChunk("IDAT", imageData) +
           pngChunk("IEND", {});
}

// A JPEG's segments in order, a segment named by its marker.
struct Segment {
    uchar marker;
    QByteArray body;
};

std::vector<Segment> segments(const QByteArray& jpeg)
{
    std::vector<Segment> found;
    // Starts behind the two bytes of the start marker. Each step needs 4 bytes, for the marker and
    // the length.
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const auto marker = uchar(jpeg[at + 1]);
        if (marker == 0xD9)
            break;
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        // The length counts its own 2 bytes but not the marker. With a length of 67 the segment
        // ends at at + 69, and its body has 65 bytes.
        qsizetype end = at + 2 + length;
        if (marker == 0xDA) { // the scan's data up to the next marker that is not a restart
            // Inside scan data, 0xFF followed by 0 is an escaped data byte and 0xD0 to 0xD7 are
            // restart markers, so neither ends the scan.
            while (end + 1 < jpeg.size() && !(uchar(jpeg[end]) == 0xFF && uchar(jpeg[end + 1]) != 0 &&
                                               (uchar(jpeg[end + 1]) < 0xD0 || uchar(jpeg[end + 1]) > 0xD7)))
                ++end;
        }
        found.push_back({marker, jpeg.mid(at + 4, end - at - 4)});
        at = end;
    }
    return found;
}

QByteArray joined(const std::vector<Segment>& parts)
{
    QByteArray jpeg("\xFF\xD8", 2);
    for (const Segment& part : parts) {
        // A scan's body also holds the coded data, which its length field must not count. The
        // header size is worked out from the component count instead: with 3 components, 2 + 1 + 6
        // + 3 = 12.
        const qsizetype headerLength = part.marker == 0xDA ? 2 + 1 + 2 * uchar(part.body[0]) + 3 : part.body.size() + 2;
        jpeg += char(0xFF);
        jpeg += char(part.marker);
        jpeg += char(headerLength >> 8);
        jpeg += char(headerLength & 0xFF);
        jpeg += part.body;
    }
    return jpeg + QByteArray("\xFF\xD9", 2);
}

} // namespace

// The readers call whole what decodes and damaged what does not, where the damage keeps the file's
// outline: checksums that match over data that is not an image, tables a decoder refuses.
TEST(PictureStructureTest, WholeIsWhatDecodes)
{
    const QImage picture = ImageFixture::marked(40, 30);
    const QByteArray png = encoded(picture, "PNG");
    const QByteArray jpeg = encoded(picture, "JPEG");
    const std::vector<Segment> parts = segments(jpeg);
    // The damaged JPEGs are only meaningful if taking apart and joining changes nothing by itself.
    ASSERT_EQ(joined(parts), jpeg) << "the fixture's segments are read back whole";
    const auto without = [&](uchar marker) {
        std::vector<Segment> kept;
        std::copy_if(parts.begin(), parts.end(), std::back_inserter(kept), [&](const Segment& s) { return s.marker != marker; });
        return joined(kept);
    };
    // Edits the first segment with the marker only. joined() writes the length afresh, so a body
    // that grew still has a length that matches.
    const auto changed = [&](uchar marker, const std::function<void(QByteArray&)>& change) {
        std::vector<Segment> edited = parts;
        for (Segment& s : edited) {
            if (s.marker == marker) {
                change(s.body);
                break;
            }
        }
        return joined(edited);
    };
    const auto twice = [&](uchar marker) {
        std::vector<Segment> doubled;
        for (const Segment& s : parts) {
            doubled.push_back(s);
            if (s.marker == marker)
                doubled.push_back(s);
        }
        return joined(doubled);
    };
    // Two rows of 5 bytes: filter type 0, then 4 grey samples. rows.left(5) is therefore exactly
    // one row of the two that the header promises.
    const QByteArray rows = QByteArray(1, '\0') + QByteArray(4, 'a') + QByteArray(1, '\0') + QByteArray(4, 'b');

    struct Case {
        const char* what;
        QByteArray bytes;
        const char* format;
        bool whole;
    };
    // The case of a chunk type's first letter decides: "vlMn" may be skipped, "VLMN" must be
    // understood. PNG's filter types run from 0 to 4, so 7 is none. In the Huffman table b[1]
    // counts the codes of one bit; 3 cannot fit, as one bit has two values.
    const Case cases[] = {
        {"a PNG as Qt writes it", png, "png", true},
        {"a JPEG as Qt writes it", jpeg, "jpeg", true},
        {"a PNG made by hand", greyPng(deflated(rows)), "png", true},
        {"an ancillary chunk of a kind nobody knows", greyPng(deflated(rows), pngChunk("vlMn", "x")), "png", true},
        {"image data that does not inflate, its checksum right", greyPng(QByteArray("\x78\x9c", 2) + QByteArray(20, '\xEE')), "png", false},
        {"a filter type PNG does not have", greyPng(deflated(QByteArray(1, '\x07') + rows.mid(1))), "png", false},
        {"too few rows", greyPng(deflated(rows.left(5))), "png", false},
        {"a critical chunk of a kind nobody knows", greyPng(deflated(rows), pngChunk("VLMN", "x")), "png", false},
        {"no quantisation tables", without(0xDB), "jpeg", false},
        {"a sequential frame's scan twice", twice(0xDA), "jpeg", false},
        {"Huffman counts that are no prefix code", changed(0xC4, [](QByteArray& b) { b[1] = char(3); }), "jpeg", false},
        {"twelve bits a sample", changed(0xC0, [](QByteArray& b) { b[0] = char(12); }), "jpeg", false},
        {"a frame header longer than its components", changed(0xC0, [](QByteArray& b) { b.append(3, '\0'); }), "jpeg", false},
    };
    for (const Case& c : cases) {
        const std::optional<QSize> size = QByteArrayView(c.format) == "png" ? PictureStructure::pngSize(c.bytes)
                                                                            : PictureStructure::jpegSize(c.bytes);
        EXPECT_EQ(size.has_value(), c.whole) << c.what;
        EXPECT_EQ(decodes(c.bytes, c.format), c.whole) << c.what << ": Qt's reader judges otherwise";
    }
    // Width and height differ, so swapped sides would show.
    EXPECT_EQ(PictureStructure::pngSize(png), std::optional(QSize(40, 30)));
    EXPECT_EQ(PictureStructure::jpegSize(jpeg), std::optional(QSize(40, 30)));
}
