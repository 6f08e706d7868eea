/*
 * Translates a person's choices into encoder settings: an argument list for FFmpeg, and a quality
 * number and a metadata choice for pictures. The level picks one of four values, and the output
 * type decides which options those values belong to. The argument list grows in order: quality
 * settings, then a size limit, then a requested sound bitrate that displaces what the level set.
 * The help table is produced by the same functions, so it shows the values a conversion gets.
 */
#include "app/engine/EncoderSettings.h"

#include "platform/TypeTable.h"

namespace vellumin {

namespace {

int index(QualityLevel level)
{
    return static_cast<int>(level);
}

// One value per level: small, medium, high, best. The --help text and the manual list the same.
template <typename T> T pick(QualityLevel level, T small, T medium, T high, T best)
{
    // The level's number is the index, so the order here must match the enum's, counted from 0; a
    // fifth level without a fifth value would read past the array.
    const T values[] = {small, medium, high, best};
    return values[index(level)];
}

bool isOneOf(const QString& type, std::initializer_list<const char*> types)
{
    for (const char* candidate : types) {
        if (type == QLatin1String(candidate))
            return true;
    }
    return false;
}

QString kbps(int value)
{
    return QString::number(value) + QLatin1Char('k');
}

// Scales so that the longer side is at most `side`, never enlarging; the other side stays even for
// encoders that need it.
QString fitWithin(int side, bool even)
{
    // -1 lets FFmpeg derive this side from the aspect ratio; -2 does the same and rounds to a
    // multiple of 2.
    const QString keep = even ? QStringLiteral("-2") : QStringLiteral("-1");
    // With a side of 640, 1920x1080 becomes 640x360, 1080x1920 becomes 360x640 and 300x200 keeps
    // its size. The quotes keep the commas inside the expressions from ending the filter.
    return QStringLiteral("scale=w='if(gte(iw,ih),min(%1,iw),%2)':h='if(gte(iw,ih),%2,min(%1,ih))':flags=lanczos")
        .arg(side)
        .arg(keep);
}

QStringList soundArguments(QualityLevel level, const QString& type)
{
    if (type == QStringLiteral("mp3")) {
        if (level == QualityLevel::best)
            return {QStringLiteral("-b:a"), QStringLiteral("320k")};
        // On this scale a lower number is better, the reverse of the ogg scale below; best has
        // already left with a fixed 320k.
        return {QStringLiteral("-q:a"), QString::number(pick(level, 5, 2, 0, 0))};
    }
    if (isOneOf(type, {"m4a", "aac"}))
        return {QStringLiteral("-b:a"), kbps(pick(level, 96, 160, 256, 320))};
    if (isOneOf(type, {"ogg", "oga"}))
        return {QStringLiteral("-q:a"), QString::number(pick(level, 3, 5, 7, 9))};
    if (type == QStringLiteral("wma"))
        return {QStringLiteral("-b:a"), kbps(pick(level, 96, 128, 192, 256))};
    if (type == QStringLiteral("ac3"))
        return {QStringLiteral("-b:a"), kbps(pick(level, 192, 384, 448, 640))};
    return {}; // WAV, AIFF and FLAC are lossless
}

QStringList videoArguments(QualityLevel level, const QString& type)
{
    QStringList args;
    if (isOneOf(type, {"mp4", "mkv", "mov"})) {
        args << QStringLiteral("-crf") << QString::number(pick(level, 28, 23, 20, 18)) << QStringLiteral("-preset")
             << QString::fromLatin1(pick(level, "veryfast", "fast", "medium", "slow"));
    } else if (isOneOf(type, {"webm", "web"})) {
        // The zero video bitrate makes -crf a pure quality target instead of one capped by a
        // bitrate.
        args << QStringLiteral("-crf") << QString::number(pick(level, 40, 34, 31, 24)) << QStringLiteral("-b:v") << QStringLiteral("0")
             << QStringLiteral("-deadline") << QString::fromLatin1(pick(level, "realtime", "good", "good", "good"))
             << QStringLiteral("-cpu-used") << QString::number(pick(level, 8, 5, 4, 2)) << QStringLiteral("-row-mt")
             << QStringLiteral("1");
    } else {
        // MPEG-1/2/4, FLV, WMV and Theora take a fixed quantiser.
        args << QStringLiteral("-q:v") << QString::number(pick(level, 8, 5, 3, 2));
    }
    args << QStringLiteral("-b:a") << kbps(pick(level, 96, 128, 192, 256));
    return args;
}

bool isSound(const QString& type)
{
    // A type the table does not know counts as not sound, and so gets the video settings and the
    // size filter.
    const platform::TypeTable::Row* row = platform::TypeTable::find(type);
    return row && row->family == platform::TypeTable::Family::audio;
}

} // namespace

QStringList EncoderSettings::ffmpegArguments(const ConversionOptions& options, const QString& outputType)
{
    const QString type = outputType.toLower();
    QStringList args;
    if (options.allTracks)
        args << QStringLiteral("-all_tracks");
    if (!options.quality) {
        args << QStringLiteral("-qscale") << QStringLiteral("0");
    } else if (type == QStringLiteral("gif")) {
        // A palette made for the clip, at a size and rate a GIF is looked at with; the rates are whole
        // hundredths of a second apart, the only delays a GIF can say.
        const QualityLevel level = *options.quality;
        // A size asked for replaces the level's, capped at 4096: high with no size gives 640, high
        // with 5000 gives 4096.
        const int side = std::min(options.maxSize.value_or(pick(level, 320, 480, 640, 800)), 4096);
        // The clip is split because the palette must be computed from the frames before it can be
        // applied to them. 25/2 frames a second is a delay of 8 hundredths, 50/3 one of 6.
        args << QStringLiteral("-vf")
             << QStringLiteral("fps=%1,%2,split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=3")
                    .arg(QString::fromLatin1(pick(level, "10", "25/2", "50/3", "20")))
                    .arg(fitWithin(side, false));
    } else if (isSound(type)) {
        args << soundArguments(*options.quality, type);
    } else {
        args << videoArguments(*options.quality, type);
    }
    // A second -vf would displace the palette filter above. A GIF without a level has no such
    // filter and takes the general one.
    const bool gifPreset = options.quality && type == QStringLiteral("gif"); // sized in its own filter
    if (options.maxSize && !gifPreset && !isSound(type))
        args << QStringLiteral("-vf") << fitWithin(*options.maxSize, true);
    if (options.audioBitrateKbps) {
        // A rate asked for replaces the level's sound setting, a VBR quality included.
        for (qsizetype i = 0; i + 1 < args.size();) {
            // After a removal the next option has moved to i, so i stays. For mp3 at medium with
            // 192 asked for, "-q:a 2" gives way to "-b:a 192k".
            if (args[i] == QStringLiteral("-q:a") || args[i] == QStringLiteral("-b:a"))
                args.remove(i, 2);
            else
                ++i;
        }
        args << QStringLiteral("-b:a") << kbps(*options.audioBitrateKbps);
    }
    return args;
}

QString EncoderSettings::levelTable()
{
    struct Kind {
        const char* label;
        const char* type; // a type that stands for the kind
    };
    // avi stands for the types that end in the fixed quantiser branch.
    const Kind kinds[] = {{"mp3", "mp3"},          {"m4a, aac", "m4a"},   {"ogg, oga", "ogg"},        {"wma", "wma"},
                          {"ac3", "ac3"},          {"mp4, mkv, mov", "mp4"}, {"webm", "webm"},        {"other video", "avi"},
                          {"gif", "gif"}};
    const QualityLevel levels[] = {QualityLevel::small, QualityLevel::medium, QualityLevel::high, QualityLevel::best};
    QStringList lines;
    for (const Kind& kind : kinds) {
        for (QualityLevel level : levels) {
            ConversionOptions options;
            options.quality = level;
            lines << QStringLiteral("    %1 %2 %3")
                         .arg(QString::fromLatin1(kind.label), -13)
                         .arg(ConversionOptions::nameOf(level), -6)
                         .arg(ffmpegArguments(options, QString::fromLatin1(kind.type)).join(QLatin1Char(' ')));
        }
    }
    for (QualityLevel level : levels) {
        ConversionOptions options;
        options.quality = level;
        lines << QStringLiteral("    %1 %2 quality %3")
                     .arg(QStringLiteral("jpg, webp"), -13)
                     .arg(ConversionOptions::nameOf(level), -6)
                     .arg(pictureQuality(options));
    }
    lines << QStringLiteral("    (wav, aiff and flac are lossless: no setting)");
    return lines.join(QLatin1Char('\n'));
}

int EncoderSettings::pictureQuality(const ConversionOptions& options)
{
    // No level gives 100, the same as best.
    return options.quality ? pick(*options.quality, 75, 85, 92, 100) : 100;
}

platform::ImageEngine::Encoding::Details EncoderSettings::pictureDetails(const ConversionOptions& options)
{
    using Details = platform::ImageEngine::Encoding::Details;
    switch (options.photoDetails) {
    case PhotoDetails::keep: return Details::keep;
    case PhotoDetails::keepWithoutLocation: return Details::keepWithoutLocation;
    // Leaves the switch for the return below, so a value outside the three cases also ends with
    // the details removed.
    case PhotoDetails::remove: break;
    }
    return Details::remove;
}

} // namespace vellumin
