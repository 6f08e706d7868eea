#pragma once

#include <QString>

#include <optional>

namespace vellumin {

// The folder each archive of pages made on this device was packed from. The archive is the result
// people share; its pages are still on disk beside it, so the check reads them there and placement
// moves them into Output instead of reading the archive back twice. A downloaded archive has no entry.
class WrittenPages {
public:
    static void remember(const QString& archive, const QString& folder);
    // The folder while it is still there.
    static std::optional<QString> folderOf(const QString& archive);
    static void forget(const QString& archive);
};

} // namespace vellumin
