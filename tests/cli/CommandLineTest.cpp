/*
 * Drives the vellumin program from outside, as a shell or a script would, and checks exit status,
 * standard output, standard error, result files and history. The fixture writes a catalog of
 * output types into the test's home; a test then puts inputs in scratch(), calls vellumin() and
 * examines the ProcessRun it returns. A test that needs a conversion server creates one in this
 * same process before the run, so waiting has to keep the event loop turning. The members server,
 * wrapper and language are read when a run starts. Runs within one test share a home, so later
 * ones meet the files, taken names and history of earlier ones.
 */
#include "app/core/AppSetting.h"
#include "app/core/FileTypeCatalog.h"
#include "app/core/JsonList.h"
#include "platform/defaults/UserDefaults.h"

#include "tests/support/ImageFixture.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestConversionServer.h"
#include "tests/support/ZipFixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPdfDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <vector>

using namespace vellumin;

namespace {

// What one finished run left behind. The texts are trimmed, so splitting out or err at newlines
// gives one entry a line with no empty last one; a run that printed nothing still splits into a
// single empty string, which is why tests check isEmpty() for silence.
struct ProcessRun {
    // Stays apart from real exit codes: -1 also stands for a run that ended by a crash or an
    // uncaught signal, as the SIGKILL case in SignalsCancelAndTheNextRunIsUnharmed expects.
    int status = -1;
    QString out;
    QString err;
};

// Fingerprint for showing that an input kept its bytes over a run. A path that cannot be opened
// for reading, such as a missing file or a folder, gives an empty array, so comparing before and
// after still works for those: empty equals empty.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

} // namespace

// Fixture for runs of the real executable on a temporary home. Inputs go to scratch(), which is
// also the program's working directory, so a test passes "song.wav" to the program and uses
// path("song.wav") for the same file in its own checks.
class CommandLineTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The catalog a deployment would publish: audio and the page and picture types.
        std::vector<FileType> types = FileTypeCatalog::builtInOutputTypes();
        // The type's key is the lower-case name and its label the upper-case one: "png" is stored
        // as png with the label PNG. Without these four, the cases that ask for png, jpg, pdf or
        // docx would depend on the built-in list.
        for (const char* t : {"png", "jpg", "pdf", "docx"})
            types.push_back(FileType{QString::fromLatin1(t), QString::fromLatin1(t).toUpper()});
        // The setting object is a temporary that is gone at the end of the statement, before a
        // test starts the program. The file written here is the one
        // TheShippedCatalogArrivesAtTheSecondStart deletes to get a home without a catalog.
        AppSetting(platform::UserDefaults::open(home() + QStringLiteral("/defaults.sqlite")), {}).setOutputTypes(types);
    }

    // The messages checked are the English ones, whatever the developer's language, unless a test says.
    QString language = QStringLiteral("en");

    // Runs vellumin as a separate process while this one keeps serving its event loop.
    ProcessRun vellumin(const QStringList& args, const std::function<void(QProcess&)>& during = {})
    {
        // The environment is taken afresh from this process for each run, so a variable set with
        // qputenv in a test reaches the next run. The process object lives until the return, and
        // its destructor kills a program that is still running after the time limit below.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no server object the address points to port 1 on the loopback interface, where
        // normally nothing listens. A job that needs the server then fails quickly with "no
        // conversion server answers at", which several tests look for, instead of reaching a real
        // one.
        env.insert(QStringLiteral("VELLUMIN_SERVER_URL"), server ? server->baseUrl() : QStringLiteral("http://127.0.0.1:1/api/v2/"));
        env.insert(QStringLiteral("VELLUMIN_SERVER_CA"), QStringLiteral(TEST_DATA_DIR) + QStringLiteral("/loopback-cert.pem"));
        // A Qt platform plug-in chosen for the test process is not handed on, so the program picks
        // one by itself as it would for a person.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Qt on Unix takes the interface language from LANGUAGE first. The two VELLUMIN_ variables
        // are dropped so that a value in the developer's shell cannot compete with it; otherwise
        // the checks on message texts would depend on who runs them.
        env.insert(QStringLiteral("LANGUAGE"), language);
        env.remove(QStringLiteral("VELLUMIN_LANGUAGE"));
        env.remove(QStringLiteral("VELLUMIN_PSEUDO_LANGUAGE"));
        process.setProcessEnvironment(env);
        // Relative names in the arguments resolve here. That covers inputs and also --output-dir,
        // so "out" on the command line and path("out") in a check are the same folder.
        process.setWorkingDirectory(scratch());
        // With a wrapper, its first element is the program to start, followed by its other
        // elements, the vellumin binary and the arguments. For {"unshare", "-rm", "sh", "-c",
        // script} this makes the binary $0 and the arguments $@ inside the script.
        if (wrapper.isEmpty())
            process.start(QStringLiteral(VELLUMIN_BIN), args);
        else
            process.start(wrapper.first(), wrapper.mid(1) + QStringList{QStringLiteral(VELLUMIN_BIN)} + args);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function has to return a ProcessRun.
        EXPECT_TRUE(process.waitForStarted());
        // Called between start and the final wait, so a test can send a signal at a chosen moment.
        // Standard error that the callback reads is consumed: ProcessRun::err then holds just what
        // came later.
        if (during)
            during(process);
        // Waiting goes through waitUntil and not QProcess::waitForFinished, since the latter would
        // block this thread and a server living in it could not answer the program. The limit is
        // three minutes; on expiry the expectation fails and the function goes on.
        EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 180000));
        // exitCode() has a meaning only after a normal exit, hence the test of exitStatus() first.
        // A program that catches SIGINT and exits with 130 counts as normal; one ended by the
        // signal itself does not and gives -1.
        return ProcessRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                   QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
                   QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }
    // A command the program is run through, with the program and its arguments last.
    QStringList wrapper;
    QString path(const QString& name) const { return scratch() + QLatin1Char('/') + name; }
    // cut.mp4: the first third of a film with sound, as a broken download leaves it.
    bool writeCutMp4() const
    {
        // The extra arguments add a second generated input, a sine tone of the same four seconds,
        // beside the test picture. Returns false as soon as ffmpeg fails, so callers wrap the call
        // in ASSERT_TRUE.
        if (!MediaFixture::make(QStringLiteral("testsrc=size=64x48:rate=25:duration=4"), path(QStringLiteral("whole.mp4")),
                                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=4")}))
            return false;
        QFile whole(path(QStringLiteral("whole.mp4")));
        QFile cut(path(QStringLiteral("cut.mp4")));
        // Reads from the start of the file, so cut.mp4 has the beginning and lacks the last two
        // thirds. The result is true only if both files open and at least one byte is written;
        // leaving the function closes cut and flushes it to disk before the program is started.
        return whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly) && cut.write(whole.read(whole.size() / 3)) > 0;
    }
    // The folder results go to when neither --beside nor --output-dir is given. The tests do not
    // count on its being there: those that put a file in it beforehand call mkpath first.
    QString output() const { return home() + QStringLiteral("/Documents/Output"); }
    // Lists the visible files below Output, subfolders included, as paths relative to it:
    // "song.mp3", or "Report/" followed by a page's name. A missing Output gives an empty list,
    // the same as an empty one. Folders are not listed, so a stray empty folder needs a check of
    // its own.
    QStringList outputFiles() const
    {
        QStringList files;
        QDirIterator it(output(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(output()).relativeFilePath(it.next());
        // A directory iterator promises no order, and tests compare whole lists. Sorting is by
        // character code, where '-' comes before '.', so "take-1.mp3" stands ahead of "take.mp3".
        files.sort();
        return files;
    }

    // Null unless a test creates it, and null means a run is given the closed port. It has to be
    // set before vellumin() is called, because the address is copied into the environment at the
    // start of the run.
    std::unique_ptr<TestConversionServer> server;
};

// No server is created here, so the five conversions have to succeed on this machine. They share
// one Output folder and one history, which is what makes the numbering and the history count at
// the end checkable.
TEST_F(CommandLineTest, ConvertsWhatPeopleBring)
{
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("song.wav")), 2));
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=160x120:rate=25:duration=2"), path(QStringLiteral("clip.mp4")),
                                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=2"),
                                    QStringLiteral("-shortest"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}));
    ASSERT_TRUE(ImageFixture::marked(64, 48).save(path(QStringLiteral("photo.png"))));
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Report.pdf")), 3));
    // Results of earlier conversions that a new result must not replace.
    QDir().mkpath(output());
    // These two names are the ones that song.wav to mp3 and photo.png to jpg would take. With them
    // occupied, the results are expected as song-1.mp3 and photo-1.jpg, and the word inside shows
    // later that the old files were left alone.
    for (const char* earlier : {"song.mp3", "photo.jpg"}) {
        QFile file(output() + QLatin1Char('/') + QString::fromLatin1(earlier));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier");
    }
    // One input and target with what should come of it. A null probe or format skips that check,
    // so a row states only the properties that make sense for its kind of result.
    struct Case {
        const char* input;
        const char* to;
        const char* expected; // below Output
        const char* probe;    // what ffprobe sees, when it is media
        double seconds;       // its duration
        const char* format;   // what the image reader sees, when it is a picture
    };
    // The order matters for the end of the test: the PDF to PNG row is last, so its entry is the
    // first line of the history, which lists the newest first. A row added after it changes that
    // expectation, and the total of five as well.
    const Case cases[] = {
        {"song.wav", "mp3", "song-1.mp3", "mp3,audio mp3", 2, nullptr},
        {"clip.mp4", "m4a", "clip.m4a", "h264,video aac,audio \"mov,mp4,m4a,3gp,3g2,mj2\"", 2, nullptr}, // the program keeps the picture too
        {"photo.png", "jpg", "photo-1.jpg", nullptr, 0, "jpeg"},
        {"photo.png", "pdf", "photo.pdf", nullptr, 0, nullptr},
        {"Report.pdf", "png", "Report", nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        const QByteArray before = hashOf(path(QString::fromLatin1(c.input)));
        const ProcessRun run = vellumin({QStringLiteral("convert"), QString::fromLatin1(c.input), QStringLiteral("--to"), QString::fromLatin1(c.to)});
        EXPECT_EQ(run.status, 0) << c.input << ": " << run.err.toStdString();
        // One input gives one line on standard output: the absolute path of the result. For the
        // three-page PDF that is the folder Report and not the single pages.
        EXPECT_EQ(run.out, output() + QLatin1Char('/') + QString::fromLatin1(c.expected)) << c.input;
        EXPECT_EQ(hashOf(path(QString::fromLatin1(c.input))), before) << "the input is never changed";
        if (c.probe) {
            EXPECT_EQ(MediaFixture::describe(run.out), QString::fromLatin1(c.probe));
            // Encoded sound comes in whole frames, so its length seldom equals the source's
            // exactly. An MP3 frame of 1152 samples is about 26 ms at 44.1 kHz; a tenth of a
            // second leaves room for a few of them.
            EXPECT_NEAR(MediaFixture::duration(run.out), c.seconds, 0.1) << c.input;
        }
        if (c.format) {
            EXPECT_EQ(QImageReader(run.out).format(), QByteArray(c.format)) << c.input;
        }
    }
    for (const char* earlier : {"song.mp3", "photo.jpg"}) {
        QFile file(output() + QLatin1Char('/') + QString::fromLatin1(earlier));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("earlier")) << earlier;
    }
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(output() + QStringLiteral("/photo.pdf")), QPdfDocument::Error::None);
    // One pixel becomes one point: the picture of 64 by 48 pixels gives a page of 64 by 48 points.
    // CombineMakesOnePdfOfThePicturesInOrder relies on the same rule.
    EXPECT_EQ(pdf.pagePointSize(0), QSizeF(64, 48));
    // The three pages were unpacked into a folder of their own, named after it, in page order.
    const QStringList pages = outputFiles().filter(QStringLiteral("Report/"));
    ASSERT_EQ(pages.size(), 3);
    // The page number is counted from zero, as is the index into the sorted list. Name order
    // equals page order here because three pages need just one digit.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ImageFixture::showsPage(QImage(output() + QLatin1Char('/') + pages[i]), i)) << pages[i].toStdString();
    }
    EXPECT_TRUE(QDir(home() + QStringLiteral("/tmp")).isEmpty()) << "the temporary folder is cleared after a conversion";

    const ProcessRun history = vellumin({QStringLiteral("history")});
    // Newest first, one line for each conversion. The PDF counts once although it gave three
    // pictures, so five cases make five lines.
    EXPECT_EQ(history.out.split(QLatin1Char('\n')).first(), QStringLiteral("PDF to PNG: Success"));
    EXPECT_EQ(history.out.split(QLatin1Char('\n')).size(), 5);
}

