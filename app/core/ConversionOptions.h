#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vellumin {

// The quality people may choose instead of the engine's own default.
enum class QualityLevel { small, medium, high, best };

// What a picture keeps of its details (EXIF, ICC profile): nothing is the default.
enum class PhotoDetails { remove, keep, keepWithoutLocation };

// The choices a person makes beside the output type. Every front end sets them on the File; left at
// their defaults they change nothing of a conversion.
struct ConversionOptions {
    std::optional<QualityLevel> quality;
    std::optional<int> audioBitrateKbps; // overrides the level's sound setting
    std::optional<int> maxSize;          // longest side of pictures and videos, in pixels
    bool allTracks = false;
    PhotoDetails photoDetails = PhotoDetails::remove;
    bool combine = false; // many pictures into one PDF

    bool isDefault() const { return *this == ConversionOptions{}; }

    static std::optional<QualityLevel> qualityNamed(const QString& name);
    static QString nameOf(QualityLevel level);
    static QStringList qualityNames();

    friend bool operator==(const ConversionOptions&, const ConversionOptions&) = default;
};

} // namespace vellumin
