/*
 * Drives the command-line app and a conversion server as separate processes and checks what comes
 * back: exit codes, output files, job states, counters, log text and the folders left behind.
 * Tests reach the server by two paths: vellumin() runs the app in an environment that points at
 * the server, while startJob(), status() and send() speak the HTTP API directly. Both use the
 * fixture's `server`, which is null until startServer() has run, so the direct helpers need that
 * call first; vellumin() also works without it. Counters add up over a whole test, so a job added
 * to a test changes the totals expected after it.
 */
#include "app/core/AppSetting.h"
#include "app/core/FileTypeCatalog.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/office/OfficeConverter.h"
#include "platform/zip/ZipReader.h"

#include "tests/server/ServerProcess.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"
#include "tests/support/ZipFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <httplib.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace vellumin;

namespace {

// What one run of the app left: its exit code and its two output streams, both trimmed by
// vellumin() so that tests can compare `out` directly with a path.
struct ProcessRun {
    // Stays -1 for a run that crashed, which keeps a crash apart from the app's own exit codes
    // such as 0 and 1.
    int status = -1;
    QString out;
    QString err;
};

// A WordprocessingML document of one paragraph, as small as LibreOffice takes it.
bool writeDocx(const QString& path, const QByteArray& text)
{
    // These three parts are what the package needs: the content types, the relationship that names
    // the main part, and the document itself. The text goes into the XML without escaping, so
    // callers must pass UTF-8 without `&` or `<`.
    return ZipFixture::write(
        path,
        {{QStringLiteral("[Content_Types].xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
         {QStringLiteral("_rels/.rels"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/></Relationships>"},
         {QStringLiteral("word/document.xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>" +
              text + "</w:t></w:r></w:p></w:body></w:document>"}});
}

// The words of a PDF on one line. simplified() turns line breaks and the form feeds between pages
// into single spaces, so this suits comparing text but not counting pages.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // The outcome is not checked here: if pdftotext cannot start or runs past 60 seconds, the
    // result is empty or partial text, and the caller's comparison fails on that.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Paths of the files in a folder and its subfolders, without the folders themselves. A folder that
// does not exist gives an empty list, so a check for emptiness also holds when nothing ever
// created it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// A web server on loopback that inputs are fetched from.
class WebFixture {
public:
    // Registers the handlers before the port is bound and the thread started, so no request can
    // arrive ahead of them. The handlers capture `this` and run outside the test's thread;
    // `m_song` is not changed after construction.
    explicit WebFixture(QByteArray song)
        : m_song(std::move(song))
    {
        m_server.Get("/song.wav", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(m_song.toStdString(), "audio/wav");
        });
        // 3 MiB is 3145728 bytes, which is over the 2 MB limit the fetching test gives its server.
        // The content need not be real sound, because the size alone must end the job.
        m_server.Get("/large.wav", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(3 * 1024 * 1024, 'x'), "audio/wav");
        });
        // Redirects to itself without end, so only a cap on redirects on the fetching side can
        // finish the request.
        m_server.Get("/again", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/again"); });
        m_server.Get("/hop", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/song.wav"); });
        // Reads `redirectTarget` when the request arrives, not when the handler is registered.
        // That lets a test fill it in later, once it knows the port of a server that was started
        // after this one.
        m_server.Get("/elsewhere", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(redirectTarget);
        });
        // Binding happens here rather than in the thread, so `port` is final when the constructor
        // returns and can go straight into a server's --allow argument.
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~WebFixture()
    {
        // stop() makes listen_after_bind() return, which lets join() finish. The order matters:
        // joining first would wait forever, and destroying a thread that is still joinable ends
        // the whole program.
        m_server.stop();
        m_thread.join();
    }
    QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path)); }

    int port = 0;
    // Must be set before a request for /elsewhere is started, as the handler reads it from another
    // thread without a lock.
    std::string redirectTarget;

private:
    QByteArray m_song;
    httplib::Server m_server;
    std::thread m_thread;
};

} // namespace

// Gives each test a temporary home and scratch folder from TempHomeTest and at most one current
// server. The server keeps its data in a fixed folder below scratch, which is what lets a second
// startServer() in the same test find the jobs of the first.
class ServerEndToEndTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Comes first because the lines below write under home() and scratch().
        TempHomeTest::SetUp();
        std::vector<FileType> types = FileTypeCatalog::builtInOutputTypes();
        // pdf, odt and txt are added to the built-in output types because tests below ask the app
        // for them with --to. The list is stored in the defaults file under the temporary home,
        // where the app process started later reads it.
        for (const char* type : {"pdf", "odt", "txt"})
            types.push_back(FileType{QString::fromLatin1(type), QString::fromLatin1(type).toUpper()});
        AppSetting(platform::UserDefaults::open(home() + QStringLiteral("/defaults.sqlite")), {}).setOutputTypes(types);
        // Names a configuration file that this fixture does not create, so a configuration on the
        // machine running the tests cannot take part. It is set in the test's own environment and
        // reaches the app because vellumin() starts from a copy of that.
        qputenv("VELLUMIN_SERVER_CONFIG", (scratch() + QStringLiteral("/no-server.conf")).toUtf8());
    }
    void TearDown() override
    {
        // The server goes before the base class tears down, as its data folder lies inside the
        // scratch folder.
        server.reset();
        qunsetenv("VELLUMIN_SERVER_CONFIG");
        TempHomeTest::TearDown();
    }

    // Starts a server on the same data folder each time. On a second call the new process is
    // started before the old ServerProcess object is destroyed, so the earlier process must
    // already have ended, through terminate() or kill(). The assertion, when it fails, leaves only
    // this helper and not the calling test.
    void startServer(const QStringList& arguments = {})
    {
        server = std::make_unique<ServerProcess>(scratch() + QStringLiteral("/server"), arguments);
        ASSERT_TRUE(server->started()) << server->errorOutput().toStdString();
    }

    // Runs the app to its end and collects what it printed. Without a server it is pointed at port
    // 1 on loopback, where a connection is expected to fail, which is how the unreachable case is
    // tested.
    ProcessRun vellumin(const QStringList& args, const QMap<QString, QString>& extraEnvironment = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELLUMIN_SERVER_URL"), server ? server->baseUrl() : QStringLiteral("https://127.0.0.1:1/api/v2/"));
        if (server) {
            env.insert(QStringLiteral("VELLUMIN_SERVER_CA"), server->certificate());
            // The app finds the pair the server made where the deployment says it lies.
            env.insert(QStringLiteral("VELLUMIN_SERVER_CREDENTIALS_FILE"), server->credentialFile());
        }
        // Applied after the server's own variables, so a test can replace one of them or add
        // another, as the wrong-credential test does.
        for (auto it = extraEnvironment.begin(); it != extraEnvironment.end(); ++it)
            env.insert(it.key(), it.value());
        // Removed last, so the app chooses its platform plugin by itself whatever the test process
        // was started with.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        // Bare names such as `letter.docx` on the command line therefore mean the same file as
        // path("letter.docx").
        process.setWorkingDirectory(scratch());
        process.start(QStringLiteral(VELLUMIN_BIN), args);
        EXPECT_TRUE(process.waitForStarted());
        // Waits up to 240 seconds for the process to end, which covers a whole conversion
        // including upload and download. The streams are read only afterwards, when they are
        // complete.
        EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 240000));
        return ProcessRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                          QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                          QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }

    QString path(const QString& name) const { return scratch() + QLatin1Char('/') + name; }
    // A file in the app's object store, where the server may read it as a file: URL.
    QString storedObject(const QString& name) const { return ServerProcess::storedObject(home(), name); }

    QString startJob(const QString& url, const char* input, const char* output, int* status = nullptr,
                     std::string* retryAfter = nullptr)
    {
        return server->startJob(url, input, output, status, retryAfter);
    }

    // The server's current answer for a job, fetched anew on each call, so two calls in a row may
    // show different states.
    QJsonObject status(const QString& id) { return server->status(id); }

    // Polls until the job is in one of the states; its last status.
    QJsonObject waitFor(const QString& id, const QStringList& states, int timeoutMs = 120000)
    {
        // Kept outside the lambda so that the answer that ended the wait is the one returned.
        // After a timeout it holds the last answer seen, whatever its state, so callers still have
        // to check the state. Tests list the unwanted end states too, which makes a wrong outcome
        // show at once instead of after the full timeout.
        QJsonObject last;
        waitUntil([&] {
            last = status(id);
            return states.contains(last.value(QStringLiteral("state")).toString());
        }, timeoutMs);
        return last;
    }

    // Sends a request with the app's credential and returns the HTTP status, or 0 if no answer
    // came. Anything other than DELETE or HEAD goes out as GET. The path is given without a
    // leading slash, for example `confirm/` followed by the job's id.
    int send(const char* method, const QString& apiPath)
    {
        auto client = server->appClient();
        const std::string target = "/api/v2/" + apiPath.toStdString();
        const auto result = qstrcmp(method, "DELETE") == 0 ? client->Delete(target)
                            : qstrcmp(method, "HEAD") == 0 ? client->Head(target)
                                                           : client->Get(target);
        return result ? result->status : 0;
    }

    QString metrics()
    {
        // Uses the client without a credential, so this works only while the server runs without
        // --metrics-auth. If the request fails the text is empty, and checks that look for a
        // counter in it fail as they should.
        const auto result = server->client()->Get("/metrics");
        return result ? QString::fromStdString(result->body) : QString();
    }

    // What the engine left in its scratch folder, apart from the lock that marks the folder as the process's own.
    QStringList engineScratch() const
    {
        QStringList files = filesBelow(server->dataFolder() + QStringLiteral("/engine/tmp"));
        files.removeIf([](const QString& file) { return file.endsWith(QStringLiteral(".lock")); });
        return files;
    }

    // Null until startServer() has run. vellumin() checks for that; the other helpers that talk to
    // the server do not.
    std::unique_ptr<ServerProcess> server;
};

