#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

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

    friend bool operator==(const ShareObject&, const ShareObject&) = default;
};

} // namespace vellumin
