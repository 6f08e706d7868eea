/*
 * Drives whole server conversions through ConvertManager against a TestConversionServer, with a
 * recording screen in place of the user interface. A job on disk passes through an object store, a
 * start request, status polls and a download into Documents/Output; a job on a web address skips
 * the store. Outcomes come back as callbacks, so a test starts a job, waits until the screen has
 * seen an end, and then inspects the screen, the server's records, the stored objects and the
 * Output folder. The fixture gives each test its own server, event recorder and service container,
 * while tests that loop over cases share them and must reset or compare against earlier counts.
 */
#include "app/core/EventManager.h"
#include "app/core/ServiceContainer.h"
#include "app/engine/ConvertManager.h"
#include "platform/MainThread.h"
#include "platform/http/FileDownload.h"
#include "platform/objectstore/LocalFolderStore.h"

#include "platform/objectstore/S3Store.h"
#include "tests/support/LoopbackS3.h"
#include "tests/support/RecordedEvents.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestConversionServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThreadPool>

using namespace vellumin;

namespace {

// The convert screen's side, recorded; it can cancel the moment a given phase begins.
struct Screen : ConvertManagerProtocol {
    // Callbacks in order of arrival, as text such as "state 1", "upload" or "progress 42.5".
    // Failures are not logged here, only in failure.
    QStringList calls;
    // Set only by a failure; one that came without a message is stored as an empty string, so it
    // still differs from no failure at all.
    std::optional<QString> failure;
    std::optional<QUrl> completed;
    // The flag the tests wait on; success and failure both set it, so a test must look at
    // completed or failure to tell which it was.
    bool ended = false;
    // Optional hooks, tested before each call because calling an empty std::function throws. They
    // run inside the callback, after it has been logged.
    std::function<void(ConvertingState)> onState;
    std::function<void()> onProgress;
    std::function<void(double)> onUpload;

    void didChangeState(ConvertingState state) override
    {
        calls << QStringLiteral("state %1").arg(static_cast<int>(state));
        if (onState)
            onState(state);
    }
    void didUpdateUploadProgress(double percent) override
    {
        // The percentage is left out of the log and reaches only the hook.
        calls << QStringLiteral("upload");
        if (onUpload)
            onUpload(percent);
    }
    void didUpdateProgress(double percent) override
    {
        calls << QStringLiteral("progress %1").arg(percent);
        if (onProgress)
            onProgress();
    }
    void didUpdateStatus() override { calls << QStringLiteral("status"); }
    void didFailConversion(const std::optional<QString>& message) override
    {
        failure = message.value_or(QString());
        ended = true;
    }
    void didCompleteConversion(const QUrl& file, bool isLocal) override
    {
        completed = file;
        calls << QStringLiteral("complete %1").arg(isLocal);
        ended = true;
    }
};

// The real folder store, counting the uploads that ran to their end.
class CountingStore : public platform::ObjectStore {
public:
    // Wraps a folder store rooted at the given folder and passes every operation on to it.
    explicit CountingStore(const QString& folder)
        : m_store(std::make_shared<platform::LocalFolderStore>(folder))
    {
    }
    std::shared_ptr<platform::UploadTask> upload(const QString& localPath, const QString& objectPath, Progress progress,
                                                 std::function<void(UploadResult)> completion) override
    {
        // The wrapped completion holds a plain this, so the CountingStore has to live until its
        // uploads have reported.
        return m_store->upload(localPath, objectPath, std::move(progress),
                               [this, completion = std::move(completion)](UploadResult result) {
                                   // The size is read before the result is moved on to the
                                   // caller's completion; the other way round it would look at a
                                   // moved-from object.
                                   if (result.size)
                                       ++completedUploads;
                                   completion(std::move(result));
                               });
    }
    void downloadUrl(const QString& objectPath,
                     std::function<void(std::optional<QUrl>, std::optional<QString>)> completion) override
    {
        m_store->downloadUrl(objectPath, std::move(completion));
    }
    void remove(const QString& objectPath, std::function<void(std::optional<QString>)> completion) override
    {
        m_store->remove(objectPath, std::move(completion));
    }

