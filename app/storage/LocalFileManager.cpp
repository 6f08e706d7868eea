/*
 * Places files under free names, unpacks archives into folders of their own, and lists or deletes
 * what lies in the documents folder. Single copies and renames go through placeUniquely, which
 * leaves the search for a free name to FilePlacement and answers with an empty optional on
 * failure. Archives take another path: a free folder name is chosen, unpack fills that folder, and
 * renameExtractedItems then renames the entries after it. Relative paths from callers pass
 * documentsPath and staysInDocuments before anything is listed or deleted. The disk is the one
 * shared state, so names are looked up again on every call.
 */
#include "app/storage/LocalFileManager.h"

#include "app/core/File.h"

#include "platform/AppPaths.h"
#include "platform/Console.h"
#include "platform/FilePlacement.h"
#include "platform/zip/ZipReader.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <vector>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vellumin {

namespace {

// Empties the folder but keeps the folder itself. Hidden entries and, through the System flag,
// dangling links are listed too, so they do not survive the clearing. Failures to remove an entry
// are not reported.
void deleteChildren(const QString& folder)
{
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // isDir follows links, so a link to a folder must be told apart here: removing it
        // recursively would reach into the folder it points to. As a plain remove, just the link
        // goes.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace

QUrl LocalFileManager::documentsFolder()
{
    return QUrl::fromLocalFile(platform::AppPaths::documentsFolder());
}

QUrl LocalFileManager::importedFolder()
{
    return QUrl::fromLocalFile(platform::AppPaths::importedFolder());
}

QUrl LocalFileManager::outputFolder()
{
    return QUrl::fromLocalFile(platform::AppPaths::documentsFolder() + QStringLiteral("/Output"));
}

QUrl LocalFileManager::temporaryFolder()
{
    return QUrl::fromLocalFile(platform::AppPaths::temporaryFolder());
}

// The common step behind the copies, moves and renames. A counter of 0 with firstTry true asks for
// the bare name first; the numbers come into play when that is taken. An empty result covers every
// failure alike, so callers cannot tell a missing source from a folder that cannot be written.
std::optional<QUrl> LocalFileManager::placeUniquely(Placement placement, const QUrl& source, const QString& folder,
                                                    QString baseName, const QString& extension, int counter,
                                                    bool firstTry)
{
    // toLocalFile is empty for a URL of another scheme, so such a source is turned away before a
    // path is built from it.
    if (!source.isLocalFile())
        return std::nullopt;
    const auto placed = platform::FilePlacement::place(placement == Placement::copy ? platform::FilePlacement::Mode::copy
                                                                                    : platform::FilePlacement::Mode::move,
                                                       source.toLocalFile(), folder, std::move(baseName), extension, counter,
                                                       firstTry);
    return placed ? std::optional(QUrl::fromLocalFile(*placed)) : std::nullopt;
}

std::optional<QUrl> LocalFileManager::copyToImported(const QUrl& source, const QString& baseName,
                                                     const QString& extension, int counter, bool firstTry)
{
    return placeUniquely(Placement::copy, source, importedFolder().toLocalFile(), baseName, extension, counter, firstTry);
}

std::optional<QUrl> LocalFileManager::copyInto(const QUrl& source, const QString& folder, const QString& baseName,
                                               const QString& extension)
{
    return placeUniquely(Placement::copy, source, folder, baseName, extension, 0, true);
}

std::optional<QUrl> LocalFileManager::copyToOutput(const QUrl& source, const QString& baseName,
                                                   const QString& extension, int counter, bool firstTry)
{
    return placeUniquely(Placement::copy, source, outputFolder().toLocalFile(), baseName, extension, counter, firstTry);
}

// Tries a plain move first, then a copy with removal for a file, or an entry-by-entry move for a
// folder. The item and the target folder must both exist; the target is not created here.
std::optional<QUrl> LocalFileManager::moveInto(const QUrl& item, const QString& folder, const QString& baseName)
{
    const QFileInfo info(item.toLocalFile());
    if (!info.exists() || !QFileInfo(folder).isDir())
        return std::nullopt;
    // A folder's name is kept in one piece, so the dot in "v1.2" stays part of the name and is not
    // read as the start of an extension.
    FileName name = info.isDir() ? FileName{info.fileName(), {}} : FileName::split(info.fileName());
    // The item's own name may carry a number that only its first folder needed.
    if (!baseName.isEmpty())
        name.base = baseName;
    // The reason for a failed move is not looked at: the slower ways below are tried after any
    // failure.
    if (const auto moved = placeUniquely(Placement::move, item, folder, name.base, name.extension, 0, true))
        return moved;
    if (!info.isDir()) {
        const auto copied = placeUniquely(Placement::copy, item, folder, name.base, name.extension, 0, true);
        // The original goes after the copy has succeeded, so a failed copy leaves the item where
        // it was.
        if (copied)
            QFile::remove(info.absoluteFilePath());
        return copied;
    }
    // A folder on another file system: a new folder of a free name, its files moved in one by one.
    for (int counter = 0;; ++counter) {
        // The candidates run "scans", "scans-1", "scans-2" and so on; fittingName is given the
        // suffix separately from the base.
        const QString suffix = counter == 0 ? QString() : QLatin1Char('-') + QString::number(counter);
        const QString candidate = folder + QLatin1Char('/') + platform::FilePlacement::fittingName(name.base, suffix, {});
        if (platform::FilePlacement::exists(candidate))
            continue;
        // A failed mkdir ends the search instead of trying the next number, since a folder that
        // cannot be written would refuse every name and the loop has no upper bound.
        if (!QDir().mkdir(candidate))
            return std::nullopt;
        const auto entries = QDir(info.absoluteFilePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QFileInfo& entry : entries) {
            // Calls itself for each entry, so subfolders are rebuilt the same way. No base name is
            // passed, which keeps the entries' own names inside the new folder.
            if (!moveInto(QUrl::fromLocalFile(entry.absoluteFilePath()), candidate))
                return std::nullopt;
        }
        // rmdir removes an empty folder and nothing else, so an entry that the listing passed over
        // keeps the source folder in place.
        QDir().rmdir(info.absoluteFilePath());
        return QUrl::fromLocalFile(candidate);
    }
}

// Decides between moving and copying by the path of the result's parent folder alone.
std::optional<QUrl> LocalFileManager::placeResult(const QUrl& result, const QString& baseName, const QString& extension)
{
    // Ours: anywhere in the temporary folder, in a conversion's own folder or not.
    const QString root = QFileInfo(temporaryFolder().toLocalFile()).absoluteFilePath();
    const QString parent = QFileInfo(result.toLocalFile()).absolutePath();
    // The added slash keeps a sibling out: with a root of "/tmp/app", "/tmp/app/c1" matches and
    // "/tmp/app2" does not. The root itself has no slash after it and needs the separate
    // comparison.
    const bool ours = parent == root || parent.startsWith(root + QLatin1Char('/'));
    if (!ours)
        return copyToOutput(result, baseName, extension);
    const auto placed = moveToOutput(result, baseName, extension);
    // The temporary folder itself must stay for later conversions. If placing failed, the result
    // still lies in its folder and rmdir leaves both alone.
    if (parent != root)
        QDir().rmdir(parent); // the conversion's folder, when nothing else is left in it
    return placed;
}

std::optional<QUrl> LocalFileManager::moveToOutput(const QUrl& source, const QString& baseName,
                                                   const QString& extension)
{
    const QString folder = outputFolder().toLocalFile();
    // A move is tried first because it needs no second copy of the data; the source is deleted by
    // hand only after the fallback copy has succeeded.
    if (const auto moved = placeUniquely(Placement::move, source, folder, baseName, extension, 0, true))
        return moved;
    const auto copied = placeUniquely(Placement::copy, source, folder, baseName, extension, 0, true);
    if (copied)
        QFile::remove(source.toLocalFile());
    return copied;
}

std::optional<QUrl> LocalFileManager::renameItem(const QUrl& item, const QString& newBaseName, int counter,
                                                 bool firstTry)
{
    const QFileInfo info(item.toLocalFile());
    // The extension is taken from the present name, so newBaseName must come without one. There is
    // no copy fallback, as source and target share a folder.
    return placeUniquely(Placement::move, item, info.absolutePath(), newBaseName, FileName::split(info.fileName()).extension,
                         counter, firstTry);
}

// The optional is the reverse of the others here: a value is the error text, and an empty one
// means success. An existing target folder is accepted and unpacked into.
std::optional<QString> LocalFileManager::unpack(const QUrl& archive, const QString& target)
{
    if (!QDir().mkpath(target) || !QFileInfo(target).isDir())
        return QStringLiteral("The folder “%1” couldn’t be created.").arg(QFileInfo(target).fileName());
    return platform::ZipReader::extractAll(archive.toLocalFile(), target);
}

// Each taken name starts a new pool task with the next number, and completion is handed on to that
// task instead of being called. Refusal, failure and success all end in the callback, which gets
// no word of the outcome.
void LocalFileManager::extractZip(const QUrl& archive, std::function<void()> completion, int counter, bool firstTry)
{
    // The lambda is mutable because completion is moved out of it on a retry; a const capture
    // would be copied instead.
    QThreadPool::globalInstance()->start([archive, completion = std::move(completion), counter, firstTry]() mutable {
        // Links are followed, so an archive linked from elsewhere is refused, as is one that does
        // not exist. The output is written beside the archive, which is why its place matters.
        if (!staysInDocuments(archive.toLocalFile(), true)) {
            platform::Console::line(QStringLiteral("“%1” is not inside the documents folder.").arg(archive.toLocalFile()));
            if (completion)
                completion();
            return;
        }
        const QString folder = QFileInfo(archive.toLocalFile()).absolutePath();
        const QString base = FileName::of(archive).base;
        const QString target =
            folder + QLatin1Char('/') + (firstTry ? base : base + QLatin1Char('-') + QString::number(counter));
        if (QFileInfo(target).isDir()) {
            // The first retry gives 1 whatever counter was passed, as firstTry makes counter
            // irrelevant: "photos", then "photos-1", then "photos-2".
            extractZip(archive, std::move(completion), (firstTry ? 0 : counter) + 1, false);
            return;
        }
        if (const auto error = unpack(archive, target))
            platform::Console::line(QStringLiteral("Extraction of ZIP archive failed with error:") + *error);
        else
            renameExtractedItems(QUrl::fromLocalFile(target));
        if (completion)
            completion();
    });
}

// Looks for a name without creating the folder, so the caller has to make it. With "photos" and
// "photos-1" present it returns "photos-2". Only folders count as taken; a plain file of that name
// is left for the callers to test.
QString LocalFileManager::freeOutputFolder(const QUrl& archive, int counter, bool firstTry)
{
    const QString base = FileName::of(archive).base;
    const QString target = outputFolder().toLocalFile() + QLatin1Char('/') +
                           (firstTry ? base : base + QLatin1Char('-') + QString::number(counter));
    if (QFileInfo(target).isDir())
        return freeOutputFolder(archive, (firstTry ? 0 : counter) + 1, false);
    return target;
}

std::optional<QUrl> LocalFileManager::moveUnpackedToOutput(const QUrl& archive, const QString& folder)
{
    const QString target = freeOutputFolder(archive, 0, true);
    // A plain file can still hold the name, so existence is tested again before the folder is
    // made. mkpath also creates Output when that is absent.
    if (platform::FilePlacement::exists(target) || !QDir().mkpath(target))
        return extractZipToOutput(archive);
    if (!QDir().rename(folder, target + QLatin1Char('/') + QFileInfo(folder).fileName())) {
        // The new folder is removed before falling back; otherwise its name would count as taken
        // and the archive would land in "trip-1" instead of "trip".
        QDir(target).removeRecursively();
        return extractZipToOutput(archive);
    }
    renameExtractedItems(QUrl::fromLocalFile(target));
    return QUrl::fromLocalFile(target);
}

std::optional<QUrl> LocalFileManager::extractZipToOutput(const QUrl& archive, int counter, bool firstTry)
{
    const QString target = freeOutputFolder(archive, counter, firstTry);
    // Has to be read before unpack, which creates the folder. It is false when something already
    // held the name, and that must outlive a failed unpack.
    const bool ours = !platform::FilePlacement::exists(target);
    if (const auto error = unpack(archive, target)) {
        platform::Console::line(QStringLiteral("Extraction of ZIP archive failed with error:") + *error);
        // A result is whole or absent: half an archive in Output would pass for the result.
        if (ours)
            QDir(target).removeRecursively();
        return std::nullopt;
    }
    renameExtractedItems(QUrl::fromLocalFile(target));
    return QUrl::fromLocalFile(target);
}

// Gives the entries directly inside the folder names built from the folder's own name; deeper
// levels are untouched. Names starting with a dot are not listed and so keep their names.
void LocalFileManager::renameExtractedItems(const QUrl& folder)
{
    const QDir dir(folder.toLocalFile());
    if (!dir.exists()) {
        platform::Console::line(QStringLiteral("Renaming of ZIP archive failed with error:") +
                                QStringLiteral("The folder “%1” doesn’t exist.").arg(dir.dirName()));
        return;
    }
    // The list is taken in full before the first rename, so an entry already renamed is not met a
    // second time.
    QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    // Plain code-unit order: upper case before lower case, no locale rules.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Entries are renamed in this order, so it decides which gets the earlier number: "B.txt"
        // comes before "a.txt". The listing's own default order ignores case.
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    for (const QString& name : names)
        renameItem(QUrl::fromLocalFile(dir.filePath(name)), dir.dirName(), 1, false);
}

qint64 LocalFileManager::fileSizeInMegabytes(const QUrl& file)
{
    const QFileInfo info(file.toLocalFile());
    if (!info.exists()) {
        platform::Console::line(QStringLiteral("Error: ") +
                                QStringLiteral("The file “%1” couldn’t be opened because there is no such file.")
                                    .arg(info.fileName()));
        return 0;
    }
    // Integer division rounds down: 5000000 bytes give 4, and a file below 1048576 bytes gives 0,
    // the same value as a missing one.
    return info.size() / 1048576;
}

void LocalFileManager::clearTemporaryFolder()
{
    deleteChildren(platform::AppPaths::temporaryFolder());
}

void LocalFileManager::ensureDirectory(const QUrl& folder)
{
    const QString path = folder.toLocalFile();
    if (QFileInfo(path).isDir())
        return;
    // The second look at the disk confirms that a folder is really there. The caller gets no
    // result, just a warning in the log.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir())
        qWarning().noquote() << QStringLiteral("Unable to create directory ") + path;
}

// Turns a relative path into an absolute one, or into nothing when it leads outside. Empty text
// means the documents folder itself.
std::optional<QString> LocalFileManager::documentsPath(const QString& relativePath)
{
    const QString root = QDir::cleanPath(platform::AppPaths::documentsFolder());
    if (relativePath.isEmpty())
        return root;
    if (QDir::isAbsolutePath(relativePath))
        return std::nullopt;
    // cleanPath resolves the dots in the text first: "a/../b" stays inside, while "../b" loses the
    // root prefix and is refused. The text test cannot see links, so staysInDocuments follows it.
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + relativePath);
    if (!path.startsWith(root + QLatin1Char('/')) || !staysInDocuments(path, false))
        return std::nullopt;
    return path;
}

bool LocalFileManager::staysInDocuments(const QString& path, bool followItem)
{
    const QString root = QFileInfo(platform::AppPaths::documentsFolder()).canonicalFilePath();
    const QFileInfo info(path);
    // A link on the way (or the item itself, when it is to be followed) may lead anywhere.
    const QString real = followItem ? info.canonicalFilePath() : QFileInfo(info.absolutePath()).canonicalFilePath();
    return !root.isEmpty() && !real.isEmpty() && (real == root || real.startsWith(root + QLatin1Char('/')));
}

QList<QUrl> LocalFileManager::listFolder(const QString& relativePath)
{
    const auto path = documentsPath(relativePath);
    // Listing goes through a link, so the item is checked again with its own link followed. A
    // refused path and an empty folder both give an empty list.
    if (!path || !staysInDocuments(*path, true))
        return {};
    QList<QUrl> urls;
    const QDir dir(*path);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort))
        urls << QUrl::fromLocalFile(entry.absoluteFilePath());
    return urls;
}

void LocalFileManager::deleteItem(const QString& relativePath)
{
    // documentsPath would turn empty text into the documents folder itself, so it is stopped here.
    if (relativePath.isEmpty())
        return;
    const auto path = documentsPath(relativePath);
    if (!path || *path == QDir::cleanPath(platform::AppPaths::documentsFolder())) {
        platform::Console::line(QStringLiteral("“%1” is not inside the documents folder.").arg(relativePath));
        return;
    }
    const QFileInfo info(*path);
    bool removed = false;
    // A link is deleted as a link, and the folder behind it keeps its contents.
    if (info.isDir() && !info.isSymLink())
        removed = QDir(*path).removeRecursively();
    else
        removed = QFile::remove(*path);
    if (!removed)
        platform::Console::line(QStringLiteral("“%1” couldn’t be removed.").arg(info.fileName()));
}

// Other items directly in the documents folder stay, and so do the three emptied folders.
void LocalFileManager::deleteAllFiles()
{
    deleteChildren(importedFolder().toLocalFile());
    deleteChildren(outputFolder().toLocalFile());
    clearTemporaryFolder();
}

} // namespace vellumin
