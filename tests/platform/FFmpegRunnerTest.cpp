/*
 * Real conversions run through FFmpegRunner, and the tests judge them by exit code, log, progress
 * and the files left on disk. Inputs are generated in the scratch folder, a Recorder gathers what
 * the callbacks deliver, and finishes() blocks the test until the run is over. Only then are most
 * results read, the cancel test being the one that looks at progress during a run. Output files
 * are examined with separate tools, so the runner does not vouch for its own work. A failed run
 * has to leave a log and no new output file.
 */
#include "platform/ffmpeg/FFmpegRunner.h"
#include "platform/ffmpeg/GuardedInput.h"
#include "platform/ffmpeg/MediaTags.h"

#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <thread>

using platform::FFmpegLogEntry;
using platform::FFmpegRunner;
using platform::FFmpegSession;

namespace {

// Everything one run delivered, gathered on its callback thread.
struct Recorder {
    // Guards the plain fields below, which the callbacks fill while the test's thread may be
    // looking. After finishes() the tests read them without the lock, relying on the callbacks
    // being over by then.
    std::mutex mutex;
    std::vector<QString> log;
    std::vector<int32_t> statistics;
    std::vector<std::thread::id> callbackThreads;
    // A count and not a flag, so that a second completion for the same run would show.
    std::atomic<int> completions{0};
    // Empty until the completion callback has run, which keeps "not finished" apart from exit code
    // 0.
    std::optional<int> code;

    // The three callbacks capture this, so the Recorder has to outlive the run. The tests declare
    // it before the session and wait for completion before it leaves scope.
    std::shared_ptr<FFmpegSession> start(const QStringList& args)
    {
        return FFmpegRunner::start(
            args,
            [this](const std::shared_ptr<FFmpegSession>& session) {
                const std::lock_guard lock(mutex);
                code = session->returnCode();
                // Each callback notes its thread, so a test can compare the threads of completion,
                // log and statistics with one another.
                callbackThreads.push_back(std::this_thread::get_id());
                ++completions;
            },
            [this](const FFmpegLogEntry& entry) {
                const std::lock_guard lock(mutex);
                log.push_back(entry.message);
                callbackThreads.push_back(std::this_thread::get_id());
            },
            [this](int32_t ms) {
                const std::lock_guard lock(mutex);
                statistics.push_back(ms);
                callbackThreads.push_back(std::this_thread::get_id());
            });
    }
    // Joins the entries with nothing between them, because one line of output can arrive in
    // pieces: "  Duration: " and "00:00:03.00" become one text that can be searched.
    QString joinedLog()
    {
        const std::lock_guard lock(mutex);
        QString all;
        for (const QString& line : log)
            all += line;
        return all;
    }
};

QStringList job(const QString& in, const QString& out)
{
    // The output comes last, at index 4. The test for -all_tracks counts on this when it inserts
    // its option in front of it.
    return {QStringLiteral("-i"), in, QStringLiteral("-qscale"), QStringLiteral("0"), out};
}

// The wait is bounded so that a run that hangs fails its test instead of stopping the whole suite.
// Two minutes leave room for slow machines; the cancel test passes a tighter limit.
bool finishes(const std::shared_ptr<FFmpegSession>& session, int seconds = 120)
{
    return session->waitForCompletion(std::chrono::seconds(seconds));
}

} // namespace

class FFmpegRunnerRunTest : public TempHomeTest {};