    // Starts at zero in each instance, and start() makes a new instance per job, so the count
    // covers only the job started last.
    int completedUploads = 0;

private:
    std::shared_ptr<platform::LocalFolderStore> m_store;
};

// Compared letter for letter with what the screen receives, so a change of the app's wording has
// to be made here too.
const QString kTemporaryProblem =
    QStringLiteral("There is a temporary problem with the app that we are working to fix right away. Please try again later.");

} // namespace

// Holds what a conversion needs around it: a server, a store, recorded events and an Output folder
// below the temporary home.
class ServerConversionTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Has to come first, since the steps below use the home folder it prepares.
        TempHomeTest::SetUp();
        server = std::make_unique<TestConversionServer>();
        server->serveThisProcess();
        events = std::make_shared<RecordedEvents>();
        // Registered under the protocol type, so events the manager sends through the container
        // end up in the list the tests read.
        container.registerInstance<EventManagerProtocol>(events);
        // A test writes an earlier result here before any job has run, and QFile does not create
        // missing folders.
        QDir().mkpath(home() + QStringLiteral("/Documents/Output"));
    }
    QString input(const QString& name, const QByteArray& content)
    {
        return scratchFile(name, content);
    }
    // Starts a job on a new CountingStore over the shared objects folder. The caller must keep the
    // returned manager for as long as the job should run. The cases here leave forceServer at
    // false and pick types or addresses that lead to the server anyway.
    std::shared_ptr<ConvertManager> start(const File& file, const std::shared_ptr<Screen>& screen, bool forceServer = false)
    {
        // Replaces the previous store, so after two starts countingStore speaks only for the
        // second job.
        countingStore = std::make_shared<CountingStore>(objects());
        auto manager = ConvertManager::create(file, screen, container, countingStore);
        // The test server hands back the input's bytes: these cases are about the way there and back,
        // not about what a result holds (ResultVerifierTest, CommandLineTest).
        manager->verifyResults = false;
        // Called last, so that verification is already off when the work begins.
        manager->startConversion(forceServer);
        return manager;
    }
    QString objects() const { return home() + QStringLiteral("/objects"); }
    // Lists the files at any depth below the objects folder, by path. A folder that does not exist
    // yet gives an empty list, the same as one whose objects have all been deleted.
    QStringList storedObjects() const
    {
        QStringList names;
        QDirIterator it(objects(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next();
        return names;
    }
    // Describes a file on disk; the closing true goes with that, and the web address cases build
    // their File with false instead.
    static File job(const QString& path, const char* in, const char* out)
    {
        return File{FileType{QString::fromLatin1(in), QString()}, QUrl::fromLocalFile(path),
                    FileType{QString::fromLatin1(out), QString()}, std::nullopt, true};
    }

    // Members are destroyed in reverse order, so the server goes after the container, the events
    // and the store.
    std::unique_ptr<TestConversionServer> server;
    std::shared_ptr<CountingStore> countingStore;
    std::shared_ptr<RecordedEvents> events;
    ServiceContainer container;
};

// Follows one small job through the full round trip, then checks the form the server received and
// the cleanup after it.
TEST_F(ServerConversionTest, UploadConvertDownloadConfirmDelete)
{
    File file = job(input(QStringLiteral("notes.txt"), "plain words"), "txt", "docx");
    // With output type docx this asks for Minutes.docx, which the earlier file already occupies.
    file.outputName = QStringLiteral("Minutes");
    // An earlier result of the same name stays as it is.
    QFile earlier(home() + QStringLiteral("/Documents/Output/Minutes.docx"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier minutes");
    earlier.close();
    auto screen = std::make_shared<Screen>();
    auto manager = start(file, screen);
    // Waiting on ended rather than completed lets a failed job stop the wait at once; the next
    // line then prints its message.
    ASSERT_TRUE(waitUntil([&] { return screen->ended; }, 30000));
    ASSERT_TRUE(screen->completed) << screen->failure.value_or(QString()).toStdString();
    // The taken name gets a counter before the extension: Minutes.docx becomes Minutes-1.docx.
    EXPECT_EQ(*screen->completed, QUrl::fromLocalFile(home() + QStringLiteral("/Documents/Output/Minutes-1.docx")));
    QFile result(screen->completed->toLocalFile());
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The server returns the input's bytes, so equal content shows that upload and download both
    // kept them.
    EXPECT_EQ(result.readAll(), QByteArray("plain words"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier minutes"));
    EXPECT_EQ(screen->calls.first(), QStringLiteral("state %1").arg(int(ConvertingState::uploading)));
    EXPECT_TRUE(screen->calls.contains(QStringLiteral("state %1").arg(int(ConvertingState::convert))));
    EXPECT_TRUE(screen->calls.contains(QStringLiteral("progress 42.5")));
    // The 0 is isLocal as false: the result came from the server, not from a conversion on the
    // device.
    EXPECT_TRUE(screen->calls.contains(QStringLiteral("complete 0")));

    ASSERT_EQ(server->starts.size(), 1u);
    const auto& form = server->starts.front();
    EXPECT_EQ(form.value(QStringLiteral("input_filetype")), QStringLiteral("txt"));
    EXPECT_EQ(form.value(QStringLiteral("output_filetype")), QStringLiteral("docx"));
    // "plain words" is 5 + 1 + 5 = 11 bytes, sent as text like the other form values.
    EXPECT_EQ(form.value(QStringLiteral("filesize")), QStringLiteral("11"));
    EXPECT_TRUE(form.value(QStringLiteral("filename")).startsWith(QStringLiteral("vellumin-1-")));
    EXPECT_EQ(server->refused, 0);
    // The screen may hear of completion before the confirmation and the deletion are through, so
    // both are waited for instead of checked once.
    ASSERT_TRUE(waitUntil([&] { return server->confirmed.size() == 1 && storedObjects().isEmpty(); }));
}

// An input the server can fetch itself needs no upload, so the screen's first state is already
// convert.
TEST_F(ServerConversionTest, WebAddressGoesStraightToTheServer)
{
    // A trailing slash still names the file by the last non-empty component.
    const char* addresses[] = {"https://example.org/media/Song.mp3?x=1", "https://example.org/media/Song.mp3/"};
    for (const char* address : addresses) {
        // Both addresses share one server; clearing its list lets the count of one below hold on
        // each pass.
        server->starts.clear();
        File file{FileType{QStringLiteral("mp3"), QString()}, QUrl(QString::fromLatin1(address)),
                  FileType{QStringLiteral("wav"), QString()}, std::nullopt, false};
        auto screen = std::make_shared<Screen>();
        auto manager = start(file, screen);
        ASSERT_TRUE(waitUntil([&] { return screen->ended; }, 30000)) << address;
        EXPECT_EQ(screen->calls.first(), QStringLiteral("state %1").arg(int(ConvertingState::convert)));
        ASSERT_EQ(server->starts.size(), 1u);
        // The size of a remote file is not known on this side, and the form says 0.
        EXPECT_EQ(server->starts.front().value(QStringLiteral("filesize")), QStringLiteral("0"));
        // The address travels unchanged, query and trailing slash included, while the file name
        // sent below is cut down to Song.mp3 in both cases.
        EXPECT_EQ(server->starts.front().value(QStringLiteral("url")), QString::fromLatin1(address));
        EXPECT_EQ(server->starts.front().value(QStringLiteral("filename")), QStringLiteral("Song.mp3")) << address;
        ASSERT_TRUE(screen->completed) << address;
        // The first pass leaves its result in Output, so the second may get a counter in its name,
        // as in Song-1.wav. Only the start and the end of the name are therefore fixed.
        EXPECT_TRUE(screen->completed->fileName().startsWith(QStringLiteral("Song"))) << address;
        EXPECT_TRUE(screen->completed->fileName().endsWith(QStringLiteral(".wav"))) << address;
    }
}

// Runs a table of server endings, odd start replies and a failing store, and checks for each what
// the screen hears and that neither Output nor the storage keeps leftovers.
TEST_F(ServerConversionTest, ServerEndingsAndBadReplies)
{
    using Ending = TestConversionServer::Ending;
    using StartReply = TestConversionServer::StartReply;
    // One row: how the server behaves and what must come of it. A row with a failure has no
    // resultName, and one without a failure must have it.
    struct Case {
        const char* what;
        Ending ending;
        StartReply start;
        std::optional<QString> failure; // nothing: completes
        const char* resultName;
        // Defaulted, so only the row with the broken store has to name it.
        bool storageFails = false;
    };
    const Case cases[] = {
        {"failed", Ending::failed, StartReply::normal, QStringLiteral("The file is damaged."), nullptr},
        {"no address", Ending::completeWithoutUrl, StartReply::normal, QStringLiteral("Converted file not available"), nullptr},
        {"unknown state", Ending::unknownState, StartReply::normal, kTemporaryProblem, nullptr},
        {"html error page", Ending::complete, StartReply::htmlErrorPage, kTemporaryProblem, nullptr},
        {"download answers 500", Ending::downloadError, StartReply::normal, QStringLiteral("HTTP response code said error"), nullptr},
        {"upload fails", Ending::complete, StartReply::normal, QStringLiteral("Not a directory"), nullptr, true},
        {"500 with a model", Ending::complete, StartReply::status500WithModel, std::nullopt, "in.flac"},
        {"zip result", Ending::zip, StartReply::normal, std::nullopt, "in.zip"},
    };
    const QString output = home() + QStringLiteral("/Documents/Output");
    // Where the uploads of the failing storage would go is a file, so no folder can be made there.
    const QString blocked = scratchFile(QStringLiteral("not-a-folder"), "x");
    for (const Case& c : cases) {
        // The server is shared by the rows, so each row sets all three of its switches before its
        // job starts.
        server->ending = c.ending;
        server->startReply = c.start;
        server->runningPolls = 0;
        // The list of starts grows over the rows, so the storage row compares with this count
        // instead of with zero.
        const auto starts = server->starts.size();
        auto screen = std::make_shared<Screen>();
        // Built without start() because the store's folder depends on the row.
        auto manager = ConvertManager::create(job(input(QStringLiteral("in.xyz"), "abc"), "xyz", "flac"), screen, container,
                                              std::make_shared<platform::LocalFolderStore>(c.storageFails ? blocked : objects()));
        // The test server hands back the input's bytes: these cases are about the way there and back,
        // not about what a result holds (ResultVerifierTest, CommandLineTest).
        manager->verifyResults = false;
        manager->startConversion(false);
        ASSERT_TRUE(waitUntil([&] { return screen->ended; }, 30000)) << c.what << ": the screen never heard the outcome";
        if (c.failure) {
            // Compares two optionals, so a job that ended without a failure does not match either.
            EXPECT_EQ(screen->failure, c.failure) << c.what;
            EXPECT_FALSE(screen->completed) << c.what;
            EXPECT_TRUE(QDir(output).isEmpty()) << c.what << ": a failure leaves nothing in Output";
        } else {
            ASSERT_TRUE(screen->completed) << c.what;
            // The name follows what the server delivered: the job asks for flac, yet a zip result
            // is saved as in.zip.
            EXPECT_EQ(screen->completed->fileName(), QString::fromLatin1(c.resultName)) << c.what;
            QFile result(screen->completed->toLocalFile());
            ASSERT_TRUE(result.open(QIODevice::ReadOnly)) << c.what;
            // Compared with what the server last sent rather than with the input, so the check
            // holds for whatever content an ending serves.
            EXPECT_EQ(result.readAll(), server->lastServed) << c.what << ": the bytes the server sent";
            // Output has to be empty again for later rows: a leftover in.flac would push the next
            // result to another name and break the emptiness check of a failing row. QFile closes
            // the file before removing it.
            result.remove();
        }
        if (c.storageFails) {
            EXPECT_EQ(server->starts.size(), starts) << "nothing was uploaded, so the server is not asked";
        }
        EXPECT_TRUE(waitUntil([&] { return storedObjects().isEmpty(); })) << c.what << " left its upload behind";
    }
    // The HTML page was reported to analytics with the status that came back.
    const auto unexpected = std::find_if(events->events.begin(), events->events.end(),
                                         [](const auto& e) { return e.first == QStringLiteral("unexpected_api_response"); });
    // The events of all rows are in one list and the search takes the first match, so a row before
    // the HTML page that reported another code would make the next check fail.
    ASSERT_NE(unexpected, events->events.end());
    EXPECT_EQ(unexpected->second.value(QStringLiteral("code")).toString(), QStringLiteral("502"));
}

// When no connection comes about there is no HTTP status to report, and the event carries 0 in its
// place.
TEST_F(ServerConversionTest, StartWithoutAServerReportsCodeZero)
{
    // Set after SetUp has brought up the test server and before the job starts, so this job is
    // sent to a loopback port where no server is expected.
    qputenv("VELLUMIN_SERVER_URL", "http://127.0.0.1:1/api/v2/");
    auto screen = std::make_shared<Screen>();
    // A web address needs no upload, which makes the start request the first thing that can fail.
    File file{FileType{QStringLiteral("mp3"), QString()}, QUrl(QStringLiteral("https://example.org/a.mp3")),
              FileType{QStringLiteral("wav"), QString()}, std::nullopt, false};
    auto manager = start(file, screen);
    ASSERT_TRUE(waitUntil([&] { return screen->ended; }, 30000));
    EXPECT_EQ(screen->failure, kTemporaryProblem);
    // Exactly one event: a failed start is reported once.
    ASSERT_EQ(events->events.size(), 1u);
    EXPECT_EQ(events->events.front().second.value(QStringLiteral("code")).toString(), QStringLiteral("0"));
}

TEST_F(ServerConversionTest, PollWaitsGrowBySecond)
{
    // Three polls answered with a running job and one that ends it make the four time stamps
    // needed below.
    server->runningPolls = 3;
    auto screen = std::make_shared<Screen>();
    auto manager = start(job(input(QStringLiteral("a.xyz"), "abc"), "xyz", "flac"), screen);
    ASSERT_TRUE(waitUntil([&] { return screen->ended; }, 30000));
    // An assertion that stops the test, because the loop reads up to t[3].
    ASSERT_GE(server->statusTimesMs.size(), 4u);
    const auto& t = server->statusTimesMs;
    // The gaps should be about 1000, 2000 and 3000 ms, each within 400 ms. For n = 2, t[2] - t[1]
    // must lie between 1600 and 2400.
    for (int n = 1; n <= 3; ++n)
        EXPECT_NEAR(double(t[size_t(n)] - t[size_t(n - 1)]), n * 1000.0, 400.0) << "wait before poll " << n + 1;
}

// Cancels one job at each of five moments, then waits long enough for any late step to show itself
// before checking that nothing was delivered and nothing was left.
TEST_F(ServerConversionTest, ACancelledJobDeliversNothingAndLeavesNoObject)
{
    // Where the screen cancels, and the state it believes the job is in. An uncancelled job would
    // complete within a few seconds here.
    enum class Moment { uploadRunning, uploadAtHundred, startReplyPending, polling, downloading };
    struct Case {
        const char* what;
        Moment moment;
        // Handed to cancelConversion as the caller's view of the job, which at 100 % is already
        // ahead of the upload itself.
        ConvertingState screenState;
        // True for the moments after the start request has gone out, when the server has a job to
        // delete.
        bool serverHearsCancel;
    };
    const Case cases[] = {
        {"bytes flowing", Moment::uploadRunning, ConvertingState::uploading, false},
        // The screen shows convert once the upload reports 100 %, while the upload is still finishing.
        {"upload at 100 %", Moment::uploadAtHundred, ConvertingState::convert, false},
        {"start reply pending", Moment::startReplyPending, ConvertingState::convert, true},
        {"polling", Moment::polling, ConvertingState::convert, true},
        {"downloading", Moment::downloading, ConvertingState::download, true},
    };
    server->ending = TestConversionServer::Ending::complete;
    // One running answer gives the polling row a progress report before the download begins.
    server->runningPolls = 1;
    int n = 0;
    for (const Case& c : cases) {
        const auto startsBefore = server->starts.size();
        const auto deletedBefore = server->deleted.size();
        auto screen = std::make_shared<Screen>();
        // Filled only when start() returns, so the hooks that lead to cancel must fire after that.
        std::shared_ptr<ConvertManager> manager;
        bool cancelled = false;
        bool downloading = false;
        auto cancel = [&] {
            if (cancelled)
                return;
            // Set before the call, so that callbacks arriving during or after the cancellation do
            // not cancel a second time.
            cancelled = true;
            manager->cancelConversion(c.screenState);
        };
        screen->onUpload = [&](double percent) {
            // Both bounds are strict: at 0 nothing has flowed yet, and 100 belongs to the next
            // row.
            if ((c.moment == Moment::uploadRunning && percent > 0 && percent < 100) ||
                (c.moment == Moment::uploadAtHundred && percent >= 100))
                cancel();
        };
        screen->onState = [&](ConvertingState state) {
            // Polling and downloading report through the same progress callback; this flag tells
            // the progress hook which of them is speaking.
            downloading = state == ConvertingState::download;
            // Posted: the start request is on its way, and its reply cannot have come yet.
            if (c.moment == Moment::startReplyPending && state == ConvertingState::convert)
                platform::MainThread::post(cancel);
        };
        screen->onProgress = [&] {
            if ((c.moment == Moment::polling && !downloading) || (c.moment == Moment::downloading && downloading))
                cancel();
        };
        const QString name = QStringLiteral("job%1.xyz").arg(++n);
        // 48 MiB give the upload room to report values between 0 and 100, and keep the download
        // going long enough to be cut off.
        manager = start(job(input(name, QByteArray(48 * 1024 * 1024, 'j')), "xyz", "flac"), screen);
        // Also makes sure that a posted cancel has run before the locals it refers to go out of
        // scope.
        ASSERT_TRUE(waitUntil([&] { return cancelled; }, 60000)) << c.what;
        if (c.serverHearsCancel) {
            // The list of deletions grows over the rows, so one more than before is what counts.
            EXPECT_TRUE(waitUntil([&] { return server->deleted.size() > deletedBefore; })) << c.what;
        }
        // Whatever was still running (upload copy, download) has ended, and a few poll waits passed.
        QThreadPool::globalInstance()->waitForDone(30000);
        ASSERT_TRUE(platform::FileDownload::waitForAll(30000));
        // The condition never holds, so this simply lets 3.5 s pass. Poll waits of 1 s and 2 s fit
        // into that, enough for a job that had gone on to show it.
        waitUntil([] { return false; }, 3500);
        // A cancelled job reports no end of either kind, not even a failure.
        EXPECT_FALSE(screen->ended) << c.what;
        EXPECT_FALSE(screen->completed) << c.what;
        EXPECT_TRUE(QDir(home() + QStringLiteral("/Documents/Output")).isEmpty()) << c.what << ": a result arrived";
        EXPECT_TRUE(storedObjects().isEmpty()) << c.what << ": the upload was left in storage";
        if (c.moment == Moment::uploadRunning || c.moment == Moment::uploadAtHundred) {
            EXPECT_EQ(server->starts.size(), startsBefore) << c.what << ": a conversion was started after the cancel";
        }
        // Left to this row alone, since an upload at 100 % may rightly finish before the cancel
        // takes hold.
        if (c.moment == Moment::uploadRunning) {
            EXPECT_EQ(countingStore->completedUploads, 0) << "the upload ran on to its end after the cancel";
        }
        EXPECT_TRUE(server->confirmed.isEmpty()) << c.what;
    }
}

// Two jobs run at once and both want the name same.flac, so a shared download or target file would
// mix up their bytes.
TEST_F(ServerConversionTest, TwoDownloadsOfOneNameKeepTheirOwnBytes)
{
    QDir().mkpath(scratch() + QStringLiteral("/a"));
    QDir().mkpath(scratch() + QStringLiteral("/b"));
    // Each file repeats one letter of its own, so a single foreign byte is enough to fail the
    // comparison.
    const QByteArray first(3 * 1024 * 1024, 'A');
    const QByteArray second(3 * 1024 * 1024, 'B');
    // Returns the path so that it can stand inside the job() call. The file is closed on return,
    // before the job reads it. EXPECT is used because a fatal assertion cannot sit in a function
    // that returns a value.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    auto screenA = std::make_shared<Screen>();
    auto screenB = std::make_shared<Screen>();
    auto a = start(job(write(scratch() + QStringLiteral("/a/same.xyz"), first), "xyz", "flac"), screenA);
    auto b = start(job(write(scratch() + QStringLiteral("/b/same.xyz"), second), "xyz", "flac"), screenB);
    ASSERT_TRUE(waitUntil([&] { return screenA->ended && screenB->ended; }, 60000));
    ASSERT_TRUE(screenA->completed) << screenA->failure.value_or(QString()).toStdString();
    ASSERT_TRUE(screenB->completed) << screenB->failure.value_or(QString()).toStdString();
    EXPECT_NE(*screenA->completed, *screenB->completed);
    for (const auto& [url, bytes] : {std::pair{*screenA->completed, first}, std::pair{*screenB->completed, second}}) {
        QFile result(url.toLocalFile());
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        // Compared as a plain truth value, so a failure prints the message and not the contents.
        EXPECT_TRUE(result.readAll() == bytes) << url.toLocalFile().toStdString() << " holds the other job's bytes";
    }
}

// The same round trip with S3Store in place of the folder store, against a loopback S3 service.
TEST_F(ServerConversionTest, ThroughTheS3Backend)
{
    LoopbackS3 s3(scratch() + QStringLiteral("/s3"));
    ASSERT_TRUE(s3.isRunning());
    auto store = std::make_shared<platform::S3Store>(platform::S3Store::Settings{
        QUrl(s3.endpoint()), QStringLiteral("us-east-1"), QStringLiteral("vellumin"), LoopbackS3::accessKey(), LoopbackS3::secretKey(), 600});
    auto screen = std::make_shared<Screen>();
    // Built without start(), which would put the folder store underneath.
    auto manager = ConvertManager::create(job(input(QStringLiteral("talk.xyz"), QByteArray(20 * 1024 * 1024, 't')), "xyz", "flac"),
                                          screen, container, store);
    // The test server hands back the input's bytes: these cases are about the way there and back,
    // not about what a result holds (ResultVerifierTest, CommandLineTest).
    manager->verifyResults = false;
    manager->startConversion(false);
    ASSERT_TRUE(waitUntil([&] { return screen->ended; }, 60000));
    ASSERT_TRUE(screen->completed) << screen->failure.value_or(QString()).toStdString();
    QFile result(screen->completed->toLocalFile());
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_TRUE(result.readAll() == QByteArray(20 * 1024 * 1024, 't')) << "the bytes that went up came back";
    ASSERT_EQ(server->starts.size(), 1u);
    // The server is given a presigned address: the signature is part of the query, so it can fetch
    // the object without holding the keys.
    EXPECT_TRUE(server->starts.front().value(QStringLiteral("url")).contains(QStringLiteral("X-Amz-Signature")));
    // 20 * 1024 * 1024 = 20971520 bytes.
    EXPECT_EQ(server->starts.front().value(QStringLiteral("filesize")), QString::number(20 * 1024 * 1024));
}
