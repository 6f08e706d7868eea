#include "handoff/ShareObject.h"

#include <QJsonDocument>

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

QByteArray ShareObject::encode() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

std::optional<ShareObject> ShareObject::decode(const QByteArray& stored)
{
    const QJsonDocument document = QJsonDocument::fromJson(stored);
    if (!document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}

} // namespace vellumin
