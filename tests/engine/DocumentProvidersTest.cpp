/*
 * Runs real conversions of pictures, PDF, HTML, DOC and audio on files made on the spot, then
 * opens the results to check their content. Most tests go through run(), which sends a job to the
 * dispatcher and keeps the event loop turning until an Outcome arrives, since the engines work off
 * the main thread and report back to it. Others call a provider, the page renderer or the office
 * converter directly. Names, page sizes, pixels and failure messages are compared exactly or
 * within set bounds, and a loopback server counts attempts to reach the network.
 */
#include "app/engine/ConversionRecorder.h"
#include "app/engine/LocalFileConverter.h"
#include "app/engine/PdfConversionProvider.h"
#include "app/engine/ResultVerifier.h"
#include "app/engine/UIKitConversionProvider.h"
#include "app/engine/WrittenPages.h"
#include "app/storage/LocalFileManager.h"
#include "platform/AppPaths.h"
#include "platform/office/OfficeConverter.h"
#include "platform/pdf/PdfPageRenderer.h"

#include "tests/support/ImageFixture.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPdfDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QElapsedTimer>

#include <sys/stat.h>
#include <zip.h>

using namespace vellumin;

namespace {

// Keeps the last result and counts finishes and failures together in reports, so a conversion that
// reports twice, or once each way, can be told from a proper single outcome.
struct Outcome : LocalConversionDelegate {
    std::optional<QUrl> finished;
    std::optional<QString> failed;
    int reports = 0;
    void didFinishLocalConversion(const QUrl& url) override { finished = url; ++reports; }
    void didFailLocalConversion(const QString& message) override { failed = message; ++reports; }
    void didUpdateLocalProgress(double) override {}
};

// The types are given apart from the path, so a case can declare a type that the file's ending
// contradicts, as DispatcherChoosesInOrder does with p.jpg as docx.
File job(const QString& path, const QString& inputType, const QString& outputType)
{
    return File{FileType{inputType, inputType}, QUrl::fromLocalFile(path), FileType{outputType, outputType}, std::nullopt, true};
}

// Compared word for word with what the delegate receives, so a change of wording in the engines
// has to be repeated here.
const QString kNotSupported = QStringLiteral("Export failed, file content not supported by local conversion.");

// A web server on loopback that answers nothing and only counts who knocks.
class Listener {
public:
    Listener()
    {
        // Port 0 lets the system pick a free port. url() asks the server for the number, so it
        // gives a usable address only after this call.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is drained until
            // it returns null. This runs from the event loop: a connection is counted only once
            // the main thread turns.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                socket->close();
            }
        });
    }
    QByteArray url(const char* path) const
    {
        return "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + path;
    }
    QTcpServer server;
    int connections = 0;
};

// A PNG that claims a picture of the given size, with a few bytes of image data behind the claim.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // Highest byte first, as PNG stores its numbers: 17000 is 0x4268 and becomes 00 00 42 68.
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xFF);
        return bytes;
    };
    // Builds one PNG chunk: the length, the type, the data and a checksum. The length counts the
    // data alone, while the checksum covers type and data, which is why body joins those two
    // first.
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : body) {
            // Without the cast a byte of 0x80 or more could be sign-extended and spoil the upper
            // bits of the checksum.
            crc ^= static_cast<quint8>(byte);
            // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is
            // mixed in only when the bit shifted out was 1.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return bigEndian(static_cast<quint32>(data.size())) + body + bigEndian(crc ^ 0xFFFFFFFFu);
    };
    // 8-bit RGBA, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5)) +
           chunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", {});
}

// Processes whose command line names this text.
int processesNaming(const QString& text)
{
    // Counts by searching /proc, so it sees processes that the test did not start itself. The
    // arguments in cmdline are separated by zero bytes, so the text has to lie within a single
    // argument to be found.
    int count = 0;
    QDirIterator proc(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (proc.hasNext()) {
        QFile commandLine(proc.next() + QStringLiteral("/cmdline"));
        // A process can end between being listed and being opened. The open then fails and the
        // process is not counted.
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(text.toLocal8Bit()))
            ++count;
    }
    return count;
}

bool isRed(QRgb pixel)
{
    // The bounds leave room for the small colour shifts of JPEG encoding and of page rendering, so
    // one check serves lossless and lossy results alike.
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

bool isWhite(QRgb pixel)
{
    return qGray(pixel) > 220;
}

} // namespace

// path() names a test's own files in the scratch folder, and temp() names the place where a result
// is expected. run() reports its findings as non-fatal failures and returns the Outcome in any
// case, so the caller has to check finished or failed before using them.
class DocumentProvidersTest : public TempHomeTest {
protected:
    QString path(const QString& name) const { return scratch() + QLatin1Char('/') + name; }
    QString temp(const QString& name) const { return temporaryResult(name); }

