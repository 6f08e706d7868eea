/*
 * Lists and unpacks ZIP archives through libzip. extractAll() works in passes: it first collects
 * and checks all entries, then compares their total declared size with the free disk space, and
 * only then writes. A bad name or a link anywhere in the archive therefore stops it before the
 * first file appears. The helpers turn libzip's errors into text, and the handle types close the
 * archive and its entries on each return path.
 */
#include "platform/zip/ZipReader.h"

#include "platform/zip/ZipHandles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

constexpr qint64 kChunk = 1 << 20;

// For failures of zip_open(), which leave a bare code and no archive to ask. The text is copied
// into the QString before zip_error_fini() frees the error.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t* archive)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(archive)));
}

// A relative path that stays inside the target: no absolute path, no "." or ".." component.
bool isContainedPath(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')))
        return false;
    // Empty parts are dropped, so "a//b.txt" passes, while "a/../b.txt" fails on its second part
    // even though it would resolve inside the target.
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString& part : parts) {
        if (part == QStringLiteral(".") || part == QStringLiteral(".."))
            return false;
    }
    return true;
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // The upper 16 bits hold a Unix file mode only if the entry was made on Unix. For example
    // 0xA1FF0000 shifts down to octal 120777, whose type bits 120000 mark a symbolic link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// What the checking pass keeps for the writing pass. size is the unpacked size the archive
// declares, which caps what may be written.
struct Entry {
    zip_uint64_t index;
    QString name;
    bool isFolder;
    zip_uint64_t size;
};

// Room left after the archive is written out, so that unpacking never fills the disk to the brim.
constexpr qint64 kFreeSpaceMargin = 256LL * 1024 * 1024;

// Free bytes where the target will be, or nothing when that cannot be told.
std::optional<qint64> freeSpaceFor(const QString& target)
{
    QFileInfo folder(target);
    // Climbs to the nearest folder that exists, because storage can be queried only for an
    // existing path: for "/data/a/b" with just "/data" present, it asks about "/data".
    while (!folder.exists() && !folder.isRoot() && !folder.absolutePath().isEmpty() &&
           folder.absoluteFilePath() != folder.absolutePath())
        folder = QFileInfo(folder.absolutePath());
    const QStorageInfo storage(folder.absoluteFilePath());
    if (!storage.isValid())
        return std::nullopt;
    return storage.bytesAvailable();
}

} // namespace

std::optional<QStringList> ZipReader::entryNames(const QString& archivePath)
{
    int openError = 0;
    // ZIP_CHECKCONS makes libzip refuse an archive whose directory and local headers disagree.
    ZipArchiveHandle archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return std::nullopt;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    QStringList names;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        // With this flag libzip guesses the stored encoding and returns UTF-8, which fromUtf8()
        // relies on. One unreadable name gives up the whole list instead of returning part of it.
        const char* raw = zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS);
        if (!raw)
            return std::nullopt;
        names << QString::fromUtf8(raw);
    }
    return names;
}

std::optional<QString> ZipReader::extractAll(const QString& archivePath, const QString& target)
{
    int openError = 0;
    ZipArchiveHandle archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return zipErrorText(openError);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const char* raw = zip_get_name(archive.get(), i, ZIP_FL_ENC_GUESS);
        if (!raw)
            return archiveErrorText(archive.get());
        const QString name = QString::fromUtf8(raw);
        if (!isContainedPath(name))
            return QStringLiteral("The entry “%1” would be written outside the destination folder.").arg(name);
        if (isSymbolicLink(archive.get(), i))
            return QStringLiteral("The entry “%1” is a symbolic link.").arg(name);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return archiveErrorText(archive.get());
        // A trailing slash marks a folder entry, as in "docs/".
        entries.push_back({i, name, name.endsWith(QLatin1Char('/')), stat.size});
    }

    zip_uint64_t total = 0;
    // The sum sticks at the maximum instead of wrapping round: with 10 left below UINT64_MAX, an
    // entry of 20 sets the total to UINT64_MAX, and the check below then rejects it.
    for (const Entry& entry : entries)
        total = entry.size > UINT64_MAX - total ? UINT64_MAX : total + entry.size;
    // If the free space cannot be told, the check is skipped. Otherwise the margin is added: 100
    // MiB of content needs 356 MiB free.
    if (const auto available = freeSpaceFor(target);
        available && (total > static_cast<zip_uint64_t>(INT64_MAX) || static_cast<qint64>(total) + kFreeSpaceMargin > *available))
        return QStringLiteral("There is not enough free space to unpack the archive.");

    const QDir root(target);
    std::vector<char> buffer(kChunk);
    for (const Entry& entry : entries) {
        const QString path = root.filePath(entry.name);
        if (entry.isFolder) {
            if (!root.mkpath(entry.name))
                return QStringLiteral("Cannot create the folder “%1”.").arg(entry.name);
            continue;
        }
        // Archives may list a file without an entry for its folder, so the parent is created here
        // as well.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return QStringLiteral("Cannot create the folder for “%1”.").arg(entry.name);
        ZipFileHandle source(zip_fopen_index(archive.get(), entry.index, 0));
        if (!source)
            return archiveErrorText(archive.get());
        QFile destination(path);
        // NewOnly fails on an existing file, so nothing is overwritten, and a second entry with
        // the same name ends the extraction. Files written before an error stay in place.
        if (!destination.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return QStringLiteral("Cannot write “%1”: %2").arg(entry.name, destination.errorString());
        zip_uint64_t written = 0;
        while (true) {
            // libzip checks the entry's CRC-32 when the last byte has been read.
            const zip_int64_t read = zip_fread(source.get(), buffer.data(), kChunk);
            if (read < 0)
                return QStringLiteral("“%1”: %2").arg(entry.name, QString::fromUtf8(zip_error_strerror(zip_file_get_error(source.get()))));
            if (read == 0)
                break;
            // An entry is held to the size it declares: a forged header cannot fill the disk.
            written += static_cast<zip_uint64_t>(read);
            // Checked before the write, so the chunk that passes the declared size never reaches
            // the file.
            if (written > entry.size)
                return QStringLiteral("“%1” holds more data than it declares.").arg(entry.name);
            if (destination.write(buffer.data(), read) != read)
                return QStringLiteral("Cannot write “%1”: %2").arg(entry.name, destination.errorString());
        }
    }
    return std::nullopt;
}

} // namespace platform
