/*
 * Writes a pair as a JSON object with two string members and reads it back.
 */
#include "app/core/UnconvertableType.h"

namespace vellumin {

QJsonObject UnconvertableType::toJson() const
{
    return QJsonObject{{QStringLiteral("input"), input}, {QStringLiteral("output"), output}};
}

std::optional<UnconvertableType> UnconvertableType::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const QJsonValue input = object.value(QStringLiteral("input"));
    const QJsonValue output = object.value(QStringLiteral("output"));
    // For anything but an object, toObject gives an empty one. A missing or non-string member
    // rejects the pair, while empty strings pass.
    if (!json.isObject() || !input.isString() || !output.isString())
        return std::nullopt;
    return UnconvertableType{input.toString(), output.toString()};
}

} // namespace vellumin
