/*
 * Turns handoff records into compact JSON and back. A single record is stored as a bare object and
 * several as an array; decodeList() accepts both, so a reader need not know which was written. A
 * missing or wrongly typed field makes decoding return nothing instead of a default.
 */
#include "handoff/ShareObject.h"

#include <QJsonArray>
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
    // The lookups above do not fail on wrong input but give empty or undefined values, so the
    // types are tested here, before conversion. An isLocalUrl of 1 is refused, being a number.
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

QByteArray ShareObject::encodeList(const std::vector<ShareObject>& records)
{
    // Keeps a list of one readable by decode(), which refuses arrays.
    if (records.size() == 1)
        return records.front().encode();
    QJsonArray array;
    for (const ShareObject& record : records)
        array.append(record.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<ShareObject>> ShareObject::decodeList(const QByteArray& stored)
{
    const QJsonDocument document = QJsonDocument::fromJson(stored);
    if (document.isObject()) {
        if (const auto record = fromJson(document.object()))
            return std::vector<ShareObject>{*record};
        return std::nullopt;
    }
    // An empty array counts as undecodable, so a successful result holds at least one record.
    if (!document.isArray() || document.array().isEmpty())
        return std::nullopt;
    std::vector<ShareObject> records;
    for (const QJsonValue& value : document.array()) {
        const auto record = fromJson(value);
        // One bad entry rejects the whole list instead of silently shortening it.
        if (!record)
            return std::nullopt;
        records.push_back(*record);
    }
    return records;
}

} // namespace vellumin
