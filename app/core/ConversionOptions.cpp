/*
 * Converts quality levels to names and back. Both the lookup and the list of names run over
 * kLevels and take their text from nameOf, so a new level needs an entry in each.
 */
#include "app/core/ConversionOptions.h"

namespace vellumin {

namespace {

// This order is also the order of qualityNames.
constexpr QualityLevel kLevels[] = {QualityLevel::small, QualityLevel::medium, QualityLevel::high, QualityLevel::best};

} // namespace

QString ConversionOptions::nameOf(QualityLevel level)
{
    switch (level) {
    case QualityLevel::small:
        return QStringLiteral("small");
    case QualityLevel::medium:
        return QStringLiteral("medium");
    case QualityLevel::high:
        return QStringLiteral("high");
    case QualityLevel::best:
        return QStringLiteral("best");
    }
    return {};
}

std::optional<QualityLevel> ConversionOptions::qualityNamed(const QString& name)
{
    for (QualityLevel level : kLevels) {
        // Case is ignored, so "High" finds high; an unknown or empty name gives nullopt.
        if (nameOf(level).compare(name, Qt::CaseInsensitive) == 0)
            return level;
    }
    return std::nullopt;
}

QStringList ConversionOptions::qualityNames()
{
    QStringList names;
    for (QualityLevel level : kLevels)
        names << nameOf(level);
    return names;
}

} // namespace vellumin
