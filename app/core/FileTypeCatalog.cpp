/*
 * Supplies the lists of file types: output types from a text compiled in, input types and refused
 * pairs from resources. Each list goes through decodeJsonList, and a failure at any step ends as
 * an empty list, not an error.
 */
#include "app/core/FileTypeCatalog.h"

#include "app/core/JsonList.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace vellumin {

namespace {

// Each object needs both "type" and "name" as strings: one faulty entry makes builtInOutputTypes
// return an empty list.
constexpr char kBuiltInOutputTypes[] = R"([
{"type":"mp3","name":"MP3 Audio"},
{"type":"m4a","name":"M4A Audio"},
{"type":"aac","name":"AAC Audio"},
{"type":"flac","name":"FLAC Audio"},
{"type":"oga","name":"OGA Audio"},
{"type":"ogg","name":"OGG Audio"},
{"type":"wav","name":"Windows Audio"},
{"type":"wma","name":"Windows Media"},
{"type":"aiff","name":"Audio Interchange"}
])";

std::vector<FileType> loadInputTypes()
{
    QFile resource(QStringLiteral(":/resources/InputType.json"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return decodeJsonList<FileType>(resource.readAll()).value_or(std::vector<FileType>{});
}

} // namespace

QByteArray FileTypeCatalog::builtInOutputTypesJson()
{
    return QByteArray(kBuiltInOutputTypes);
}

std::vector<FileType> FileTypeCatalog::builtInOutputTypes()
{
    return decodeJsonList<FileType>(builtInOutputTypesJson()).value_or(std::vector<FileType>{});
}

std::vector<UnconvertableType> FileTypeCatalog::builtInUnconvertableTypes()
{
    QFile resource(QStringLiteral(":/deployment/remote-config.json"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    // A missing key or a wrong kind of value gives an empty object or text at each step, so a
    // damaged document needs no checks here; the decoding below then yields no list.
    const QJsonObject entries = QJsonDocument::fromJson(resource.readAll()).object().value(QStringLiteral("entries")).toObject();
    // The pairs are stored as JSON text inside a JSON string, hence this second parse.
    return decodeJsonList<UnconvertableType>(entries.value(QStringLiteral("unconvertable_types")).toString().toUtf8())
        .value_or(std::vector<UnconvertableType>{});
}

const std::vector<FileType>& FileTypeCatalog::inputTypes()
{
    // Initialized at the first call, even when threads race for it. An empty result from a failed
    // load is kept as well and not tried again.
    static const std::vector<FileType> types = loadInputTypes();
    return types;
}

std::optional<FileType> FileTypeCatalog::inputType(const QString& extension)
{
    for (const FileType& type : inputTypes()) {
        if (type.type == extension)
            return type;
    }
    return std::nullopt;
}

FileType FileTypeCatalog::inputTypeFor(const FileName& name)
{
    // An extension "xyz" that is not listed, on a file with base "Notes", gives type "xyz" and
    // name "Notes".
    return inputType(name.extension)
        .value_or(FileType{name.extension.isEmpty() ? QStringLiteral("file") : name.extension, name.base});
}

} // namespace vellumin
