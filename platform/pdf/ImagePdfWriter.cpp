/*
 * Writes PDF files by hand, one page per picture at one point per pixel. JPEG bytes go in
 * unchanged after their header is read, while a QImage is unpacked to RGB, with any alpha as a
 * separate mask, and compressed. Both routes end in a Page record, which document turns into
 * numbered objects through PdfBuilder. Turning a picture upright is left to the drawing matrix, so
 * stored pixels are never rotated.
 */
#include "platform/pdf/ImagePdfWriter.h"

#include <QTransform>

#include <array>
#include <vector>

namespace platform {

namespace {

struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;
    bool adobe = false;
};

// Walks the marker segments up to the first frame header, which holds the size and the component
// count. Gives nothing if the data ends, the scan starts or a segment overruns the data before
// that header is found.
std::optional<JpegInfo> readJpegInfo(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype size = data.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return std::nullopt;
    JpegInfo info;
    qsizetype i = 2;
    while (i + 4 <= size) {
        if (bytes[i] != 0xFF) {
            ++i;
            continue;
        }
        const unsigned char marker = bytes[i + 1];
        // 0xFF may be repeated as fill before a marker; moving one byte lets the last 0xFF pair
        // with the real marker code.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone with no length field, so reading one would take unrelated
        // bytes for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        // The length is big-endian and counts its own two bytes but not the marker: 0x00 0x11 is
        // 17, so the next segment starts 19 bytes after i. A value under 2 is impossible.
        const int length = (bytes[i + 2] << 8) | bytes[i + 3];
        if (length < 2 || i + 2 + length > size)
            return std::nullopt;
        if (marker == 0xEE && length >= 7 && data.mid(i + 4, 5) == QByteArray("Adobe"))
            info.adobe = true;
        // C4, C8 and CC lie in the same range but are not frame headers: Huffman tables, a
        // reserved code and arithmetic coding conditions.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // Eight bytes of length reach exactly to the component count at i + 9, and the check above
        // has already shown that they lie inside the data.
        if (startOfFrame && length >= 8) {
            if (bytes[i + 4] != 8)
                return std::nullopt; // PDF readers take 8-bit DCT only
            info.height = (bytes[i + 5] << 8) | bytes[i + 6];
            info.width = (bytes[i + 7] << 8) | bytes[i + 8];
            info.components = bytes[i + 9];
            if (info.width <= 0 || info.height <= 0 || (info.components != 1 && info.components != 3 && info.components != 4))
                return std::nullopt;
            return info;
        }
        if (marker == 0xDA || marker == 0xD9)
            return std::nullopt;
        i += 2 + length;
    }
    return std::nullopt;
}

QByteArray num(double value)
{
    // Fixed notation, since PDF numbers have no exponent form. The loop stops once the point is
    // gone, so 400.0000 becomes 400 and keeps its own zeros, and 612.5000 becomes 612.5.
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text;
}

// Maps the image's unit square to the page, turning the stored pixels upright.
QTransform placement(int width, int height, int orientation, double& pageWidth, double& pageHeight)
{
    const double w = width;
    const double h = height;
    // Orientations 5 to 8 exchange the axes, so a stored 400 by 300 picture gets a page 300 wide
    // and 400 high.
    const bool swapped = orientation >= 5 && orientation <= 8;
    pageWidth = swapped ? h : w;
    pageHeight = swapped ? w : h;
    // PDF draws an image in a unit square with its top row at y = 1; this puts that row at pixel y
    // = 0, counting downwards as the orientation matrices below expect.
    const QTransform unitToPixels(w, 0, 0, -h, 0, h);
    QTransform pixelsToDisplay;
    switch (orientation) {
    case 2: pixelsToDisplay = QTransform(-1, 0, 0, 1, w, 0); break;
    case 3: pixelsToDisplay = QTransform(-1, 0, 0, -1, w, h); break;
    case 4: pixelsToDisplay = QTransform(1, 0, 0, -1, 0, h); break;
    case 5: pixelsToDisplay = QTransform(0, 1, 1, 0, 0, 0); break;
    case 6: pixelsToDisplay = QTransform(0, 1, -1, 0, h, 0); break;
    case 7: pixelsToDisplay = QTransform(0, -1, -1, 0, h, w); break;
    case 8: pixelsToDisplay = QTransform(0, -1, 1, 0, 0, w); break;
    default: break;
    }
    const QTransform displayToPage(1, 0, 0, -1, 0, pageHeight);
    // Qt applies the leftmost matrix first. With 400 by 300 and orientation 6, the stored top-left
    // corner goes from (0, 1) to pixel (0, 0), to (300, 0) on display and to (300, 400) on the
    // page, its top right.
    return unitToPixels * pixelsToDisplay * displayToPage;
}

// Collects the objects and their byte offsets for the cross-reference table. Each reserved number
// must be written with object before finish, or its entry keeps offset 0.
class PdfBuilder {
public:
    PdfBuilder() { m_out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    // Numbers start at 1, because object 0 is the head of the free list; the offset of number n is
    // kept at index n - 1.
    int reserve() { m_offsets.push_back(0); return static_cast<int>(m_offsets.size()); }
    void object(int number, const QByteArray& dictionary, const QByteArray* stream = nullptr)
    {
        m_offsets[static_cast<size_t>(number - 1)] = m_out.size();
        m_out += QByteArray::number(number) + " 0 obj\n" + dictionary;
        if (stream) {
            m_out += "\nstream\n";
            m_out += *stream;
            m_out += "\nendstream";
        }
        m_out += "\nendobj\n";
    }
    QByteArray finish(int root)
    {
        const qsizetype xref = m_out.size();
        m_out += "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
        // Each entry must be exactly 20 bytes, hence the ten padded digits and the space before
        // the newline.
        for (qsizetype offset : m_offsets)
            m_out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        m_out += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root " + QByteArray::number(root) +
                 " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return m_out;
    }

private:
    QByteArray m_out;
    std::vector<qsizetype> m_offsets;
};

using PageImage = ImagePdfWriter::Page;

// One page per picture, each the picture's own size, in the given order.
QByteArray document(const std::vector<PageImage>& images)
{
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int pages = pdf.reserve();
    QByteArray kids;
    // Numbers are handed out before anything is written, as the page list and each page refer to
    // objects that come later in the file. One picture without a mask takes 1 to 5; a mask takes
    // 6. A mask number of 0 means none.
    std::vector<std::array<int, 4>> numbers; // page, image, contents, mask
    for (const PageImage& picture : images) {
        const int page = pdf.reserve();
        const int image = pdf.reserve();
        const int contents = pdf.reserve();
        const int mask = picture.maskData ? pdf.reserve() : 0;
        numbers.push_back({page, image, contents, mask});
        kids += (kids.isEmpty() ? "" : " ") + QByteArray::number(page) + " 0 R";
    }
    pdf.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
    pdf.object(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(images.size()) + " >>");
    for (size_t i = 0; i < images.size(); ++i) {
        const PageImage& picture = images[i];
        const auto [page, image, contents, mask] = numbers[i];
        double pageWidth = 0;
        double pageHeight = 0;
        const QTransform m = placement(picture.width, picture.height, picture.orientation, pageWidth, pageHeight);
        // The six numbers follow the order of PDF's cm operator. For 400 by 300 with orientation 6
        // they are 0, -400, 300, 0, 0 and 400.
        const QByteArray drawing = "q " + num(m.m11()) + ' ' + num(m.m12()) + ' ' + num(m.m21()) + ' ' + num(m.m22()) + ' ' +
                                   num(m.dx()) + ' ' + num(m.dy()) + " cm /Im0 Do Q";
        pdf.object(page, "<< /Type /Page /Parent " + QByteArray::number(pages) + " 0 R /MediaBox [0 0 " + num(pageWidth) +
                             ' ' + num(pageHeight) + "] /Resources << /XObject << /Im0 " + QByteArray::number(image) +
                             " 0 R >> >> /Contents " + QByteArray::number(contents) + " 0 R >>");
        QByteArray dictionary = "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(picture.width) + " /Height " +
                                QByteArray::number(picture.height) + ' ' + picture.imageDictionary;
        if (picture.maskData)
            dictionary += " /SMask " + QByteArray::number(mask) + " 0 R";
        dictionary += " /Length " + QByteArray::number(picture.imageData.size()) + " >>";
        pdf.object(image, dictionary, &picture.imageData);
        pdf.object(contents, "<< /Length " + QByteArray::number(drawing.size()) + " >>", &drawing);
        if (picture.maskData) {
            pdf.object(mask, "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(picture.width) + " /Height " +
                                 QByteArray::number(picture.height) +
                                 " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length " +
                                 QByteArray::number(picture.maskData->size()) + " >>",
                       &*picture.maskData);
        }
    }
    return pdf.finish(catalog);
}

// A zlib stream, as FlateDecode reads it (qCompress puts a length in front).
QByteArray flate(const QByteArray& raw)
{
    return qCompress(raw).mid(4);
}

std::optional<PageImage> jpegPage(const QByteArray& jpeg, int exifOrientation)
{
    const auto info = readJpegInfo(jpeg);
    if (!info)
        return std::nullopt;
    QByteArray dictionary = "/BitsPerComponent 8 /Filter /DCTDecode /ColorSpace ";
    if (info->components == 1)
        dictionary += "/DeviceGray";
    else if (info->components == 3)
        dictionary += "/DeviceRGB";
    else
        dictionary += info->adobe ? "/DeviceCMYK /Decode [1 0 1 0 1 0 1 0]" : "/DeviceCMYK";
    return PageImage{info->width, info->height, exifOrientation, dictionary, jpeg, std::nullopt};
}

PageImage imagePage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(static_cast<qsizetype>(rgb.width()) * rgb.height() * 3);
    // Copies row by row because QImage pads rows to four bytes: a row 5 pixels wide has 15 bytes
    // of colour in 16, and the padding would skew the picture.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<qsizetype>(rgb.width()) * 3);
    PageImage page{rgb.width(), rgb.height(), 1, "/BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /FlateDecode", flate(pixels),
                   std::nullopt};
    // The RGB copy has lost its alpha, so it is taken from the source image, one byte per pixel at
    // the same size, as the mask dictionary declares.
    if (image.hasAlphaChannel()) {
        const QImage alphaChannel = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray maskPixels;
        maskPixels.reserve(static_cast<qsizetype>(rgb.width()) * rgb.height());
        for (int y = 0; y < alphaChannel.height(); ++y)
            maskPixels.append(reinterpret_cast<const char*>(alphaChannel.constScanLine(y)), alphaChannel.width());
        page.maskData = flate(maskPixels);
    }
    return page;
}

} // namespace

std::optional<QByteArray> ImagePdfWriter::fromJpeg(const QByteArray& jpeg, int exifOrientation)
{
    const auto page = jpegPage(jpeg, exifOrientation);
    if (!page)
        return std::nullopt;
    return document({*page});
}

QByteArray ImagePdfWriter::fromImage(const QImage& image)
{
    return document({imagePage(image)});
}

void ImagePdfWriter::Pages::addImage(const QImage& image)
{
    m_pages.push_back(imagePage(image));
}

// A JPEG that cannot be read returns false and leaves the pages collected so far as they were.
bool ImagePdfWriter::Pages::addJpeg(const QByteArray& jpeg, int exifOrientation)
{
    auto page = jpegPage(jpeg, exifOrientation);
    if (page)
        m_pages.push_back(std::move(*page));
    return page.has_value();
}

QByteArray ImagePdfWriter::Pages::document() const
{
    // The qualified name is needed: inside this member, plain document would find the member
    // itself and not the free function.
    return platform::document(m_pages);
}

} // namespace platform
