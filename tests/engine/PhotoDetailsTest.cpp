/*
 * Checks what becomes of a photo's EXIF block when the photo is converted to JPG, PNG, WEBP or PDF
 * with its details removed, kept, or kept without the location. The source JPEG is assembled from
 * a picture encoded by Qt and a block built with libexif, and the block found in a result is
 * parsed into a small record to compare. Providers report through a delegate, so a test waits
 * until that delegate has ended before it looks at the output. Blocks occur with and without their
 * six-byte prefix, and the helpers differ in which form they take.
 */
#include "app/engine/PdfConversionProvider.h"
#include "app/engine/UIKitConversionProvider.h"

#include "platform/AppPaths.h"
#include "platform/image/PhotoDetails.h"

#include "tests/support/ImageFixture.h"
#include "tests/support/TempHome.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <libexif/exif-data.h>

#include <cstring>

using namespace vellumin;

namespace {

// The ended flag is set on success and on failure, so a wait on it also stops when the conversion
// fails; finished then stays empty.
struct Outcome : LocalConversionDelegate {
    std::optional<QUrl> finished;
    bool ended = false;
    void didFinishLocalConversion(const QUrl& url) override { finished = url; ended = true; }
    void didFailLocalConversion(const QString&) override { ended = true; }
    void didUpdateLocalProgress(double) override {}
};

// Adds an ASCII entry to one IFD. The size includes the terminating NUL, as EXIF text does:
// "Owlphone" gives 8 + 1 = 9 bytes and, at one byte per component, 9 components.
void addText(ExifData* data, ExifIfd ifd, ExifTag tag, const char* text)
{
    // An entry frees its data through the allocator it was created with, so the text buffer has to
    // come from this same ExifMem.
    ExifMem* mem = exif_mem_new_default();
    ExifEntry* entry = exif_entry_new_mem(mem);
    const auto size = static_cast<unsigned int>(std::strlen(text) + 1);
    entry->data = static_cast<unsigned char*>(exif_mem_alloc(mem, size));
    std::memcpy(entry->data, text, size);
    entry->size = size;
    entry->components = size;
    entry->format = EXIF_FORMAT_ASCII;
    entry->tag = tag;
    exif_content_add_entry(data->ifd[ifd], entry);
    // The IFD holds its own reference to the entry, and the entry one to the allocator, so both
    // outlive these two releases.
    exif_entry_unref(entry);
    exif_mem_unref(mem);
}

// A photo's details as a phone writes them: camera, copyright, date, where it was taken, and an
// orientation that asks for a quarter turn.
QByteArray phoneExif()
{
    ExifData* data = exif_data_new();
    // Has to match the order given to exif_set_short below; with the two swapped, the 6 would read
    // back as 1536.
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    addText(data, EXIF_IFD_0, EXIF_TAG_MAKE, "Owlphone");
    addText(data, EXIF_IFD_0, EXIF_TAG_COPYRIGHT, "Ada Example");
    addText(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2026:06:01 12:00:00");
    addText(data, EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF), "N");
    ExifEntry* orientation = exif_entry_new();
    // exif_entry_initialize gets its byte order and memory through the entry's parents, so the
    // entry must already be in an IFD when it is called.
    exif_content_add_entry(data->ifd[EXIF_IFD_0], orientation);
    exif_entry_initialize(orientation, EXIF_TAG_ORIENTATION);
    // Orientation 6 asks for a quarter turn clockwise: 40 × 30 stored pixels are shown as 30 × 40.
    exif_set_short(orientation->data, EXIF_BYTE_ORDER_INTEL, 6);
    exif_entry_unref(orientation);
    unsigned char* saved = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &saved, &size);
    exif_data_unref(data);
    QByteArray block(reinterpret_cast<const char*>(saved), static_cast<qsizetype>(size));
    free(saved);
    return block; // with its "Exif\0\0" prefix
}

// The defaults describe a file without details. Orientation 0 is no valid EXIF value, so it stands
// for a missing entry.
struct Seen {
    bool any = false;
    QString make;
    QString copyright;
    QString date;
    int orientation = 0;
    bool location = false;
};