// Runs several conversions against one server object, whose records grow from step to step: starts
// holds 1, then 2, then 3 jobs. The counts are therefore cumulative, and a step inserted in the
// middle shifts the later ones.
TEST_F(CommandLineTest, OnlyTheServerCanDoItAndBatchesSumUp)
{
    TestConversionServer::trust();
    server = std::make_unique<TestConversionServer>();
    server->runningPolls = 1;
    // The server's results are checked as this machine's are: it hands back a document of the type asked.
    ASSERT_TRUE(ZipFixture::write(path(QStringLiteral("made.docx")), {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                                                      {QStringLiteral("word/document.xml"), "<w:document/>"}}));
    // The program looks into the file it gets back, so the server has to return something that
    // passes for a DOCX. A ZIP with the entries [Content_Types].xml and word/document.xml is
    // enough; the same pair makes invoice.pdf a Word document in a later test.
    server->resultFile = path(QStringLiteral("made.docx"));
    QFile notes(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("some words");
    notes.close();
    // Two things are tried at once: a batch with one missing input, and a wished name with a
    // character that is not kept. "My: notes" loses its colon and becomes "My notes.docx".
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("notes.txt"), QStringLiteral("missing.txt"),
                              QStringLiteral("--to"), QStringLiteral("docx"), QStringLiteral("--name"), QStringLiteral("My: notes")});
    EXPECT_EQ(run.status, 1) << "one of two failed";
    EXPECT_EQ(run.out, output() + QStringLiteral("/My notes.docx")) << run.err.toStdString();
    // Made on the server or here, a result has the same mode: others may read it.
    EXPECT_TRUE(QFileInfo(run.out).permissions() & QFile::ReadOther);
    EXPECT_TRUE(run.err.contains(QStringLiteral("1 of 2 converted")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("missing.txt: failed: no such file")));
    // A single job shows that missing.txt was turned down before it got to the server. ASSERT
    // protects the later use of starts.back(), which has no meaning on an empty list.
    ASSERT_EQ(server->starts.size(), 1u);
    EXPECT_EQ(server->confirmed.size(), 1);

    // A web address is not copied: the server fetches it itself.
    const ProcessRun web = vellumin({QStringLiteral("convert"), QStringLiteral("https://example.org/talks/Keynote.txt?session=1"),
                                     QStringLiteral("--to"), QStringLiteral("docx")});
    // The result's name comes from the last part of the address's path, without the query:
    // "Keynote.txt?session=1" leads to Keynote.docx.
    EXPECT_EQ(web.status, 0) << web.err.toStdString();
    EXPECT_EQ(web.out, output() + QStringLiteral("/Keynote.docx"));
    ASSERT_EQ(server->starts.size(), 2u);
    // The job carries a size of 0 because no bytes were read on this side, and the address goes
    // over whole, query included. starts.back() is the job just begun.
    EXPECT_EQ(server->starts.back().value(QStringLiteral("filesize")), QStringLiteral("0"));
    EXPECT_EQ(server->starts.back().value(QStringLiteral("url")), QStringLiteral("https://example.org/talks/Keynote.txt?session=1"));
    // The file would be found in Imported if the program had fetched it first. entryList on a
    // folder that does not exist is empty too, so the check holds either way.
    EXPECT_TRUE(QDir(home() + QStringLiteral("/Documents/Imported")).entryList({QStringLiteral("Keynote*")}).isEmpty());

    // A file this machine fails on goes to the server, which succeeds: its bytes are the result.
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("sine=duration=1"), path(QStringLiteral("made.mp3"))));
    server->resultFile = path(QStringLiteral("made.mp3"));
    QFile corrupt(path(QStringLiteral("corrupt.wav")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // The length 16 has to be given: the header contains zero bytes, and a QByteArray made from
    // the bare literal would end at the first of them, after five characters. The 200 bytes of
    // 0x7f follow "fmt ", so the chunk size reads as 0x7f7f7f7f, about two thousand million, far
    // beyond the file's end.
    corrupt.write(QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(200, '\x7f'));
    corrupt.close();
    const ProcessRun retried = vellumin({QStringLiteral("convert"), QStringLiteral("corrupt.wav"), QStringLiteral("--to"), QStringLiteral("mp3")});
    EXPECT_EQ(retried.status, 0) << retried.err.toStdString();
    EXPECT_EQ(retried.out, output() + QStringLiteral("/corrupt.mp3"));
    // Equal hashes prove that the server's file was taken as it is, neither encoded again nor
    // mixed with output from the failed attempt on the device.
    EXPECT_EQ(hashOf(retried.out), hashOf(path(QStringLiteral("made.mp3"))));
    ASSERT_EQ(server->starts.size(), 3u);
    EXPECT_EQ(server->starts.back().value(QStringLiteral("output_filetype")), QStringLiteral("mp3"));
    // The one input leaves two entries, since both attempts are recorded. Newest first, so index 0
    // is the server's success and index 1 the device's failure before it; the size is asserted
    // first because both are read by index.
    const QStringList history = vellumin({QStringLiteral("history")}).out.split(QLatin1Char('\n'));
    ASSERT_GE(history.size(), 2);
    EXPECT_EQ(history[0], QStringLiteral("WAV to MP3: Success"));
    // The device's own cause, not only its failure text.
    EXPECT_EQ(history[1], QStringLiteral("WAV to MP3: Error-the file is damaged or incomplete: Cannot allocate memory"));

    // A server result of several files arrives as a ZIP and is unpacked into a folder of its own.
    server->ending = TestConversionServer::Ending::zip;
    // The folder takes the input's base name, notes, without a number: the first conversion of
    // notes.txt was stored as "My notes.docx", so the name is still free.
    const ProcessRun zipped = vellumin({QStringLiteral("convert"), QStringLiteral("notes.txt"), QStringLiteral("--to"), QStringLiteral("docx")});
    EXPECT_EQ(zipped.status, 0) << zipped.err.toStdString();
    EXPECT_EQ(zipped.out, output() + QStringLiteral("/notes"));
    QStringList unpacked;
    // Sorted by name, so the joined name=content strings have a fixed order and can be compared as
    // one list. This checks the names and that each content landed under its own name.
    for (const QString& name : QDir(zipped.out).entryList(QDir::Files, QDir::Name)) {
        QFile file(zipped.out + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        unpacked << name + QLatin1Char('=') + QString::fromUtf8(file.readAll());
    }
    EXPECT_EQ(unpacked, (QStringList{QStringLiteral("notes-1.txt=one"), QStringLiteral("notes-2.txt=second entry")}));
}

// A batch as people bring one: two documents only the server converts come first and fill its one
// slot, pictures and a PDF's pages go on on this device meanwhile, a broken file fails alone. Every
// file is converted once and has its history.
TEST_F(CommandLineTest, AMixedBatchKeepsTheDeviceBusyWhileTheServerIsFull)
{
    TestConversionServer::trust();
    server = std::make_unique<TestConversionServer>();
    // Both documents get this same picture back. It is a real JPEG, because a result that does not
    // open as the type asked for is refused, as ServerResultsThatFailTheirCheckAreFailures shows.
    ASSERT_TRUE(ImageFixture::marked(640, 480).save(path(QStringLiteral("made.jpg")), "JPEG"));
    server->resultFile = path(QStringLiteral("made.jpg"));
    for (const char* name : {"letter.docx", "memo.docx"}) {
        ASSERT_TRUE(ZipFixture::write(path(QString::fromLatin1(name)), {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                                                         {QStringLiteral("word/document.xml"), "<w:document/>"}}));
    }
    ASSERT_TRUE(ImageFixture::marked(1200, 900).save(path(QStringLiteral("a.png"))));
    ASSERT_TRUE(ImageFixture::marked(900, 1200).save(path(QStringLiteral("b.png"))));
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Report.pdf")), 3));
    QFile broken(path(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The name claims a PNG, the content is plain text. This input has to fail without stopping
    // the other five.
    broken.write("only words");
    broken.close();

    // The two limits are separate: two jobs at a time on this device, one on the server. The
    // documents stand first on purpose; if both kinds shared one queue, memo.docx waiting for the
    // server's single slot would hold up the pictures behind it.
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("jpg"), QStringLiteral("--jobs"),
                                     QStringLiteral("2"), QStringLiteral("--server-jobs"), QStringLiteral("1"), QStringLiteral("letter.docx"),
                                     QStringLiteral("memo.docx"), QStringLiteral("a.png"), QStringLiteral("b.png"),
                                     QStringLiteral("Report.pdf"), QStringLiteral("broken.png")});
    // One failure among six inputs is enough for status 1, even though the five results are kept
    // and printed.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // The paths come in the order of the inputs and not in the order of completion: letter.jpg is
    // printed first although a.jpg was finished earlier. broken.png has no line, and the PDF's
    // three pages are the one folder Report.
    EXPECT_EQ(run.out.split(QLatin1Char('\n')), (QStringList{output() + QStringLiteral("/letter.jpg"), output() + QStringLiteral("/memo.jpg"),
                                                            output() + QStringLiteral("/a.jpg"), output() + QStringLiteral("/b.jpg"),
                                                            output() + QStringLiteral("/Report")}))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("5 of 6 converted"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("broken.png: failed:"))) << run.err.toStdString();
    EXPECT_EQ(server->starts.size(), 2u) << "each document goes to the server once";
    // The device did not wait for the server: its results were there before the server's first.
    const QDateTime firstFromServer = QFileInfo(output() + QStringLiteral("/letter.jpg")).lastModified();
    // Modification times stand in for a log of the order of work. letter.docx is the first in the
    // server's single slot, so its result marks the earliest moment the server delivered; both
    // pictures must be strictly older than that.
    for (const QString& made : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")})
        EXPECT_LT(QFileInfo(output() + QLatin1Char('/') + made).lastModified(), firstFromServer) << made.toStdString();
    EXPECT_EQ(outputFiles().filter(QStringLiteral("Report/")).size(), 3);

    // The broken file was refused before any conversion began: it has no entry.
    QStringList history = vellumin({QStringLiteral("history")}).out.split(QLatin1Char('\n'));
    // With jobs side by side, the order of the entries depends on which ends first. Sorting makes
    // the comparison independent of that while still counting duplicates, such as the two DOCX
    // lines.
    history.sort();
    EXPECT_EQ(history, (QStringList{QStringLiteral("DOCX to JPG: Success"), QStringLiteral("DOCX to JPG: Success"),
                                    QStringLiteral("PDF to JPG: Success"), QStringLiteral("PNG to JPG: Success"),
                                    QStringLiteral("PNG to JPG: Success")}));
}

// Six inputs, four of which should succeed. The lengths of the sounds tell the results apart,
// since the names alone cannot say which of the two take.wav files became which MP3.
TEST_F(CommandLineTest, ABatchRunsTwoAtATimeAndReportsInInputOrder)
{
    // Two inputs of one name, converted at once, meet at no intermediate name; a picture this machine
    // does not turn into sound (and no server answers) and a text dressed as a WAV fail with their
    // reasons while the rest go on.
    QDir(scratch()).mkpath(QStringLiteral("a"));
    QDir(scratch()).mkpath(QStringLiteral("b"));
    // Three seconds here against one second for the file of the same name in b. If the two jobs
    // overwrote each other's intermediate file, or the printed lines were swapped, the durations
    // below would not match.
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("a/take.wav")), 3));
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("b/take.wav")), 1));
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=160x120:rate=25:duration=2"), path(QStringLiteral("clip.mp4")),
                                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=2"),
                                    QStringLiteral("-shortest"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}));
    ASSERT_TRUE(ImageFixture::marked(64, 48).save(path(QStringLiteral("photo.png"))));
    QFile fake(path(QStringLiteral("fake.wav")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("only words, no sound\n");
    fake.close();
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("last.wav")), 2));

    const QStringList inputs = {QStringLiteral("a/take.wav"), QStringLiteral("photo.png"), QStringLiteral("b/take.wav"),
                                QStringLiteral("clip.mp4"), QStringLiteral("fake.wav"), QStringLiteral("last.wav")};
    const ProcessRun run = vellumin(QStringList{QStringLiteral("convert"), QStringLiteral("--jobs"), QStringLiteral("2"),
                                                QStringLiteral("--to"), QStringLiteral("mp3")} + inputs);
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // One line per converted input, in the order of the inputs: each result is its own input's sound.
    const QStringList printed = run.out.split(QLatin1Char('\n'));
    // Six inputs minus photo.png and fake.wav, which print nothing on standard output. ASSERT
    // because the loop below reads four entries by index.
    ASSERT_EQ(printed.size(), 4) << run.out.toStdString();
    // Durations of a/take.wav, b/take.wav, clip.mp4 and last.wav, that is, the inputs in their
    // order with the two failing ones left out.
    const double seconds[] = {3, 1, 2, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(printed[i].startsWith(output() + QLatin1Char('/'))) << printed[i].toStdString();
        EXPECT_NEAR(MediaFixture::duration(printed[i]), seconds[i], 0.1) << printed[i].toStdString();
    }
    // Both take results are there, one of them numbered. Which input got the number depends on
    // which job claimed the name first, so the test leaves that open and relies on the durations
    // above.
    EXPECT_EQ(outputFiles(), (QStringList{QStringLiteral("clip.mp3"), QStringLiteral("last.mp3"), QStringLiteral("take-1.mp3"),
                                          QStringLiteral("take.mp3")}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("4 of 6 converted")));
    // The text ends at "at " because the server's address follows. Both failures are worded per
    // file, so a person can see that one needs a server and the other has the wrong content.
    EXPECT_TRUE(run.err.contains(QStringLiteral("photo.png: failed: no conversion server answers at "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("fake.wav: failed: this is a plain text document, not what the extension .wav says")));
    const QStringList history = vellumin({QStringLiteral("history")}).out.split(QLatin1Char('\n'));
    EXPECT_EQ(history.filter(QStringLiteral(": Success")).size(), 4) << history.join(QLatin1Char('|')).toStdString();
    // A conversion that was attempted and found no server leaves an error entry, unlike a file
    // refused beforehand, as broken.png is in the mixed batch.
    EXPECT_EQ(history.filter(QStringLiteral("PNG to MP3: Error")).size(), 1) << history.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QDir(home() + QStringLiteral("/tmp")).isEmpty());
}

