#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace vellumin {

// The handoff record: one handed-over file in the shared container.
struct ShareObject {
    bool isLocalUrl = false;
    QString urlString;

    QJsonObject toJson() const;
    static std::optional<ShareObject> fromJson(const QJsonValue& json);
    // The record as the shared settings suite stores it: compact JSON text.
    QByteArray encode() const;
    static std::optional<ShareObject> decode(const QByteArray& stored);
    // Several records: one is stored as a single record is, so that either side of an update reads
    // it; more are a JSON array of records. Nothing when any of them does not decode.
    static QByteArray encodeList(const std::vector<ShareObject>& records);
    static std::optional<std::vector<ShareObject>> decodeList(const QByteArray& stored);

    friend bool operator==(const ShareObject&, const ShareObject&) = default;
};

} // namespace vellumin
