#pragma once

#include "app/core/ConvertStatus.h"
#include "app/core/File.h"

namespace vellumin {

// One entry of the conversion history.
struct ConvertHistory {
    double date = 0; // seconds since 1970-01-01 00:00 UTC
    File file;
    ConvertStatus status = ConvertStatus::success;
    std::optional<QString> error;

    // "MP3 to WAV: Success", or "MP3 to WAV: Error-<message>".
    QString usageLine() const;

    QJsonObject toJson() const;
    static std::optional<ConvertHistory> fromJson(const QJsonValue& json);

    friend bool operator==(const ConvertHistory&, const ConvertHistory&) = default;
};

} // namespace vellumin