// With two jobs at a time and six inputs, the signal finds two conversions running and four
// waiting. Both groups have to be reported and recorded as cancelled.
TEST_F(CommandLineTest, CtrlCInABatchCancelsTheRunningAndRecordsTheRest)
{
    QStringList inputs;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("long%1.wav").arg(i);
        // Ten minutes of sound each, so that the conversions are still at work when the signal
        // arrives. With short files the first ones could finish and Output would not be empty.
        ASSERT_TRUE(MediaFixture::tone(path(name), 600));
        inputs << name;
    }
    const ProcessRun run = vellumin(QStringList{QStringLiteral("convert"), QStringLiteral("--jobs"), QStringLiteral("2"),
                                                QStringLiteral("--to"), QStringLiteral("mp3")} + inputs,
                                    [&](QProcess& process) {
                                        QByteArray seen;
                                        // The text arrives in pieces of any size, so it is
                                        // collected and counted as a whole; a message split over
                                        // two reads would otherwise be missed. Two occurrences
                                        // mean that both slots are in use. After a minute the wait
                                        // gives up and the signal is sent regardless.
                                        waitUntil([&] {
                                            seen += process.readAllStandardError();
                                            return seen.count("converting on this device") >= 2;
                                        }, 60000);
                                        signalRunning(process, SIGINT);
                                    });
    // The shell convention for a program ended by a signal, 128 plus its number: SIGINT is 2,
    // hence 130. A batch with failures gives 1, so a script can tell the two apart.
    EXPECT_EQ(run.status, 130) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(outputFiles().isEmpty()) << "nothing partial: " << outputFiles().join(QLatin1Char(' ')).toStdString();
    // Twelve lines in all. What the callback above read is no longer in err, so these are lines
    // written after the signal.
    EXPECT_EQ(run.err.split(QLatin1Char('\n')).filter(QStringLiteral(": cancelled")).size(), 2 * 6) << "each input, and the summary";
    const QStringList history = vellumin({QStringLiteral("history")}).out.split(QLatin1Char('\n'));
    EXPECT_EQ(history.filter(QStringLiteral("WAV to MP3: Cancelled")).size(), 6) << "those never begun are recorded too";
    EXPECT_TRUE(QDir(home() + QStringLiteral("/Documents/Imported")).entryList(QDir::Files).isEmpty())
        << "inputs are read where they are, never copied into the app home";
}

