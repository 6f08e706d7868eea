#include "app/engine/LocalFileConverter.h"
#include "app/engine/PdfConversionProvider.h"
#include "app/engine/UIKitConversionProvider.h"
#include "platform/AppPaths.h"
#include "platform/office/OfficeConverter.h"

#include "tests/support/ImageFixture.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QImageReader>
#include <QPdfDocument>
#include <QProcess>

#include <zip.h>

using namespace vellumin;

namespace {

struct Outcome : LocalConversionDelegate {
    std::optional<QUrl> finished;
    std::optional<QString> failed;
    int reports = 0;
    void didFinishLocalConversion(const QUrl& url) override { finished = url; ++reports; }
    void didFailLocalConversion(const QString& message) override { failed = message; ++reports; }
    void didUpdateLocalProgress(double) override {}
};

File job(const QString& path, const QString& inputType, const QString& outputType)
{
    return File{FileType{inputType, inputType}, QUrl::fromLocalFile(path), FileType{outputType, outputType}, std::nullopt, true};
}

const QString kNotSupported = QStringLiteral("Export failed, file content not supported by local conversion.");

} // namespace

class DocumentProvidersTest : public TempHomeTest {
protected:
    QString path(const QString& name) const { return scratch() + QLatin1Char('/') + name; }
    QString temp(const QString& name) const { return platform::AppPaths::temporaryFolder() + QLatin1Char('/') + name; }

    // Runs one conversion through the dispatcher, as the conversion manager does.
    std::shared_ptr<Outcome> run(const File& file, int timeoutMs = 90000)
    {
        struct Manager : LocalFileConverterProtocol {
            std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
            void didFinishLocalConversion(const QUrl& url) override { outcome->didFinishLocalConversion(url); }
            void didFailLocalConversion(const QString& m) override { outcome->didFailLocalConversion(m); }
            void didUpdateLocalProgress(double) override {}
        };
        auto manager = std::make_shared<Manager>();
        auto dispatcher = LocalFileConverter::create(manager);
        EXPECT_TRUE(dispatcher->canConvert(file));
        dispatcher->convert(file);
        EXPECT_TRUE(waitUntil([&] { return manager->outcome->reports > 0; }, timeoutMs));
        waitUntil([] { return false; }, 100);
        EXPECT_EQ(manager->outcome->reports, 1);
        return manager->outcome;
    }
};

TEST_F(DocumentProvidersTest, DispatcherChoosesInOrder)
{
    const QImage picture = ImageFixture::marked(40, 30);
    ASSERT_TRUE(picture.save(path(QStringLiteral("p.jpg")), "JPEG"));
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=40x30:duration=1"), path(QStringLiteral("p.gif")),
                                   {QStringLiteral("-frames:v"), QStringLiteral("1")}));
    ASSERT_TRUE(ImageFixture::writeHeic(picture, path(QStringLiteral("p.heic"))));
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("d.pdf")), 1));
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("s.mp3")), 1));

    using P = LocalConversionProvider;
    struct Case {
        const char* file;
        const char* in;
        const char* out;
        std::optional<P> chosen;
    };
    const Case cases[] = {
        {"p.jpg", "jpg", "png", P::uikit}, {"p.jpg", "jpg", "pdf", P::pdf},   {"p.gif", "gif", "png", P::uikit},
        {"s.mp3", "mp3", "wav", P::ffmpeg}, {"d.pdf", "pdf", "png", P::pdf},  {"p.heic", "heic", "pdf", P::pdf},
        {"p.heic", "heic", "jpg", P::uikit}, {"s.mp3", "mp3", "pdf", std::nullopt}, {"d.pdf", "pdf", "pdf", std::nullopt},
        {"p.jpg", "docx", "pdf", std::nullopt},
    };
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
    QFile text(path(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("only words");
    text.close();

    UIKitConversionProvider provider;
    auto outcome = std::make_shared<Outcome>();
    provider.delegate = outcome;
    provider.convert(job(path(QStringLiteral("Photo.jpg")), QStringLiteral("jpg"), QStringLiteral("png")));
    // Synchronous: reported before convert returned.
    ASSERT_TRUE(outcome->finished);
    EXPECT_EQ(*outcome->finished, QUrl::fromLocalFile(temp(QStringLiteral("Photo.PNG"))));
    EXPECT_EQ(QImageReader(temp(QStringLiteral("Photo.PNG"))).format(), QByteArray("png"));

    *outcome = Outcome{};
    provider.convert(job(path(QStringLiteral("Sideways.jpg")), QStringLiteral("jpg"), QStringLiteral("jpeg")));
    ASSERT_TRUE(outcome->finished);
    const QImage upright(temp(QStringLiteral("Sideways.JPEG")));
    EXPECT_EQ(upright.size(), QSize(30, 40));
    // The marked corner, top-left when stored, is top-right once turned clockwise.
    EXPECT_GT(qRed(upright.pixel(27, 2)), 200);
    EXPECT_LT(qGreen(upright.pixel(27, 2)), 80);

    const File notAnImage = job(path(QStringLiteral("notes.png")), QStringLiteral("png"), QStringLiteral("png"));
    EXPECT_FALSE(provider.canConvert(notAnImage));
    *outcome = Outcome{};
    provider.convert(notAnImage);
    EXPECT_EQ(outcome->failed, kNotSupported);
}

TEST_F(DocumentProvidersTest, ImagesBecomeOnePagePdfsAndJpegBytesAreKept)
{
    const QImage picture = ImageFixture::marked(300, 200);
    ASSERT_TRUE(picture.save(path(QStringLiteral("a.png")), "PNG"));
    ASSERT_TRUE(picture.save(path(QStringLiteral("b.jpg")), "JPEG", 90));
    ASSERT_TRUE(ImageFixture::writeRotatedJpeg(picture, path(QStringLiteral("c.jpg"))));
    ASSERT_TRUE(ImageFixture::writeHeic(picture, path(QStringLiteral("d.heic"))));
    struct Case {
        const char* file;
        const char* type;
        QSizeF page;
    };
    const Case cases[] = {
        {"a.png", "png", QSizeF(300, 200)},
        {"b.jpg", "jpg", QSizeF(300, 200)},
        {"c.jpg", "jpg", QSizeF(200, 300)},
        {"d.heic", "heic", QSizeF(300, 200)},
    };
    for (const Case& c : cases) {
        const auto outcome = run(job(path(QString::fromLatin1(c.file)), QString::fromLatin1(c.type), QStringLiteral("pdf")));
        ASSERT_TRUE(outcome->finished) << c.file;
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(outcome->finished->toLocalFile()), QPdfDocument::Error::None) << c.file;
        EXPECT_EQ(pdf.pageCount(), 1);
        EXPECT_EQ(pdf.pagePointSize(0), c.page) << c.file;
    }
    QFile jpeg(path(QStringLiteral("b.jpg")));
    QFile pdf(temp(QStringLiteral("b.PDF")));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly) && pdf.open(QIODevice::ReadOnly));
    const QByteArray jpegBytes = jpeg.readAll();
    const QByteArray pdfBytes = pdf.readAll();
    EXPECT_TRUE(pdfBytes.contains(jpegBytes));
    EXPECT_LT(pdfBytes.size(), jpegBytes.size() + 2048);
}