TEST_F(FFmpegRunnerRunTest, ConvertsAndReportsInOrderOnOneCallbackThread)
{
    const QString in = scratch() + QStringLiteral("/tone.wav");
    const QString out = scratch() + QStringLiteral("/tone.mp3");
    ASSERT_TRUE(MediaFixture::tone(in, 3));
    Recorder recorder;
    auto session = recorder.start(job(in, out));
    ASSERT_TRUE(finishes(session));

    EXPECT_EQ(recorder.completions.load(), 1);
    EXPECT_EQ(recorder.code, 0);
    EXPECT_EQ(session->returnCode(), 0);
    EXPECT_EQ(MediaFixture::describe(out), QStringLiteral("mp3,audio mp3"));
    ASSERT_FALSE(recorder.statistics.empty());
    // Progress is in milliseconds of media, so a tone of 3 seconds ends near 3000. The tolerance
    // of 100 allows for encoder frames that do not end exactly on the second.
    EXPECT_NEAR(recorder.statistics.back(), 3000, 100);

    // The duration's label and its value arrive as two entries, the value alone.
    const auto label = std::find(recorder.log.begin(), recorder.log.end(), QStringLiteral("  Duration: "));
    // Both checks must stop the test, since the line after them dereferences label + 1, which is
    // invalid if the label is absent or is the last entry.
    ASSERT_NE(label, recorder.log.end());
    ASSERT_NE(label + 1, recorder.log.end());
    EXPECT_EQ(*(label + 1), QStringLiteral("00:00:03.00"));

    // The list holds an id for every callback of the run. The completion adds one itself, so
    // front() exists here even if nothing was logged.
    const auto& threads = recorder.callbackThreads;
    EXPECT_TRUE(std::all_of(threads.begin(), threads.end(), [&](auto id) { return id == threads.front(); }));
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST_F(FFmpegRunnerRunTest, RefusesAsTheProgramDoes)
{
    const QString in = scratch() + QStringLiteral("/tone.wav");
    ASSERT_TRUE(MediaFixture::tone(in, 1));
    const QString existing = scratch() + QStringLiteral("/existing.mp3");
    {
        // The inner scope closes the file before any run starts, so its bytes are on disk when the
        // runner meets it.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString odd = scratch() + QStringLiteral("/odd.mkv");
    // The size is odd both ways, while yuv420p halves the colour planes in each direction. FFV1
    // stores such a picture, so the input can be made, but the H.264 encoder used for MP4 refuses
    // it. This gives a failure that comes after the input has opened well.
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=321x241:duration=1,format=yuv420p"), odd,
                                   {QStringLiteral("-c:v"), QStringLiteral("ffv1")}));
    struct Case {
        const char* what;
        QStringList args;
        QString leftBehind; // must not exist afterwards, unless it is the existing file
    };
    // The cases fail at different stages: at the output, at the input, at the choice of container,
    // in the encoder and at the options. The first leaves its third field empty because its output
    // must survive; it is checked after the loop.
    const Case cases[] = {
        {"existing output", job(in, existing), {}},
        {"missing input", job(scratch() + QStringLiteral("/nothing.wav"), scratch() + QStringLiteral("/a.mp3")),
         scratch() + QStringLiteral("/a.mp3")},
        {"no container for the extension", job(in, scratch() + QStringLiteral("/x.web")), scratch() + QStringLiteral("/x.web")},
        {"encoder rejects odd dimensions", job(odd, scratch() + QStringLiteral("/odd.mp4")), scratch() + QStringLiteral("/odd.mp4")},
        {"unimplemented option", {QStringLiteral("-i"), in, QStringLiteral("-af"), QStringLiteral("volume=2"), scratch() + QStringLiteral("/b.mp3")},
         scratch() + QStringLiteral("/b.mp3")},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        auto session = recorder.start(c.args);
        ASSERT_TRUE(finishes(session)) << c.what;
        // The next lines dereference the code, so a run that ended without one has to stop the
        // test here.
        ASSERT_TRUE(session->returnCode().has_value()) << c.what;
        EXPECT_NE(*session->returnCode(), 0) << c.what;
        // A refusal must not look like a cancelled run, since callers can tell the two apart only
        // by this code.
        EXPECT_NE(*session->returnCode(), FFmpegSession::kCancelled) << c.what;
        EXPECT_EQ(recorder.completions.load(), 1) << c.what;
        EXPECT_FALSE(recorder.joinedLog().isEmpty()) << c.what;
        if (!c.leftBehind.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.leftBehind)) << c.what;
        }
    }
    // Existence would not be enough here: a run that truncated the file and then failed would
    // still leave it in place. Its content has to be unchanged.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

TEST_F(FFmpegRunnerRunTest, CancelStopsWithinASecondWithOneCompletion)
{
    const QString in = scratch() + QStringLiteral("/long.wav");
    // Ten minutes of sound keep the encoder busy long enough for the cancel to meet a run that is
    // still going.
    ASSERT_TRUE(MediaFixture::tone(in, 600));
    const QString out = scratch() + QStringLiteral("/long.mp3");
    Recorder recorder;
    auto session = recorder.start(job(in, out));
    // Cancelled once it is encoding: the first statistics entry says so.
    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(recorder.mutex);
        return !recorder.statistics.empty();
    }, 60000));
    const auto cancelledAt = std::chrono::steady_clock::now();
    session->cancel();
    // The wait allows 5 seconds although the limit is 1, so a cancel that takes 2 seconds is
    // reported by the time check below instead of as a run that never ended.
    ASSERT_TRUE(finishes(session, 5));
    EXPECT_LT(std::chrono::steady_clock::now() - cancelledAt, std::chrono::seconds(1));
    EXPECT_EQ(session->returnCode(), FFmpegSession::kCancelled);
    EXPECT_EQ(recorder.completions.load(), 1);
    // By now the run was encoding and may have written part of the file, so this checks that a
    // cancelled run clears up after itself.
    EXPECT_FALSE(QFile::exists(out));
    // The test's own reference has to go first, or the count could not reach zero. The count is
    // then polled, because the runner's side may let go of the session a little later.
    session.reset();
    EXPECT_TRUE(waitUntil([] { return FFmpegSession::liveSessions() == 0; }, 2000));
}

