#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace vellumin {

// A pair of types that may not be converted.
struct UnconvertableType {
    QString input;
    QString output;

    QJsonObject toJson() const;
    static std::optional<UnconvertableType> fromJson(const QJsonValue& json);

    friend bool operator==(const UnconvertableType&, const UnconvertableType&) = default;
};

} // namespace vellumin