// The same interruption as in the plain batch, seen through --json. Here standard output is not
// empty: the program still writes one object for each input before it leaves with 130.
TEST_F(CommandLineTest, CtrlCInAJsonBatchReportsEachAsCancelledNotFailed)
{
    // A script reads the status to know what to retry: a file the person stopped is not one that failed.
    QStringList inputs;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("long%1.wav").arg(i);
        ASSERT_TRUE(MediaFixture::tone(path(name), 600));
        inputs << name;
    }
    const ProcessRun run = vellumin(QStringList{QStringLiteral("convert"), QStringLiteral("--json"), QStringLiteral("--jobs"),
                                                QStringLiteral("2"), QStringLiteral("--to"), QStringLiteral("mp3")} + inputs,
                                    [&](QProcess& process) {
                                        QByteArray seen;
                                        waitUntil([&] {
                                            seen += process.readAllStandardError();
                                            return seen.count("converting on this device") >= 2;
                                        }, 60000);
                                        signalRunning(process, SIGINT);
                                    });
    EXPECT_EQ(run.status, 130) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    // Asserted before the loop, which uses the line's index to look up the input. It also shows
    // that the input that had not begun yet, the third with two jobs, gets its line.
    ASSERT_EQ(lines.size(), inputs.size()) << run.out.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject line = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        // The input is repeated as it was typed, relative path included, so a script can match it
        // with its own list.
        EXPECT_EQ(line.value(QStringLiteral("input")).toString(), inputs[i]) << lines[i].toStdString();
        EXPECT_EQ(line.value(QStringLiteral("status")).toString(), QStringLiteral("cancelled")) << lines[i].toStdString();
        // The key must be there with the value null. For a missing key QJsonObject::value gives an
        // undefined value, for which isNull() is false, so leaving the key out would fail this
        // check.
        EXPECT_TRUE(line.value(QStringLiteral("output")).isNull()) << lines[i].toStdString();
    }
    EXPECT_TRUE(outputFiles().isEmpty());
}

