#include "handoff/ShareObject.h"

namespace vellumin {

QJsonObject ShareObject::toJson() const
{
    return QJsonObject{{QStringLiteral("isLocalUrl"), isLocalUrl}, {QStringLiteral("urlString"), urlString}};
}

std::optional<ShareObject> ShareObject::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    const QJsonValue isLocal = object.value(QStringLiteral("isLocalUrl"));
    const QJsonValue url = object.value(QStringLiteral("urlString"));
    if (!json.isObject() || !isLocal.isBool() || !url.isString())
        return std::nullopt;
    return ShareObject{isLocal.toBool(), url.toString()};
}

} // namespace vellumin
