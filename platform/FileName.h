#pragma once

#include <QString>
#include <QUrl>

namespace platform {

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

// The last non-empty component of the URL's path: "b" for "https://host/a/b/".
QString lastPathComponent(const QUrl& url);

} // namespace platform
