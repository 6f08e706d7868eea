#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vellumin {

// A file type: its file-name extension and its display name.
struct FileType {
    QString type;
    QString name;

    QJsonObject toJson() const;
    static std::optional<FileType> fromJson(const QJsonValue& json);

    friend bool operator==(const FileType&, const FileType&) = default;
};

} // namespace vellumin
