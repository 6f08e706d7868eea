#pragma once

#include <QString>

#include <optional>

namespace platform {

// Puts a file into a folder under the first free name of base, base-1, base-2, … (a base that already
// ends in "-N" counts on from there), never replacing anything, also when another process takes a
// name at the same moment. A copy is staged under a hidden name and keeps the source's permissions.
class FilePlacement {
public:
    enum class Mode { copy, move };
    // The path it now has, or nothing when it could not be read or written.
    static std::optional<QString> place(Mode mode, const QString& source, const QString& folder, QString baseName,
                                        const QString& extension, int counter = 0, bool firstTry = true);
    // base + suffix + "." + extension, base shortened by whole characters until the name fits the file
    // system's limit.
    static QString fittingName(const QString& base, const QString& suffix, const QString& extension);
    // Whether anything is at path, a dangling link included.
    static bool exists(const QString& path);
};

} // namespace platform
