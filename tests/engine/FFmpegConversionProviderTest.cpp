/*
 * Runs real conversions on generated media and checks what the provider reports to its delegate. A
 * run starts on the main thread, works on other threads and posts its progress and outcome back,
 * so the tests must keep the event loop turning to hear anything. Tests that need an outcome to
 * stay undelivered block on the session instead. Each run heard by a live delegate must end in
 * exactly one outcome, a finish or a failure, even when a cancel comes close to the end.
 */
#include "app/engine/FFmpegConversionProvider.h"

#include "platform/AppPaths.h"
#include "platform/MainThread.h"
#include "platform/ffmpeg/FFmpegSession.h"

#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QFile>

using namespace vellumin;

namespace {

// The default path ends in an extension that matches none of the types asked about, so an accepted
// pair must come from the file types and not from the path.
File job(const QString& inputType, const QString& outputType, const QUrl& url = QUrl::fromLocalFile(QStringLiteral("/x/song.bin")))
{
    return File{FileType{inputType, inputType}, url, FileType{outputType, outputType}, std::nullopt, true};
}

// Records what the provider reports, checking that it arrives on the main thread.
struct Reports : LocalConversionDelegate {
    std::vector<double> progress;
    std::vector<QUrl> finished;
    std::vector<QString> failed;
    // Stays true once any report has come from another thread, because note() only ORs into it; a
    // later report on the main thread cannot hide an earlier stray one.
    bool offMainThread = false;

    void didFinishLocalConversion(const QUrl& url) override { note(); finished.push_back(url); }
    void didFailLocalConversion(const QString& message) override { note(); failed.push_back(message); }
    void didUpdateLocalProgress(double percent) override { note(); progress.push_back(percent); }
    size_t outcomes() const { return finished.size() + failed.size(); }
    void note() { offMainThread |= !platform::MainThread::isCurrent(); }
};

} // namespace

TEST(FFmpegConversionProviderTest, AcceptsListedPairsButNoGifInput)
{
    struct Case {
        const char* in;
        const char* out;
        bool accepted;
    };
    // Letter case makes no difference: "GIF" is refused like "gif", and "MP3" is accepted like
    // "mp3". The pair wav to web is accepted here although running it fails, as the failure test
    // below shows, so acceptance does not promise a result.
    const Case cases[] = {
        {"GIF", "mp4", false}, {"gif", "mp4", false}, {"mp4", "gif", true}, {"MP3", "m4a", true},
        {"mp3", "mp3", true},  {"pdf", "mp3", false}, {"mp3", "pdf", false}, {"wav", "web", true},
        {"mp3", "opus", false},
    };
    FFmpegConversionProvider provider;
    EXPECT_EQ(provider.supportedFileTypes().size(), 24);
    for (const Case& c : cases)
        EXPECT_EQ(provider.canConvert(job(QString::fromLatin1(c.in), QString::fromLatin1(c.out))), c.accepted)
            << c.in << " to " << c.out;
}

class FFmpegConversionProviderRunTest : public TempHomeTest {
protected:
    // Runs one conversion to its outcome.
    std::shared_ptr<Reports> convert(const File& file, bool cancelAtOnce = false)
    {
        // The provider holds its delegate weakly, so this local pointer is what keeps the recorder
        // alive until the outcome has arrived.
        auto reports = std::make_shared<Reports>();
        auto provider = std::make_shared<FFmpegConversionProvider>();
        provider->delegate = reports;
        provider->convert(file);
        // The cancel follows on the same thread before the event loop turns again, so no posted
        // report can be delivered between the two calls.
        if (cancelAtOnce)
            provider->cancel();
        EXPECT_TRUE(waitUntil([&] { return reports->outcomes() > 0; }, 120000));
        // Anything late would show up here.
        waitUntil([] { return false; }, 300);
        EXPECT_FALSE(reports->offMainThread);
        return reports;
    }
    QString tempFolder() const { return platform::AppPaths::temporaryFolder(); }
};