// Goes through the places a result can be put: beside the input, in an existing folder, in a
// folder still to be made, and the combinations that are refused. The inputs a/take.wav and
// b/take.wav are used again and again, so results of one step are still there in the next.
TEST_F(CommandLineTest, ResultsBesideTheOriginalsOrInAFolderAndJsonForScripts)
{
    QDir(scratch()).mkpath(QStringLiteral("a"));
    QDir(scratch()).mkpath(QStringLiteral("b"));
    QDir(scratch()).mkpath(QStringLiteral("out"));
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("a/take.wav")), 1));
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("b/take.wav")), 2));
    // Takes the name that a/take.wav would get beside itself. The object is reopened for reading
    // after the run to show that its content is still "mine".
    QFile mine(path(QStringLiteral("a/take.mp3")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();

    // Beside: each result in its input's folder, a taken name numbered, nothing replaced.
    const ProcessRun beside = vellumin({QStringLiteral("convert"), QStringLiteral("--beside"), QStringLiteral("--to"),
                                        QStringLiteral("mp3"), QStringLiteral("a/take.wav"), QStringLiteral("b/take.wav")});
    EXPECT_EQ(beside.status, 0) << beside.err.toStdString();
    // Names are numbered per folder: a/take.mp3 exists, so the result there is take-1.mp3, while b
    // has no such file and gets take.mp3. The printed paths are absolute although the inputs were
    // given as relative ones.
    EXPECT_EQ(beside.out, path(QStringLiteral("a/take-1.mp3")) + QLatin1Char('\n') + path(QStringLiteral("b/take.mp3")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
    mine.close();
    EXPECT_NEAR(MediaFixture::duration(path(QStringLiteral("b/take.mp3"))), 2, 0.1);
    EXPECT_TRUE(outputFiles().isEmpty());
    // Results placed outside Output count in the history like others: two conversions, two
    // entries.
    EXPECT_EQ(vellumin({QStringLiteral("history")}).out.split(QLatin1Char('\n')).filter(QStringLiteral(": Success")).size(), 2);

    // A folder of one's choosing, and one object a line for scripts, a failure among them.
    QFile fake(path(QStringLiteral("fake.wav")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("words");
    fake.close();
    const ProcessRun json = vellumin({QStringLiteral("convert"), QStringLiteral("--json"), QStringLiteral("--output-dir"),
                                      QStringLiteral("out"), QStringLiteral("--to"), QStringLiteral("mp3"),
                                      QStringLiteral("a/take.wav"), QStringLiteral("fake.wav")});
    // The wrong content of fake.wav makes this 1, the status for a conversion that failed. The
    // refused option combination further down gives 2.
    EXPECT_EQ(json.status, 1);
    const QStringList lines = json.out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << json.out.toStdString();
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(first.value(QStringLiteral("input")).toString(), QStringLiteral("a/take.wav"));
    EXPECT_EQ(first.value(QStringLiteral("status")).toString(), QStringLiteral("converted"));
    // The name is not numbered although a/take.mp3 exists, because only the chosen folder counts,
    // and out is empty at this point.
    EXPECT_EQ(first.value(QStringLiteral("output")).toString(), path(QStringLiteral("out/take.mp3")));
    // Output and reason are opposites: a converted input has a path and a null reason, a failed
    // one a null output and a reason. Both keys are present in either case, which isNull()
    // requires.
    EXPECT_TRUE(first.value(QStringLiteral("reason")).isNull());
    EXPECT_GT(first.value(QStringLiteral("seconds")).toDouble(), 0);
    EXPECT_EQ(second.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    EXPECT_TRUE(second.value(QStringLiteral("output")).isNull());
    EXPECT_EQ(second.value(QStringLiteral("reason")).toString(), QStringLiteral("this is a plain text document, not what the extension .wav says"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("out/take.mp3"))));

    const ProcessRun both = vellumin({QStringLiteral("convert"), QStringLiteral("--beside"), QStringLiteral("--output-dir"),
                                      QStringLiteral("out"), QStringLiteral("--to"), QStringLiteral("mp3"), QStringLiteral("a/take.wav")});
    // The two options name different places for the same result, so the command line is refused
    // with status 2 before a conversion starts.
    EXPECT_EQ(both.status, 2);
    // A folder that is not there yet is made, as mkdir -p makes it, and the person is told. A name
    // taken in Output, where results pass through, is no reason to number one in the chosen folder.
    QDir().mkpath(output());
    // An empty file under the name take.mp3 in Output. It is removed after the run, so that it
    // does not stay behind as a seeming result.
    QFile passing(output() + QStringLiteral("/take.mp3"));
    ASSERT_TRUE(passing.open(QIODevice::WriteOnly));
    passing.close();
    const ProcessRun missing = vellumin({QStringLiteral("convert"), QStringLiteral("--output-dir"), QStringLiteral("new/deeper"),
                                         QStringLiteral("--to"), QStringLiteral("mp3"), QStringLiteral("a/take.wav")});
    EXPECT_EQ(missing.status, 0) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains(QStringLiteral("made the folder ") + path(QStringLiteral("new/deeper")))) << missing.err.toStdString();
    EXPECT_EQ(missing.out, path(QStringLiteral("new/deeper/take.mp3")));
    EXPECT_TRUE(passing.remove());
    // fake.wav is an ordinary file. Unlike a missing folder, which is made, an existing thing that
    // is not a folder is refused with status 2.
    const ProcessRun file = vellumin({QStringLiteral("convert"), QStringLiteral("--output-dir"), QStringLiteral("fake.wav"),
                                      QStringLiteral("--to"), QStringLiteral("mp3"), QStringLiteral("a/take.wav")});
    EXPECT_EQ(file.status, 2);
    EXPECT_TRUE(file.err.contains(QStringLiteral("is not a folder")));
}

// One table of mistakes, each with a piece of the message it should give. No server is created, so
// the damaged file also shows what is said when the second way out is missing too.
TEST_F(CommandLineTest, BadInputGetsOneClearLine)
{
    QDir(scratch()).mkdir(QStringLiteral("folder"));
    // Opening for writing creates the file, and the unnamed object is destroyed at the end of the
    // statement, which leaves a file of zero bytes.
    QFile(path(QStringLiteral("empty.wav"))).open(QIODevice::WriteOnly);
    QFile fake(path(QStringLiteral("fake.mp3")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("this is only text, not a song\n");
    fake.close();
    QFile corrupt(path(QStringLiteral("corrupt.wav")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(200, '\x7f'));
    corrupt.close();
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("song.wav")), 1));

    // The input has to be the first element of args: the loop takes args.first() as the file to
    // hash before and after the run. Options go behind it.
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{QStringLiteral("missing.wav"), QStringLiteral("--to"), QStringLiteral("mp3")}, "no such file"},
        {{QStringLiteral("folder"), QStringLiteral("--to"), QStringLiteral("mp3")}, "is a folder"},
        {{QStringLiteral("empty.wav"), QStringLiteral("--to"), QStringLiteral("mp3")}, "the file is empty"},
        {{QStringLiteral("fake.mp3"), QStringLiteral("--to"), QStringLiteral("wav")}, "this is a plain text document, not what the extension .mp3 says"},
        {{QStringLiteral("corrupt.wav"), QStringLiteral("--to"), QStringLiteral("mp3")}, "corrupt.wav: the file is damaged or incomplete: Cannot allocate memory; no conversion server answers at "},
        {{QStringLiteral("song.wav"), QStringLiteral("--to"), QStringLiteral("xyz")}, "unknown output type 'xyz'; valid types: mp3, m4a"},
        {{QStringLiteral("song.wav"), QStringLiteral("--to"), QStringLiteral("mp3"), QStringLiteral("--name"), QStringLiteral("?.*")}, "no characters left"},
        {{QStringLiteral("song.wav"), QStringLiteral("--to"), QStringLiteral("wav")}, "appears to already be .WAV"},
    };
    for (const Case& c : cases) {
        // Empty for missing.wav and for the folder, both before and after. For the missing file
        // this also shows that a failed run did not create one with content under that name.
        const QByteArray before = hashOf(path(c.args.first()));
        const ProcessRun run = vellumin(QStringList{QStringLiteral("convert")} + c.args);
        // Not compared with a fixed number, since the table mixes files that fail with command
        // lines that are refused, and elsewhere in these tests those give 1 and 2.
        EXPECT_NE(run.status, 0) << c.says;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << c.says << " / " << run.err.toStdString();
        // Exactly one line starts a complaint. For corrupt.wav two reasons apply, the device's and
        // the missing server, and they are joined by a semicolon in that one line.
        EXPECT_EQ(run.err.split(QLatin1Char('\n')).filter(QStringLiteral("vellumin:")).size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(hashOf(path(c.args.first())), before);
    }
    EXPECT_TRUE(outputFiles().isEmpty()) << outputFiles().join(QLatin1Char(' ')).toStdString();
}

// For each signal: interrupt a long conversion, check what is left, then convert a short file of
// the same name. The second run is where leftovers of the first would show, as a wrong name, a
// failure or files in tmp.
TEST_F(CommandLineTest, SignalsCancelAndTheNextRunIsUnharmed)
{
    // Fifteen minutes of sound, long enough for the signal to arrive during the conversion and not
    // after it.
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("long.wav")), 900));
    // The next run converts another file of the same name, to the same intermediate name.
    QDir(scratch()).mkdir(QStringLiteral("next"));
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("next/long.wav")), 1));
    const QByteArray before = hashOf(path(QStringLiteral("long.wav")));
    struct Case {
        int signal;
        int status; // -1: killed, no status
        bool recorded;
    };
    // The statuses are 128 plus the signal's number: 2 gives 130, 15 gives 143, 1 gives 129.
    // SIGKILL cannot be caught, so the program has no chance to choose a status or to write a
    // history entry, hence -1 and false.
    const Case cases[] = {{SIGINT, 130, true}, {SIGTERM, 143, true}, {SIGHUP, 129, true}, {SIGKILL, -1, false}};
    int cancelled = 0;
    for (const Case& c : cases) {
        const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("long.wav"), QStringLiteral("--to"), QStringLiteral("mp3")},
                                        [&](QProcess& process) {
                                            // Once the device conversion is under way.
                                            QByteArray seen;
                                            waitUntil([&] {
                                                seen += process.readAllStandardError();
                                                return seen.contains("converting on this device");
                                            }, 60000);
                                            signalRunning(process, c.signal);
                                        });
        EXPECT_EQ(run.status, c.status) << c.signal << ": " << run.err.toStdString();
        EXPECT_EQ(hashOf(path(QStringLiteral("long.wav"))), before);
        EXPECT_TRUE(outputFiles().isEmpty()) << c.signal;
        // Counts the cases that should leave an entry, three of the four, for the comparison with
        // the history after the loop.
        cancelled += c.recorded ? 1 : 0;

        const ProcessRun next = vellumin({QStringLiteral("convert"), QStringLiteral("next/long.wav"), QStringLiteral("--to"), QStringLiteral("mp3")});
        EXPECT_EQ(next.status, 0) << c.signal << ": " << next.err.toStdString();
        EXPECT_EQ(outputFiles(), QStringList{QStringLiteral("long.mp3")}) << c.signal;
        // Clears the way for the next signal: otherwise Output would not be empty after the
        // interrupted run, and the next result would be called long-1.mp3.
        QFile::remove(output() + QStringLiteral("/long.mp3"));
        EXPECT_TRUE(QDir(home() + QStringLiteral("/tmp")).isEmpty())
            << c.signal << ": " << QDir(home() + QStringLiteral("/tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString();
    }
    const ProcessRun history = vellumin({QStringLiteral("history")});
    // Filtered, because the history also has a success entry for the short file after each signal.
    // The three caught signals should each have left one cancelled entry, the killed run none.
    EXPECT_EQ(history.out.split(QLatin1Char('\n')).filter(QStringLiteral("WAV to MP3: Cancelled")).size(), cancelled);
    QFile log(home() + QStringLiteral("/analytics.jsonl"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("\"result\":\"cancelled\""));
}

TEST_F(CommandLineTest, CtrlCWhileTheServerConvertsTellsTheServer)
{
    TestConversionServer::trust();
    server = std::make_unique<TestConversionServer>();
    // The server does not bring the job to an end, so the program goes on polling until the signal
    // stops it; a result could otherwise arrive first.
    server->ending = TestConversionServer::Ending::never;
    QFile notes(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("some words");
    notes.close();
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("notes.txt"), QStringLiteral("--to"), QStringLiteral("docx")},
                                    [&](QProcess& process) {
                                        // Once the server has the job and is being polled.
                                        waitUntil([&] { return server->statusTimesMs.size() >= 2; }, 60000);
                                        signalRunning(process, SIGINT);
                                    });
    EXPECT_EQ(run.status, 130) << run.err.toStdString();
    ASSERT_EQ(server->starts.size(), 1u);
    // The request to delete the job may still be queued in this process's event loop when the
    // program has already gone, so the check waits for it and does not look just once.
    EXPECT_TRUE(waitUntil([&] { return server->deleted.size() == 1; })) << "the cancel never reached the server";
    EXPECT_TRUE(outputFiles().isEmpty());
}

TEST_F(CommandLineTest, ParallelRunsOnOneHomeKeepEverything)
{
    // Eight inputs of one name in eight folders, converted at once, as a script or file manager would.
    constexpr int kRuns = 8;
    // Held through pointers because a QProcess can be neither copied nor moved, which a vector of
    // plain objects would need when it grows.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < kRuns; ++i) {
        const QString folder = QStringLiteral("in%1").arg(i);
        QDir(scratch()).mkdir(folder);
        // Lengths go 1, 2, 3, 1, 2, 3, 1, 2 seconds, so the runs do not all end at the same
        // moment.
        ASSERT_TRUE(MediaFixture::tone(path(folder + QStringLiteral("/take.wav")), 1 + i % 3));
    }
    for (int i = 0; i < kRuns; ++i) {
        // Started directly and not through vellumin(), which waits for the end of its run and
        // would put the eight one after the other.
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELLUMIN_SERVER_URL"), QStringLiteral("http://127.0.0.1:1/api/v2/"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(scratch());
        // Even numbers ask for MP3 and odd ones for FLAC, four of each. Within a type the four
        // runs compete for the name take, so the numbering has to hold between separate processes.
        process->start(QStringLiteral(VELLUMIN_BIN), {QStringLiteral("convert"), QStringLiteral("in%1/take.wav").arg(i),
                                                      QStringLiteral("--to"), i % 2 ? QStringLiteral("flac") : QStringLiteral("mp3")});
        processes.push_back(std::move(process));
    }
    QStringList results;
    // The processes run on while one is waited for, so going through them in order costs no more
    // than the slowest. By the time this loop ends, the eight have finished and the shared files
    // can be checked.
    for (auto& process : processes) {
        ASSERT_TRUE(waitUntil([&] { return process->state() == QProcess::NotRunning; }, 300000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        results << QString::fromUtf8(process->readAllStandardOutput()).trimmed();
    }
    // Two runs that claimed the same path would print it twice. After removing duplicates there
    // must still be eight paths, and the next check asks for as many files.
    results.removeDuplicates();
    EXPECT_EQ(results.size(), kRuns) << results.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(outputFiles().size(), kRuns) << outputFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QDir(home() + QStringLiteral("/Documents/Imported")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(home() + QStringLiteral("/tmp")).isEmpty());

    const ProcessRun history = vellumin({QStringLiteral("history")});
    EXPECT_EQ(history.out.split(QLatin1Char('\n')).filter(QStringLiteral(": Success")).size(), kRuns) << history.out.toStdString();
    // Eight processes wrote to the same database. SQLite's own check answers with the single word
    // "ok" when the file's structure is whole. It needs the sqlite3 command on the machine.
    QProcess check;
    check.start(QStringLiteral("sqlite3"), {home() + QStringLiteral("/defaults.sqlite"), QStringLiteral("PRAGMA integrity_check")});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()).trimmed(), QStringLiteral("ok"));
}