TEST_F(FFmpegRunnerRunTest, ConcurrentRunsKeepTheirOwnLogs)
{
    const QString first = scratch() + QStringLiteral("/first.wav");
    const QString second = scratch() + QStringLiteral("/second.wav");
    ASSERT_TRUE(MediaFixture::tone(first, 20));
    ASSERT_TRUE(MediaFixture::tone(second, 20, 1));
    Recorder a;
    Recorder b;
    // Both runs are started before either is waited for, so that they overlap. FFmpeg's log
    // callback is one per process, so the runner has to sort the messages by run.
    auto runA = a.start(job(first, scratch() + QStringLiteral("/first.ogg")));
    auto runB = b.start(job(second, scratch() + QStringLiteral("/second.ogg")));
    ASSERT_TRUE(finishes(runA));
    ASSERT_TRUE(finishes(runB));
    EXPECT_EQ(runA->returnCode(), 0);
    EXPECT_EQ(runB->returnCode(), 0);
    const QString logA = a.joinedLog();
    const QString logB = b.joinedLog();
    // Each log has to hold its own file name as well as lack the other's; an empty log would pass
    // the second check alone.
    EXPECT_TRUE(logA.contains(QStringLiteral("first.wav")));
    EXPECT_FALSE(logA.contains(QStringLiteral("second.wav")));
    EXPECT_TRUE(logB.contains(QStringLiteral("second.wav")));
    EXPECT_FALSE(logB.contains(QStringLiteral("first.wav")));
}

TEST_F(FFmpegRunnerRunTest, KeepsTagsAndCoverArt)
{
    const QString tone = scratch() + QStringLiteral("/tone.wav");
    const QString cover = scratch() + QStringLiteral("/cover.png");
    const QString song = scratch() + QStringLiteral("/song.mp3");
    ASSERT_TRUE(MediaFixture::tone(tone, 2));
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=64x64:duration=1"), cover, {QStringLiteral("-frames:v"), QStringLiteral("1")}));
    // The ffmpeg program, not the runner, builds the tagged song. The two -map options take the
    // sound from the first input and the picture from the second, and attached_pic marks that
    // picture as cover art and not as a video track.
    QProcess tag;
    tag.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), tone,
                                         QStringLiteral("-i"), cover, QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-map"), QStringLiteral("1"),
                                         QStringLiteral("-c:v"), QStringLiteral("png"), QStringLiteral("-disposition:v"), QStringLiteral("attached_pic"),
                                         QStringLiteral("-metadata"), QStringLiteral("title=Night Song"), song});
    // exitCode() says nothing useful about a process that is still running, hence the wait before
    // it.
    ASSERT_TRUE(tag.waitForFinished(60000));
    ASSERT_EQ(tag.exitCode(), 0);

    const QString out = scratch() + QStringLiteral("/song.flac");
    Recorder recorder;
    auto session = recorder.start(job(song, out));
    ASSERT_TRUE(finishes(session));
    ASSERT_EQ(session->returnCode(), 0);
    QProcess probe;
    // The default writer prints key=value lines, and nw=1 drops the section wrappers around them.
    // The tag and disposition names therefore appear in the text that is searched below.
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("format_tags=title:stream=codec_name:stream_disposition=attached_pic"),
                                            QStringLiteral("-of"), QStringLiteral("default=nw=1"), out});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString info = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QStringLiteral("TAG:title=Night Song"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("codec_name=png"))) << info.toStdString();
    // Without this flag the picture would still be in the file, but players would take it for a
    // video track of one frame.
    EXPECT_TRUE(info.contains(QStringLiteral("DISPOSITION:attached_pic=1"))) << info.toStdString();
}

