#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Unpacks ZIP archives with libzip. Every entry's CRC-32 is checked; an entry that would land outside
// the target, or that is a symbolic link, fails the whole extraction before anything is written.
class ZipReader {
public:
    // Extracts every entry of archivePath into the existing folder target, keeping relative paths.
    // Returns the error's description on failure, nothing on success.
    static std::optional<QString> extractAll(const QString& archivePath, const QString& target);
    // The names of the archive's entries as its central directory lists them; nothing when it does not
    // open as a ZIP archive.
    static std::optional<QStringList> entryNames(const QString& archivePath);
};

} // namespace platform