// The conversion itself ends well on the server, and the failure comes after the download, when
// the archive is opened. It has to count as a failure in status, message and history alike.
TEST_F(CommandLineTest, AnArchiveThatFailsToUnpackIsAFailure)
{
    TestConversionServer::trust();
    server = std::make_unique<TestConversionServer>();
    server->runningPolls = 0;
    server->ending = TestConversionServer::Ending::brokenZip;
    QFile notes(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("some words");
    notes.close();
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("notes.txt"), QStringLiteral("--to"), QStringLiteral("docx")});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("could not be unpacked"))) << run.err.toStdString();
    // Nothing unpacked stays: only the archive as it came.
    EXPECT_EQ(outputFiles(), QStringList{QStringLiteral("notes.zip")});
    // A separate check, because outputFiles() lists files and would not show an empty folder left
    // from the attempt to unpack.
    EXPECT_TRUE(QDir(output()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    const ProcessRun history = vellumin({QStringLiteral("history")});
    // The failure is the newest entry, so it is the first line. The comparison stops at the common
    // start, leaving what may follow the reason open.
    EXPECT_TRUE(history.out.split(QLatin1Char('\n')).first().startsWith(QStringLiteral("TXT to DOCX: Error-the converted archive could not be unpacked"))) << history.out.toStdString();
}

TEST_F(CommandLineTest, NamesAtTheLimits)
{
    // A base name of 251 bytes fits with ".wav" but not with "-1.wav": the second copy is shortened.
    const QString longBase = QString(251, QLatin1Char('n'));
    ASSERT_TRUE(MediaFixture::tone(path(longBase + QStringLiteral(".wav")), 1));
    // A name that looks like an option.
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("--x.wav")), 1));
    struct Case {
        QStringList args;
        const char* expected; // below Output; empty: a shortened name of the long base
    };
    // The first two rows are the same command on purpose: the first takes the full-length name,
    // the second finds it taken. In the third, "--" ends the options, so "--x.wav" is read as a
    // file.
    const Case cases[] = {
        {{longBase + QStringLiteral(".wav"), QStringLiteral("--to"), QStringLiteral("mp3")}, ""},
        {{longBase + QStringLiteral(".wav"), QStringLiteral("--to"), QStringLiteral("mp3")}, ""},
        {{QStringLiteral("--to"), QStringLiteral("mp3"), QStringLiteral("--"), QStringLiteral("--x.wav")}, "--x.mp3"},
    };
    QStringList seen;
    for (const Case& c : cases) {
        const ProcessRun run = vellumin(QStringList{QStringLiteral("convert")} + c.args);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const QString name = QFileInfo(run.out).fileName();
        if (*c.expected) {
            EXPECT_EQ(name, QString::fromLatin1(c.expected));
        } else {
            // The limit is in bytes, so the length is taken from the UTF-8 form. The first 200
            // characters must survive, which allows some shortening but not a different name.
            EXPECT_TRUE(name.startsWith(longBase.left(200)) && name.toUtf8().size() <= 255) << name.toStdString();
        }
        seen << name;
    }
    seen.removeDuplicates();
    // Three different names show that the shortened one did not fall back on the name it had to
    // avoid.
    EXPECT_EQ(seen.size(), 3);

    // A name that is not UTF-8 (Latin-1 "café.wav"): the file is found by its bytes.
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("latin.wav")), 1));
    // Put together as bytes, since 0xe9 followed by a dot is not valid UTF-8 and would not survive
    // being turned into a QString. For the same reason the file is made under a plain name and
    // renamed with the C function.
    const QByteArray latin = QFile::encodeName(scratch()) + "/caf\xe9.wav";
    ASSERT_EQ(::rename(QFile::encodeName(path(QStringLiteral("latin.wav"))).constData(), latin.constData()), 0);
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELLUMIN_SERVER_URL"), QStringLiteral("http://127.0.0.1:1/api/v2/"));
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(scratch());
    // Only a shell can hand over bytes that are not text.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" convert \"$(printf 'caf\\351.wav')\" --to mp3"),
                                            QStringLiteral(VELLUMIN_BIN)});
    ASSERT_TRUE(waitUntil([&] { return shell.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // The byte that is not text may be written in some other form in the result's name, so just
    // the beginning is compared, and the printed path has to lead to an existing file.
    const QString stored = QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(QFileInfo(stored).fileName().startsWith(QStringLiteral("caf"))) << stored.toStdString();
    EXPECT_TRUE(QFileInfo::exists(stored));
}

TEST_F(CommandLineTest, HelpVersionAndQuiet)
{
    struct Case {
        QStringList args;
        const char* says; // on standard output
    };
    // In the fourth row song.wav does not exist yet; it is made further down. Help therefore has
    // to win over the check of the inputs, and it lists the output types.
    const Case cases[] = {
        {{QStringLiteral("--version")}, "vellumin "},
        {{QStringLiteral("--help")}, "usage: vellumin convert"},
        {{QStringLiteral("convert"), QStringLiteral("--help")}, "Example: vellumin convert"},
        {{QStringLiteral("convert"), QStringLiteral("song.wav"), QStringLiteral("-h")}, "mp3, m4a"},
        {{QStringLiteral("types"), QStringLiteral("--help")}, "usage: vellumin types"},
        {{QStringLiteral("history"), QStringLiteral("--help")}, "usage: vellumin history"},
    };
    for (const Case& c : cases) {
        const ProcessRun run = vellumin(c.args);
        EXPECT_EQ(run.status, 0) << c.args.join(QLatin1Char(' ')).toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(c.says))) << c.args.join(QLatin1Char(' ')).toStdString() << ": " << run.out.toStdString();
    }
    EXPECT_TRUE(outputFiles().isEmpty()) << "asking for help converts nothing";

    // Quiet: nothing on standard error, the result's path alone on standard output.
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("song.wav")), 1));
    // Still prints the path on standard output, because a script that wants silence needs to know
    // where the result went.
    const ProcessRun quiet = vellumin({QStringLiteral("convert"), QStringLiteral("--quiet"), QStringLiteral("song.wav"), QStringLiteral("--to"), QStringLiteral("mp3")});
    EXPECT_EQ(quiet.status, 0) << quiet.err.toStdString();
    EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.toStdString();
    EXPECT_EQ(quiet.out, output() + QStringLiteral("/song.mp3"));
}

// A full folder is said to be full, not unwritable, and the result stays in Output.
TEST_F(CommandLineTest, AFullOutputFolderIsSaidToBeFull)
{
    // A 64 KiB file system of its own, mounted in a namespace of the run's own.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("small"))));
    // The folder is given by its relative name, which works because both the trial below and the
    // real run start in scratch().
    const QString mountSmall = QStringLiteral("mount -t tmpfs -o size=64k tmpfs small");
    QProcess probe;
    probe.setWorkingDirectory(scratch());
    // unshare -r makes the user root inside a new user namespace and -m gives it mounts of its
    // own, so no real privileges are needed and the mount vanishes with the process. This trial
    // run finds out whether the machine permits it.
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), mountSmall});
    // The order of the conditions matters: status and code are meaningful only after the process
    // has ended. Where namespaces are not permitted or unshare is missing, the test is skipped and
    // not failed.
    if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "no mount namespace here: " << probe.readAllStandardError().toStdString();
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("long.wav")), 10)); // its MP3 is about 160 KiB
    // The script mounts first and then replaces itself with the program, so vellumin sees the
    // small file system and its status comes through. The real run needs its own mount, since the
    // trial's is gone.
    wrapper = {QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
               mountSmall + QStringLiteral(R"( && exec "$0" "$@")")};
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("long.wav"), QStringLiteral("--to"),
                                     QStringLiteral("mp3"), QStringLiteral("--output-dir"), QStringLiteral("small")});
    EXPECT_TRUE(run.err.contains(QStringLiteral("small is full; the result is in ") + output())) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("cannot be written to"))) << run.err.toStdString();
    // Output is not under the mount, so the test can see the file there; what is in small is
    // visible only inside the run's namespace. The name carries no number because the conversion
    // was not done a second time.
    EXPECT_EQ(outputFiles(), QStringList{QStringLiteral("long.mp3")});
    // The conversion succeeded and the person was told where the result is, so a full target
    // folder does not turn it into a failure.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
}