TEST_F(FFmpegRunnerRunTest, CarriesSubtitlesWhereTheContainerTakesThem)
{
    QFile srt(scratch() + QStringLiteral("/subs.srt"));
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    // The cue runs from 0.5 to 1.5 seconds and so lies inside the film of 2 seconds.
    srt.write("1\n00:00:00,500 --> 00:00:01,500\nHello there\n");
    // Closing flushes the text to disk before another program reads the file by name.
    srt.close();
    const QString in = scratch() + QStringLiteral("/film.mkv");
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc=size=64x48:rate=25:duration=2"), in,
                                   {QStringLiteral("-i"), srt.fileName(), QStringLiteral("-map"), QStringLiteral("0"),
                                    QStringLiteral("-map"), QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("ffv1"),
                                    QStringLiteral("-c:s"), QStringLiteral("srt")}));
    const QString out = scratch() + QStringLiteral("/film-out.mkv");
    Recorder recorder;
    auto session = recorder.start(job(in, out));
    ASSERT_TRUE(finishes(session));
    ASSERT_EQ(session->returnCode(), 0);
    // Matroska's default subtitle codec in FFmpeg is ASS, so the SRT track comes out converted and
    // not copied.
    EXPECT_TRUE(MediaFixture::describe(out).contains(QStringLiteral("ass,subtitle"))) << MediaFixture::describe(out).toStdString();
}

// A file that names other files is not read as a list of them, whatever its name says: the run fails
// saying what the file is, and nothing of the files it names is opened or reaches a result.
TEST_F(FFmpegRunnerRunTest, ListsOfOtherFilesAreRefusedUnread)
{
    QDir().mkpath(scratch() + QStringLiteral("/private/docs"));
    QDir().mkpath(scratch() + QStringLiteral("/jobs/a/b/docs"));
    QDir().mkpath(scratch() + QStringLiteral("/out"));
    // A real, playable file stands behind the lists. If one of them were followed, the run could
    // succeed, so a failure cannot be put down to a broken target.
    const QString secret = scratch() + QStringLiteral("/private/docs/diary.mp3");
    ASSERT_TRUE(MediaFixture::tone(secret, 2));
    // A concatenation script may only name files below its own folder.
    ASSERT_TRUE(QFile::copy(secret, scratch() + QStringLiteral("/jobs/a/b/docs/diary.mp3")));
    // An entry with the file: prefix is resolved against the working folder of the process, so its
    // path has to be worked out from there and not from the playlist.
    const QString fromHere = QDir::current().relativeFilePath(secret);
    // The common head of the playlists; each case adds one entry and the end marker. The entry
    // differs in how it reaches the target: absolute, relative to the working folder or relative
    // to the playlist.
    const QByteArray hls = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:2,\n";

    struct Case {
        const char* name;
        QByteArray content;
        const char* format;
    };
    // The names end in ordinary media types while the content is a list, so the extension must not
    // decide. In "../../../private" the three steps climb from jobs/a/b to the scratch folder. The
    // third field is the format that the log has to name.
    const Case cases[] = {
        {"absolute.ts", hls + "file:" + secret.toUtf8() + "\n#EXT-X-ENDLIST\n", "hls"},
        {"absolute.mp3", hls + "file:" + secret.toUtf8() + "\n#EXT-X-ENDLIST\n", "hls"},
        // file: entries are taken from the working folder, plain ones from the playlist's.
        {"relative.ts", hls + "file:" + fromHere.toUtf8() + "\n#EXT-X-ENDLIST\n", "hls"},
        {"relative.mp3", hls + "../../../private/docs/diary.mp3\n#EXT-X-ENDLIST\n", "hls"},
        {"script.mp3", "ffconcat version 1.0\nfile docs/diary.mp3\n", "concat"},
        {"session.ts", "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=-\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                       "m=audio 5004 RTP/AVP 0\r\n", "sdp"},
    };
    for (const Case& c : cases) {
        const QString input = scratch() + QStringLiteral("/jobs/a/b/") + QLatin1String(c.name);
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        const QString output = scratch() + QStringLiteral("/out/") + QLatin1String(c.name) + QStringLiteral(".wav");

        Recorder recorder;
        auto session = recorder.start(job(input, output));
        ASSERT_TRUE(finishes(session)) << c.name;
        // Code 1 is the runner's plain failure, as opposed to a cancelled run.
        EXPECT_EQ(session->returnCode(), 1) << c.name;
        const QString log = recorder.joinedLog();
        // The trailing space in the pattern closes the format's name, so a longer name that merely
        // begins with it does not match.
        EXPECT_TRUE(log.contains(QStringLiteral("the content is %1 ").arg(QLatin1String(c.format))) &&
                    log.contains(QStringLiteral("refused")))
            << c.name << ": " << log.toStdString();
        // libavformat logs each file it opens for a demuxer; none of them was.
        EXPECT_FALSE(log.contains(QStringLiteral("diary"))) << c.name << ": " << log.toStdString();
        // Tags are read by a way of their own that opens the file without a run, so the same
        // refusal has to hold there.
        EXPECT_FALSE(platform::MediaTags::readAudio(input).readable) << c.name;
    }
    // One check for all the cases: not even an empty or partial output may remain.
    EXPECT_TRUE(QDir(scratch() + QStringLiteral("/out")).isEmpty());
}

// A run whose input streams hold nothing writes a container with no media; that is a failure, and
// the file goes.
TEST_F(FFmpegRunnerRunTest, AResultWithoutMediaFails)
{
    const QString empty = scratch() + QStringLiteral("/silent.wav");
    // Zero audio frames give a WAV with a header and a declared stream but no samples, so the
    // input opens normally and the lack of media shows only later.
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("sine"), empty, {QStringLiteral("-frames:a"), QStringLiteral("0")}));
    // Containers differ in what they write around no media at all, so a check that suits one of
    // them might miss another.
    for (const char* type : {"mp3", "m4a", "wav", "flac", "mkv"}) {
        const QString output = scratch() + QStringLiteral("/empty.") + QLatin1String(type);
        Recorder recorder;
        auto session = recorder.start(job(empty, output));
        ASSERT_TRUE(finishes(session)) << type;
        EXPECT_EQ(session->returnCode(), 1) << type;
        // The log has to blame the result, which keeps this failure apart from one in opening the
        // input.
        EXPECT_TRUE(recorder.joinedLog().contains(QStringLiteral("the result"))) << type << ": " << recorder.joinedLog().toStdString();
        EXPECT_FALSE(QFile::exists(output)) << type;
    }
}