// Follows two conversions from the command line to the finished file, then checks that nothing of
// them stays behind on the server, in the engine's scratch folder, in the app's object store or in
// the log.
TEST_F(ServerEndToEndTest, ConvertsThroughTheAppAndKeepsNothing)
{
    startServer();
    ASSERT_TRUE(writeDocx(path(QStringLiteral("letter.docx")), "Dear reader, this letter went through the server."));
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("song.flac")), 3));

    // A document only the server can do, and a sound the device could do but is sent to the server.
    const ProcessRun letter = vellumin({QStringLiteral("convert"), QStringLiteral("letter.docx"), QStringLiteral("--to"), QStringLiteral("pdf")});
    ASSERT_EQ(letter.status, 0) << letter.err.toStdString() << server->errorOutput().toStdString();
    // The output path is the only thing on standard output once trimmed, so `letter.out` can be
    // used as a file name in the next check.
    EXPECT_EQ(letter.out, home() + QStringLiteral("/Documents/Output/letter.pdf"));
    EXPECT_EQ(pdfText(letter.out), QStringLiteral("Dear reader, this letter went through the server."));

    const ProcessRun song = vellumin({QStringLiteral("convert"), QStringLiteral("song.flac"), QStringLiteral("--to"), QStringLiteral("mp3"),
                                      QStringLiteral("--on-server")});
    ASSERT_EQ(song.status, 0) << song.err.toStdString() << server->errorOutput().toStdString();
    EXPECT_EQ(MediaFixture::describe(song.out), QStringLiteral("mp3,audio mp3"));

    EXPECT_TRUE(metrics().contains(QStringLiteral("vellumin_jobs_completed_total 2"))) << metrics().toStdString();
    // The app confirmed both: their files are gone from the server, and the app removed its uploads.
    EXPECT_TRUE(waitUntil([&] { return server->jobFolders().isEmpty(); }));
    // This needs no waiting of its own, since the wait above has already seen the job folders
    // disappear.
    EXPECT_TRUE(engineScratch().isEmpty()) << engineScratch().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(filesBelow(home() + QStringLiteral("/objects")).isEmpty());
    // The log names jobs, never the files or where they came from.
    const QString log = server->errorOutput();
    EXPECT_TRUE(log.contains(QStringLiteral("complete"))) << log.toStdString();
    // `objects` is the folder the uploads were stored in, so its absence shows that source paths
    // are not logged. The password is in the list as well, and on failure the word that was found
    // is printed.
    for (const std::string& secret : {std::string("letter"), std::string("song"), std::string("objects"), server->password()})
        EXPECT_FALSE(log.contains(QString::fromStdString(secret))) << secret;
}