// A new installation starts with the nine built-in types; the shipped template, fetched at the first
// start, offers the full catalog from the second on, and refuses at once what no engine can do.
TEST_F(CommandLineTest, TheShippedCatalogArrivesAtTheSecondStart)
{
    // SetUp wrote a catalog into this file, which would make the home look used. Removing it gives
    // the state of a first start.
    ASSERT_TRUE(QFile::remove(home() + QStringLiteral("/defaults.sqlite")));
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Report.pdf")), 1));
    const QStringList toPng = {QStringLiteral("convert"), QStringLiteral("Report.pdf"), QStringLiteral("--to"), QStringLiteral("png")};

    const ProcessRun first = vellumin(toPng);
    // Refused like an unknown type, with 2, but the message says that the type is coming, so the
    // person knows to try again.
    EXPECT_EQ(first.status, 2);
    EXPECT_TRUE(first.err.contains(QStringLiteral("output type 'png' is offered from the next start on"))) << first.err.toStdString();
    EXPECT_TRUE(outputFiles().isEmpty());

    // This is already the second start on this home, so the fetched catalog is in force here. The
    // run called second further down is the third.
    const QStringList types = vellumin({QStringLiteral("types")}).out.split(QLatin1Char('\n'));
    ASSERT_EQ(types.size(), 30) << types.join(QLatin1Char('\n')).toStdString();
    // Each type is printed as its key, a tab and its label, which a script can cut at the tab.
    EXPECT_EQ(types.first(), QStringLiteral("mp3\tMP3 Audio"));
    for (const char* type : {"mp4\tMP4 Video", "png\tPNG Image", "jpg\tJPEG Image", "webp\tWebP Image", "pdf\tPDF Document", "docx\tWord Document"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;

    const ProcessRun second = vellumin(toPng);
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    // A PDF of one page gives a file named after it, directly in Output. The three-page one in
    // ConvertsWhatPeopleBring gave a folder instead.
    EXPECT_EQ(outputFiles(), QStringList{QStringLiteral("Report.png")});

    // Nothing turns a PDF into sound: refused before any upload (no server listens here).
    const ProcessRun refused = vellumin({QStringLiteral("convert"), QStringLiteral("Report.pdf"), QStringLiteral("--to"), QStringLiteral("mp3")});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("PDF cannot be converted to MP3"))) << refused.err.toStdString();
}

// The engines are modules and helper programs that a job loads when it needs them: the executables
// link none of them, and a job whose engine is missing fails on its own while everything else works.
TEST_F(CommandLineTest, EnginesAreLoadedByTheJobsThatNeedThem)
{
    // The executables to look at, each with name beginnings of libraries that must not show up in
    // its list. A beginning is enough, as versions and suffixes follow it in the names ldd prints.
    const struct {
        const char* program;
        std::vector<const char*> engines;
    } programs[] = {
        // Listing the types maps Qt Core, Network, D-Bus, SQLite and libzip only: the window, Qt's graphical
        // side, libheif and libcurl are loaded by the jobs that use them.
        {VELLUMIN_BIN, {"libQt6WebEngine", "libQt6Pdf", "libQt6Multimedia", "libavfilter", "libavformat", "libavcodec",
                        "libQt6Gui", "libQt6Widgets", "libQt6Svg", "libheif", "libcurl"}},
        {ZERAZOZ_BIN, {"libQt6WebEngine", "libQt6Pdf", "libQt6Multimedia", "libavfilter", "libavformat", "libavcodec"}},
    };
    for (const auto& p : programs) {
        QProcess ldd;
        // ldd lists direct and indirect dependencies, so an engine pulled in through another
        // library is found too.
        ldd.start(QStringLiteral("ldd"), {QString::fromLocal8Bit(p.program)});
        ASSERT_TRUE(ldd.waitForFinished());
        const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        // Guards the checks that follow: if ldd failed or printed nothing, the engines would be
        // absent for the wrong reason and the test would pass.
        ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Core"))) << libraries.toStdString();
        for (const char* engine : p.engines)
            EXPECT_FALSE(libraries.contains(QString::fromLatin1(engine))) << p.program << " links " << engine;
    }

    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("song.wav")), 1));
    ASSERT_TRUE(ImageFixture::writePdf(path(QStringLiteral("Report.pdf")), 2));
    ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(path(QStringLiteral("Report.png"))));
    const QString empty = path(QStringLiteral("no-engines"));
    ASSERT_TRUE(QDir().mkpath(empty));
    // Set in this process, from where vellumin() copies it into the next runs. The results are
    // collected first and examined after the variable is unset again.
    qputenv("VELLUMIN_ENGINE_DIR", QFile::encodeName(empty));
    // Listing types needs no engine and has to work. The three conversions fail one by one, and
    // the call without arguments asks for the window, which cannot be opened in this state.
    const ProcessRun types = vellumin({QStringLiteral("types")});
    const ProcessRun song = vellumin({QStringLiteral("convert"), QStringLiteral("song.wav"), QStringLiteral("--to"), QStringLiteral("mp3")});
    const ProcessRun pages = vellumin({QStringLiteral("convert"), QStringLiteral("Report.pdf"), QStringLiteral("--to"), QStringLiteral("png")});
    const ProcessRun picture = vellumin({QStringLiteral("convert"), QStringLiteral("Report.png"), QStringLiteral("--to"), QStringLiteral("jpg")});
    const ProcessRun window = vellumin({});
    // Chromium's module without the graphics module: the page's job fails, the program does not crash.
    ASSERT_TRUE(QFile::link(QStringLiteral(PAGES_MODULE), empty + QLatin1Char('/') + QFileInfo(QStringLiteral(PAGES_MODULE)).fileName()));
    QFile page(path(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly) && page.write("<p>Words</p>") > 0);
    page.close();
    const ProcessRun printed = vellumin({QStringLiteral("convert"), QStringLiteral("page.html"), QStringLiteral("--to"), QStringLiteral("pdf")});
    qunsetenv("VELLUMIN_ENGINE_DIR");
    EXPECT_EQ(types.status, 0) << types.err.toStdString();
    EXPECT_TRUE(types.out.startsWith(QStringLiteral("mp3"))) << types.out.toStdString();
    EXPECT_NE(song.status, 0);
    // The failure on the device does not end the job: the server is tried next, and since none
    // answers, both reasons appear in one line.
    EXPECT_TRUE(song.err.contains(QStringLiteral("song.wav: Encode failed; no conversion server answers at "))) << song.err.toStdString();
    EXPECT_NE(pages.status, 0);
    EXPECT_TRUE(pages.err.contains(QStringLiteral("Report.pdf: Export failed, file content not supported by local conversion.; no conversion server"))) << pages.err.toStdString();
    EXPECT_NE(picture.status, 0);
    EXPECT_TRUE(picture.err.contains(QStringLiteral("Report.png: Export failed, file content not supported by local conversion.; no conversion server"))) << picture.err.toStdString();
    EXPECT_EQ(printed.status, 1) << printed.err.toStdString();
    EXPECT_TRUE(printed.err.contains(QStringLiteral("page.html: Export failed, file content not supported by local conversion.; no conversion server"))) << printed.err.toStdString();
    EXPECT_EQ(window.status, 1);
    EXPECT_TRUE(window.err.startsWith(QStringLiteral("vellumin: the window cannot open: "))) << window.err.toStdString();
    EXPECT_TRUE(outputFiles().isEmpty());

    // The variable is unset, so the same command works on the same home. The plain name song.mp3
    // shows that the failed run left no file in Output.
    const ProcessRun again = vellumin({QStringLiteral("convert"), QStringLiteral("song.wav"), QStringLiteral("--to"), QStringLiteral("mp3")});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, output() + QStringLiteral("/song.mp3"));
    const ProcessRun pictureAgain =
        vellumin({QStringLiteral("convert"), QStringLiteral("Report.png"), QStringLiteral("--to"), QStringLiteral("jpg")});
    EXPECT_EQ(pictureAgain.status, 0) << pictureAgain.err.toStdString();
    EXPECT_EQ(pictureAgain.out, output() + QStringLiteral("/Report.jpg"));
}

// Uses one server for several bad results in turn. For each, nothing may be left in Output, and
// the same reason must appear on standard error and in the history.
TEST_F(CommandLineTest, ServerResultsThatFailTheirCheckAreFailures)
{
    TestConversionServer::trust();
    server = std::make_unique<TestConversionServer>();
    server->runningPolls = 0;
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("talk.wav")), 4));
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("sine=duration=4"), path(QStringLiteral("made.mp3"))));
    // resultFile and cut together decide what the server sends back; reason is the last part of
    // the message, after the common beginning put together in the loop.
    struct Case {
        const char* name;
        QString resultFile; // empty: the input's own bytes, a WAV named .mp3
        TestConversionServer::Cut cut;
        const char* reason;
    };
    // The WAV under an MP3 name fails on its type. Half of the four-second file plays for two
    // seconds, which gives the "2.0 s of 4.0 s" in the message. The third has no bytes left at
    // all.
    const Case cases[] = {
        {"mistyped", {}, TestConversionServer::Cut::none, "it does not open as MP3"},
        {"truncated", path(QStringLiteral("made.mp3")), TestConversionServer::Cut::half,
         "it is shorter than the original (2.0 s of 4.0 s)"},
        {"empty", path(QStringLiteral("made.mp3")), TestConversionServer::Cut::all, "it is empty"},
    };
    int confirmed = 0;
    for (const Case& c : cases) {
        // Both are set in each round, so a case does not inherit the setting of the one before.
        server->resultFile = c.resultFile;
        server->cut = c.cut;
        const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("talk.wav"), QStringLiteral("--to"),
                                         QStringLiteral("mp3"), QStringLiteral("--on-server")});
        const QString failure = QStringLiteral("The converted file did not pass its check: ") + QString::fromUtf8(c.reason);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        EXPECT_TRUE(run.err.contains(failure)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(outputFiles().isEmpty()) << c.name << ": " << outputFiles().join(QLatin1Char(' ')).toStdString();
        const ProcessRun history = vellumin({QStringLiteral("history")});
        EXPECT_EQ(history.out.split(QLatin1Char('\n')).first(), QStringLiteral("WAV to MP3: Error-") + failure) << c.name;
        // The server's job is let go as after any other end.
        EXPECT_TRUE(waitUntil([&] { return server->confirmed.size() == qsizetype(confirmed) + 1; })) << c.name;
        // Takes the server's total as the starting point for the next round. The confirmation may
        // arrive after the program has ended, so the line above waits for one more than this
        // number.
        confirmed = int(server->confirmed.size());
    }

    // Without the check, the mistyped result is taken as it came.
    server->resultFile.clear();
    server->cut = TestConversionServer::Cut::none;
    const ProcessRun unchecked = vellumin({QStringLiteral("convert"), QStringLiteral("talk.wav"), QStringLiteral("--to"),
                                           QStringLiteral("mp3"), QStringLiteral("--on-server"), QStringLiteral("--no-verify")});
    EXPECT_EQ(unchecked.status, 0) << unchecked.err.toStdString();
    EXPECT_EQ(outputFiles(), QStringList{QStringLiteral("talk.mp3")});
}