    // Runs one conversion through the dispatcher, as the conversion manager does.
    std::shared_ptr<Outcome> run(const File& file, int timeoutMs = 90000)
    {
        // Passes reports on to a shared Outcome, which outlives the manager and the dispatcher
        // when run() returns.
        struct Manager : LocalFileConverterProtocol {
            std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
            void didFinishLocalConversion(const QUrl& url) override { outcome->didFinishLocalConversion(url); }
            void didFailLocalConversion(const QString& m) override { outcome->didFailLocalConversion(m); }
            void didUpdateLocalProgress(double) override {}
        };
        auto manager = std::make_shared<Manager>();
        auto dispatcher = LocalFileConverter::create(manager);
        // Files that are meant to fail must be accepted here as well, missing.html for one: their
        // failure has to come through the delegate, not from this question.
        EXPECT_TRUE(dispatcher->canConvert(file));
        dispatcher->convert(file);
        EXPECT_TRUE(waitUntil([&] { return manager->outcome->reports > 0; }, timeoutMs));
        // The condition is never met on purpose. The loop turns for another 100 ms, so that a
        // second report would arrive in time to break the count checked next.
        waitUntil([] { return false; }, 100);
        EXPECT_EQ(manager->outcome->reports, 1);
        return manager->outcome;
    }
};

TEST_F(DocumentProvidersTest, DispatcherChoosesInOrder)
{
    const QImage picture = ImageFixture::marked(40, 30);
    ASSERT_TRUE(picture.save(path(QStringLiteral("p.jpg")), "JPEG"));
    // A single frame is enough, since this test asks only which provider would take the file.
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=40x30:duration=1"), path(QStringLiteral("p.gif")),
                                   {QStringLiteral("-frames:v"), QStringLiteral("1")}));
    ASSERT_TRUE(ImageFixture::writeHeic(picture, path(QStringLiteral("p.heic"))));
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("d.pdf")), 1));
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("s.mp3")), 1));

    using P = LocalConversionProvider;
    // An empty chosen means that no provider may take the file.
    struct Case {
        const char* file;
        const char* in;
        const char* out;
        std::optional<P> chosen;
    };
    // Pictures go to different providers depending on the output: p.jpg to png is uikit, p.jpg to
    // pdf is pdf. The last case declares a real JPEG as docx and expects no provider, so the
    // declared type counts and not just the content.
    const Case cases[] = {
        {"p.jpg", "jpg", "png", P::uikit}, {"p.jpg", "jpg", "pdf", P::pdf},   {"p.gif", "gif", "png", P::uikit},
        {"s.mp3", "mp3", "wav", P::ffmpeg}, {"d.pdf", "pdf", "png", P::pdf},  {"p.heic", "heic", "pdf", P::pdf},
        {"p.heic", "heic", "jpg", P::uikit}, {"s.mp3", "mp3", "pdf", std::nullopt}, {"d.pdf", "pdf", "pdf", std::nullopt},
        {"p.jpg", "docx", "pdf", std::nullopt},
    };
    // Created without a manager, because selectProvider is asked and nothing is converted.
    auto dispatcher = LocalFileConverter::create({});
    for (const Case& c : cases) {
        const File file = job(path(QString::fromLatin1(c.file)), QString::fromLatin1(c.in), QString::fromLatin1(c.out));
        EXPECT_EQ(dispatcher->selectProvider(file), c.chosen) << c.file << " to " << c.out;
    }
}

