/*
 * Converts a file type to and from a JSON object in which both members must be strings.
 */
#include "app/core/FileType.h"

namespace vellumin {

QJsonObject FileType::toJson() const
{
    return QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("name"), name}};
}

std::optional<FileType> FileType::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const QJsonValue type = object.value(QStringLiteral("type"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    // A missing key reads as undefined, which is no string, and fails here too. Empty strings
    // pass.
    if (!json.isObject() || !type.isString() || !name.isString())
        return std::nullopt;
    return FileType{type.toString(), name.toString()};
}

} // namespace vellumin
