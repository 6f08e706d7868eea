/*
 * Runs ffmpeg to create media and ffprobe to inspect it, each call blocking on a process of its
 * own. Both programs must be on the PATH; one that cannot start gives the same result as one that
 * fails.
 */
#include "tests/support/MediaFixture.h"

#include <QProcess>

bool MediaFixture::make(const QString& source, const QString& output, const QStringList& extra)
{
    QProcess process;
    QStringList args = {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                        QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        source};
    // Options placed after the input apply to the output, so extra can choose codecs or channels.
    args << extra << output;
    process.start(QStringLiteral("ffmpeg"), args);
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    // Running past two minutes also counts as failure.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool MediaFixture::tone(const QString& output, double seconds, int channels)
{
    return make(QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), output,
                {QStringLiteral("-ac"), QString::number(channels)});
}

QString MediaFixture::describe(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                              QStringLiteral("format=format_name:stream=codec_type,codec_name"),
                                              QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    // Joins ffprobe's separate lines into one, with single spaces between.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

double MediaFixture::duration(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                              QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = QString::fromUtf8(process.readAllStandardOutput()).trimmed().toDouble(&ok);
    // Text that is not a number, such as "N/A" for an unknown duration, also gives -1.
    return ok ? seconds : -1;
}