// Takes the block without its prefix, as PhotoDetails::read and embedded handle it, and puts the
// prefix back because libexif looks for it.
Seen seen(const QByteArray& exif)
{
    Seen facts;
    if (exif.isEmpty())
        return facts;
    // The explicit length keeps the two NULs, at which a plain C string would end.
    const QByteArray prefixed = QByteArray("Exif\0\0", 6) + exif;
    ExifData* data = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(prefixed.constData()),
                                             static_cast<unsigned int>(prefixed.size()));
    if (!data)
        return facts;
    facts.any = true;
    auto text = [data](ExifIfd ifd, ExifTag tag) {
        ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
        // The stored size counts the terminator, so the NULs are removed to let the text equal a
        // plain literal.
        return entry ? QString::fromLatin1(reinterpret_cast<const char*>(entry->data), int(entry->size)).remove(QChar(u'\0'))
                     : QString();
    };
    facts.make = text(EXIF_IFD_0, EXIF_TAG_MAKE);
    facts.copyright = text(EXIF_IFD_0, EXIF_TAG_COPYRIGHT);
    facts.date = text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    if (ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        facts.orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
    // One GPS entry of whatever kind counts as a location, so the fixture's lone latitude
    // reference is enough.
    facts.location = data->ifd[EXIF_IFD_GPS]->count > 0;
    exif_data_unref(data);
    return facts;
}

// The EXIF chunk of an extended WEBP.
QByteArray webpExif(const QByteArray& webp)
{
    // Chunks start after the 12-byte RIFF header; each has a four-letter name, a little-endian
    // size and its data.
    qsizetype at = 12;
    while (at + 8 <= webp.size()) {
        const quint32 size = qFromLittleEndian<quint32>(webp.constData() + at + 4);
        if (webp.mid(at, 4) == "EXIF")
            return webp.mid(at + 8, size);
        // Odd-sized data is followed by a padding byte that the size leaves out: a chunk of 5
        // bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size % 2);
    }
    return {};
}

} // namespace

