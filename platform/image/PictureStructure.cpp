#include "platform/image/PictureStructure.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// CRC-32 as PNG and ZIP use it (reflected 0xEDB88320), eight bytes a step.
class Crc32 {
public:
    static quint32 of(const uchar* data, size_t size)
    {
        static const Tables tables = makeTables();
        quint32 crc = 0xFFFFFFFFu;
        for (; size >= 8; data += 8, size -= 8) {
            const quint32 low = qFromLittleEndian<quint32>(data) ^ crc;
            const quint32 high = qFromLittleEndian<quint32>(data + 4);
            crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^ tables[4][low >> 24] ^
                  tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^ tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
        }
        for (; size > 0; ++data, --size)
            crc = tables[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
        return ~crc;
    }

private:
    using Tables = std::array<std::array<quint32, 256>, 8>;
    static Tables makeTables()
    {
        Tables tables{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 crc = i;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
            tables[0][i] = crc;
        }
        for (size_t i = 0; i < 256; ++i)
            for (size_t step = 1; step < 8; ++step)
                tables[step][i] = (tables[step - 1][i] >> 8) ^ tables[0][tables[step - 1][i] & 0xFF];
        return tables;
    }
};

// The bits a pixel takes, for a bit depth that fits the colour type; 0 when it does not fit.
int pngPixelBits(uchar depth, uchar colour)
{
    const bool fits = [&] {
        switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
        }
    }();
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    return fits ? depth * kChannels[colour] : 0;
}

// The rows of a PNG's image data in the order they are stored (Adam7's seven passes when interlaced),
// each a filter byte and its pixels. Walks the inflated data and says where it stops fitting.
class PngRows {
public:
    PngRows(quint32 width, quint32 height, int pixelBits, bool interlaced)
        : m_width(width)
        , m_height(height)
        , m_pixelBits(pixelBits)
        , m_pass(interlaced ? 0 : kWhole)
    {
        startPass();
    }

    // Takes the next inflated bytes; false when they do not fit the rows (a filter type PNG does not
    // have, or data after the last row).
    bool take(const uchar* data, size_t size)
    {
        while (size > 0) {
            if (m_pass > kWhole)
                return false;
            if (m_left == 0) {
                if (*data > 4)
                    return false;
                ++data;
                --size;
                m_left = m_rowBytes;
                continue;
            }
            const size_t step = size_t(std::min<quint64>(m_left, size));
            data += step;
            size -= step;
            m_left -= step;
            if (m_left == 0)
                nextRow();
        }
        return true;
    }
    bool complete() const { return m_pass > kWhole; }

private:
    static constexpr int kWhole = 7; // not interlaced: one pass of every row
    void startPass()
    {
        // Adam7: the first column and row of each pass and the steps between them.
        constexpr int kX[] = {0, 4, 0, 2, 0, 1, 0, 0};
        constexpr int kY[] = {0, 0, 4, 0, 2, 0, 1, 0};
        constexpr int kDx[] = {8, 8, 4, 4, 2, 2, 1, 1};
        constexpr int kDy[] = {8, 8, 8, 4, 4, 2, 2, 1};
        for (; m_pass <= kWhole; m_pass += m_pass == 6 ? 2 : 1) {
            const quint64 columns = m_width > quint32(kX[m_pass]) ? (m_width - kX[m_pass] + kDx[m_pass] - 1) / kDx[m_pass] : 0;
            m_rows = m_height > quint32(kY[m_pass]) ? (m_height - kY[m_pass] + kDy[m_pass] - 1) / kDy[m_pass] : 0;
            if (columns > 0 && m_rows > 0) {
                m_rowBytes = (columns * quint64(m_pixelBits) + 7) / 8;
                return;
            }
        }
    }
    void nextRow()
    {
        if (--m_rows > 0)
            return;
        m_pass += m_pass == 6 ? 2 : 1; // past the last Adam7 pass, or past the whole image
        startPass();
    }

    quint64 m_width;
    quint64 m_height;
    int m_pixelBits;
    int m_pass;
    quint64 m_rows = 0;
    quint64 m_rowBytes = 0;
    quint64 m_left = 0; // of the current row's pixels; 0 before its filter byte
};

