#pragma once

#include "platform/FileDescriptor.h"

#include <QString>

#include <optional>

namespace server {

// Holds the data folder for this process alone for as long as it lives: an exclusive flock on a lock
// file there, which the kernel lets go when the process ends, however it ends. What lies in the folder
// (job folders, the record of LibreOffice runs) is then this process's to clean up.
class DataFolderLock {
public:
    // The lock, or nothing with the reason (another server holds it, or the file cannot be opened).
    static std::optional<DataFolderLock> acquire(const QString& lockFile, QString* error);

private:
    explicit DataFolderLock(platform::FileDescriptor fd);

    platform::FileDescriptor m_fd;
};

} // namespace server
