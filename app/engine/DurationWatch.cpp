/*
 * Works in two steps over the log entries: one containing the label arms it, and the next is
 * parsed as the value.
 */
#include "app/engine/DurationWatch.h"

#include "app/core/DecimalText.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace vellumin {

bool DurationWatch::feed(const QString& message)
{
    if (isKnown())
        return false;
    if (m_labelSeen) {
        m_labelSeen = false;
        // A value that parses to 0, such as "N/A", leaves the duration unknown, so a later label
        // can arm it again.
        m_durationMs = parseMilliseconds(message);
    } else if (message.contains(QStringLiteral("Duration"))) {
        m_labelSeen = true;
    }
    return true;
}

int64_t DurationWatch::parseMilliseconds(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char(':'));
    double seconds = 0;
    double weight = 1;
    // Runs from the seconds leftwards: "00:01:30.5" gives 30.5 + 1 * 60 + 0 = 90.5 seconds, so
    // 90,500.
    for (qsizetype i = pieces.size() - 1; i >= 0; --i, weight *= 60) {
        seconds += decimalValue(pieces[i]).value_or(0) * weight;
    }
    const double ms = seconds * 1000;
    // Cannot come from FFmpeg's own format; treated as unknown.
    if (!std::isfinite(ms) || std::fabs(ms) >= static_cast<double>(std::numeric_limits<int64_t>::max()))
        return 0;
    return static_cast<int64_t>(ms);
}

} // namespace vellumin
