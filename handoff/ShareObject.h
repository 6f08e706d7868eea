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

    friend bool operator==(const ShareObject&, const ShareObject&) = default;
};

} // namespace vellumin