TEST_F(DocumentProvidersTest, ImagesAreReencodedUpright)
{
    ASSERT_TRUE(ImageFixture::marked(40, 30).save(path(QStringLiteral("Photo.jpg")), "JPEG"));
    ASSERT_TRUE(ImageFixture::writeRotatedJpeg(ImageFixture::marked(40, 30), path(QStringLiteral("Sideways.jpg"))));
    // Plain text under a PNG name, used at the end of this test for an input that does not decode.
    QFile text(path(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("only words");
    text.close();

    UIKitConversionProvider provider;
    auto outcome = std::make_shared<Outcome>();
    provider.delegate = outcome;
    provider.convert(job(path(QStringLiteral("Photo.jpg")), QStringLiteral("jpg"), QStringLiteral("png")));
    // Decoded and encoded on a worker: the outcome arrives on the main thread after convert returned.
    EXPECT_EQ(outcome->reports, 0);
    ASSERT_TRUE(waitUntil([&] { return outcome->reports > 0; }));
    ASSERT_TRUE(outcome->finished);
    // The picture provider puts the output type in capitals as the ending, whereas the pages of a
    // PDF get a lower-case one, as in Report.jpg.
    EXPECT_EQ(*outcome->finished, QUrl::fromLocalFile(temp(QStringLiteral("Photo.PNG"))));
    QImageReader png(temp(QStringLiteral("Photo.PNG")));
    EXPECT_EQ(png.format(), QByteArray("png"));
    const QImage photo = png.read();
    EXPECT_TRUE(isRed(photo.pixel(2, 2)) && isWhite(photo.pixel(37, 27))) << "the picture itself, not a blank one";

    *outcome = Outcome{};
    // The Outcome was cleared in place because the provider still reports to that object. With
    // reports back at 0, the next wait cannot be satisfied by the previous conversion.
    provider.convert(job(path(QStringLiteral("Sideways.jpg")), QStringLiteral("jpg"), QStringLiteral("jpeg")));
    ASSERT_TRUE(waitUntil([&] { return outcome->reports > 0; }));
    ASSERT_TRUE(outcome->finished);
    QImageReader jpeg(temp(QStringLiteral("Sideways.JPEG")));
    EXPECT_EQ(jpeg.format(), QByteArray("jpeg")) << "JPEG bytes under a JPEG name";
    // Reads the pixels as they are stored. A result that merely kept an orientation tag would show
    // up here as 40 by 30 and fail the size check.
    jpeg.setAutoTransform(false);
    const QImage upright = jpeg.read();
    EXPECT_EQ(upright.size(), QSize(30, 40));
    // The marked corner, top-left when stored, is top-right once turned clockwise.
    EXPECT_TRUE(isRed(upright.pixel(27, 2)));
    // A clockwise turn of the 40 by 30 picture takes (x, y) to (29 - y, x), so the points (2, 2)
    // and (37, 27) used for Photo become (27, 2) and (2, 37).
    EXPECT_TRUE(isWhite(upright.pixel(2, 37)));

    const File notAnImage = job(path(QStringLiteral("notes.png")), QStringLiteral("png"), QStringLiteral("png"));
    EXPECT_FALSE(provider.canConvert(notAnImage));
    *outcome = Outcome{};
    // Called in spite of the refusal above: convert must answer with a failure by itself and not
    // rely on the caller having asked canConvert.
    provider.convert(notAnImage);
    ASSERT_TRUE(waitUntil([&] { return outcome->reports > 0; }));
    EXPECT_EQ(outcome->failed, kNotSupported);
}

TEST_F(DocumentProvidersTest, ImagesBecomeOnePagePdfsAndJpegBytesAreKept)
{
    const QImage picture = ImageFixture::marked(300, 200);
    ASSERT_TRUE(picture.save(path(QStringLiteral("a.png")), "PNG"));
    ASSERT_TRUE(picture.save(path(QStringLiteral("b.jpg")), "JPEG", 90));
    ASSERT_TRUE(ImageFixture::writeRotatedJpeg(picture, path(QStringLiteral("c.jpg"))));
    ASSERT_TRUE(ImageFixture::writeHeic(picture, path(QStringLiteral("d.heic"))));
    // The page size is in points, and the cases expect one point for each pixel of the upright
    // picture: the turned 300 by 200 JPEG gives a page of 200 by 300.
    struct Case {
        const char* file;
        const char* type;
        QSizeF page;
        bool turned; // shown turned clockwise: the marked corner is at the top right
    };
    const Case cases[] = {
        {"a.png", "png", QSizeF(300, 200), false},
        {"b.jpg", "jpg", QSizeF(300, 200), false},
        {"c.jpg", "jpg", QSizeF(200, 300), true},
        {"d.heic", "heic", QSizeF(300, 200), false},
    };
    for (const Case& c : cases) {
        const auto outcome = run(job(path(QString::fromLatin1(c.file)), QString::fromLatin1(c.type), QStringLiteral("pdf")));
        ASSERT_TRUE(outcome->finished) << c.file;
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(outcome->finished->toLocalFile()), QPdfDocument::Error::None) << c.file;
        EXPECT_EQ(pdf.pageCount(), 1);
        EXPECT_EQ(pdf.pagePointSize(0), c.page) << c.file;
        // The page shows the picture: the marked corner red, the opposite corner white.
        const QImage page = pdf.render(0, c.page.toSize());
        const QPoint marked = c.turned ? QPoint(page.width() - 10, 10) : QPoint(10, 10);
        // Mirrors the marked point in both directions. For c.jpg the page is 200 by 300, so marked
        // is (190, 10) and opposite is (9, 289); for the others the points are (10, 10) and (289,
        // 189).
        const QPoint opposite = QPoint(page.width() - 1 - marked.x(), page.height() - 11);
        EXPECT_TRUE(isRed(page.pixel(marked))) << c.file;
        EXPECT_TRUE(isWhite(page.pixel(opposite))) << c.file;
    }
    QFile jpeg(path(QStringLiteral("b.jpg")));
    QFile pdf(temp(QStringLiteral("b.PDF")));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly) && pdf.open(QIODevice::ReadOnly));
    const QByteArray jpegBytes = jpeg.readAll();
    const QByteArray pdfBytes = pdf.readAll();
    // Finding the whole file inside the PDF proves that the picture was not encoded a second time,
    // which would have cost quality.
    EXPECT_TRUE(pdfBytes.contains(jpegBytes));
    // The page structure around the JPEG has to fit in less than 2048 bytes.
    EXPECT_LT(pdfBytes.size(), jpegBytes.size() + 2048);
}

