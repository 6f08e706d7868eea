#pragma once

#include <QString>
#include <QStringList>

// Makes test media with the ffmpeg program's own test sources (lavfi), so no media is checked in.
class MediaFixture {
public:
    // Runs `ffmpeg -v error -y -f lavfi -i SOURCE EXTRA... OUTPUT`; true when it succeeded.
    static bool make(const QString& source, const QString& output, const QStringList& extra = {});
    // A sine tone of the given length, stereo unless channels says otherwise.
    static bool tone(const QString& output, double seconds, int channels = 2);
    // What ffprobe sees: "codec,type" for each stream, then the container ("mp3,audio mp3"); empty when
    // the file is unreadable.
    static QString describe(const QString& path);
    // The container's duration in seconds as ffprobe reads it; negative when unreadable.
    static double duration(const QString& path);
};
