#include "platform/ffmpeg/FFmpegRunner.h"

#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <map>

using platform::FFmpegRunner;
using platform::FFmpegSession;

namespace {

bool runProgram(const QString& program, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// What a music player sees in a file.
struct SongFacts {
    bool readable = false;
    int audioStreams = 0;
    int covers = 0;
    int videoStreams = 0; // moving pictures, which a song should never grow
    std::map<QString, QString> tags; // the file's and its audio stream's, keys in lower case
};

SongFacts factsOf(const QString& path)
{
    SongFacts facts;
    QByteArray json;
    if (!runProgram(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                                QStringLiteral("stream=codec_type:stream_disposition=attached_pic:stream_tags:format_tags"),
                                                QStringLiteral("-of"), QStringLiteral("json"), path},
                    &json))
        return facts;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    facts.readable = true;
    auto addTags = [&facts](const QJsonObject& tags) {
        for (auto it = tags.begin(); it != tags.end(); ++it)
            facts.tags.emplace(it.key().toLower(), it.value().toString());
    };
    for (const QJsonValue& value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        if (type == QStringLiteral("audio")) {
            ++facts.audioStreams;
            addTags(stream.value(QStringLiteral("tags")).toObject());
        } else if (type == QStringLiteral("video")) {
            const bool cover = stream.value(QStringLiteral("disposition")).toObject().value(QStringLiteral("attached_pic")).toInt() == 1;
            ++(cover ? facts.covers : facts.videoStreams);
        }
    }
    addTags(root.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject());
    return facts;
}

const QStringList kTags = {QStringLiteral("title=Night Song"), QStringLiteral("artist=The Owls"),
                           QStringLiteral("album=After Dark"), QStringLiteral("track=3/12")};

QStringList tagArguments(const QString& option)
{
    QStringList args;
    for (const QString& tag : kTags)
        args << option << tag;
    return args;
}

// The cover as Ogg files carry it: a FLAC picture block in base64.
QString pictureComment(const QByteArray& jpeg)
{
    QByteArray block;
    auto put = [&block](quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            block.append(static_cast<char>((value >> shift) & 0xff));
    };
    const QByteArray mime("image/jpeg");
    put(3);
    put(static_cast<quint32>(mime.size()));
    block.append(mime);
    put(0);
    put(64);
    put(64);
    put(24);
    put(0);
    put(static_cast<quint32>(jpeg.size()));
    block.append(jpeg);
    return QString::fromLatin1(block.toBase64());
}

} // namespace

class CoversAndTagsTest : public TempHomeTest {
protected:
    // A two-second song of the given type with the four tags and a 64x64 JPEG front cover.
    QString song(const QString& type)
    {
        const QString cover = scratch() + QStringLiteral("/cover.jpg");
        const QString tone = scratch() + QStringLiteral("/tone.wav");
        if (!QFile::exists(cover) &&
            (!MediaFixture::make(QStringLiteral("testsrc=size=64x64:duration=1"), cover, {QStringLiteral("-frames:v"), QStringLiteral("1")}) ||
             !MediaFixture::tone(tone, 2)))
            return {};
        const QString path = scratch() + QStringLiteral("/in-song.") + type;
        QStringList args = {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                            QStringLiteral("-i"), tone};
        if (type == QStringLiteral("ogg")) {
            QFile jpeg(cover);
            if (!jpeg.open(QIODevice::ReadOnly))
                return {};
            args << QStringLiteral("-c:a") << QStringLiteral("libvorbis") << tagArguments(QStringLiteral("-metadata:s:a"))
                 << QStringLiteral("-metadata:s:a") << QStringLiteral("METADATA_BLOCK_PICTURE=") + pictureComment(jpeg.readAll());
        } else {
            args << QStringLiteral("-i") << cover << QStringLiteral("-map") << QStringLiteral("0") << QStringLiteral("-map")
                 << QStringLiteral("1") << QStringLiteral("-c:v") << QStringLiteral("copy") << QStringLiteral("-disposition:v")
                 << QStringLiteral("attached_pic") << tagArguments(QStringLiteral("-metadata"));
        }
        args << path;
        return runProgram(QStringLiteral("ffmpeg"), args) ? path : QString();
    }

    int convert(const QString& in, const QString& out)
    {
        auto session = FFmpegRunner::start({QStringLiteral("-i"), in, QStringLiteral("-qscale"), QStringLiteral("0"), out},
                                           nullptr, nullptr, nullptr);
        if (!session->waitForCompletion(std::chrono::seconds(120)))
            return -1;
        return session->returnCode().value_or(-1);
    }
};

// Every pair of music types: the cover stays a cover where the container keeps one (and is never
// made a video), the tags come along, the conversion never fails for the picture.
TEST_F(CoversAndTagsTest, CoversAndTagsSurviveBetweenMusicTypes)
{
    struct Output {
        QString type;
        bool keepsCover;
        QStringList tags; // what the container writes
    };
    const QStringList all = {QStringLiteral("title"), QStringLiteral("artist"), QStringLiteral("album"), QStringLiteral("track")};
    const std::vector<Output> outputs = {
        {QStringLiteral("m4a"), true, all},  {QStringLiteral("mp3"), true, all},
        {QStringLiteral("flac"), true, all}, {QStringLiteral("ogg"), true, all},
        {QStringLiteral("mp4"), true, all},  {QStringLiteral("wav"), false, {QStringLiteral("title"), QStringLiteral("artist")}},
        {QStringLiteral("aac"), false, {}},  {QStringLiteral("mkv"), false, all},
    };
    for (const QString& inputType : {QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("m4a"), QStringLiteral("mp3")}) {
        const QString in = song(inputType);
        ASSERT_FALSE(in.isEmpty()) << inputType.toStdString();
        const SongFacts before = factsOf(in);
        ASSERT_EQ(before.covers, 1) << inputType.toStdString();
        for (const Output& output : outputs) {
            SCOPED_TRACE((inputType + QStringLiteral(" to ") + output.type).toStdString());
            const QString out = scratch() + QStringLiteral("/%1-to.%2").arg(inputType, output.type);
            ASSERT_EQ(convert(in, out), 0);
            SongFacts after = factsOf(out);
            ASSERT_TRUE(after.readable);
            EXPECT_EQ(after.audioStreams, 1);
            EXPECT_EQ(after.videoStreams, 0);
            EXPECT_EQ(after.covers, output.keepsCover ? 1 : 0);
            for (const QString& key : output.tags) {
                const auto expected = std::find_if(kTags.begin(), kTags.end(),
                                                   [&key](const QString& tag) { return tag.startsWith(key + QLatin1Char('=')); });
                EXPECT_EQ(after.tags[key], expected->section(QLatin1Char('='), 1)) << key.toStdString();
            }
        }
    }
}

// The picture is copied byte for byte, not decoded and made again.
TEST_F(CoversAndTagsTest, TheCoverIsCopiedAsItIs)
{
    const QString in = song(QStringLiteral("flac"));
    ASSERT_FALSE(in.isEmpty());
    const QString out = scratch() + QStringLiteral("/copy.mp3");
    ASSERT_EQ(convert(in, out), 0);
    const QString extracted = scratch() + QStringLiteral("/extracted.jpg");
    ASSERT_TRUE(runProgram(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                                      QStringLiteral("-i"), out, QStringLiteral("-map"), QStringLiteral("0:v"),
                                                      QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"),
                                                      QStringLiteral("mjpeg"), extracted}));
    QFile a(scratch() + QStringLiteral("/cover.jpg"));
    QFile b(extracted);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}