TEST_F(DocumentProvidersTest, PdfPagesBecomeImagesOrAnArchive)
{
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Report.pdf")), 1));
    // A document with one page gives the image itself, while the three-page one below gives an
    // archive.
    auto one = run(job(path(QStringLiteral("Report.pdf")), QStringLiteral("pdf"), QStringLiteral("jpg")));
    ASSERT_TRUE(one->finished);
    EXPECT_EQ(*one->finished, QUrl::fromLocalFile(temp(QStringLiteral("Report.jpg"))));
    QImageReader page(temp(QStringLiteral("Report.jpg")));
    EXPECT_EQ(page.format(), QByteArray("jpeg"));
    EXPECT_EQ(page.size(), QSize(2550, 3300));
    EXPECT_TRUE(ImageFixture::showsPage(page.read(), 0));

    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Three.pdf")), 3));
    File named = job(path(QStringLiteral("Three.pdf")), QStringLiteral("pdf"), QStringLiteral("png"));
    // outputName replaces the name of the input: both the archive and the pages inside it are
    // called Report, not Three.
    named.outputName = QStringLiteral("Report");
    auto three = run(named);
    ASSERT_TRUE(three->finished);
    EXPECT_EQ(three->finished->fileName(), QStringLiteral("Report.zip"));
    int error = 0;
    zip_t* archive = zip_open(three->finished->toLocalFile().toLocal8Bit().constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // Copied into a QString because stat.name points to memory that belongs to the archive,
        // which is closed before the names are compared.
        names << QString::fromUtf8(stat.name);
        if (!QString::fromUtf8(stat.name).endsWith(QLatin1Char('/'))) {
            // PNG data is compressed already, so the entries are expected to be stored as they
            // are.
            EXPECT_EQ(stat.comp_method, ZIP_CM_STORE) << stat.name;
            // Each entry is a PNG of its own page.
            QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
            zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(zip_fread(entry, bytes.data(), stat.size), static_cast<zip_int64_t>(stat.size));
            zip_fclose(entry);
            QBuffer buffer(&bytes);
            QImageReader image(&buffer);
            EXPECT_EQ(image.format(), QByteArray("png")) << stat.name;
            // Entry 0 is the folder, so the entry at index 1 holds page 0.
            EXPECT_TRUE(ImageFixture::showsPage(image.read(), int(i) - 1)) << stat.name;
        }
    }
    // The archive was only read, so it is closed without writing anything back.
    zip_discard(archive);
    ASSERT_EQ(names.size(), 4);
    // The folder's own name is taken from the archive, so the next check covers the page names and
    // their order below it.
    const QString folder = names[0];
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(names.mid(1), (QStringList{folder + QStringLiteral("Report_0.png"), folder + QStringLiteral("Report_1.png"),
                                         folder + QStringLiteral("Report_2.png")}));

    // One page that cannot be written fails the whole document, whichever worker has it: a folder
    // stands where the last page would go.
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Eleven.pdf")), 11));
    const QString pages = path(QStringLiteral("pages"));
    // Eleven pages are numbered from 0 to 10, so this name belongs to the last one. Opening a
    // folder as a file for writing fails whatever rights the user has.
    ASSERT_TRUE(QDir().mkpath(pages + QStringLiteral("/Report_10.png")));
    EXPECT_EQ(platform::PdfPageRenderer::renderPages(path(QStringLiteral("Eleven.pdf")), 11, QStringLiteral("png"), pages,
                                                     QStringLiteral("Report")),
              std::nullopt);

    QFile empty(path(QStringLiteral("Empty.pdf")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // The page tree is present but holds no page, so there is nothing to render and the conversion
    // has to end as a failure, not as an empty archive.
    empty.write("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                "trailer << /Root 1 0 R >>\n%%EOF\n");
    empty.close();
    auto none = run(job(path(QStringLiteral("Empty.pdf")), QStringLiteral("pdf"), QStringLiteral("png")));
    EXPECT_EQ(none->failed, kNotSupported);
}

// Every engine decodes and encodes on a worker: convert returns at once and the main thread keeps
// turning until the outcome comes back to it.
TEST_F(DocumentProvidersTest, EveryEngineWorksOffTheMainThread)
{
    // Noise hardly compresses, which keeps the encoders busy long enough for the timing checks
    // below to mean something.
    QImage noise(3000, 2000, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
        // Each value follows from the one before and wraps at 32 bits, so the fixed seed gives the
        // same picture on every run. The first step yields 0x3C88596C, stored as 0xFF88596C: the
        // alpha byte is forced to opaque in the pixel only, and seed carries on with its full
        // value.
        for (int x = 0; x < noise.width(); ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
    }
    ASSERT_TRUE(noise.save(path(QStringLiteral("noise.png")), "PNG"));
    ASSERT_TRUE(noise.save(path(QStringLiteral("noise.jpg")), "JPEG", 95));
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("long.wav")), 30));
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Pages.pdf")), 3));
    struct Case {
        const char* input;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"long.wav", "wav", "mp3"},   // FFmpeg
        {"noise.png", "png", "jpg"},  // pictures
        {"noise.jpg", "jpg", "pdf"},  // a picture as a page
        {"Pages.pdf", "pdf", "png"},  // pages of a document
    };
    for (const Case& c : cases) {
        struct Manager : LocalFileConverterProtocol {
            bool ended = false;
            void didFinishLocalConversion(const QUrl&) override { ended = true; }
            void didFailLocalConversion(const QString&) override { ended = true; }
            void didUpdateLocalProgress(double) override {}
        };
        auto manager = std::make_shared<Manager>();
        auto dispatcher = LocalFileConverter::create(manager);
        const File file = job(path(QString::fromLatin1(c.input)), QString::fromLatin1(c.in), QString::fromLatin1(c.out));
        ASSERT_TRUE(dispatcher->canConvert(file)) << c.input;
        int turns = 0;
        QTimer ticker;
        // Ticks are counted only until the outcome arrives, so turns tells how often the main
        // thread came round while the engine was working.
        QObject::connect(&ticker, &QTimer::timeout, [&] { turns += manager->ended ? 0 : 1; });
        ticker.start(1);
        QElapsedTimer clock;
        clock.start();
        dispatcher->convert(file);
        // Measured directly after the call, before the event loop turns, so it holds only the time
        // for which convert kept the main thread.
        const qint64 call = clock.elapsed();
        EXPECT_FALSE(manager->ended) << c.input << ": the outcome came before convert returned";
        ASSERT_TRUE(waitUntil([&] { return manager->ended; }, 120000)) << c.input;
        const qint64 whole = clock.elapsed();
        // convert may use less than half of the whole time: 40 of 100 ms passes, 50 of 100 ms
        // fails. A ratio holds on slow and fast machines alike.
        EXPECT_LT(call * 2, whole) << c.input << ": convert took " << call << " of " << whole << " ms";
        // A main thread blocked until the outcome would deliver hardly any ticks of the 1 ms
        // timer.
        EXPECT_GE(turns, 3) << c.input << " in " << whole << " ms";
    }
}

