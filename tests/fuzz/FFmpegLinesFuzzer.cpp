// FFmpeg's log as the media conversion reads it: the line after "Duration" holds the input's length,
// from which the progress is computed. A well-formed length reads as its value; nothing else crashes
// or overflows.
#include "tests/fuzz/FuzzSupport.h"

#include "app/core/DecimalText.h"
#include "app/engine/DurationWatch.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QRegularExpression length(
        QStringLiteral("^([0-9]{1,3}):([0-9]{2}):([0-9]{2})(\\.[0-9]{1,3})?$"));
    const QString log = QString::fromUtf8(fuzz::bytes(data, size));
    vellumin::DurationWatch watch;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        watch.feed(line);
        const int64_t ms = vellumin::DurationWatch::parseMilliseconds(line);
        if (const auto match = length.match(line); match.hasMatch()) {
            const int64_t expected = match.captured(1).toLongLong() * 3600000 + match.captured(2).toLongLong() * 60000 +
                                     match.captured(3).toLongLong() * 1000 +
                                     (match.captured(4).isEmpty() ? 0
                                                                  : std::llround(match.captured(4).toDouble() * 1000));
            fuzz::check(std::llabs(ms - expected) <= 1, "a well-formed length does not read as its value", line);
        }
        if (const auto value = vellumin::decimalValue(line))
            fuzz::check(std::isfinite(*value), "a decimal text reads as no finite number", line);
    }
    if (watch.isKnown()) {
        // The progress of a run 90 minutes in, as the conversion computes it.
        const double percent = 5400000.0 / static_cast<double>(watch.durationMs()) * 100;
        fuzz::check(std::isfinite(percent) && percent >= 0, "a known length gives no progress",
                    QString::number(watch.durationMs()));
    }
    return 0;
}
