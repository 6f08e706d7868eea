#pragma once

#include <QString>

namespace platform {

// This process's own folder below an app home's tmp/, held by an advisory lock that the kernel drops
// when the process ends, however it ends. Folders whose lock nobody holds any more belong to processes
// that are gone and are swept when a process first takes its folder there.
class ProcessTemporaryFolder {
public:
    // The folder of this process below root (created, locked and swept on the first call per root).
    // Empty when it cannot be made.
    static QString under(const QString& root);

    // Removes the folders below root that no living process holds; the caller's own is kept.
    static void sweep(const QString& root);
};

} // namespace platform