// Each page is written once: the check reads it where it was rendered and placement moves it into
// Output (the same file, not a copy read back from the archive), while the archive stays the result.
TEST_F(DocumentProvidersTest, PagesAreCheckedWhereWrittenAndMovedIntoOutput)
{
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Report.pdf")), 3));
    const File file = job(path(QStringLiteral("Report.pdf")), QStringLiteral("pdf"), QStringLiteral("png"));
    // Converts the document afresh on each call and returns the archive with the folder its pages
    // were written to. It returns nothing if the conversion failed or no such folder is known.
    const auto rendered = [&]() -> std::optional<std::pair<QString, QString>> {
        const auto outcome = run(file);
        if (!outcome->finished)
            return std::nullopt;
        const QString archive = outcome->finished->toLocalFile();
        const auto pages = WrittenPages::folderOf(archive);
        if (!pages)
            return std::nullopt;
        return std::pair{archive, *pages};
    };
    const auto first = rendered();
    ASSERT_TRUE(first);
    const auto [archive, pages] = *first;
    EXPECT_EQ(ResultVerifier::reason(file, archive), std::nullopt);
    struct stat written {};
    // The inode number has to be noted before placement, because the page is no longer at this
    // path afterwards.
    ASSERT_EQ(::stat(QFile::encodeName(pages + QStringLiteral("/Report_0.png")).constData(), &written), 0);

    const auto placed = ConversionRecorder::placeResult(QUrl::fromLocalFile(archive));
    ASSERT_TRUE(placed);
    const QString output = LocalFileManager::outputFolder().toLocalFile();
    EXPECT_EQ(placed->toLocalFile(), output + QStringLiteral("/Report"));
    struct stat moved {};
    ASSERT_EQ(::stat(QFile::encodeName(output + QStringLiteral("/Report/Report-1/Report_0.png")).constData(), &moved), 0);
    // A move within one file system keeps the inode number, while a copy made beside the original
    // would get a new one.
    EXPECT_EQ(moved.st_ino, written.st_ino);
    EXPECT_EQ(QDir(output + QStringLiteral("/Report/Report-1")).entryList(QDir::Files),
              (QStringList{QStringLiteral("Report_0.png"), QStringLiteral("Report_1.png"), QStringLiteral("Report_2.png")}));
    EXPECT_FALSE(QFileInfo::exists(pages));
    EXPECT_TRUE(QFileInfo(archive).isFile()) << "the archive is what is shared";

    // A page damaged after it was packed, and a page the archive does not list, are caught there.
    const auto second = rendered();
    // A second rendering is needed because placement has taken away the page folder of the first.
    ASSERT_TRUE(second);
    QFile page(second->second + QStringLiteral("/Report_1.png"));
    // Opened for reading and writing because WriteOnly would empty the file at once. Cutting it to
    // half its size leaves a valid start with missing image data.
    ASSERT_TRUE(page.open(QIODevice::ReadWrite));
    ASSERT_TRUE(page.resize(page.size() / 2));
    page.close();
    // File names count from 0 and messages from 1, so damage to Report_1.png is reported as page
    // 2.
    EXPECT_EQ(ResultVerifier::reason(file, second->first), QStringLiteral("page 2 does not decode as PNG"));
    ASSERT_TRUE(QFile::remove(page.fileName()));
    // One page was removed and one is added, so the folder still holds three files and the
    // mismatch with the archive lies in the names alone.
    ASSERT_TRUE(QFile::copy(second->second + QStringLiteral("/Report_0.png"), second->second + QStringLiteral("/Report_9.png")));
    EXPECT_EQ(ResultVerifier::reason(file, second->first), QStringLiteral("its archive is damaged"));
}

