/*
 * Converts between JSON arrays and vectors of records. The byte overload parses the text and hands
 * its array to the value overload; a Record needs a static fromJson returning an optional, and a
 * toJson.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>
#include <vector>

namespace vellumin {

// Decodes a JSON list of records all or nothing: one element that does not decode fails the list.
template <class Record>
std::optional<std::vector<Record>> decodeJsonList(const QJsonValue& json)
{
    // toArray would turn any other value into an empty array, and bad input would pass as an empty
    // list.
    if (!json.isArray())
        return std::nullopt;
    std::vector<Record> records;
    const QJsonArray array = json.toArray();
    records.reserve(static_cast<size_t>(array.size()));
    for (const QJsonValue& element : array) {
        auto record = Record::fromJson(element);
        if (!record)
            return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

template <class Record>
std::optional<std::vector<Record>> decodeJsonList(const QByteArray& data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Empty input is a parse error and gives nothing, whereas "[]" gives an empty list.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return decodeJsonList<Record>(QJsonValue(document.array()));
}

template <class Record>
QByteArray encodeJsonList(const std::vector<Record>& records)
{
    QJsonArray array;
    for (const Record& record : records)
        array.append(record.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace vellumin
