#include "app/engine/DurationWatch.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vellumin {

bool DurationWatch::feed(const QString& message)
{
    if (isKnown())
        return false;
    if (m_labelSeen) {
        m_labelSeen = false;
        m_durationMs = parseMilliseconds(message);
    } else if (message.contains(QStringLiteral("Duration"))) {
        m_labelSeen = true;
    }
    return true;
}

int64_t DurationWatch::parseMilliseconds(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QStringList pieces = text.split(QLatin1Char(':'));
    double seconds = 0;
    double weight = 1;
    for (qsizetype i = pieces.size() - 1; i >= 0; --i, weight *= 60) {
        if (number.match(pieces[i]).hasMatch())
            seconds += pieces[i].toLatin1().toDouble() * weight;
    }
    const double ms = seconds * 1000;
    // Cannot come from FFmpeg's own format; treated as unknown.
    if (!std::isfinite(ms) || std::fabs(ms) >= static_cast<double>(std::numeric_limits<int64_t>::max()))
        return 0;
    return static_cast<int64_t>(ms);
}

} // namespace vellumin