TEST_F(DocumentProvidersTest, PdfPagesBecomeImagesOrAnArchive)
{
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Report.pdf")), 1));
    auto one = run(job(path(QStringLiteral("Report.pdf")), QStringLiteral("pdf"), QStringLiteral("jpg")));
    ASSERT_TRUE(one->finished);
    EXPECT_EQ(*one->finished, QUrl::fromLocalFile(temp(QStringLiteral("Report.jpg"))));
    QImageReader page(temp(QStringLiteral("Report.jpg")));
    EXPECT_EQ(page.format(), QByteArray("jpeg"));
    EXPECT_EQ(page.size(), QSize(2550, 3300));

    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Three.pdf")), 3));
    File named = job(path(QStringLiteral("Three.pdf")), QStringLiteral("pdf"), QStringLiteral("png"));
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
        names << QString::fromUtf8(stat.name);
        if (!QString::fromUtf8(stat.name).endsWith(QLatin1Char('/'))) {
            EXPECT_EQ(stat.comp_method, ZIP_CM_STORE) << stat.name;
        }
    }
    zip_discard(archive);
    ASSERT_EQ(names.size(), 4);
    const QString folder = names[0];
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(names.mid(1), (QStringList{folder + QStringLiteral("Report_0.png"), folder + QStringLiteral("Report_1.png"),
                                         folder + QStringLiteral("Report_2.png")}));

    QFile empty(path(QStringLiteral("Empty.pdf")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                "trailer << /Root 1 0 R >>\n%%EOF\n");
    empty.close();
    auto none = run(job(path(QStringLiteral("Empty.pdf")), QStringLiteral("pdf"), QStringLiteral("png")));
    EXPECT_EQ(none->failed, kNotSupported);
}

TEST_F(DocumentProvidersTest, HtmlPrintsOnLetterPagesWithoutScriptsOrNetwork)
{
    QFile html(path(QStringLiteral("page.html")));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    QByteArray body = "<html><body><h1>Hello</h1><script>document.body.innerHTML='SCRIPT RAN';</script>"
                      "<img src='http://127.0.0.1:9/x.png'>";
    for (int i = 0; i < 120; ++i)
        body += "<p>Line " + QByteArray::number(i) + "</p>";
    html.write(body + "</body></html>");
    html.close();
    auto outcome = run(job(path(QStringLiteral("page.html")), QStringLiteral("html"), QStringLiteral("pdf")));
    ASSERT_TRUE(outcome->finished);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(outcome->finished->toLocalFile()), QPdfDocument::Error::None);
    EXPECT_GE(pdf.pageCount(), 2);
    EXPECT_EQ(pdf.pagePointSize(0), QSizeF(612, 792));
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("Hello")));
    EXPECT_FALSE(pdf.getAllText(0).text().contains(QStringLiteral("SCRIPT RAN")));

    auto missing = run(job(path(QStringLiteral("missing.html")), QStringLiteral("html"), QStringLiteral("pdf")));
    EXPECT_EQ(missing->failed, kNotSupported);
}

TEST_F(DocumentProvidersTest, DocThroughLibreOffice)
{
    if (platform::OfficeConverter::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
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
    ASSERT_TRUE(make.waitForFinished(120000));
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("letter.doc"))));

    auto outcome = run(job(path(QStringLiteral("letter.doc")), QStringLiteral("doc"), QStringLiteral("pdf")), 150000);
    ASSERT_TRUE(outcome->finished);
    EXPECT_EQ(outcome->finished->fileName(), QStringLiteral("letter.PDF"));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(outcome->finished->toLocalFile()), QPdfDocument::Error::None);
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("Dear reader")));
}