// The word-processing formats turn into one another on the server, the text intact.
TEST_F(ServerEndToEndTest, WordProcessingFormatsBetweenOneAnother)
{
    startServer();
    const QString text = QStringLiteral("Minutes of the meeting: all agreed.");
    ASSERT_TRUE(writeDocx(path(QStringLiteral("minutes.docx")), text.toUtf8().constData()));

    const ProcessRun plain = vellumin({QStringLiteral("convert"), QStringLiteral("minutes.docx"), QStringLiteral("--to"), QStringLiteral("txt")});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString() << server->errorOutput().toStdString();
    QFile written(plain.out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << plain.out.toStdString();
    // Export to plain text may add a byte order mark and a final line break. Both are dropped, so
    // the comparison is about the words alone.
    EXPECT_EQ(QString::fromUtf8(written.readAll()).trimmed().remove(QChar(0xFEFF)), text);

    const ProcessRun open = vellumin({QStringLiteral("convert"), QStringLiteral("minutes.docx"), QStringLiteral("--to"), QStringLiteral("odt")});
    ASSERT_EQ(open.status, 0) << open.err.toStdString() << server->errorOutput().toStdString();
    const QString unpacked = scratch() + QStringLiteral("/odt");
    ASSERT_TRUE(QDir().mkpath(unpacked));
    // extractAll() returns something that tests true on failure, hence the ASSERT_FALSE. An ODT is
    // a zip archive with its body text in content.xml, and the sentence has to stand there in one
    // piece, not split by markup.
    ASSERT_FALSE(platform::ZipReader::extractAll(open.out, unpacked)) << open.out.toStdString();
    QFile content(unpacked + QStringLiteral("/content.xml"));
    ASSERT_TRUE(content.open(QIODevice::ReadOnly));
    EXPECT_TRUE(content.readAll().contains(text.toUtf8()));
}

// Spreadsheets and slides, as an office suite saves them, become PDFs that show their words.
TEST_F(ServerEndToEndTest, SpreadsheetsAndSlidesBecomePdfs)
{
    // The test itself needs LibreOffice to make its inputs, so without it there is nothing to
    // convert and the test is skipped rather than failed.
    if (platform::OfficeConverter::program().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // The inputs are saved by LibreOffice itself, from a CSV and a flat OpenDocument presentation.
    auto write = [&](const QString& name, const QByteArray& content) {
        // True only if the whole content was written. The file is closed, and its buffer flushed,
        // when `file` goes out of scope, which is before LibreOffice opens it.
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    ASSERT_TRUE(write(QStringLiteral("sales.csv"), "Region,Sales\nNorth,120\nSouth,95\n"));
    ASSERT_TRUE(write(QStringLiteral("deck.fodp"),
                      R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.presentation"><office:body><office:presentation>
<draw:page draw:name="One"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="20cm" svg:height="3cm"><draw:text-box>
<text:p>Quarterly results</text:p></draw:text-box></draw:frame></draw:page>
<draw:page draw:name="Two"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="20cm" svg:height="3cm"><draw:text-box>
<text:p>Next steps</text:p></draw:text-box></draw:frame></draw:page>
</office:presentation></office:body></office:document>)"));
    for (const auto& [source, type] : {std::pair{"sales.csv", "xlsx"}, std::pair{"deck.fodp", "pptx"}}) {
        QProcess office;
        office.setWorkingDirectory(scratch());
        // A user profile of its own under scratch keeps this run apart from a LibreOffice the user
        // has open, which could otherwise take over the request or hold the profile's lock.
        office.start(platform::OfficeConverter::program(),
                     {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(scratch() + QStringLiteral("/suite")).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QLatin1String(type), path(QLatin1String(source))});
        ASSERT_TRUE(office.waitForFinished(120000)) << source;
    }
    // The loop above only checks that LibreOffice finished in time. A conversion that failed shows
    // here, as a missing file.
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("sales.xlsx"))));
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("deck.pptx"))));
    startServer();

    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("sales.xlsx"), QStringLiteral("deck.pptx"),
                                     QStringLiteral("--to"), QStringLiteral("pdf")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString() << server->errorOutput().toStdString();
    // `Next steps` stands on the second slide, so finding it shows that the presentation was
    // converted beyond its first page.
    const struct {
        const char* pdf;
        const char* words;
        int pages;
    } results[] = {{"sales.pdf", "North", 1}, {"deck.pdf", "Next steps", 2}};
    for (const auto& result : results) {
        const QString pdf = home() + QStringLiteral("/Documents/Output/") + QLatin1String(result.pdf);
        // pdfText() would not do here, because it folds the form feeds away and they are needed
        // for the page count.
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(shown.contains(QLatin1String(result.words))) << result.pdf << ": " << shown.toStdString();
        // pdftotext ends each page with a form feed, so the number of form feeds is the number of
        // pages: 1 for the sheet and 2 for the two slides.
        EXPECT_EQ(shown.count(QLatin1Char('\f')), result.pages) << result.pdf;
    }
}