// Inflates a PNG's image data as it arrives, chunk by chunk, keeping none of it.
class PngData {
public:
    explicit PngData(PngRows rows)
        : m_rows(rows)
    {
        // The window the stream's header asks for, as PNG decoders take it.
        m_open = inflateInit2(&m_stream, 0) == Z_OK;
        m_failed = !m_open;
    }
    ~PngData()
    {
        if (m_open)
            inflateEnd(&m_stream);
    }
    PngData(const PngData&) = delete;
    PngData& operator=(const PngData&) = delete;

    // The next chunk's bytes; false once they cannot be the image's data.
    bool take(const uchar* data, quint32 size)
    {
        if (size == 0)
            return !m_failed;
        if (m_failed || m_ended)
            return fail(); // nothing may follow the stream's end
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = size;
        for (;;) {
            m_stream.next_out = m_out.data();
            m_stream.avail_out = uInt(m_out.size());
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            const size_t made = m_out.size() - m_stream.avail_out;
            if (!m_rows.take(m_out.data(), made))
                return fail();
            if (result == Z_STREAM_END) {
                m_ended = true;
                return m_stream.avail_in == 0 || fail();
            }
            if (result == Z_BUF_ERROR && made == 0 && m_stream.avail_in == 0)
                return true; // the rest comes in the next chunk
            if (result != Z_OK)
                return fail();
            if (m_stream.avail_in == 0 && m_stream.avail_out != 0)
                return true;
        }
    }
    // The stream ended, its checksum matching, exactly after the last row.
    bool complete() const { return !m_failed && m_ended && m_rows.complete(); }

private:
    bool fail()
    {
        m_failed = true;
        return false;
    }

    PngRows m_rows;
    z_stream m_stream{};
    std::array<Bytef, 16384> m_out{};
    bool m_open = false;
    bool m_failed = false;
    bool m_ended = false;
};