TEST_F(DocumentProvidersTest, AResultThatCannotBeWrittenIsAFailure)
{
    ASSERT_TRUE(ImageFixture::marked(40, 30).save(path(QStringLiteral("Photo.jpg")), "JPEG"));
    ASSERT_TRUE(ImageFixture::marked(40, 30).save(path(QStringLiteral("Picture.png")), "PNG"));
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Report.pdf")), 1));
    QFile html(path(QStringLiteral("page.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<html><body><p>Words</p></body></html>");
    html.close();
    struct Case {
        const char* file;
        const char* in;
        const char* out;
        const char* result; // the name the result would have in the temporary folder
    };
    const Case cases[] = {
        {"Photo.jpg", "jpg", "png", "Photo.PNG"},
        {"Picture.png", "png", "pdf", "Picture.PDF"},
        {"Report.pdf", "pdf", "jpg", "Report.jpg"},
        {"page.html", "html", "pdf", "page.PDF"},
    };
    // A file where the temporary folder should be: no result can be written below it, whoever runs
    // the test.
    const QString folder = platform::AppPaths::temporaryFolder();
    // The real folder has to go first, or opening the blocker under the same path would fail.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const Case& c : cases) {
        const auto outcome = run(job(path(QString::fromLatin1(c.file)), QString::fromLatin1(c.in), QString::fromLatin1(c.out)));
        EXPECT_FALSE(outcome->finished) << c.file;
        EXPECT_TRUE(outcome->failed) << c.file;
        // The converter must not get round the obstacle by replacing the file with a folder. The
        // blocker also has to survive each case to be in the way for the next.
        EXPECT_TRUE(QFileInfo(folder).isFile()) << c.file;
    }
    // Puts an empty folder back in place of the blocker, so that whatever runs after this finds a
    // folder again.
    QFile::remove(folder);
    QDir().mkpath(folder);
}

TEST_F(DocumentProvidersTest, HtmlPrintsOnLetterPagesWithoutScriptsOrNetwork)
{
    Listener web;
    // Encoded as a URL because it is pasted into an attribute of the page. The text in the file is
    // what is searched for in the PDF later.
    const QByteArray secret = QUrl::fromLocalFile(scratchFile(QStringLiteral("secret.txt"), "SECRET CREDENTIAL")).toEncoded();
    const QImage marked = ImageFixture::marked(40, 30);
    ASSERT_TRUE(marked.save(path(QStringLiteral("local.png")), "PNG"));
    QFile html(path(QStringLiteral("page.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    // Puts remote addresses, a script and a local text file into one page. The script would
    // replace the whole body, so running it would also remove the heading that is checked below.
    QByteArray body = "<html><head><link rel='stylesheet' href='" + web.url("/style.css") + "'></head>"
                      "<body><h1>Hello</h1><script>document.body.innerHTML='SCRIPT RAN';</script>"
                      "<img src='" + web.url("/x.png") + "'><iframe src='" + secret + "'></iframe>"
                      "<iframe src='" + web.url("/frame.html") + "'></iframe><img src='local.png'>"
                      "<img src='data:image/png;base64," + [&] {
                          // The picture is encoded in memory and written into the page as Base64,
                          // so it needs neither a file nor a connection.
                          QByteArray png;
                          QBuffer buffer(&png);
                          buffer.open(QIODevice::WriteOnly);
                          marked.save(&buffer, "PNG");
                          return png.toBase64();
                      }() + "'>";
    // 120 paragraphs do not fit on one Letter page, so the text has to flow on to a second.
    for (int i = 0; i < 120; ++i)
        body += "<p>Line " + QByteArray::number(i) + "</p>";
    html.write(body + "</body></html>");
    html.close();
    auto outcome = run(job(path(QStringLiteral("page.html")), QStringLiteral("html"), QStringLiteral("pdf")));
    ASSERT_TRUE(outcome->finished);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(outcome->finished->toLocalFile()), QPdfDocument::Error::None);
    EXPECT_GE(pdf.pageCount(), 2);
    // Letter is 8.5 by 11 inches, and at 72 points to the inch that makes 612 by 792.
    EXPECT_EQ(pdf.pagePointSize(0), QSizeF(612, 792));
    // Finding the heading shows that the page was printed at all. Without it the two checks for
    // absent text would also pass on an empty PDF.
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("Hello")));
    EXPECT_FALSE(pdf.getAllText(0).text().contains(QStringLiteral("SCRIPT RAN")));
    EXPECT_FALSE(pdf.getAllText(0).text().contains(QStringLiteral("SECRET")));
    // Connections are counted by the event loop, which run() kept turning during the conversion
    // and for a short while after it.
    EXPECT_EQ(web.connections, 0);

    auto missing = run(job(path(QStringLiteral("missing.html")), QStringLiteral("html"), QStringLiteral("pdf")));
    EXPECT_EQ(missing->failed, kNotSupported);
}

TEST_F(DocumentProvidersTest, DocThroughLibreOffice)
{
    // The test fails here when LibreOffice is missing, while the next one is skipped in that case,
    // so a machine without it shows one failure that tells how to install it.
    ASSERT_FALSE(platform::OfficeConverter::program().isEmpty())
        << "LibreOffice is not installed, so DOC to PDF cannot be tested: scripts/setup.sh installs it";
    // A Word 97 document made from HTML by LibreOffice itself.
    QFile html(path(QStringLiteral("letter.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<html><body><p>Dear reader</p></body></html>");
    html.close();
    QProcess make;
    make.start(platform::OfficeConverter::program(),
               {QStringLiteral("-env:UserInstallation=file://") + scratch() + QStringLiteral("/profile"), QStringLiteral("--headless"),
                QStringLiteral("--convert-to"), QStringLiteral("doc:MS Word 97"), QStringLiteral("--outdir"), scratch(),
                path(QStringLiteral("letter.html"))});
    // This tells only that the process ended, not that it succeeded, so the next line looks for
    // the document itself.
    ASSERT_TRUE(make.waitForFinished(120000));
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("letter.doc"))));

    // Allows 150 seconds in place of the usual 90, as a whole office program has to start first.
    auto outcome = run(job(path(QStringLiteral("letter.doc")), QStringLiteral("doc"), QStringLiteral("pdf")), 150000);
    ASSERT_TRUE(outcome->finished);
    EXPECT_EQ(outcome->finished->fileName(), QStringLiteral("letter.PDF"));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(outcome->finished->toLocalFile()), QPdfDocument::Error::None);
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("Dear reader")));
}

