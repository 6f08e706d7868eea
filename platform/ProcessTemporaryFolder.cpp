/*
 * Keeps one folder per root for this process, each beside a lock file of the same name plus a
 * suffix, held through flock on an open descriptor. under() looks the root up in a shared map and,
 * when it is not there yet, has take() make the pair and then sweep() clear what other processes
 * left. The lock is taken before the folder is made and given up after it is removed, because
 * sweep() treats a folder without a held lock as abandoned. gMutex guards the map.
 */
#include "platform/ProcessTemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <map>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kLockSuffix = QStringLiteral(".lock");

// Sole owner of a descriptor, -1 meaning none. Closing it also drops the flock taken through it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Held for the life of the process; an orderly end removes the folder and its lock.
struct HeldFolder {
    HeldFolder(QString folder, FileDescriptor held) : path(std::move(folder)), lock(std::move(held)) {}
    ~HeldFolder()
    {
        // The body runs before the members are destroyed, so the lock is still held while the
        // folder and then its lock file are removed.
        QDir(path).removeRecursively();
        ::unlink(QFile::encodeName(path + kLockSuffix).constData());
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    QString path;
    FileDescriptor lock;
};

std::mutex gMutex;
std::map<QString, std::unique_ptr<HeldFolder>>& heldFolders()
{
    static std::map<QString, std::unique_ptr<HeldFolder>> folders;
    return folders;
}

// True when the open lock file is still the one at path (a sweeper may have removed it meanwhile).
bool stillAt(int fd, const QString& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::unique_ptr<HeldFolder> take(const QString& root)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Process 4242 drawing 0x1a2b gets the folder "4242-00001a2b" and the lock file
        // "4242-00001a2b.lock".
        const QString name = QStringLiteral("%1-%2").arg(::getpid()).arg(QRandomGenerator::system()->generate(), 8, 16,
                                                                           QLatin1Char('0'));
        const QString folder = root + QLatin1Char('/') + name;
        const QString lockPath = folder + kLockSuffix;
        // O_EXCL makes a name already in use fail, and the next attempt draws another. O_CLOEXEC
        // keeps programs started from here from inheriting the descriptor, which would hold the
        // lock beyond this process.
        FileDescriptor lock(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!lock.valid())
            continue;
        // Between open and flock a sweeper can lock and unlink the new file; a lock on an unlinked
        // file protects nothing, so the attempt is given up.
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 || !stillAt(lock.get(), lockPath))
            continue;
        if (!QDir().mkdir(folder)) {
            ::unlink(QFile::encodeName(lockPath).constData());
            continue;
        }
        return std::make_unique<HeldFolder>(folder, std::move(lock));
    }
    return nullptr;
}

} // namespace

QString ProcessTemporaryFolder::under(const QString& root)
{
    // The cleaned path is the map key, so "/a/tmp/" and "/a/tmp" share one folder.
    const QString cleanRoot = QDir::cleanPath(root);
    const std::lock_guard guard(gMutex);
    auto& folders = heldFolders();
    if (const auto found = folders.find(cleanRoot); found != folders.end()) {
        // Tests empty whole homes; the folder comes back under the same lock.
        QDir().mkpath(found->second->path);
        return found->second->path;
    }
    // Homes that are gone (a test's scratch home) let go of their locks.
    std::erase_if(folders, [](const auto& entry) { return !QFileInfo::exists(entry.first); });
    if (!QDir().mkpath(cleanRoot))
        return {};
    auto held = take(cleanRoot);
    if (!held)
        return {};
    const QString path = held->path;
    folders.emplace(cleanRoot, std::move(held));
    sweep(cleanRoot);
    return path;
}

void ProcessTemporaryFolder::sweep(const QString& root)
{
    const QDir dir(root);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (path.endsWith(kLockSuffix))
            continue; // judged with its folder
        const QString lockPath = path + kLockSuffix;
        // Opened without O_CREAT: an entry that has no lock file gives an invalid descriptor and
        // goes on to be removed.
        FileDescriptor lock(::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CLOEXEC));
        // A lock that cannot be taken belongs to a living process (this one included: a second
        // descriptor conflicts with the first).
        if (lock.valid() && ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // A link to a folder is removed as a link, leaving its target's contents alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
        // Unlinked while still locked, and only after the folder, so the folder is never seen
        // unlocked halfway through.
        if (lock.valid())
            ::unlink(QFile::encodeName(lockPath).constData());
    }
    // Lock files whose folder is gone.
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (!path.endsWith(kLockSuffix) || QFileInfo::exists(path.chopped(kLockSuffix.size())))
            continue;
        FileDescriptor lock(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
        if (lock.valid() && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(QFile::encodeName(path).constData());
    }
}

} // namespace platform
