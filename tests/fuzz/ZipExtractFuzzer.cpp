// ZIP archives through our extraction around libzip. Whatever the archive holds, nothing is written
// outside the target folder, no link is made, and no entry's file grows past the size it declares.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/zip/ZipHandles.h"
#include "platform/zip/ZipReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

// The sizes the archive's entries declare, by the path they would take; nothing when libzip does not
// open it (then nothing may be written at all).
std::optional<std::map<QString, zip_uint64_t>> declaredSizes(const QString& archivePath)
{
    int error = 0;
    platform::ZipArchiveHandle archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return std::nullopt;
    std::map<QString, zip_uint64_t> sizes;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !stat.name)
            continue;
        const zip_uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString path = QDir::cleanPath(QString::fromUtf8(raw ? raw : stat.name));
        // Two entries of one path: the file may hold the larger.
        auto& kept = sizes[path];
        kept = std::max(kept, size);
    }
    return sizes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString root = fuzz::scratchFolder();
    QDir(root).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/target"));
    const QString archivePath = root + QStringLiteral("/archive.zip");
    {
        QFile archive(archivePath);
        if (!archive.open(QIODevice::WriteOnly) || archive.write(fuzz::bytes(data, size)) != static_cast<qint64>(size))
            fuzz::fail("the archive could not be written", archive.errorString());
    }
    const QString target = root + QStringLiteral("/target");
    (void)platform::ZipReader::extractAll(archivePath, target);

    const auto sizes = declaredSizes(archivePath);
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo item(walk.next());
        const QString path = item.filePath();
        if (path == archivePath || path == target)
            continue;
        fuzz::check(path.startsWith(target + QLatin1Char('/')), "an entry was written outside its folder", path);
        fuzz::check(!item.isSymLink(), "an entry was written as a link", path);
        if (item.isDir())
            continue;
        fuzz::check(sizes.has_value(), "an archive libzip refuses left a file", path);
        const QString relative = QDir::cleanPath(path.mid(target.size() + 1));
        const auto declared = sizes->find(relative);
        fuzz::check(declared != sizes->end(), "a file was written that no entry names", relative);
        fuzz::check(static_cast<zip_uint64_t>(item.size()) <= declared->second,
                    "an entry was written beyond its declared size", relative);
    }
    return 0;
}