TEST_F(FFmpegConversionProviderRunTest, WavToMp3EndsNearHundredWithTheFile)
{
    const QString in = scratch() + QStringLiteral("/song.wav");
    ASSERT_TRUE(MediaFixture::tone(in, 4));
    const auto reports = convert(job(QStringLiteral("wav"), QStringLiteral("mp3"), QUrl::fromLocalFile(in)));
    // Fatal, unlike the checks after it, because front() on an empty vector would be undefined.
    ASSERT_EQ(reports->finished.size(), 1u);
    EXPECT_TRUE(reports->failed.empty());
    // The result takes the input's base name and the output type in capitals: song.wav to mp3
    // gives song.MP3.
    EXPECT_EQ(reports->finished.front(), QUrl::fromLocalFile(temporaryResult(QStringLiteral("song.MP3"))));
    EXPECT_NE(QFileInfo(reports->finished.front().toLocalFile()).absolutePath(), tempFolder()) << "in a folder of its own";
    EXPECT_EQ(MediaFixture::describe(reports->finished.front().toLocalFile()), QStringLiteral("mp3,audio mp3"));
    EXPECT_NEAR(MediaFixture::duration(reports->finished.front().toLocalFile()), 4.0, 0.1) << "the whole song";
    ASSERT_FALSE(reports->progress.empty());
    // The last report may miss 100 by up to 3 on either side, since progress is worked out from
    // times and need not land on the exact end.
    EXPECT_NEAR(reports->progress.back(), 100, 3);
}