class PhotoDetailsTest : public TempHomeTest {
protected:
    // Writes a 40 × 30 JPEG with the phone's details. Checks here are EXPECT, since gtest's ASSERT
    // macros need a function returning void.
    QString photo()
    {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(ImageFixture::marked(40, 30).save(&buffer, "JPEG"));
        const QByteArray exif = phoneExif();
        QByteArray segment("\xFF\xE1\0\0", 4);
        // A JPEG segment's length is big-endian and counts its own two bytes but not the marker: a
        // 200-byte block gives 202.
        qToBigEndian<quint16>(static_cast<quint16>(exif.size() + 2), segment.data() + 2);
        const QString path = scratch() + QStringLiteral("/Holiday.jpg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The APP1 segment goes right behind the two-byte start marker, ahead of all other
        // segments.
        file.write(jpeg.left(2) + segment + exif + jpeg.mid(2));
        return path;
    }

    // Returns the path of the result, or an empty string if the conversion failed or did not end
    // in time.
    QString convert(const QString& in, const QString& to, PhotoDetails details)
    {
        File file{FileType{QStringLiteral("jpg"), QStringLiteral("jpg")}, QUrl::fromLocalFile(in), FileType{to, to},
                  QStringLiteral("out-%1").arg(++m_runs), true};
        file.options.photoDetails = details;
        UIKitConversionProvider provider;
        auto outcome = std::make_shared<Outcome>();
        provider.delegate = outcome;
        provider.convert(file);
        // Pictures are encoded on a worker; the outcome comes back to this thread's event loop.
        EXPECT_TRUE(waitUntil([&] { return outcome->ended; }));
        return outcome->finished ? outcome->finished->toLocalFile() : QString();
    }
    // Numbers the outputs, so that the runs within one test get different names.
    int m_runs = 0;
};

TEST_F(PhotoDetailsTest, DetailsAreKeptOrLeftOutAsChosen)
{
    const QString in = photo();
    // Without a location in the source, the cases that expect none in the result would prove
    // nothing.
    ASSERT_TRUE(seen(platform::PhotoDetails::read(in)).location) << "the fixture has a location";
    struct Case {
        const char* to;
        PhotoDetails details;
        bool kept;
        bool location;
    };
    const Case cases[] = {
        {"jpg", PhotoDetails::remove, false, false}, {"png", PhotoDetails::remove, false, false},
        {"jpg", PhotoDetails::keep, true, true},     {"png", PhotoDetails::keep, true, true},
        {"jpg", PhotoDetails::keepWithoutLocation, true, false},
        {"png", PhotoDetails::keepWithoutLocation, true, false},
        {"webp", PhotoDetails::remove, false, false},
        {"webp", PhotoDetails::keep, true, true},
        {"webp", PhotoDetails::keepWithoutLocation, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " " + std::to_string(static_cast<int>(c.details)));
        const QString out = convert(in, QString::fromLatin1(c.to), c.details);
        ASSERT_FALSE(out.isEmpty());
        // QImageReader does not apply an orientation unless told to, so the size below is that of
        // the stored pixels.
        QImageReader reader(out);
        const QImage picture = reader.read();
        EXPECT_EQ(picture.size(), QSize(30, 40)) << "upright, and still a picture every reader opens";
        const Seen facts = seen(platform::PhotoDetails::read(out));
        EXPECT_EQ(facts.any, c.kept);
        EXPECT_EQ(facts.location, c.location);
        if (c.kept) {
            EXPECT_EQ(facts.make, QStringLiteral("Owlphone"));
            EXPECT_EQ(facts.copyright, QStringLiteral("Ada Example"));
            EXPECT_EQ(facts.date, QStringLiteral("2026:06:01 12:00:00"));
            EXPECT_EQ(facts.orientation, 1) << "the picture is upright now; turning it again would be wrong";
        }
    }
}

// A photo as a PDF page keeps its own picture data; its details go, stay, or stay without the place.
TEST_F(PhotoDetailsTest, APdfOfAPhotoCarriesTheDetailsAsChosen)
{
    const QString in = photo();
    QFile original(in);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // From the start-of-scan marker on, a JPEG holds its compressed picture; finding these bytes
    // unchanged in the PDF rules out a second encoding.
    const QByteArray scan = bytes.mid(bytes.indexOf("\xFF\xDA"));
    struct Case {
        PhotoDetails details;
        bool kept;
        bool location;
    };
    for (const Case& c : {Case{PhotoDetails::remove, false, false}, Case{PhotoDetails::keep, true, true},
                          Case{PhotoDetails::keepWithoutLocation, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.details));
        File file{FileType{QStringLiteral("jpg"), QStringLiteral("jpg")}, QUrl::fromLocalFile(in),
                  FileType{QStringLiteral("pdf"), QStringLiteral("pdf")}, QStringLiteral("page-%1").arg(++m_runs), true};
        file.options.photoDetails = c.details;
        auto provider = std::make_shared<PdfConversionProvider>();
        auto outcome = std::make_shared<Outcome>();
        provider->delegate = outcome;
        provider->convert(file);
        ASSERT_TRUE(waitUntil([&] { return outcome->ended; }));
        ASSERT_TRUE(outcome->finished);
        QFile pdf(outcome->finished->toLocalFile());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray document = pdf.readAll();
        EXPECT_TRUE(document.contains(scan)) << "the picture data is the photo's own";
        const qsizetype exif = document.indexOf(QByteArray("Exif\0\0", 6));
        // The rest of the PDF goes along with the block. That does no harm, because offsets in a
        // block count from its own start.
        const Seen facts = exif < 0 ? Seen{} : seen(document.mid(exif + 6));
        EXPECT_EQ(facts.any, c.kept);
        EXPECT_EQ(facts.location, c.location);
        if (c.kept) {
            EXPECT_EQ(facts.make, QStringLiteral("Owlphone"));
        }
    }
}

TEST_F(PhotoDetailsTest, WebpGetsAnExifChunkAndStillDecodes)
{
    QByteArray webp;
    QBuffer buffer(&webp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ImageFixture::marked(40, 30).save(&buffer, "WEBP", 80));
    // Drops the six prefix bytes, as an EXIF chunk is compared here without them.
    const QByteArray exif = phoneExif().mid(6);
    const QByteArray extended = platform::PhotoDetails::embedded(webp, "WEBP", exif);
    EXPECT_EQ(webpExif(extended), exif);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(extended, "WEBP"));
    EXPECT_EQ(decoded.size(), QSize(40, 30));
}