// The server checks LibreOffice's own results before it says complete, and a job whose result fails
// the check ends failed with the check's reason. A PDF must show text when the document holds some: a
// document whose only words are hidden prints blank, while LibreOffice's text export still holds them.
// A document without any text converts, and so does one with text that shows.
TEST_F(ServerEndToEndTest, AnOfficeResultThatFailsItsCheckFailsTheJobWithTheReason)
{
    if (platform::OfficeConverter::program().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    startServer();
    // `error` is empty for a job that should complete. It serves both as the expected message and
    // as the sign of whether a download address must be present.
    struct Case {
        const char* name;
        QByteArray content;
        const char* state;
        const char* error;
    };
    const Case cases[] = {
        {"hidden.rtf", "{\\rtf1\\ansi {\\v Only hidden words}\\par}", "failed",
         "The converted file did not pass its check: it holds no text although the document does"},
        {"blank.rtf", "{\\rtf1\\ansi \\par}", "complete", ""},
        {"shown.rtf", "{\\rtf1\\ansi Words that show\\par}", "complete", ""},
    };
    // Each document is written straight into the object store and handed over as a file: URL, so
    // the server's own answer is checked here without the app in between.
    for (const Case& c : cases) {
        QFile stored(storedObject(QLatin1String(c.name)));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(c.content);
        stored.close();
        const QString id = startJob(QUrl::fromLocalFile(stored.fileName()).toString(), "rtf", "pdf");
        ASSERT_FALSE(id.isEmpty()) << c.name;
        const QJsonObject last = waitFor(id, {QStringLiteral("complete"), QStringLiteral("failed")});
        EXPECT_EQ(last.value(QStringLiteral("state")).toString(), QLatin1String(c.state)) << c.name;
        EXPECT_EQ(last.value(QStringLiteral("error_message")).toString(), QString::fromUtf8(c.error)) << c.name;
        // The address must be there exactly when no error is expected: a failed job must not offer
        // its rejected result for download.
        EXPECT_EQ(last.contains(QStringLiteral("download_url")), *c.error == '\0') << c.name;
    }
    // One of the three cases fails. The line break in the searched text closes the number, so that
    // 10 or 12 would not pass for 1.
    EXPECT_TRUE(metrics().contains(QStringLiteral("vellumin_jobs_failed_total 1\n"))) << metrics().toStdString();
    // The reason is composed in the job's language, not looked up whole as an English sentence.
    const std::pair<const char*, QString> languages[] = {
        {"de", QStringLiteral("<p>Die umgewandelte Datei hat die Prüfung nicht bestanden: sie enthält keinen Text, obwohl das "
                              "Dokument welchen enthält</p>")},
        {"ja", QStringLiteral("<p>変換されたファイルは検査に合格しませんでした：元の文書には文字があるのに、文字が含まれていません</p>")},
    };
    // Uses hidden.rtf again, still in the object store from the loop above. These two jobs fail as
    // well and bring the failed counter from 1 to 3.
    for (const auto& [language, reason] : languages) {
        const QString job = server->startJob(QUrl::fromLocalFile(storedObject(QStringLiteral("hidden.rtf"))).toString(), "rtf",
                                             "pdf", nullptr, nullptr, language);
        ASSERT_FALSE(job.isEmpty()) << language;
        EXPECT_EQ(waitFor(job, {QStringLiteral("complete"), QStringLiteral("failed")}).value(QStringLiteral("localized_error_message")).toString(),
                  reason) << language;
    }

    // Through the app, the person reads the server's reason, and Output holds nothing.
    QFile hidden(path(QStringLiteral("hidden.rtf")));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.write(cases[0].content);
    hidden.close();
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("hidden.rtf"), QStringLiteral("--to"), QStringLiteral("pdf")});
    EXPECT_NE(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(cases[0].error))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Documents/Output/hidden.pdf")));
    // 1 from the cases, 2 from the languages and 1 from the app's own run make 4. A higher number
    // would mean that the app submitted the rejected document more than once.
    EXPECT_TRUE(metrics().contains(QStringLiteral("vellumin_jobs_failed_total 4\n"))) << metrics().toStdString();
}

// Checks that the credential is asked for before anything else is looked at. The ids are made up,
// yet the answer is 401 and not 404, and the body is empty, so a caller without access learns
// nothing about which jobs exist.
TEST_F(ServerEndToEndTest, AWrongCredentialGetsNothing)
{
    startServer();
    using Pair = std::optional<std::pair<std::string, std::string>>;
    // Nothing, the server's user with another password, an empty pair, and the published pair.
    for (const Pair& credential : {Pair{}, Pair(std::pair{server->user(), server->password() + "x"}), Pair(std::pair{"", ""}),
                                   Pair(std::pair{"zqlmrnt", "#Tk7Wd2Qm9Lx4Rvp"})}) {
        // A new client for each pair, so that credentials set for one round cannot carry over to
        // the next. An empty optional sends no credential at all, which differs from sending an
        // empty user and password.
        auto client = server->client();
        if (credential)
            client->set_basic_auth(credential->first, credential->second);
        // ASSERT_TRUE returns from the lambda only, so a request without an answer is reported
        // before its status is read, and the remaining requests are still made.
        const auto check = [](const httplib::Result& result) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 401);
            EXPECT_TRUE(result->body.empty());
        };
        check(client->Post("/api/v2/conversions/", httplib::Params{{"input_filetype", "wav"}, {"output_filetype", "mp3"},
                                                                   {"url", "https://example.org/a.wav"}}));
        check(client->Get("/api/v2/conversions/0123/"));
        check(client->Delete("/api/v2/conversions/0123"));
        check(client->Get("/api/v2/confirm/0123"));
    }
    // The rejected POSTs above must not have put a job in the queue.
    EXPECT_TRUE(metrics().contains(QStringLiteral("vellumin_jobs{state=\"queued\"} 0")));

    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("song.wav")), 1));
    // vellumin() still passes the valid credential file. The variable given here has to win over
    // it for the run to fail, which the next check expects.
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("song.wav"), QStringLiteral("--to"), QStringLiteral("ogg"),
                                     QStringLiteral("--on-server")},
                                    {{QStringLiteral("VELLUMIN_SERVER_CREDENTIALS"), QStringLiteral("zqlmrnt:not-the-password")}});
    EXPECT_EQ(run.status, 1);
    // A refused credential is reported differently from a server that cannot be reached. The last
    // test covers the other message.
    EXPECT_TRUE(run.err.contains(QStringLiteral("temporary problem"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("no conversion server answers"))) << "the server did answer";
}

