// The check that a finished run made media at all, on whatever file the run left: it opens the file
// through our guarded input around libavformat and reads one packet. Whatever the file holds, the
// guarded input opens it only with a demuxer of its list (no playlist, no concatenation, no network).
#include "tests/fuzz/FuzzSupport.h"

#include "platform/ffmpeg/GuardedInput.h"
#include "platform/ffmpeg/ResultCheck.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::scratchFolder() + QStringLiteral("/result.bin");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(fuzz::bytes(data, size)) != static_cast<qint64>(size))
            fuzz::fail("the result could not be written", file.errorString());
    }
    const std::string file = QFile::encodeName(path).toStdString();
    (void)platform::ResultCheck::fault(file);
    const platform::GuardedInput input = platform::GuardedInput::open(file);
    if (input) {
        const QStringList allowed = QString::fromStdString(platform::GuardedInput::formatWhitelist()).split(QLatin1Char(','));
        const QString demuxer = QString::fromLatin1(input.get()->iformat->name);
        // A demuxer goes by several names; libavformat takes it when one of them is listed.
        const QStringList names = demuxer.split(QLatin1Char(','));
        fuzz::check(std::any_of(names.begin(), names.end(), [&](const QString& name) { return allowed.contains(name); }),
                    "a file opened with a demuxer off the list", demuxer);
    }
    return 0;
}
