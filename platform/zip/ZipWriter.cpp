/*
 * Packs a folder and the files and directories beneath it into a ZIP file through libzip. The
 * entries are first only registered on the archive handle, in sorted order; the file data is read
 * and the archive written when zip_close runs at the end, so the source files must stay in place
 * until then. A failing step ends the work with its error text, and success returns nothing.
 */
#include "platform/zip/ZipWriter.h"

#include "platform/zip/ZipHandles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace platform {

std::optional<QString> ZipWriter::packFolder(const QString& folder, const QString& archivePath)
{
    const QDir root(folder);
    if (!root.exists())
        return QStringLiteral("The folder “%1” doesn’t exist.").arg(root.dirName());
    int error = 0;
    ZipArchiveHandle archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) {
        zip_error_t description;
        zip_error_init_with_code(&description, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&description));
        zip_error_fini(&description);
        return text;
    }
    const QString top = root.dirName() + QLatin1Char('/');
    if (zip_dir_add(archive.get(), top.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
        return QString::fromUtf8(zip_strerror(archive.get()));

    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // A directory comes before its contents, since "a" sorts ahead of "a/b", and the order of
    // entries does not depend on the file system.
    files.sort();
    for (const QString& path : files) {
        const QString name = top + root.relativeFilePath(path);
        if (QFileInfo(path).isDir()) {
            if (zip_dir_add(archive.get(), (name + QLatin1Char('/')).toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
                return QString::fromUtf8(zip_strerror(archive.get()));
            continue;
        }
        // Offset 0 with length -1 takes the file from its start to its end.
        zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            return QString::fromUtf8(zip_strerror(archive.get()));
        const zip_int64_t index = zip_file_add(archive.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it is
            // still ours to free.
            zip_source_free(source);
            return QString::fromUtf8(zip_strerror(archive.get()));
        }
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) < 0)
            return QString::fromUtf8(zip_strerror(archive.get()));
    }
    // zip_close writes everything; on failure the handle still has to be discarded.
    zip_t* raw = archive.release();
    if (zip_close(raw) < 0) {
        const QString text = QString::fromUtf8(zip_strerror(raw));
        zip_discard(raw);
        return text;
    }
    return std::nullopt;
}

} // namespace platform