// An ordinary file of each type the engine takes still opens for its tags and converts.
TEST_F(FFmpegRunnerRunTest, EveryInputTypeOfTheEngineConverts)
{
    // The types whose sample gets a moving picture; a type not listed here is made from a sine
    // tone.
    const QStringList video = {QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("flv"), QStringLiteral("mkv"),
                               QStringLiteral("ogv"), QStringLiteral("mpeg"), QStringLiteral("web"), QStringLiteral("webm"),
                               QStringLiteral("gif"), QStringLiteral("mov"), QStringLiteral("wmv"), QStringLiteral("mpg"),
                               QStringLiteral("ts"), QStringLiteral("vob")};
    const std::vector<std::string> types = platform::GuardedInput::inputTypes();
    // Pins the number of types. A type added to the engine fails here until someone has decided
    // whether its sample needs a picture, and one that drops out is noticed too.
    ASSERT_EQ(types.size(), 24u);
    // A misspelt demuxer would only show with a file that needs it.
    for (const QString& demuxer : QString::fromStdString(platform::GuardedInput::formatWhitelist()).split(QLatin1Char(',')))
        EXPECT_NE(av_find_input_format(demuxer.toUtf8().constData()), nullptr) << demuxer.toStdString();
    for (const std::string& name : types) {
        const QString type = QString::fromStdString(name);
        const QString input = scratch() + QStringLiteral("/in.") + type;
        // No muxer goes by this name; these files are WebM.
        const QStringList extra = type == QStringLiteral("web") ? QStringList{QStringLiteral("-f"), QStringLiteral("webm")}
                                                                 : QStringList{};
        const bool made = video.contains(type)
                              ? MediaFixture::make(QStringLiteral("testsrc=size=64x48:rate=25:duration=0.4"), input, extra)
                              : MediaFixture::make(QStringLiteral("sine=duration=0.5"), input, extra);
        ASSERT_TRUE(made) << name;
        EXPECT_TRUE(platform::MediaTags::readAudio(input).readable) << name;

        // Matroska takes nearly any kind of stream, so a failure points at reading the input and
        // not at the output's container.
        const QString output = scratch() + QStringLiteral("/out-") + type + QStringLiteral(".mkv");
        Recorder recorder;
        auto session = recorder.start(job(input, output));
        ASSERT_TRUE(finishes(session)) << name;
        EXPECT_EQ(session->returnCode(), 0) << name << ": " << recorder.joinedLog().toStdString();
        EXPECT_FALSE(MediaFixture::describe(output).isEmpty()) << name;
    }
}

