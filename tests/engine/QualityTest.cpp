/*
 * Runs real conversions at different quality settings and measures the files that come out: bit
 * rate for sound, dimensions and frame count for GIF and video. Sources are generated with ffmpeg
 * filters, converted through the FFmpeg provider, and measured by size over duration or with
 * ffprobe. Where a setting has no fixed bit rate, the ffmpeg program is run with the arguments
 * from EncoderSettings and its file becomes the yardstick. The last test compares argument lists
 * and table text without converting anything.
 */
#include "app/engine/EncoderSettings.h"
#include "app/engine/FFmpegConversionProvider.h"

#include "platform/MainThread.h"

#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QFileInfo>
#include <QProcess>

using namespace vellumin;

namespace {

// The unnamed namespace keeps this type apart from others called Outcome in the test program.
// Exactly one of result and failed changes when a callback reports the end, so a wait has to look
// at both.
struct Outcome : LocalConversionDelegate {
    std::optional<QUrl> result;
    bool failed = false;
    void didFinishLocalConversion(const QUrl& url) override { result = url; }
    void didFailLocalConversion(const QString&) override { failed = true; }
    void didUpdateLocalProgress(double) override {}
};

// Returns the asked entries of the first stream as one comma-separated line, such as "270,480,25",
// in ffprobe's own field order. The text is empty if ffprobe does not start or takes longer than
// 30 seconds, so a comparison with real numbers fails.
QString probe(const QString& path, const QString& entries)
{
    QProcess process;
    // nb_read_frames is filled in only with -count_frames, which makes ffprobe read the whole
    // stream; p=0 leaves out the section name in front of the values.
    process.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"), QStringLiteral("-select_streams"),
                                              QStringLiteral("0"), QStringLiteral("-show_entries"), entries, QStringLiteral("-of"),
                                              QStringLiteral("csv=p=0"), path});
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The average bit rate of a sound file from its size and length, in kbit/s.
double kbitPerSecond(const QString& path)
{
    const double seconds = MediaFixture::duration(path);
    // 160,000 bytes over 10 seconds give 160,000 × 8 / 10 / 1000 = 128. The whole file is counted,
    // headers and container included, so the ranges in the tests need some slack. An unreadable
    // duration gives -1, which is below each lower bound written in the tests.
    return seconds > 0 ? static_cast<double>(QFileInfo(path).size()) * 8 / seconds / 1000 : -1;
}

} // namespace

class QualityTest : public TempHomeTest {
protected:
    // Converts with the given options and returns the output path, or nothing on failure or when
    // the wait runs out. The file types are taken from the input's suffix, so the fixture's file
    // name has to match its format.
    std::optional<QString> convert(const QString& in, const QString& to, const ConversionOptions& options)
    {
        File file{FileType{QFileInfo(in).suffix(), QFileInfo(in).suffix()}, QUrl::fromLocalFile(in), FileType{to, to},
                  QStringLiteral("out-%1").arg(++m_runs), true};
        file.options = options;
        auto outcome = std::make_shared<Outcome>();
        auto provider = std::make_shared<FFmpegConversionProvider>();
        provider->delegate = outcome;
        provider->convert(file);
        EXPECT_TRUE(waitUntil([&] { return outcome->result || outcome->failed; }, 180000));
        if (!outcome->result)
            return std::nullopt;
        return outcome->result->toLocalFile();
    }
    // Ten seconds of stereo pink noise: music-like enough that VBR encoders spend what they promise.
    QString noise()
    {
        const QString path = scratch() + QStringLiteral("/noise.wav");
        // Generated once per scratch folder; later calls return the same file.
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(MediaFixture::make(QStringLiteral("anoisesrc=color=pink:amplitude=0.3:duration=10"), path,
                                           {QStringLiteral("-ac"), QStringLiteral("2")}));
        }
        return path;
    }
    // Numbers the outputs and, in the bit rate test, the reference files.
    int m_runs = 0;
};