TEST_F(DocumentProvidersTest, HtmlInADocReachesNoNetworkAndAStoppedOfficeLeavesNothingRunning)
{
    if (platform::OfficeConverter::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // Word files that hold HTML are opened as HTML, remote images and all.
    Listener web;
    scratchFile(QStringLiteral("letter.doc"), "<html><body><p>Dear reader</p><img src='" + web.url("/image.png") +
                                                  "'><link rel='stylesheet' href='" + web.url("/style.css") + "'></body></html>");
    auto outcome = run(job(path(QStringLiteral("letter.doc")), QStringLiteral("doc"), QStringLiteral("pdf")), 150000);
    // The document has to convert as well: if it had never been opened, the count of zero
    // connections would prove nothing.
    EXPECT_TRUE(outcome->finished);
    EXPECT_EQ(web.connections, 0);

    // Stopped while LibreOffice's own process runs: the whole tree goes, not only the launcher.
    const QString profile = home() + QStringLiteral("/office-profile");
    {
        // The block ends the converter's life while the conversion is still running, and its
        // destruction is what has to stop the processes.
        platform::OfficeConverter converter;
        bool reported = false;
        converter.convertToPdf(path(QStringLiteral("letter.doc")), scratch() + QStringLiteral("/out"), 150000,
                               [&](std::optional<QString>) { reported = true; });
        // Both texts must be in the same command line. The profile alone could belong to the
        // launcher, and soffice.bin alone to an office the user has open.
        ASSERT_TRUE(waitUntil([&] {
            QDirIterator proc(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
            while (proc.hasNext()) {
                const QString folder = proc.next();
                QFile commandLine(folder + QStringLiteral("/cmdline"));
                if (commandLine.open(QIODevice::ReadOnly)) {
                    const QByteArray text = commandLine.readAll();
                    if (text.contains("soffice.bin") && text.contains(profile.toLocal8Bit()))
                        return true;
                }
            }
            return false;
        }, 60000));
        // Confirms that the conversion had not reported yet, so that leaving the block really
        // interrupts it.
        EXPECT_FALSE(reported);
    }
    // Processes need a moment to disappear, so this polls for up to ten seconds. One that has
    // ended but has not been collected by its parent shows an empty command line and is no longer
    // counted.
    EXPECT_TRUE(waitUntil([&] { return processesNaming(profile) == 0; }, 10000));
}

TEST_F(DocumentProvidersTest, JpegBytesThatDoNotDecodeAreNoPdf)
{
    QByteArray whole;
    {
        QBuffer buffer(&whole);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(ImageFixture::marked(64, 48).save(&buffer, "JPEG", 90));
    }
    // Start of image and a frame header claiming 64 by 48, then nothing.
    const QByteArray frameOnly("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x30\x00\x40\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 21);
    // FF DA starts the image data of a JPEG, so cutting there leaves every header and table in
    // place but not a single coded pixel.
    const qsizetype scan = whole.indexOf("\xFF\xDA");
    // indexOf gives -1 when the marker is not found, which would be no position to cut at.
    ASSERT_GT(scan, 0);
    scratchFile(QStringLiteral("frame.jpg"), frameOnly + QByteArray("\xFF\xD9", 2));
    scratchFile(QStringLiteral("noscan.jpg"), whole.left(scan));
    for (const char* name : {"frame.jpg", "noscan.jpg"}) {
        const auto outcome = run(job(path(QString::fromLatin1(name)), QStringLiteral("jpg"), QStringLiteral("pdf")));
        EXPECT_EQ(outcome->failed, kNotSupported) << name;
        // Besides reporting the failure, the conversion must not leave a PDF behind under the name
        // the result would have had.
        EXPECT_FALSE(QFile::exists(temp(QString::fromLatin1(name).replace(QStringLiteral(".jpg"), QStringLiteral(".PDF")))));
    }
}

TEST_F(DocumentProvidersTest, LargePhotosConvertAndBombsFailFast)
{
    // 48 megapixels, as today's phone cameras take them.
    QImage photo(8000, 6000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(path(QStringLiteral("big.jpg")), "JPEG", 80));
    // Frees the pixels before the conversion decodes its own copy: 48 million at 4 bytes each are
    // 192 MB.
    photo = QImage();
    UIKitConversionProvider images;
    auto outcome = std::make_shared<Outcome>();
    images.delegate = outcome;
    const File big = job(path(QStringLiteral("big.jpg")), QStringLiteral("jpg"), QStringLiteral("jpeg"));
    ASSERT_TRUE(images.canConvert(big));
    images.convert(big);
    ASSERT_TRUE(waitUntil([&] { return outcome->reports > 0; }, 60000));
    ASSERT_TRUE(outcome->finished);
    // The reader takes the size from the header, so the large result is not decoded again just to
    // check it.
    EXPECT_EQ(QImageReader(outcome->finished->toLocalFile()).size(), QSize(8000, 6000));
    const auto asPdf = run(job(path(QStringLiteral("big.jpg")), QStringLiteral("jpg"), QStringLiteral("pdf")));
    ASSERT_TRUE(asPdf->finished);

    // Headers that claim more than the device decodes: declined with one line, or failed, at once.
    scratchFile(QStringLiteral("huge.png"), pngHeader(17000, 17000));
    scratchFile(QStringLiteral("bomb.png"), pngHeader(100000, 100000));
    for (const char* name : {"huge.png", "bomb.png"}) {
        // Capturing starts just before the call and ends just after it, so the text holds what
        // this one question printed.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(images.canConvert(job(path(QString::fromLatin1(name)), QStringLiteral("png"), QStringLiteral("jpg")))) << name;
        const std::string console = testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find("too large"), std::string::npos) << console;
        // One newline means one line: further messages from the image decoder would raise the
        // count.
        EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
        // On the way to PDF the file is accepted first, as run() requires, and has to fail in the
        // conversion. As a picture it was already declined by canConvert.
        const auto failed = run(job(path(QString::fromLatin1(name)), QStringLiteral("png"), QStringLiteral("pdf")));
        EXPECT_EQ(failed->failed, kNotSupported) << name;
    }
}

TEST_F(DocumentProvidersTest, PdfPagesShowAnnotationsAndSkipPagesThatRenderToNothing)
{
    // Page 1 is blank but for a filled square annotation; page 2 is a sliver too thin to render.
    const QByteArray appearance = "0 0 0 rg 0 0 100 100 re f\n";
    // The stream's length is taken from appearance, so the drawing can be changed without breaking
    // the document. Its 100 by 100 box fills the annotation's rectangle from 50 to 150 on a page
    // 200 points wide, and the page has no content of its own.
    const QByteArray document =
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >> endobj\n"
        "4 0 obj << /Type /Annot /Subtype /Square /Rect [50 50 150 150] /F 4 /C [0 0 0] /IC [0 0 0] /AP << /N 5 0 R >> >> endobj\n"
        "5 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length " + QByteArray::number(appearance.size()) +
        " >>\nstream\n" + appearance + "endstream\nendobj\n"
        "6 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 14400 1] >> endobj\n"
        "trailer << /Root 1 0 R >>\n%%EOF\n";
    scratchFile(QStringLiteral("Marked.pdf"), document);
    const auto outcome = run(job(path(QStringLiteral("Marked.pdf")), QStringLiteral("pdf"), QStringLiteral("png")));
    ASSERT_TRUE(outcome->finished);
    // The document has two pages, so the result is an archive even though only one image ends up
    // in it.
    EXPECT_EQ(outcome->finished->fileName(), QStringLiteral("Marked.zip"));
    int error = 0;
    zip_t* archive = zip_open(outcome->finished->toLocalFile().toLocal8Bit().constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    // Declared outside the loop because the image is decoded after the archive has been closed.
    QByteArray page;
    int files = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        if (QByteArray(stat.name).endsWith('/'))
            continue;
        ++files;
        // A skipped page leaves no entry at all, neither an empty file nor a Marked_1.png.
        EXPECT_TRUE(QByteArray(stat.name).endsWith("Marked_0.png")) << stat.name;
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        ASSERT_NE(entry, nullptr);
        page.resize(static_cast<qsizetype>(stat.size));
        EXPECT_EQ(zip_fread(entry, page.data(), stat.size), static_cast<zip_int64_t>(stat.size));
        zip_fclose(entry);
    }
    zip_discard(archive);
    EXPECT_EQ(files, 1);
    const QImage image = QImage::fromData(page, "PNG");
    ASSERT_FALSE(image.isNull());
    // The square covers the middle of the page.
    EXPECT_LT(qGray(image.pixel(image.width() / 2, image.height() / 2)), 60);
    // The square spans from a quarter to three quarters of the width, so column 20 lies on the
    // blank margin. This rules out a page that came out dark all over.
    EXPECT_GT(qGray(image.pixel(20, image.height() / 2)), 200);
}