// A film with two languages, a subtitle and chapters: by default one track of each kind, as the
// program picks them; with -all_tracks every sound and subtitle track, the chapters with them.
TEST_F(FFmpegRunnerRunTest, AllTracksKeepsEverySoundAndSubtitleTrack)
{
    QFile srt(scratch() + QStringLiteral("/subs.srt"));
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    srt.write("1\n00:00:00,500 --> 00:00:01,500\nHello there\n");
    srt.close();
    QFile chapters(scratch() + QStringLiteral("/chapters.txt"));
    ASSERT_TRUE(chapters.open(QIODevice::WriteOnly));
    // Times are in units of 1/1000 second, so the second chapter starts at 1000, which is 1
    // second, and ends with the film at 2 seconds.
    chapters.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
                   "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n");
    chapters.close();
    const QString film = scratch() + QStringLiteral("/film.mkv");
    // Inputs are numbered in order: 0 the picture, 1 and 2 the tones, 3 the subtitles, 4 the
    // chapters. The chapter file has no streams, so it is named by -map_chapters and not by -map.
    // The tones get 2 and 6 channels so that the probe can tell the two sound tracks apart.
    ASSERT_TRUE(MediaFixture::make(
        QStringLiteral("testsrc=size=64x48:rate=25:duration=2"), film,
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=2"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=600:duration=2"),
         QStringLiteral("-i"), srt.fileName(), QStringLiteral("-i"), chapters.fileName(),
         QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-map"), QStringLiteral("1"), QStringLiteral("-map"),
         QStringLiteral("2"), QStringLiteral("-map"), QStringLiteral("3"), QStringLiteral("-map_chapters"), QStringLiteral("4"),
         QStringLiteral("-c:v"), QStringLiteral("ffv1"), QStringLiteral("-ac:a:0"), QStringLiteral("2"),
         QStringLiteral("-ac:a:1"), QStringLiteral("6"), QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=eng"),
         QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=ger"), QStringLiteral("-c:s"), QStringLiteral("srt")}));
    // Returns ffprobe's non-empty lines, one for each stream or chapter; the caller compares the
    // list or takes its size.
    auto count = [](const QString& path, const QString& entry) {
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"), entry,
                                                QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
        probe.waitForFinished(30000);
        return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    struct Case {
        bool allTracks;
        QStringList streams;
    };
    // By channel count alone the track with 6 channels would win, so stereo in the first case
    // shows that the default flag weighs more.
    const Case cases[] = {
        // MP4 names no subtitle codec of its own, so the program's choice leaves the subtitle out.
        {false, {QStringLiteral("h264,video"), QStringLiteral("aac,audio,2")}}, // the default-flagged track
        {true, {QStringLiteral("h264,video"), QStringLiteral("aac,audio,2"), QStringLiteral("aac,audio,6"), QStringLiteral("mov_text,subtitle")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allTracks);
        const QString out = scratch() + (c.allTracks ? QStringLiteral("/all.mp4") : QStringLiteral("/one.mp4"));
        QStringList args = job(film, out);
        // Index 4 is where the output stands after -i, the input, -qscale and 0. Inserting there
        // keeps the output last.
        if (c.allTracks)
            args.insert(2 + 2, QStringLiteral("-all_tracks"));
        Recorder recorder;
        auto session = recorder.start(args);
        ASSERT_TRUE(finishes(session));
        ASSERT_EQ(session->returnCode(), 0);
        QStringList streams = count(out, QStringLiteral("stream=codec_name,codec_type,channels"));
        // Keeps at most three fields and drops a trailing comma. A video stream has no channels,
        // so a line such as "h264,video," is compared as "h264,video".
        for (QString& stream : streams)
            stream = stream.section(QLatin1Char(','), 0, 2).remove(QRegularExpression(QStringLiteral(",$")));
        // MP4 keeps chapters in a text track of its own.
        streams.removeIf([](const QString& stream) { return stream.contains(QStringLiteral(",data")); });
        EXPECT_EQ(streams, c.streams);
        // Both cases expect two chapters: they do not depend on -all_tracks.
        EXPECT_EQ(count(out, QStringLiteral("chapter=start_time")).size(), 2);
    }
}