TEST_F(QualityTest, SoundComesOutAtTheBitRateALevelPromises)
{
    // Constant and average bit rates are promised as numbers; a VBR level promises what the encoder
    // makes of it, so the ffmpeg program with the same settings is the reference there.
    struct Case {
        const char* to;
        std::optional<QualityLevel> level;
        std::optional<int> audioBitrate;
        double low = 0, high = 0; // kbit/s; both 0: as the ffmpeg program
    };
    const Case cases[] = {
        {"mp3", std::nullopt, std::nullopt, 124, 132},       // the engine's default: 128 kbit/s constant
        {"mp3", QualityLevel::best, std::nullopt, 315, 325}, // 320 constant
        {"mp3", QualityLevel::high, std::nullopt},           // V0
        {"mp3", QualityLevel::medium, std::nullopt},         // V2
        {"mp3", QualityLevel::small, std::nullopt},          // V5
        {"mp3", std::nullopt, 192, 188, 196},
        {"mp3", QualityLevel::small, 256, 250, 262},         // an explicit rate beats the level's
        {"m4a", QualityLevel::medium, std::nullopt, 140, 175},
        {"m4a", QualityLevel::best, std::nullopt},           // 320k asked; the AAC encoder spends less on noise
        {"ogg", QualityLevel::small, std::nullopt},          // Vorbis q3
        {"ogg", QualityLevel::best, std::nullopt},           // q9
        {"ac3", QualityLevel::small, std::nullopt, 188, 196},
        {"wma", QualityLevel::high, std::nullopt, 185, 210}, // 192 plus the container's share
    };
    const QString in = noise();
    for (const Case& c : cases) {
        ConversionOptions options;
        options.quality = c.level;
        options.audioBitrateKbps = c.audioBitrate;
        const QString to = QString::fromLatin1(c.to);
        // The label names a failing case by type, level and rate, with "-" for no level and 0 for
        // no explicit rate.
        const QString label = QStringLiteral("%1 %2 %3")
                                  .arg(to, c.level ? ConversionOptions::nameOf(*c.level) : QStringLiteral("-"))
                                  .arg(c.audioBitrate.value_or(0));
        SCOPED_TRACE(label.toStdString());
        const auto out = convert(in, to, options);
        ASSERT_TRUE(out);
        const double rate = kbitPerSecond(*out);
        double low = c.low;
        double high = c.high;
        // Both bounds are left at 0 by the cases without numbers, so for these the range is made
        // from a reference file.
        if (low == 0 && high == 0) {
            // convert has just raised the counter, so the name is new in each round. It has to be:
            // with -nostdin and no -y, ffmpeg gives up on an existing file.
            const QString reference = scratch() + QStringLiteral("/reference-%1.%2").arg(m_runs).arg(to);
            QProcess ffmpeg;
            // The encoder arguments stand between the input and the output, where ffmpeg applies
            // them to the output.
            ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                                               QStringLiteral("-i"), in}
                                                       + EncoderSettings::ffmpegArguments(options, to) + QStringList{reference});
            ASSERT_TRUE(ffmpeg.waitForFinished(120000));
            ASSERT_EQ(ffmpeg.exitCode(), 0);
            const double expected = kbitPerSecond(reference);
            // Three percent either way: a reference of 190 kbit/s accepts 184.3 to 195.7. If the
            // reference cannot be measured, -1 gives a lower bound of -0.97 above an upper bound
            // of -1.03, and no rate passes.
            low = expected * 0.97;
            high = expected * 1.03;
        }
        EXPECT_GE(rate, low);
        EXPECT_LE(rate, high);
    }
}

