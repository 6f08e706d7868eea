#pragma once

#include <QString>

#include <optional>

namespace platform {

// Packs a folder into a ZIP archive with libzip: the folder itself is the top-level entry and files
// are stored without compression (ZIP64 when they need it). The archive appears whole or not at all.
class ZipWriter {
public:
    // Returns the error's description on failure.
    static std::optional<QString> packFolder(const QString& folder, const QString& archivePath);
};

} // namespace platform
