/*
 * Feeds good and deliberately damaged results to the verifier and compares its answer word for
 * word: nothing for a good file, a short reason for a bad one. Each case pairs an input and a
 * chosen output type with a function that makes the result file; the loop makes the file, asks for
 * the reason and compares. The first table covers sound, video, pictures, PDF and Office files,
 * the second the page images rendered from a PDF. The last test covers the message around a reason
 * and the setting that turns the checks off.
 */
#include "app/engine/ResultVerifier.h"

#include "platform/pdf/PdfPageRenderer.h"
#include "tests/support/ImageFixture.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"
#include "tests/support/ZipFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <functional>

using namespace vellumin;

namespace {

// Describes a conversion without running one, which is all the verifier is given besides the
// result's path. The input type is whatever follows the last dot, in lower case: Report.pdf gives
// "pdf" with "PDF" as its second text.
File job(const QString& input, const QString& outputType)
{
    const QString inputType = input.section(QLatin1Char('.'), -1).toLower();
    return File{FileType{inputType, inputType.toUpper()}, QUrl::fromLocalFile(input), FileType{outputType, outputType.toUpper()},
                std::nullopt, true};
}

// An unreadable file gives an empty array, the same as an empty file; cut and breakPngChunk then
// return false, so a case cannot go on with a missing fixture.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writing no bytes succeeds and leaves an empty file behind, which the empty.mp3 case depends on.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keeps the first share of a file, as a full disk or a broken transfer would.
bool cut(const QString& path, double share)
{
    const QByteArray bytes = bytesOf(path);
    return !bytes.isEmpty() && writeBytes(path, bytes.left(static_cast<qsizetype>(bytes.size() * share)));
}

// A well-formed PDF whose page tree holds no page.
QByteArray pdfWithoutPages()
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    const QByteArray objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"};
    for (qsizetype i = 0; i < 2; ++i) {
        // The offset has to be noted before the object is appended, since the cross-reference
        // table points at the object's first byte. The header takes 9 bytes, so object 1 starts at
        // 9 and object 2 at 58.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has three entries for two objects, because entry 0 is the head of the free list.
    pdf += "xref\n0 3\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Flips a byte inside a PNG's first IDAT chunk, so that its checksum no longer matches.
bool breakPngChunk(const QString& path)
{
    QByteArray bytes = bytesOf(path);
    // Finds the chunk's type. Its data starts 4 bytes later with the two-byte zlib header, so
    // offset 6 lies in the compressed data behind that header.
    const qsizetype idat = bytes.indexOf("IDAT");
    if (idat < 0 || idat + 8 >= bytes.size())
        return false;
    // XOR with a value other than zero changes the byte whatever it was, so the damage is certain.
    bytes[idat + 6] = static_cast<char>(bytes[idat + 6] ^ 0x55);
    return writeBytes(path, bytes);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Builds a sound ZIP of page pictures. Under the name of a Word file it shows that being a ZIP is
// not enough to pass.
bool pagesArchive(const QString& path, int pages)
{
    std::vector<ZipFixture::Entry> entries;
    for (int i = 0; i < pages; ++i)
        entries.push_back({QStringLiteral("Report_%1.png").arg(i), encoded(ImageFixture::marked(85, 110), "PNG")});
    return ZipFixture::write(path, entries);
}

// Flips a byte inside the image data of a PNG (its first IDAT chunk) or of a JPEG (its middle).
QByteArray withFlippedByte(QByteArray bytes)
{
    const qsizetype idat = bytes.indexOf("IDAT");
    const qsizetype at = idat >= 0 ? idat + 6 : bytes.size() / 2;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
}

// Keeps 60 percent, counted in whole bytes: 1000 bytes leave 600. The start of the file with its
// signature survives, so the damage shows further in.
QByteArray cutShort(const QByteArray& bytes)
{
    return bytes.left(bytes.size() * 6 / 10);
}

} // namespace

class ResultVerifierTest : public TempHomeTest {
protected:
    QString path(const QString& name) const { return scratch() + QLatin1Char('/') + name; }
};

// Results made by the real engines, some of them then damaged: each bad one is caught with its reason,
// each good one passes.
TEST_F(ResultVerifierTest, CatchesDamagedResultsWithTheirReason)
{
    // The inputs have known measures to check results against: 10 seconds of sound, 6 seconds of
    // picture with sound, a 64 × 48 picture, the same picture stored with a rotation, and a PDF of
    // two pages.
    const QString wav = path(QStringLiteral("talk.wav"));
    const QString clip = path(QStringLiteral("clip.mp4"));
    const QString photo = path(QStringLiteral("photo.png"));
    const QString rotated = path(QStringLiteral("rotated.jpg"));
    const QString report = path(QStringLiteral("Report.pdf"));
    ASSERT_TRUE(MediaFixture::tone(wav, 10));
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=160x120:rate=25:duration=6"), clip,
                                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=6"),
                                    QStringLiteral("-shortest"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}));
    // A second of picture over ten of sound: each alone is as long as its own stream.
    const QString early = path(QStringLiteral("early.mp4"));
    // There is no -shortest here, unlike for the clip above, so the two streams keep their
    // different lengths. A GIF made from this file lasts 1 second and an MP3 lasts 10; both must
    // pass, so a result has to be measured against the stream it can hold and not against the
    // longer one.
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=160x120:rate=25:duration=1"), early,
                                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=10"),
                                    QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}));
    ASSERT_TRUE(ImageFixture::marked(64, 48).save(photo));
    // Stored as 64 × 48 but meant to be seen as 48 × 64, which is the size a PNG made from it must
    // have.
    ASSERT_TRUE(ImageFixture::writeRotatedJpeg(ImageFixture::marked(64, 48), rotated));
    ASSERT_TRUE(ImageFixture::writePdf(report, 2));

    // The engine's own results, and damage done to copies of them.
    const auto encode = [&](const QString& from, const QString& to, const QStringList& extra = {}) {
        // The extra arguments follow the input, so that they act on the output: -an drops the
        // sound, -vn the picture, and -f wav writes a WAV file whatever its name says.
        QStringList args = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), from};
        args << extra << to;
        return QProcess::execute(QStringLiteral("ffmpeg"), args) == 0;
    };
    const auto image = [&](const QString& to, int width, int height) { return ImageFixture::marked(width, height).save(to); };
    // The smallest Office Open XML package: its content types and its main part.
    const auto office = [&](const QString& to, const char* mainPart) {
        // The parts hold placeholder XML, and the good Office cases still pass: what counts is
        // that the content types and the main part for the chosen type are there. The untyped.docx
        // case leaves out the first, sheet.pptx has the wrong second.
        return ZipFixture::write(to, {{QStringLiteral("[Content_Types].xml"), "<Types/>"}, {QString::fromLatin1(mainPart), "<x/>"}});
    };

    struct Case {
        const char* name;     // the result's file name
        QString input;
        const char* type;     // the output type chosen
        // Writes the result to the given path and returns false if that did not work, so that a
        // broken fixture is not taken for a verdict of the verifier.
        std::function<bool(const QString&)> make;
        const char* reason;   // empty: passes
    };
    // Cutting a file shows up in different ways. Sound at a steady rate still opens, and 60
    // percent of 10 seconds leaves 6.0. An MP4 from ffmpeg has its index at the end by default, so
    // the cut removes it and the file no longer opens. A ZIP also keeps its directory at the end,
    // so half an XLSX counts as a damaged archive, while plain text under an Office name is simply
    // not such a file.
    const Case cases[] = {
        {"good.mp3", wav, "mp3", [&](const QString& out) { return encode(wav, out); }, ""},
        {"good.mp4", clip, "mp4", [&](const QString& out) { return encode(clip, out); }, ""},
        {"good.gif", clip, "gif", [&](const QString& out) { return encode(clip, out); }, ""},
        {"picture.gif", early, "gif", [&](const QString& out) { return encode(early, out); }, ""},
        {"sound.mp3", early, "mp3", [&](const QString& out) { return encode(early, out); }, ""},
        {"good.png", rotated, "png", [&](const QString& out) { return image(out, 48, 64); }, ""},
        {"good.pdf", photo, "pdf", [&](const QString& out) { return ImageFixture::writePdf(out, 1); }, ""},
        {"good.docx", report, "docx", [&](const QString& out) { return office(out, "word/document.xml"); }, ""},
        {"good.xlsx", report, "xlsx", [&](const QString& out) { return office(out, "xl/workbook.xml"); }, ""},
        {"good.pptx", report, "pptx", [&](const QString& out) { return office(out, "ppt/presentation.xml"); }, ""},
        {"cut.mp3", wav, "mp3", [&](const QString& out) { return encode(wav, out) && cut(out, 0.6); },
         "it is shorter than the original (6.0 s of 10.0 s)"},
        {"cut.mp4", clip, "mp4", [&](const QString& out) { return encode(clip, out) && cut(out, 0.6); }, "it does not open as MP4"},
        {"cut.wav", wav, "wav", [&](const QString& out) { return encode(wav, out) && cut(out, 0.6); },
         "it is shorter than the original (6.0 s of 10.0 s)"},
        {"silent.mp4", clip, "mp4", [&](const QString& out) { return encode(clip, out, {QStringLiteral("-an")}); }, "it has no sound"},
        {"blind.mkv", clip, "mkv", [&](const QString& out) { return encode(clip, out, {QStringLiteral("-vn")}); }, "it has no picture"},
        {"wav.mp3", wav, "mp3", [&](const QString& out) { return encode(wav, out, {QStringLiteral("-f"), QStringLiteral("wav")}); },
         "it does not open as MP3"},
        {"empty.mp3", wav, "mp3", [&](const QString& out) { return writeBytes(out, {}); }, "it is empty"},
        {"nopages.pdf", photo, "pdf", [&](const QString& out) { return writeBytes(out, pdfWithoutPages()); }, "it has no pages"},
        {"twopages.pdf", photo, "pdf", [&](const QString& out) { return ImageFixture::writePdf(out, 2); }, "it has 2 pages of 1"},
        {"text.pdf", photo, "pdf", [&](const QString& out) { return writeBytes(out, "not a document"); }, "it is not a PDF file"},
        {"broken.png", photo, "png", [&](const QString& out) { return image(out, 64, 48) && breakPngChunk(out); },
         "it does not decode as PNG"},
        {"unturned.png", rotated, "png", [&](const QString& out) { return image(out, 64, 48); },
         "it is 64 × 48 pixels, not 48 × 64"},
        {"jpeg.png", photo, "png", [&](const QString& out) { return ImageFixture::marked(64, 48).save(out, "JPEG"); },
         "it is not a PNG file"},
        {"text.docx", report, "docx", [&](const QString& out) { return writeBytes(out, "some words"); }, "it is not a DOCX file"},
        {"pages.docx", report, "docx", [&](const QString& out) { return pagesArchive(out, 1); }, "it is not a DOCX file"},
        {"untyped.docx", report, "docx",
         [&](const QString& out) { return ZipFixture::write(out, {{QStringLiteral("word/document.xml"), "<w:document/>"}}); },
         "it is not a DOCX file"},
        {"sheet.pptx", report, "pptx", [&](const QString& out) { return office(out, "xl/workbook.xml"); }, "it is not a PPTX file"},
        {"cut.xlsx", report, "xlsx", [&](const QString& out) { return office(out, "xl/workbook.xml") && cut(out, 0.5); },
         "its archive is damaged"},
    };
    for (const Case& c : cases) {
        const QString result = path(QString::fromLatin1(c.name));
        // Stops the whole test at the first result that cannot be made; a wrong verdict, below,
        // lets the remaining cases run.
        ASSERT_TRUE(c.make(result)) << c.name;
        const auto reason = ResultVerifier::reason(job(c.input, QString::fromLatin1(c.type)), result);
        if (*c.reason == '\0')
            EXPECT_EQ(reason, std::nullopt) << c.name;
        else
            EXPECT_EQ(reason, std::optional(QString::fromUtf8(c.reason))) << c.name;
    }
}

