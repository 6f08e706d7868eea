#include "server/DataFolderLock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace server {

DataFolderLock::DataFolderLock(platform::FileDescriptor fd)
    : m_fd(std::move(fd))
{
}

std::optional<DataFolderLock> DataFolderLock::acquire(const QString& lockFile, QString* error)
{
    // Not inherited by LibreOffice or any other child: a child outliving us must not keep the folder.
    platform::FileDescriptor fd(
        ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
    if (!fd.isOpen()) {
        *error = QStringLiteral("cannot open %1: %2").arg(lockFile, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            *error = QStringLiteral("another vellumin-server is using the data folder %1; give each server a folder "
                                    "of its own (--data)")
                         .arg(QFileInfo(lockFile).absolutePath());
        } else {
            *error = QStringLiteral("cannot lock %1: %2").arg(lockFile, QString::fromLocal8Bit(std::strerror(errno)));
        }
        return std::nullopt;
    }
    // Who holds it, for a person who looks; the lock holds whether or not this is written.
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';
    if (::ftruncate(fd.get(), 0) == 0) {
        const ssize_t written = ::pwrite(fd.get(), pid.constData(), static_cast<size_t>(pid.size()), 0);
        Q_UNUSED(written);
    }
    return DataFolderLock(std::move(fd));
}

} // namespace server