// Runs one job for each kind of address and compares the outcome. The set-up has a fixed order:
// the web server comes first because --allow needs its port, then the conversion server, and only
// then `redirectTarget`, which needs the port of the latter.
TEST_F(ServerEndToEndTest, FetchesInputsOnlyFromWhereItMay)
{
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("song.wav")), 1));
    QFile song(path(QStringLiteral("song.wav")));
    ASSERT_TRUE(song.open(QIODevice::ReadOnly));
    WebFixture web(song.readAll());
    startServer({QStringLiteral("--allow"), QStringLiteral("127.0.0.1:%1").arg(web.port), QStringLiteral("--max-input-mb"),
                 QStringLiteral("2"), QStringLiteral("--max-redirects"), QStringLiteral("3")});
    // Points a redirect at the conversion server itself. It is on the same loopback host as the
    // allowed web server but on another port, so this shows that the port counts and that the rule
    // is applied again after a redirect.
    web.redirectTarget = QStringLiteral("http://127.0.0.1:%1/metrics").arg(server->port()).toStdString();
    QFile::copy(path(QStringLiteral("song.wav")), storedObject(QStringLiteral("stored.wav")));
    // On Unix this makes a symbolic link. Its name lies in the object store but its target lies
    // outside, so a check of the name alone would let it through.
    QFile::link(path(QStringLiteral("song.wav")), storedObject(QStringLiteral("link.wav")));

    const QString notAllowed = QStringLiteral("not one this server may fetch from");
    const std::pair<QString, QString> cases[] = {
        {web.url("/song.wav"), {}},
        {web.url("/hop"), {}},                                        // a redirect within the allowed endpoint
        {QUrl::fromLocalFile(storedObject(QStringLiteral("stored.wav"))).toString(), {}},
        {web.url("/large.wav"), QStringLiteral("larger than this server accepts")},
        {web.url("/again"), QStringLiteral("could not be fetched")},  // redirects capped
        {web.url("/elsewhere"), notAllowed},                          // a redirect to a loopback port not allowed
        {QStringLiteral("http://127.0.0.1:%1/metrics").arg(server->port()), notAllowed},
        {QStringLiteral("http://169.254.169.254/latest/meta-data/"), notAllowed},
        {QUrl::fromLocalFile(path(QStringLiteral("song.wav"))).toString(), notAllowed}, // outside the object store
        {QUrl::fromLocalFile(path(QStringLiteral("no-such-song.wav"))).toString(), notAllowed}, // and missing there: the same
        {QUrl::fromLocalFile(storedObject(QStringLiteral("../../../../scratch/song.wav"))).toString(), notAllowed},
        {QUrl::fromLocalFile(storedObject(QStringLiteral("link.wav"))).toString(), notAllowed}, // a link that leads out
        {QStringLiteral("ftp://127.0.0.1:%1/song.wav").arg(web.port), notAllowed},
    };
    // An empty `failure` stands for a job that must complete. A forbidden address is still
    // accepted as a job, with an id, and is refused when the server comes to fetch it, so the
    // reason appears in the job's status and not in the reply to the request.
    for (const auto& [url, failure] : cases) {
        const QString id = startJob(url, "wav", "mp3");
        ASSERT_FALSE(id.isEmpty()) << url.toStdString();
        const QJsonObject last = waitFor(id, {QStringLiteral("complete"), QStringLiteral("failed")});
        if (failure.isEmpty()) {
            EXPECT_EQ(last.value(QStringLiteral("state")).toString(), QStringLiteral("complete")) << url.toStdString();
        } else {
            EXPECT_EQ(last.value(QStringLiteral("state")).toString(), QStringLiteral("failed")) << url.toStdString();
            EXPECT_TRUE(last.value(QStringLiteral("localized_error_message")).toString().contains(failure))
                << url.toStdString() << ": " << last.value(QStringLiteral("localized_error_message")).toString().toStdString();
        }
    }
    // A pair no engine takes fails at once, and says so.
    const QJsonObject impossible = waitFor(startJob(web.url("/song.wav"), "wav", "docx"), {QStringLiteral("complete"), QStringLiteral("failed")});
    EXPECT_EQ(impossible.value(QStringLiteral("state")).toString(), QStringLiteral("failed"));
    EXPECT_TRUE(impossible.value(QStringLiteral("localized_error_message")).toString().contains(QStringLiteral("WAV files to DOCX is not possible")));

    // The result is there for whoever holds its address, and only with its token.
    const QString id = startJob(web.url("/song.wav"), "wav", "ogg");
    // Nobody confirms this job yet, so its result stays available for the download checks that
    // follow.
    const QJsonObject done = waitFor(id, {QStringLiteral("complete"), QStringLiteral("failed")});
    ASSERT_EQ(done.value(QStringLiteral("state")).toString(), QStringLiteral("complete"));
    const QUrl download(done.value(QStringLiteral("download_url")).toString());
    EXPECT_EQ(download.scheme(), QStringLiteral("https"));
    EXPECT_EQ(download.port(), server->port());
    // This client carries no credential. The address from the status is enough to fetch the
    // result.
    auto client = server->client();
    const auto result = client->Get(download.path().toStdString());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    QFile fetched(path(QStringLiteral("fetched.ogg")));
    ASSERT_TRUE(fetched.open(QIODevice::WriteOnly));
    fetched.write(QByteArray::fromStdString(result->body));
    fetched.close();
    EXPECT_EQ(MediaFixture::describe(fetched.fileName()), QStringLiteral("vorbis,audio ogg"));
    QString forged = download.path();
    // Overwrites the four characters before the last slash, which belong to the token, so a path
    // ending in `9f3e/x` would become `0000/x`. The length stays the same, and the answer is 404,
    // as for a result that does not exist.
    forged.replace(forged.lastIndexOf(QLatin1Char('/')) - 4, 4, QStringLiteral("0000"));
    EXPECT_EQ(client->Get(forged.toStdString())->status, 404);
    // A look at the confirmation (HEAD) changes nothing; only the confirmation itself deletes.
    EXPECT_EQ(send("HEAD", QStringLiteral("confirm/") + id), 404);
    EXPECT_EQ(client->Get(download.path().toStdString())->status, 200);
    EXPECT_EQ(send("GET", QStringLiteral("confirm/") + id), 200);
    // Files are removed in the background after the confirmation was answered, so the address may
    // work for a moment longer.
    EXPECT_TRUE(waitUntil([&] { return client->Get(download.path().toStdString())->status == 404; }));

    // A web address given to the app goes to the server as it is, and the server fetches it.
    const ProcessRun run = vellumin({QStringLiteral("convert"), web.url("/song.wav"), QStringLiteral("--to"), QStringLiteral("mp3")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(MediaFixture::describe(run.out), QStringLiteral("mp3,audio mp3"));
    // Three of the cases complete (/song.wav, /hop and stored.wav), then the OGG job and the app's
    // own run: 3 + 1 + 1 = 5.
    EXPECT_TRUE(metrics().contains(QStringLiteral("vellumin_jobs_completed_total 5"))) << metrics().toStdString();
}

// A failure reaches the app in the language the job was asked in, with the app's fallbacks; a
// language the app has no table for reads as English.
TEST_F(ServerEndToEndTest, FailuresAreToldInTheJobsLanguage)
{
    startServer();
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("short.wav")), 0.2, 1));
    const QString input = QUrl::fromLocalFile(storedObject(QStringLiteral("short.wav"))).toString();
    // This file is missing inside the object store, where the server may read, so the reason is
    // that it could not be fetched. The same gap outside the store is reported as a forbidden
    // address.
    const QString missing = QUrl::fromLocalFile(storedObject(QStringLiteral("missing.wav"))).toString();
    // Two failures are used: an impossible pair, whose text has the file types filled in, and a
    // failed fetch, whose text is fixed. Together they show that both kinds of message are
    // translated.
    struct Case {
        const char* language;
        QString url;
        const char* output;
        QString expected;
    };
    // `de_AT` has to fall back to the German text, while `xx` and an empty language end at
    // English.
    const Case cases[] = {
        {"de", input, "docx", QStringLiteral("<p>WAV-Dateien können nicht in DOCX umgewandelt werden.</p>")},
        {"de_AT", missing, "mp3", QStringLiteral("<p>Die Datei konnte nicht von ihrer Adresse abgerufen werden.</p>")},
        {"pt", input, "docx", QStringLiteral("<p>Não é possível converter arquivos WAV em DOCX.</p>")},
        {"ja", missing, "mp3", QStringLiteral("<p>ファイルをそのアドレスから取得できませんでした。</p>")},
        {"xx", input, "docx", QStringLiteral("<p>Converting WAV files to DOCX is not possible.</p>")},
        {"", missing, "mp3", QStringLiteral("<p>The file could not be fetched from its address.</p>")},
    };
    for (const Case& c : cases) {
        const QString id = server->startJob(c.url, "wav", c.output, nullptr, nullptr, c.language);
        ASSERT_FALSE(id.isEmpty()) << c.language;
        const QJsonObject last = waitFor(id, {QStringLiteral("complete"), QStringLiteral("failed")});
        EXPECT_EQ(last.value(QStringLiteral("state")).toString(), QStringLiteral("failed")) << c.language;
        EXPECT_EQ(last.value(QStringLiteral("localized_error_message")).toString(), c.expected) << c.language;
    }
    // The texts the status itself makes follow the job's language too.
    const QString cancelled = server->startJob(input, "wav", "docx", nullptr, nullptr, "fr");
    ASSERT_FALSE(cancelled.isEmpty());
    EXPECT_EQ(send("DELETE", QStringLiteral("conversions/") + cancelled), 204);
    const QString said = QStringLiteral("<p>La conversion a été annulée.</p>");
    EXPECT_TRUE(waitUntil([&] { return status(cancelled).value(QStringLiteral("localized_error_message")).toString() == said; }))
        << status(cancelled).value(QStringLiteral("localized_error_message")).toString().toStdString();
}