TEST_F(FFmpegConversionProviderRunTest, FailuresAllSayEncodeFailed)
{
    const QString in = scratch() + QStringLiteral("/song.wav");
    // Ten minutes of sound make the encode long enough that the cancelled case has work left to
    // stop.
    ASSERT_TRUE(MediaFixture::tone(in, 600));
    // A file of that name in the temporary folder is another's: the run writes beside it, not over it.
    QDir().mkpath(tempFolder());
    QFile existing(tempFolder() + QStringLiteral("/song.FLAC"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();

    struct Case {
        const char* what;
        File file;
        bool cancel;
    };
    // A cancel and an encode that cannot succeed must look alike to the delegate: one failure, the
    // same message and no finish.
    const Case cases[] = {
        {"cancelled", job(QStringLiteral("wav"), QStringLiteral("mp3"), QUrl::fromLocalFile(in)), true},
        {"web", job(QStringLiteral("wav"), QStringLiteral("web"), QUrl::fromLocalFile(in)), false},
    };
    for (const Case& c : cases) {
        const auto reports = convert(c.file, c.cancel);
        EXPECT_TRUE(reports->finished.empty()) << c.what;
        ASSERT_EQ(reports->failed.size(), 1u) << c.what;
        EXPECT_EQ(reports->failed.front(), QStringLiteral("Encode failed")) << c.what;
    }
    // The short input sits in a folder of its own so that it can also be called song.wav. Its
    // result is then named song.FLAC, the very name already taken in the temporary folder.
    const QString shortSong = scratch() + QStringLiteral("/short/song.wav");
    QDir().mkpath(scratch() + QStringLiteral("/short"));
    ASSERT_TRUE(MediaFixture::tone(shortSong, 1));
    const auto beside = convert(job(QStringLiteral("wav"), QStringLiteral("flac"), QUrl::fromLocalFile(shortSong)));
    ASSERT_EQ(beside->finished.size(), 1u);
    EXPECT_NE(beside->finished.front().toLocalFile(), existing.fileName());
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    // Comparing the contents as well as the path catches a run that reports a new file but has
    // also overwritten the old one.
    EXPECT_EQ(existing.readAll(), QByteArray("mine"));
}

TEST_F(FFmpegConversionProviderRunTest, UnknownDurationGivesNoProgress)
{
    const QString in = scratch() + QStringLiteral("/clip.h264");
    // A bare H.264 stream has no container to state its length, so there is no total to work a
    // percentage from.
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=64x64:duration=2"), in, {QStringLiteral("-c:v"), QStringLiteral("libx264")}));
    const auto reports = convert(job(QStringLiteral("h264"), QStringLiteral("mp4"), QUrl::fromLocalFile(in)));
    // Either outcome will do here; the test is about the run ending once without inventing
    // progress on the way.
    EXPECT_EQ(reports->outcomes(), 1u);
    EXPECT_TRUE(reports->progress.empty());
}

TEST_F(FFmpegConversionProviderRunTest, NothingIsReportedWithoutADelegate)
{
    const QString in = scratch() + QStringLiteral("/song.wav");
    ASSERT_TRUE(MediaFixture::tone(in, 1));
    // What reaches the receiver is written where the test can still read it after the receiver is gone.
    struct Receiver : LocalConversionDelegate {
        std::shared_ptr<int> calls;
        void didFinishLocalConversion(const QUrl&) override { ++*calls; }
        void didFailLocalConversion(const QString&) override { ++*calls; }
        void didUpdateLocalProgress(double) override { ++*calls; }
    };
    const auto calls = std::make_shared<int>(0);
    auto receiver = std::make_shared<Receiver>();
    receiver->calls = calls;
    const std::weak_ptr<Receiver> gone = receiver;
    auto provider = std::make_shared<FFmpegConversionProvider>();
    provider->delegate = receiver;
    provider->convert(job(QStringLiteral("wav"), QStringLiteral("ogg"), QUrl::fromLocalFile(in)));
    // The session is the only way left to follow the run once the receiver is gone, since no
    // report will tell the test that it ended.
    const auto session = provider->sessin();
    receiver.reset();
    EXPECT_TRUE(gone.expired()) << "the provider holds its receiver weakly";
    // This blocks the main thread rather than turning its event loop, so the run's reports are
    // still queued when it returns.
    ASSERT_TRUE(session->waitForCompletion(std::chrono::seconds(60)));
    ASSERT_EQ(session->returnCode(), 0);
    EXPECT_TRUE(QFile::exists(temporaryResult(QStringLiteral("song.OGG"))));
    // The run's reports were posted to the main thread before it completed; once a later post has
    // run, they have run too.
    bool drained = false;
    platform::MainThread::post([&] { drained = true; });
    ASSERT_TRUE(waitUntil([&] { return drained; }));
    // The count is shared with the test, so a report that did reach the receiver would show here
    // even though the receiver is destroyed.
    EXPECT_EQ(*calls, 0);
}

TEST_F(FFmpegConversionProviderRunTest, ACancelRacingTheEndIsDecidedOneWayOrTheOther)
{
    const QString in = scratch() + QStringLiteral("/song.wav");
    ASSERT_TRUE(MediaFixture::tone(in, 1));
    // cancelBeforeHandBack: the run has ended on its threads, but its outcome has not reached the main
    // thread when the cancel comes; the cancel is first there and wins. Otherwise the outcome is
    // delivered and a late cancel changes nothing.
    for (const bool cancelBeforeHandBack : {true, false}) {
        auto reports = std::make_shared<Reports>();
        auto provider = std::make_shared<FFmpegConversionProvider>();
        provider->delegate = reports;
        provider->convert(job(QStringLiteral("wav"), QStringLiteral("mp3"), QUrl::fromLocalFile(in)));
        if (cancelBeforeHandBack) {
            // Waiting on the session does not deliver posts, which leaves the outcome queued and
            // lets the cancel below get in ahead of it.
            ASSERT_TRUE(provider->sessin()->waitForCompletion(std::chrono::seconds(60)));
            EXPECT_TRUE(QFile::exists(temporaryResult(QStringLiteral("song.MP3")))) << "the run wrote its file";
        } else {
            ASSERT_TRUE(waitUntil([&] { return reports->outcomes() > 0; }, 60000));
        }
        // The path is taken while the file still exists, because a cancel that wins removes the
        // result.
        const QString out = temporaryResult(QStringLiteral("song.MP3"));
        provider->cancel();
        // In the second pass the outcome was already counted before the cancel, so this condition
        // holds from the start and the check below looks for a second report.
        ASSERT_TRUE(waitUntil([&] { return reports->outcomes() > 0; }, 60000));
        EXPECT_EQ(reports->outcomes(), 1u);
        if (cancelBeforeHandBack) {
            EXPECT_TRUE(reports->finished.empty());
            EXPECT_FALSE(QFile::exists(out)) << "a cancelled result stays behind";
        } else {
            ASSERT_EQ(reports->finished.size(), 1u);
            EXPECT_TRUE(QFile::exists(out));
            // A delivered result belongs to whoever received it and the late cancel leaves it
            // alone, so the test removes it.
            QFile::remove(out);
        }
    }
}
