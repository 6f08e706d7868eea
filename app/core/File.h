#pragma once

#include "app/core/ConversionOptions.h"
#include "app/core/FileType.h"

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

// A file name split at its last dot. A leading dot starts a hidden name, not an extension.
struct FileName {
    QString base;
    QString extension; // empty when the name has none

    static FileName split(const QString& name);
    // The URL's last path component, decoded.
    static FileName of(const QUrl& url);
};

// A file name from outside (a handed-over file, a name given for the output) made fit to be one
// component of a path: '/' becomes '-', NUL and the other control characters go, and so do leading
// dots and spaces (no hidden file, no "." or "..") and trailing spaces. A name longer than a file
// system holds (255 bytes of UTF-8) loses whole characters at the end of its base; the extension
// stays unless it alone would leave no room for a base. Empty when nothing is left.
QString cleanFileName(const QString& name);

// The last path component of a URL without its extension ("Song" for .../Song.m4a).
QString urlBaseName(const QUrl& url);
// The last non-empty component of the URL's path: "b" for "https://host/a/b/".
QString lastPathComponent(const QUrl& url);

} // namespace vellumin