// MP3 levels order by size: a smaller level never gives a bigger file.
TEST_F(QualityTest, Mp3LevelsGrowInOrder)
{
    const QString in = noise();
    // Starting from 0 makes the first round fail on an unmeasurable file, whose rate is -1. The
    // comparison is strict, so two levels with equal rates fail as well.
    double last = 0;
    for (QualityLevel level : {QualityLevel::small, QualityLevel::medium, QualityLevel::high, QualityLevel::best}) {
        ConversionOptions options;
        options.quality = level;
        const auto out = convert(in, QStringLiteral("mp3"), options);
        ASSERT_TRUE(out);
        const double rate = kbitPerSecond(*out);
        EXPECT_GT(rate, last) << ConversionOptions::nameOf(level).toStdString();
        last = rate;
    }
}

TEST_F(QualityTest, GifGetsAPaletteASizeAndARate)
{
    const QString clip = scratch() + QStringLiteral("/clip.mp4");
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc2=size=360x640:rate=30:duration=2"), clip,
                                   {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}));
    // The medium level brings 360 × 640 down to 270 × 480, three quarters of each side.
    ConversionOptions options;
    options.quality = QualityLevel::medium;
    const auto preset = convert(clip, QStringLiteral("gif"), options);
    ASSERT_TRUE(preset);
    // Two seconds at 12.5 frames a second.
    EXPECT_EQ(probe(*preset, QStringLiteral("stream=width,height,nb_read_frames")), QStringLiteral("270,480,25"));

    // The level stays set, and the explicit size wins over the level's 480. The limit applies to
    // the longest side, here the height: 360 × 200 / 640 = 112.5, rounded to 113.
    options.maxSize = 200;
    const auto smaller = convert(clip, QStringLiteral("gif"), options);
    ASSERT_TRUE(smaller);
    EXPECT_EQ(probe(*smaller, QStringLiteral("stream=width,height")), QStringLiteral("113,200"));

    // Without options the clip keeps its dimensions, and the preset's file has to be less than
    // half as big as this one.
    const auto plain = convert(clip, QStringLiteral("gif"), ConversionOptions{});
    ASSERT_TRUE(plain);
    EXPECT_EQ(probe(*plain, QStringLiteral("stream=width,height")), QStringLiteral("360,640"));
    EXPECT_LT(QFileInfo(*preset).size() * 2, QFileInfo(*plain).size());
}

TEST_F(QualityTest, VideoLevelsAndTheLongestSide)
{
    const QString clip = scratch() + QStringLiteral("/wide.mkv");
    ASSERT_TRUE(MediaFixture::make(QStringLiteral("testsrc2=size=640x360:rate=25:duration=2"), clip,
                                   {QStringLiteral("-c:v"), QStringLiteral("ffv1")}));
    for (const char* to : {"mp4", "webm", "avi"}) {
        SCOPED_TRACE(to);
        ConversionOptions options;
        options.quality = QualityLevel::small;
        // Here the width is the longest side: 640 × 360 is halved to 320 × 180, the same in all
        // three containers.
        options.maxSize = 320;
        const auto out = convert(clip, QString::fromLatin1(to), options);
        ASSERT_TRUE(out);
        EXPECT_EQ(probe(*out, QStringLiteral("stream=width,height")), QStringLiteral("320,180"));
    }
}

TEST(EncoderSettingsTest, NoChoiceIsTheEngineDefault)
{
    EXPECT_EQ(EncoderSettings::ffmpegArguments(ConversionOptions{}, QStringLiteral("mp3")),
              (QStringList{QStringLiteral("-qscale"), QStringLiteral("0")}));
    EXPECT_EQ(EncoderSettings::pictureQuality(ConversionOptions{}), 100);
    // The help lists what the levels give, from the same table.
    ConversionOptions best;
    best.quality = QualityLevel::best;
    // The table has to hold the arguments joined by single spaces, exactly as they are passed to
    // ffmpeg.
    EXPECT_TRUE(EncoderSettings::levelTable().contains(EncoderSettings::ffmpegArguments(best, QStringLiteral("webm")).join(QLatin1Char(' '))));
}