// Pictures into one PDF: a page each, in the order given, at each picture's size; a JPEG's bytes are
// embedded as they are; a taken name gets a number in the folder the PDF goes to.
TEST_F(CommandLineTest, CombineMakesOnePdfOfThePicturesInOrder)
{
    // Three different sizes, so that the page sizes alone show the order. The PNG in the middle
    // also makes the two kinds alternate.
    ASSERT_TRUE(ImageFixture::marked(320, 240).save(path(QStringLiteral("a.jpg")), "JPEG"));
    ASSERT_TRUE(ImageFixture::marked(200, 300).save(path(QStringLiteral("b.png")), "PNG"));
    ASSERT_TRUE(ImageFixture::marked(100, 100).save(path(QStringLiteral("c.jpg")), "JPEG"));
    // Kept in a variable because the same command runs twice; the second time album.pdf exists.
    // The folder out has not been made beforehand.
    const QStringList args = {QStringLiteral("convert"), QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.jpg"),
                              QStringLiteral("--to"), QStringLiteral("pdf"), QStringLiteral("--combine"), QStringLiteral("--name"),
                              QStringLiteral("album"), QStringLiteral("--output-dir"), QStringLiteral("out")};
    const ProcessRun first = vellumin(args);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, path(QStringLiteral("out/album.pdf")));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(first.out), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 3);
    // Page sizes are fractional numbers of points, so they are rounded to whole ones before the
    // comparison with the pictures' pixels.
    EXPECT_EQ(pdf.pagePointSize(0).toSize(), QSize(320, 240));
    EXPECT_EQ(pdf.pagePointSize(1).toSize(), QSize(200, 300));
    EXPECT_EQ(pdf.pagePointSize(2).toSize(), QSize(100, 100));
    QFile jpeg(path(QStringLiteral("a.jpg")));
    QFile made(first.out);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly) && made.open(QIODevice::ReadOnly));
    // A PDF can hold a JPEG as it is. Finding the file's bytes in one piece inside the PDF rules
    // out that it was decoded and compressed again, which would cost quality.
    EXPECT_TRUE(made.readAll().contains(jpeg.readAll())) << "the JPEG is embedded without a second compression";
    EXPECT_EQ(QFileInfo(first.out).permissions() & QFile::WriteOther, 0);

    const ProcessRun again = vellumin(args);
    EXPECT_EQ(again.out, path(QStringLiteral("out/album-1.pdf")));

    QFile words(path(QStringLiteral("words.png")));
    ASSERT_TRUE(words.open(QIODevice::WriteOnly));
    words.write("no picture");
    words.close();
    // One input that is not a picture is enough for status 1, and the message names it, so the
    // person knows which of several to take out.
    const ProcessRun mixed = vellumin({QStringLiteral("convert"), QStringLiteral("a.jpg"), QStringLiteral("words.png"),
                                       QStringLiteral("--to"), QStringLiteral("pdf"), QStringLiteral("--combine")});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_TRUE(mixed.err.contains(QStringLiteral("words.png: not a picture"))) << mixed.err.toStdString();
    const ProcessRun notPdf = vellumin({QStringLiteral("convert"), QStringLiteral("a.jpg"), QStringLiteral("--to"),
                                        QStringLiteral("png"), QStringLiteral("--combine")});
    // Pictures can be combined into a PDF but not into a PNG, so this is refused as a wrong
    // command line, with 2 and not 1.
    EXPECT_EQ(notPdf.status, 2);
}

// The help says what each quality level gives the encoder, from the table the engine uses.
TEST_F(CommandLineTest, QualityLevelsAreExplainedAndChecked)
{
    const ProcessRun help = vellumin({QStringLiteral("convert"), QStringLiteral("--help")});
    // Compared with its exact spacing, so a change to the table's column widths in the help has to
    // be made here as well.
    EXPECT_TRUE(help.out.contains(QStringLiteral("mp3           high   -q:a 0"))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--keep-metadata=no-location")));
    // x.wav does not exist. The wrong level is reported with 2, so the option is checked before
    // the inputs are looked at.
    const ProcessRun wrong = vellumin({QStringLiteral("convert"), QStringLiteral("--quality"), QStringLiteral("huge"),
                                       QStringLiteral("--to"), QStringLiteral("mp3"), QStringLiteral("x.wav")});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("--quality takes one of: small, medium, high, best")));

    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("take.wav")), 2));
    const ProcessRun best = vellumin({QStringLiteral("convert"), QStringLiteral("--quality"), QStringLiteral("best"),
                                      QStringLiteral("--to"), QStringLiteral("mp3"), QStringLiteral("take.wav")});
    ASSERT_EQ(best.status, 0) << best.err.toStdString();
    // 320 kbit/s constant: 40 kB a second, give or take the frame rounding.
    EXPECT_NEAR(double(QFileInfo(best.out).size()) / MediaFixture::duration(best.out), 40000, 1500);
}

// A batch with a failure, told in German and in Japanese: every line is the reader's language, except
// the words FFmpeg itself said about the file.
TEST_F(CommandLineTest, ABatchIsToldInTheReadersLanguage)
{
    ASSERT_TRUE(MediaFixture::tone(path(QStringLiteral("song.wav")), 1));
    ASSERT_TRUE(writeCutMp4());
    // Words typical of the English messages, matched whole and in lower case. One of them in the
    // output means that some line was left untranslated; a new English message with other words
    // would need an entry here.
    const QRegularExpression english(QStringLiteral("\\b(converted|converting|failed|waiting|cancelled|answers|damaged|"
                                                    "uploading|start a)\\b"));
    for (const char* reader : {"de", "ja"}) {
        // Read by vellumin() when it builds the environment, so it has to be set before the call.
        // The fixture is new for each test, so later tests start with English again.
        language = QString::fromLatin1(reader);
        const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("mp3"),
                                         QStringLiteral("song.wav"), QStringLiteral("cut.mp4")});
        EXPECT_EQ(run.status, 1) << reader;
        QString said = run.err;
        said.remove(QStringLiteral("Invalid data found when processing input"));
        const QRegularExpressionMatch match = english.match(said);
        EXPECT_FALSE(match.hasMatch()) << reader << ": '" << match.captured().toStdString() << "' in\n" << run.err.toStdString();
        // The positive half of the check: the absence of English words would also hold for empty
        // output, so the summary of one converted file out of two must be there in the reader's
        // language.
        const QString summary = language == QStringLiteral("de") ? QStringLiteral("1 von 2 umgewandelt:")
                                                                  : QStringLiteral("2 件中 1 件を変換しました:");
        EXPECT_TRUE(run.err.contains(summary)) << run.err.toStdString();
    }
}

// A file this machine cannot convert goes to the server; with none answering, the hint says so even
// when the failure carries the device's reason too.
TEST_F(CommandLineTest, ADamagedFileWithoutAServerGetsTheServerHint)
{
    ASSERT_TRUE(writeCutMp4());
    // A single input with no server object: the device fails on the damaged film, then the closed
    // port turns the second attempt away.
    const ProcessRun run = vellumin({QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("mp3"), QStringLiteral("cut.mp4")});
    EXPECT_EQ(run.status, 1);
    // What the device saw, then where no server answered, instead of the server's "temporary problem".
    EXPECT_TRUE(run.err.contains(QStringLiteral("vellumin: cut.mp4: the file is damaged or incomplete: Invalid data found when "
                                                "processing input; no conversion server answers at http")))
        << run.err.toStdString();
    // The hint tells the person what can be done about the missing server. It must appear even
    // though the line above it starts with the damage to the file.
    EXPECT_TRUE(run.err.contains(QStringLiteral("hint: start a conversion server with `vellumin-server`"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("temporary problem"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("qt."))) << "no Qt warning in a normal run: " << run.err.toStdString();

    // A Word document named as a PDF is said to be one.
    ASSERT_TRUE(ZipFixture::write(path(QStringLiteral("invoice.pdf")), {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                                                        {QStringLiteral("word/document.xml"), "<w:document/>"}}));
    // The type is read from the content, here the two entries of the ZIP, and compared with the
    // extension. The file is refused by name and real type instead of being given to the PDF
    // engine.
    const ProcessRun lying = vellumin({QStringLiteral("convert"), QStringLiteral("--to"), QStringLiteral("jpg"), QStringLiteral("invoice.pdf")});
    EXPECT_EQ(lying.status, 1);
    EXPECT_TRUE(lying.err.contains(QStringLiteral("invoice.pdf: this is a Microsoft Word Document, not what the extension .pdf says")))
        << lying.err.toStdString();
}