// A stored file that lists other files, whatever its name says, is no input: the job fails and none of
// the files it names reaches a result. Nor is a file whose stream holds nothing.
TEST_F(ServerEndToEndTest, AListOfOtherFilesOrAnEmptyStreamGetsNoResult)
{
    startServer();
    QDir().mkpath(path(QStringLiteral("private")));
    const QString secret = path(QStringLiteral("private/diary.mp3"));
    // A real, playable recording. If the server followed one of the lists, the job could produce a
    // result from it, so a failure here means that the list was refused and not that its entry was
    // unusable.
    ASSERT_TRUE(MediaFixture::tone(secret, 2));
    // Zero audio frames give a WAV file with a header and no sound: a valid container with nothing
    // in it to convert.
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("sine"), path(QStringLiteral("silent.wav")),
                                   {QStringLiteral("-frames:a"), QStringLiteral("0")}));
    QFile silent(path(QStringLiteral("silent.wav")));
    ASSERT_TRUE(silent.open(QIODevice::ReadOnly));
    const QByteArray hls = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:2,\n";
    const QByteArray end = "\n#EXT-X-ENDLIST\n";

    struct Case {
        const char* name;
        const char* type;
        QByteArray content;
    };
    // The server's input is jobs/ID/input.TYPE in its data folder: three folders below the scratch one.
    const Case cases[] = {
        {"absolute.ts", "ts", hls + "file:" + secret.toUtf8() + end},
        {"absolute.mp3", "mp3", hls + "file:" + secret.toUtf8() + end},
        {"relative.ts", "ts", hls + "file:" + QDir::current().relativeFilePath(secret).toUtf8() + end},
        {"relative.mp3", "mp3", hls + "../../../private/diary.mp3" + end},
        {"silent.wav", "wav", silent.readAll()},
    };
    for (const Case& c : cases) {
        QFile stored(storedObject(QLatin1String(c.name)));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(c.content);
        stored.close();
        const QString id = startJob(QUrl::fromLocalFile(stored.fileName()).toString(), c.type, "mp3");
        ASSERT_FALSE(id.isEmpty()) << c.name;
        const QJsonObject last = waitFor(id, {QStringLiteral("complete"), QStringLiteral("failed")});
        EXPECT_EQ(last.value(QStringLiteral("state")).toString(), QStringLiteral("failed")) << c.name;
        EXPECT_FALSE(last.contains(QStringLiteral("download_url"))) << c.name;
    }
    EXPECT_TRUE(metrics().contains(QStringLiteral("vellumin_jobs_completed_total 0\n"))) << metrics().toStdString();
    // One failure for each of the five cases. Together with the zero above it shows that no job
    // was counted twice or ended in another way.
    EXPECT_TRUE(metrics().contains(QStringLiteral("vellumin_jobs_failed_total 5\n"))) << metrics().toStdString();
    EXPECT_TRUE(waitUntil([&] { return server->jobFolders().isEmpty() && engineScratch().isEmpty(); }))
        << server->jobFolders().join(QLatin1Char(' ')).toStdString() << " " << engineScratch().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ServerEndToEndTest, CancelStopsTheJobAndAFullQueueSaysWhenToComeBack)
{
    // One worker and one place in the queue mean that two jobs fill the server: one converting,
    // one waiting. The third is refused.
    startServer({QStringLiteral("--workers"), QStringLiteral("1"), QStringLiteral("--max-queued"), QStringLiteral("1")});
    // Long enough that it is still converting when it is cancelled.
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("long.flac")), 1800, 1));
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("short.wav")), 1));

    const QString running = startJob(QUrl::fromLocalFile(storedObject(QStringLiteral("long.flac"))).toString(), "flac", "mp3");
    // This wait is needed before the next job is sent. Until the worker has taken the long job it
    // holds the single place in the queue, and the short one would be refused instead of waiting.
    const QJsonObject converting = waitFor(running, {QStringLiteral("converting"), QStringLiteral("complete"), QStringLiteral("failed")});
    ASSERT_EQ(converting.value(QStringLiteral("state")).toString(), QStringLiteral("converting"));
    const QString waiting = startJob(QUrl::fromLocalFile(storedObject(QStringLiteral("short.wav"))).toString(), "wav", "mp3");
    ASSERT_FALSE(waiting.isEmpty());
    int refusedStatus = 0;
    std::string retryAfter;
    EXPECT_TRUE(startJob(QUrl::fromLocalFile(storedObject(QStringLiteral("short.wav"))).toString(), "wav", "mp3", &refusedStatus, &retryAfter).isEmpty());
    EXPECT_EQ(refusedStatus, 503);
    EXPECT_FALSE(retryAfter.empty());

    // Progress is real while it runs.
    EXPECT_TRUE(waitUntil([&] { return status(running).value(QStringLiteral("known_progress")).toBool(); }));
    bool ok = false;
    status(running).value(QStringLiteral("progress")).toString().toDouble(&ok);
    EXPECT_TRUE(ok);

    EXPECT_EQ(send("DELETE", QStringLiteral("conversions/") + running), 204);
    // Waits for `failed` alone, because a cancelled job is reported as failed and is told apart
    // only by its message.
    EXPECT_EQ(waitFor(running, {QStringLiteral("failed")}).value(QStringLiteral("localized_error_message")).toString(),
              QStringLiteral("<p>The conversion was cancelled.</p>"));
    // The next job gets the freed worker; the cancelled one leaves no file anywhere.
    EXPECT_EQ(waitFor(waiting, {QStringLiteral("complete"), QStringLiteral("failed")}).value(QStringLiteral("state")).toString(),
              QStringLiteral("complete"));
    // The finished job keeps its folder, since nobody has confirmed it. It must be the only one
    // left: the folder of the cancelled job goes, as do the engine's working files.
    EXPECT_TRUE(waitUntil([&] { return server->jobFolders() == QStringList{waiting} && engineScratch().isEmpty(); }))
        << server->jobFolders().join(QLatin1Char(' ')).toStdString() << " " << engineScratch().join(QLatin1Char(' ')).toStdString();
}

