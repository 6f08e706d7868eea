#pragma once

#include "app/core/ConversionOptions.h"
#include "app/core/FileType.h"
#include "platform/FileName.h"

#include <QUrl>

#include <memory>

namespace vellumin {

// One conversion job. Screens share a single instance (std::shared_ptr<File>) and see each other's
// changes; history entries keep a copy as it stood when the job ended.
struct File {
    FileType inputType;
    QUrl inputUrl;
    std::optional<FileType> outputType;
    std::optional<QString> outputName;
    bool isLocalFile = true;
    // The person's choices for this job; not part of the stored form.
    ConversionOptions options{};

    // outputName when set, else the input file's name without its extension.
    QString outputBaseName() const;
    // "Song.MP3" for Song.mp3 of type mp3.
    QString inputDisplayName() const;
    // The output base name, ".", and the output type in upper case ("Song." while no type is chosen).
    QString outputDisplayName() const;

    QJsonObject toJson() const;
    static std::optional<File> fromJson(const QJsonValue& json);

    friend bool operator==(const File&, const File&) = default;
};

using platform::cleanFileName;
using platform::FileName;
using platform::lastPathComponent;

// The last path component of a URL without its extension ("Song" for .../Song.m4a).
QString urlBaseName(const QUrl& url);

} // namespace vellumin