bool isLetter(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::optional<QSize> PictureStructure::pngSize(QByteArrayView bytes)
{
    constexpr QByteArrayView kSignature("\x89PNG\r\n\x1a\n", 8);
    // What decoders refuse however whole the file: their size limits.
    constexpr quint32 kMostPixels = 1000000;          // a side, libpng's default
    constexpr quint32 kLargestChunk = 8000000;        // other than image data, libpng's default
    if (!bytes.startsWith(kSignature))
        return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    std::optional<QSize> shape;
    uchar colour = 0;
    quint64 largestData = 0; // the most image data a chunk may hold
    bool palette = false;
    enum class Data { before, in, after } stage = Data::before;
    std::unique_ptr<PngData> inflated;
    for (qsizetype at = kSignature.size();;) {
        if (size - at < 12)
            return std::nullopt; // a chunk cut short, or no IEND
        const quint32 length = qFromBigEndian<quint32>(data + at);
        if (length > 0x7FFFFFFFu || qsizetype(length) > size - at - 12)
            return std::nullopt;
        const uchar* type = data + at + 4;
        const uchar* body = type + 4;
        if (!std::all_of(type, type + 4, isLetter))
            return std::nullopt;
        if (Crc32::of(type, length + 4) != qFromBigEndian<quint32>(body + length))
            return std::nullopt;
        const QByteArrayView name(reinterpret_cast<const char*>(type), 4);
        at += 12 + qsizetype(length);
        if (!shape) {
            if (name != "IHDR" || length != 13)
                return std::nullopt;
            const quint32 width = qFromBigEndian<quint32>(body);
            const quint32 height = qFromBigEndian<quint32>(body + 4);
            colour = body[9];
            const int pixelBits = pngPixelBits(body[8], colour);
            if (width == 0 || height == 0 || width > kMostPixels || height > kMostPixels || pixelBits == 0 || body[10] != 0 ||
                body[11] != 0 || body[12] > 1)
                return std::nullopt;
            shape = QSize(int(width), int(height));
            // libpng's bound on one IDAT chunk: the whole image's rows and deflate's overhead on them.
            const bool interlaced = body[12] == 1;
            const quint64 rowFactor = (quint64(width) * pixelBits + 7) / 8 + 1 + (interlaced ? 6 : 0);
            const quint64 rowsData = quint64(height) * rowFactor;
            largestData = std::min<quint64>(rowsData + 6 + 5 * (rowsData / std::min<quint64>(rowFactor, 32566) + 1), 0x7FFFFFFFu);
            inflated = std::make_unique<PngData>(PngRows(width, height, pixelBits, interlaced));
        } else if (name == "IDAT") {
            if (stage == Data::after || (colour == 3 && !palette) || length > largestData)
                return std::nullopt;
            stage = Data::in;
            if (!inflated->take(body, length))
                return std::nullopt;
        } else if (name == "IEND") {
            if (stage == Data::before || length != 0 || at != size || !inflated->complete())
                return std::nullopt;
            return shape;
        } else {
            if (length > kLargestChunk)
                return std::nullopt;
            if (name == "PLTE") {
                // One palette, before the image data, of whole entries, in a picture with colour.
                if (palette || stage != Data::before || length == 0 || length % 3 != 0 || length > 768 || (colour & 2) == 0)
                    return std::nullopt;
                palette = true;
            } else if (!(type[0] & 0x20)) {
                return std::nullopt; // a critical chunk that PNG decoders do not know (IHDR again among them)
            }
            if (stage == Data::in)
                stage = Data::after;
        }
    }
}

std::optional<QSize> PictureStructure::jpegSize(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    constexpr int kLargestSide = 65500; // libjpeg's
    struct Component {
        uchar id;
        uchar horizontal;
        uchar vertical;
        uchar table;
    };
    std::optional<QSize> frame;
    bool progressive = false;
    std::vector<Component> components;
    std::array<bool, 4> quantTables{};
    std::array<std::array<bool, 4>, 2> huffmanTables{}; // DC, AC
    bool scanned = false;
    std::vector<uchar> scannedOnce; // the components that had their scan
    for (qsizetype at = 2;;) {
        if (at >= size || data[at] != 0xFF)
            return std::nullopt;
        while (at < size && data[at] == 0xFF) // fill bytes
            ++at;
        if (at >= size)
            return std::nullopt;
        const uchar marker = data[at++];
        if (marker == 0xD9)
            return frame && scanned && at == size ? frame : std::nullopt;
        // Baseline, extended and progressive frames with Huffman coding, their tables, restart
        // intervals, scans, application data and comments: what libjpeg decodes. Anything else fails.
        const bool known = marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC4 || marker == 0xDB ||
                           marker == 0xDD || marker == 0xDA || (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!known || size - at < 2)
            return std::nullopt;
        const int length = (data[at] << 8) | data[at + 1];
        if (length < 2 || length > size - at)
            return std::nullopt;
        const uchar* body = data + at + 2;
        const int bodyLength = length - 2;
        at += length;
        if (marker >= 0xC0 && marker <= 0xC2) {
            if (frame || bodyLength < 6)
                return std::nullopt;
            const int height = (body[1] << 8) | body[2];
            const int width = (body[3] << 8) | body[4];
            const int count = body[5];
            if (body[0] != 8 || width == 0 || height == 0 || width > kLargestSide || height > kLargestSide ||
                (count != 1 && count != 3 && count != 4) || bodyLength != 6 + 3 * count)
                return std::nullopt;
            int blocks = 0;
            for (int i = 0; i < count; ++i) {
                const uchar* c = body + 6 + 3 * i;
                const Component component{c[0], uchar(c[1] >> 4), uchar(c[1] & 15), c[2]};
                if (component.horizontal < 1 || component.horizontal > 4 || component.vertical < 1 || component.vertical > 4 ||
                    component.table > 3 ||
                    std::any_of(components.begin(), components.end(), [&](const Component& o) { return o.id == component.id; }))
                    return std::nullopt;
                blocks += component.horizontal * component.vertical;
                components.push_back(component);
            }
            // libjpeg upsamples by whole factors only, and an interleaved scan holds at most ten blocks.
            const auto widest = std::max_element(components.begin(), components.end(), [](const Component& a, const Component& b) { return a.horizontal < b.horizontal; });
            const auto tallest = std::max_element(components.begin(), components.end(), [](const Component& a, const Component& b) { return a.vertical < b.vertical; });
            for (const Component& component : components) {
                if (widest->horizontal % component.horizontal != 0 || tallest->vertical % component.vertical != 0)
                    return std::nullopt;
            }
            if (count > 1 && blocks > 10)
                return std::nullopt;
            frame = QSize(width, height);
            progressive = marker == 0xC2;
        } else if (marker == 0xDB) {
            for (int i = 0; i < bodyLength;) {
                const int precision = body[i] >> 4;
                const int table = body[i] & 15;
                const int tableLength = 1 + 64 * (precision + 1);
                if (precision > 1 || table > 3 || bodyLength - i < tableLength)
                    return std::nullopt;
                quantTables[size_t(table)] = true;
                i += tableLength;
            }
        } else if (marker == 0xC4) {
            for (int i = 0; i < bodyLength;) {
                if (bodyLength - i < 17)
                    return std::nullopt;
                const int kind = body[i] >> 4;
                const int table = body[i] & 15;
                if (kind > 1 || table > 3)
                    return std::nullopt;
                // The counts must make a prefix code that leaves the all-ones code unused, as libjpeg
                // builds it.
                int symbols = 0;
                quint32 code = 0;
                for (int bits = 1; bits <= 16; ++bits) {
                    const int count = body[i + bits];
                    symbols += count;
                    code += quint32(count);
                    if (count > 0 && code >= (1u << bits))
                        return std::nullopt;
                    code <<= 1;
                }
                if (symbols > 256 || bodyLength - i - 17 < symbols)
                    return std::nullopt;
                // A DC table's symbols are bit counts of at most 15.
                if (kind == 0 && std::any_of(body + i + 17, body + i + 17 + symbols, [](uchar s) { return s > 15; }))
                    return std::nullopt;
                huffmanTables[size_t(kind)][size_t(table)] = true;
                i += 17 + symbols;
            }
        } else if (marker == 0xDD) {
            if (bodyLength != 2)
                return std::nullopt;
        } else if (marker == 0xDA) {
            if (!frame || bodyLength < 1)
                return std::nullopt;
            const int count = body[0];
            if (count < 1 || count > 4 || bodyLength != 4 + 2 * count)
                return std::nullopt;
            const int first = body[1 + 2 * count];
            const int last = body[2 + 2 * count];
            const int high = body[3 + 2 * count] >> 4;
            const int low = body[3 + 2 * count] & 15;
            if (progressive) {
                const bool dc = first == 0;
                if ((dc && last != 0) || (!dc && (first > last || last > 63 || count != 1)) || (high != 0 && low != high - 1) || low > 13)
                    return std::nullopt;
            } else if (first != 0 || last != 63 || high != 0 || low != 0) {
                return std::nullopt;
            }
            const bool usesDc = first == 0 && high == 0;
            const bool usesAc = last > 0;
            std::vector<uchar> seen;
            for (int i = 0; i < count; ++i) {
                // A sequential frame gives each component one scan.
                if (!progressive && std::find(scannedOnce.begin(), scannedOnce.end(), body[1 + 2 * i]) != scannedOnce.end())
                    return std::nullopt;
                const uchar id = body[1 + 2 * i];
                const int dcTable = body[2 + 2 * i] >> 4;
                const int acTable = body[2 + 2 * i] & 15;
                const auto component = std::find_if(components.begin(), components.end(), [&](const Component& c) { return c.id == id; });
                if (component == components.end() || std::find(seen.begin(), seen.end(), id) != seen.end() || dcTable > 3 || acTable > 3 ||
                    !quantTables[component->table] || (usesDc && !huffmanTables[0][size_t(dcTable)]) ||
                    (usesAc && !huffmanTables[1][size_t(acTable)]))
                    return std::nullopt;
                seen.push_back(id);
            }
            scannedOnce.insert(scannedOnce.end(), seen.begin(), seen.end());
            scanned = true;
            // The scan's data runs to the first 0xFF that is neither a stuffed zero nor a restart marker.
            for (;;) {
                const void* found = std::memchr(data + at, 0xFF, size_t(size - at));
                if (!found)
                    return std::nullopt;
                at = static_cast<const uchar*>(found) - data;
                if (at + 1 >= size)
                    return std::nullopt;
                const uchar next = data[at + 1];
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                    at += 2;
                else if (next == 0xFF)
                    ++at;
                else
                    break;
            }
        }
    }
}

} // namespace platform