// A burst of requests cannot push the queue past its limit; a type that is not a file type is refused
// before it reaches the log; /metrics asks for the credential when told to.
TEST_F(ServerEndToEndTest, TheQueueLimitHoldsUnderABurstAndFormsAreCheckedFirst)
{
    constexpr int kLimit = 20;
    startServer({QStringLiteral("--workers"), QStringLiteral("1"), QStringLiteral("--max-queued"), QString::number(kLimit),
                 QStringLiteral("--metrics-auth"), QStringLiteral("on")});
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("long.flac")), 1800, 1));
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("short.wav")), 1));
    // The one worker is busy, so that nothing leaves the queue during the burst.
    const QString running = startJob(QUrl::fromLocalFile(storedObject(QStringLiteral("long.flac"))).toString(), "flac", "mp3");
    ASSERT_EQ(waitFor(running, {QStringLiteral("converting"), QStringLiteral("failed")}).value(QStringLiteral("state")).toString(),
              QStringLiteral("converting"));

    const QString input = QUrl::fromLocalFile(storedObject(QStringLiteral("short.wav"))).toString();
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    {
        // Holds the 60 threads back until the last one has arrived, so that the requests reach the
        // server as close together as possible. It is declared before `posts` and so outlives the
        // threads that use it.
        std::latch start(60);
        // A jthread joins when it is destroyed, so the end of this block waits for all the
        // requests. Only after that are the two counters read.
        std::vector<std::jthread> posts;
        for (int i = 0; i < 60; ++i) {
            posts.emplace_back([&] {
                start.arrive_and_wait();
                // Local to each thread, so the replies do not overwrite one another. A reply that
                // is neither an accepted job nor a 503 goes into neither counter and makes the
                // sums below fail.
                int code = 0;
                if (!startJob(input, "wav", "mp3", &code).isEmpty())
                    ++accepted;
                else if (code == 503)
                    ++refused;
            });
        }
    }
    // With the worker held by the long job, exactly 20 of the 60 find a place and 40 are refused.
    // One job too many would mean that two requests saw the same free place.
    EXPECT_EQ(accepted.load(), kLimit);
    EXPECT_EQ(refused.load(), 60 - kLimit);

    // The queue is still full, which makes the order of the checks visible: a malformed type gets
    // 400 although there is no room, while `mp3 ` is valid once trimmed and so goes on to meet the
    // full queue, with 503.
    for (const char* type : {"wav\n2026-12-15 job forged-line queued", "../wav", "", "mp3 "}) {
        int code = 0;
        EXPECT_TRUE(startJob(input, type, "mp3", &code).isEmpty()) << type;
        // The std::string makes this a comparison of the text. Two plain `const char*` would be
        // compared by address.
        EXPECT_EQ(code, type == std::string("mp3 ") ? 503 : 400) << type; // a space around a type is trimmed
    }
    EXPECT_FALSE(server->errorOutput().contains(QStringLiteral("forged-line")));

    EXPECT_EQ(server->client()->Get("/metrics")->status, 401);
    const auto signedIn = server->appClient()->Get("/metrics");
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->status, 200);
    // The gauge counts waiting jobs only. The one being converted is not among the 20.
    EXPECT_TRUE(QString::fromStdString(signedIn->body).contains(QStringLiteral("vellumin_jobs{state=\"queued\"} %1").arg(kLimit)));
    // Cancels the half-hour recording so that it is no longer converting when the server is shut
    // down.
    EXPECT_EQ(send("DELETE", QStringLiteral("conversions/") + running), 204);
}