// The pages of a PDF as the renderer makes them, as PNG and as JPG, in a ZIP or alone, and damage done
// to them: each damaged result is caught with its reason although no page is decoded.
TEST_F(ResultVerifierTest, PageImagesAreReadByTheirStructure)
{
    const QString report = path(QStringLiteral("Report.pdf"));
    const QString leaflet = path(QStringLiteral("Leaflet.pdf"));
    ASSERT_TRUE(ImageFixture::writePdf(report, 2));
    ASSERT_TRUE(ImageFixture::writePdf(leaflet, 1));
    // Renders both pages of the report in one format and returns their bytes in page order. On
    // failure the list comes back empty, and the size checks below stop the test before a page is
    // used.
    const auto rendered = [&](const QString& type) {
        const QString folder = path(QStringLiteral("rendered-") + type);
        std::vector<QByteArray> pages;
        if (!QDir().mkpath(folder) ||
            platform::PdfPageRenderer::renderPages(report, 2, type, folder, QStringLiteral("Report")) != std::optional(2))
            return pages;
        for (int i = 0; i < 2; ++i)
            pages.push_back(bytesOf(folder + QStringLiteral("/Report_%1.").arg(i) + type));
        return pages;
    };
    const std::vector<QByteArray> png = rendered(QStringLiteral("png"));
    const std::vector<QByteArray> jpg = rendered(QStringLiteral("jpg"));
    ASSERT_EQ(png.size(), 2u);
    ASSERT_EQ(jpg.size(), 2u);
    // Makes sure that the renderer wrote the format asked for; otherwise the cases that mix JPG
    // and PNG would mean nothing.
    ASSERT_TRUE(png[0].startsWith("\x89PNG") && jpg[0].startsWith("\xFF\xD8\xFF"));
    // Has the proportions of a rendered page at a thirtieth of its size (2550 / 30 = 85, 3300 / 30
    // = 110), so that its pixel count alone gives it away.
    const QByteArray smallPng = encoded(ImageFixture::marked(85, 110), "PNG");

    // Returns a function that writes the pages into an archive as Report_0, Report_1 and so on. It
    // owns its copy of the pages, because it runs in the loop below, long after the temporary list
    // in the table is gone.
    const auto zip = [](std::vector<QByteArray> pages, const char* extension) {
        return [pages = std::move(pages), extension](const QString& out) {
            std::vector<ZipFixture::Entry> entries;
            for (size_t i = 0; i < pages.size(); ++i)
                entries.push_back({QStringLiteral("Report/Report_%1.%2").arg(i).arg(QLatin1String(extension)), pages[i]});
            return ZipFixture::write(out, entries);
        };
    };
    // The counterpart of zip for a single page: the image itself is the result, as for the
    // one-page leaflet.
    const auto alone = [](QByteArray page) { return [page = std::move(page)](const QString& out) { return writeBytes(out, page); }; };

    struct Case {
        const char* name;
        QString input;
        const char* type;
        std::function<bool(const QString&)> make;
        const char* reason; // empty: passes
    };
    // In crc.zip a page is damaged after packing, so the archive itself is at fault. The flipped
    // and cut pages are packed after the damage, so the archive is sound and the fault is found in
    // the picture. Chopping 12 bytes removes a PNG's closing IEND chunk, chopping 2 a JPG's end
    // marker. Reasons count pages from 1, although the lists and file names start at 0: damage to
    // png[1] is reported as page 2. A lone image is called "it" instead.
    const Case cases[] = {
        {"good-png.zip", report, "png", zip(png, "png"), ""},
        {"good-jpg.zip", report, "jpg", zip(jpg, "jpg"), ""},
        {"good.png", leaflet, "png", alone(png[0]), ""},
        {"good.jpg", leaflet, "jpg", alone(jpg[0]), ""},
        {"crc.zip", report, "png",
         [&](const QString& out) { return zip(png, "png")(out) && ZipFixture::damageFirstEntry(out, png[0]); },
         "its archive is damaged"},
        {"short.zip", report, "png", zip({png[0]}, "png"), "it holds 1 pages of 2"},
        {"flipped-png.zip", report, "png", zip({png[0], withFlippedByte(png[1])}, "png"), "page 2 does not decode as PNG"},
        {"cut-png.zip", report, "png", zip({cutShort(png[0]), png[1]}, "png"), "page 1 does not decode as PNG"},
        {"no-end-png.zip", report, "png", zip({png[0], png[1].chopped(12)}, "png"), "page 2 does not decode as PNG"},
        {"cut-jpg.zip", report, "jpg", zip({jpg[0], cutShort(jpg[1])}, "jpg"), "page 2 does not decode as JPG"},
        {"no-end-jpg.zip", report, "jpg", zip({jpg[0].chopped(2), jpg[1]}, "jpg"), "page 1 does not decode as JPG"},
        {"jpg-for-png.zip", report, "png", zip({png[0], jpg[1]}, "png"), "page 2 does not decode as PNG"},
        {"small-page.zip", report, "png", zip({smallPng, png[1]}, "png"), "page 1 is 85 × 110 pixels, not 2550 × 3300"},
        {"flipped.png", leaflet, "png", alone(withFlippedByte(png[0])), "it does not decode as PNG"},
        {"cut.jpg", leaflet, "jpg", alone(cutShort(jpg[0])), "it does not decode as JPG"},
        {"small.png", leaflet, "png", alone(smallPng), "it is 85 × 110 pixels, not 2550 × 3300"},
    };
    for (const Case& c : cases) {
        const QString result = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(c.make(result)) << c.name;
        // The output type stays png or jpg even where the result is a ZIP; the number of pages in
        // the input PDF decides which of the two is expected.
        const auto reason = ResultVerifier::reason(job(c.input, QString::fromLatin1(c.type)), result);
        if (*c.reason == '\0')
            EXPECT_EQ(reason, std::nullopt) << c.name;
        else
            EXPECT_EQ(reason, std::optional(QString::fromUtf8(c.reason))) << c.name;
    }
}

TEST_F(ResultVerifierTest, TheFailureSaysWhyAndTheDeploymentCanTurnChecksOff)
{
    // The reason is put behind a fixed sentence, which is why the reasons above start in lower
    // case and have no full stop.
    EXPECT_EQ(ResultVerifier::failureText(QStringLiteral("it has no sound")),
              QStringLiteral("The converted file did not pass its check: it has no sound"));
    // Checks are on as long as no setting says otherwise. The question is asked before and after
    // the file is written, so the answer has to follow a change of the configuration within the
    // same process.
    EXPECT_TRUE(ResultVerifier::enabled());
    writeConfig(QStringLiteral("[conversion]\nverifyResults=false\n"));
    EXPECT_FALSE(ResultVerifier::enabled());
}