// Nobody confirms this job, so time alone removes its files. The first wait has to see `complete`
// before the short retention runs out.
TEST_F(ServerEndToEndTest, UnconfirmedFilesGoAfterTheRetentionTime)
{
    startServer({QStringLiteral("--retention"), QStringLiteral("2")});
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("short.wav")), 1));
    const QString id = startJob(QUrl::fromLocalFile(storedObject(QStringLiteral("short.wav"))).toString(), "wav", "mp3");
    ASSERT_EQ(waitFor(id, {QStringLiteral("complete"), QStringLiteral("failed")}).value(QStringLiteral("state")).toString(),
              QStringLiteral("complete"));
    EXPECT_TRUE(waitUntil([&] { return server->jobFolders().isEmpty(); }, 20000));
    // The job's status outlives its files: the server still knows the id and explains what became
    // of the result.
    EXPECT_EQ(status(id).value(QStringLiteral("localized_error_message")).toString(),
              QStringLiteral("<p>The files of this conversion have been deleted.</p>"));
}

// A result of megabytes goes out as it is read from its file, in many pieces, and arrives whole; a HEAD
// tells its length without it.
TEST_F(ServerEndToEndTest, ALargeResultArrivesWhole)
{
    startServer();
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("long.wav")), 30));
    // AIFF holds uncompressed sound, so a short recording already gives a large file. At 44.1 kHz
    // in 16-bit stereo, for example, 30 seconds would take 44100 × 4 × 30 = 5292000 bytes, above
    // the 4194304 checked below.
    const QString id = startJob(QUrl::fromLocalFile(storedObject(QStringLiteral("long.wav"))).toString(), "wav", "aiff");
    const QJsonObject done = waitFor(id, {QStringLiteral("complete"), QStringLiteral("failed")});
    ASSERT_EQ(done.value(QStringLiteral("state")).toString(), QStringLiteral("complete"));
    const std::string address = QUrl(done.value(QStringLiteral("download_url")).toString()).path().toStdString();
    auto client = server->client();
    const auto head = client->Head(address);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    const auto result = client->Get(address);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_GT(result->body.size(), 4u * 1024 * 1024);
    // The length announced by HEAD is compared with the bytes that really arrived through GET,
    // which catches both a wrong length and a body that was cut short.
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(result->body.size()));
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/octet-stream");
    QFile fetched(path(QStringLiteral("fetched.aiff")));
    ASSERT_TRUE(fetched.open(QIODevice::WriteOnly));
    fetched.write(QByteArray::fromStdString(result->body));
    fetched.close();
    EXPECT_NEAR(MediaFixture::duration(fetched.fileName()), 30.0, 0.1);
}

// Stops the server twice during the same job, first in an orderly way and then by force, and
// follows the one id across three processes. This works because startServer() uses the same data
// folder each time.
TEST_F(ServerEndToEndTest, AStopPutsRunningJobsBackForTheNextStart)
{
    startServer({QStringLiteral("--workers"), QStringLiteral("1")});
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("long.flac")), 600, 1));
    const QString id = startJob(QUrl::fromLocalFile(storedObject(QStringLiteral("long.flac"))).toString(), "flac", "ogg");
    ASSERT_EQ(waitFor(id, {QStringLiteral("converting"), QStringLiteral("complete")}).value(QStringLiteral("state")).toString(),
              QStringLiteral("converting"));
    // terminate() gives the exit code, so an orderly stop in the middle of a conversion still
    // counts as a success.
    EXPECT_EQ(server->terminate(), 0);
    EXPECT_TRUE(server->errorOutput().contains(QStringLiteral("1 running jobs put back in the queue"))) << server->errorOutput().toStdString();

    // A killed server says nothing; the next start puts its job back and says so.
    startServer({QStringLiteral("--workers"), QStringLiteral("1")});
    // The id from the first process is still valid in the second, and the job is taken up again
    // without a new request.
    ASSERT_EQ(waitFor(id, {QStringLiteral("converting"), QStringLiteral("complete")}).value(QStringLiteral("state")).toString(),
              QStringLiteral("converting"));
    server->kill();
    startServer({QStringLiteral("--workers"), QStringLiteral("1")});
    EXPECT_EQ(waitFor(id, {QStringLiteral("complete"), QStringLiteral("failed")}, 240000).value(QStringLiteral("state")).toString(),
              QStringLiteral("complete"));
    // The output belongs to the third process. The wording differs from that of the orderly stop,
    // because here the new process finds the job still marked as running and puts it back itself.
    EXPECT_TRUE(server->errorOutput().contains(QStringLiteral("1 jobs left running by the last process put back in the queue")))
        << server->errorOutput().toStdString();
}

TEST_F(ServerEndToEndTest, StartAndReachProblemsAreExplained)
{
    // The published credential is never accepted, on loopback or beyond.
    QProcess open;
    // Starts the server directly, since startServer() asserts that the server comes up and here it
    // must refuse to. Port 0 lets the system choose a free port, so the exit cannot come from a
    // port already in use.
    QProcessEnvironment published = QProcessEnvironment::systemEnvironment();
    published.insert(QStringLiteral("VELLUMIN_SERVER_CREDENTIALS"), QStringLiteral("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp"));
    open.setProcessEnvironment(published);
    open.start(QStringLiteral(VELLUMIN_SERVER_BIN), {QStringLiteral("--listen"), QStringLiteral("0.0.0.0:0"), QStringLiteral("--data"),
                                                     path(QStringLiteral("open"))});
    ASSERT_TRUE(open.waitForFinished(30000));
    EXPECT_EQ(open.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(open.readAllStandardError()).contains(QStringLiteral("published with the program")));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("open")))) << "refused before anything was made";

    // With no server, the failure gets a line that says where it looked and what to start.
    ASSERT_TRUE(writeDocx(path(QStringLiteral("letter.docx")), "Hello"));
    // No startServer() in this test, so `server` is null and vellumin() hands the app the address
    // on port 1. The message has to repeat that address and name the input file it concerns.
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("letter.docx"), QStringLiteral("--to"), QStringLiteral("pdf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("letter.docx: no conversion server answers at https://127.0.0.1:1/api/v2/\nhint: start a "
                                                "conversion server with `vellumin-server`")))
        << run.err.toStdString();
}
