/*
 * Passes files between two processes through a shared folder and a list of records kept under one
 * key of a settings store in that folder. The sender copies a file in with
 * storeInSharedContainer() and then records it; the receiver loads the records and clears them, or
 * calls importSharedFile(). Appending and taking off go through the suite's update() because both
 * processes change the list, while the save functions simply overwrite it. Paths found in records
 * pass through containedPath() before a file is deleted or imported. Without a container folder,
 * storing, saving and loading do nothing.
 */
#include "handoff/ShareFileManager.h"

#include "platform/AppPaths.h"
#include "platform/DeploymentSettings.h"
#include "platform/FileName.h"
#include "platform/FilePlacement.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <mutex>

namespace vellumin {

namespace {

// Holds either a single record or an array of them, so the single and the list functions work on
// the same pending state.
const QString kSharedObjectsKey = QStringLiteral("kSharedObjectsKey");

QString containerFolder()
{
    return platform::AppPaths::sharedContainer(
        platform::DeploymentSettings::value(platform::DeploymentSettings::Key::GroupIdentifier));
}

// The shared suite, opened once per container folder on first use.
std::shared_ptr<platform::UserDefaults> sharedSuite()
{
    static std::mutex mutex;
    static std::shared_ptr<platform::UserDefaults> suite;
    const std::lock_guard lock(mutex);
    const QString folder = containerFolder();
    if (folder.isEmpty())
        return nullptr;
    const QString path = folder + QStringLiteral("/shared-defaults.sqlite");
    // Opens again when the container folder has changed since the last call. A caller still
    // holding the earlier pointer keeps that suite alive.
    if (!suite || suite->path() != path)
        suite = platform::UserDefaults::open(path);
    return suite;
}

// Accepts one path component only, so that joining it to a folder cannot lead out of it: "../a"
// fails on the separator, ".." on its own test.
bool isSafeFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The path of a record's file when it lies directly in the shared container. The record comes from
// another process: nothing elsewhere is ever read or deleted because a record names it.
std::optional<QString> containedPath(const QString& urlString)
{
    const QUrl url(urlString, QUrl::StrictMode);
    const QString folder = QDir::cleanPath(containerFolder());
    if (urlString.isEmpty() || !url.isValid() || !url.isLocalFile() || folder.isEmpty())
        return std::nullopt;
    // Cleaning resolves ".." before the comparison: in a container /c, "/c/../d/x" becomes "/d/x",
    // whose parent is not /c. A file in a subfolder fails too, since the parent must be the folder
    // itself. Only the text of the path is examined, so a symbolic link in the container passes
    // and callers test for one themselves.
    const QString path = QDir::cleanPath(url.toLocalFile());
    if (QFileInfo(path).absolutePath() != folder || !isSafeFileName(QFileInfo(path).fileName()))
        return std::nullopt;
    return path;
}

// Deletes a record's file when it lies in the shared container.
void removeContained(const ShareObject& record)
{
    const auto path = containedPath(record.urlString);
    if (!path)
        return;
    const QFileInfo entry(*path);
    // A link is removed itself: following it would empty whatever it points to.
    if (entry.isSymLink() || !entry.isDir())
        QFile::remove(*path);
    else
        QDir(*path).removeRecursively();
}

} // namespace

std::optional<QUrl> ShareFileManager::sharedContainerURL(const QString& fileName)
{
    const QString folder = containerFolder();
    if (folder.isEmpty() || !isSafeFileName(fileName))
        return std::nullopt;
    if (!QDir().mkpath(folder))
        return std::nullopt;
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + fileName);
}

std::optional<QString> ShareFileManager::handOverRefusal(const QUrl& url)
{
    if (isAppAddress(url))
        return std::nullopt; // opens the window without a file
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
        return QStringLiteral("“%1” is a folder; only files can be converted.").arg(url.toLocalFile());
    if (!url.isLocalFile() && (url.path().isEmpty() || url.path().endsWith(QLatin1Char('/'))))
        return QStringLiteral("“%1” names no file.").arg(url.toDisplayString());
    return std::nullopt;
}

std::optional<QUrl> ShareFileManager::storeInSharedContainer(const QUrl& url)
{
    const auto destination = sharedContainerURL(platform::cleanFileName(url.fileName(QUrl::FullyDecoded)));
    // An address ends here with its place in the folder and nothing written there.
    if (!destination || !url.isLocalFile())
        return destination;
    const platform::FileName name = platform::FileName::split(destination->fileName());
    const auto stored = platform::FilePlacement::place(platform::FilePlacement::Mode::copy, url.toLocalFile(), containerFolder(),
                                                       name.base, name.extension);
    // The result comes from what place() returns, not from destination, because a name already in
    // use leads to a different one.
    return stored ? std::optional(QUrl::fromLocalFile(*stored)) : std::nullopt;
}

void ShareFileManager::saveSharedObject(const ShareObject& record)
{
    if (const auto suite = sharedSuite())
        suite->set(kSharedObjectsKey, record.encode());
}

void ShareFileManager::saveSharedObjects(const std::vector<ShareObject>& records)
{
    // An empty list leaves the pending records as they are; removing them is the work of the clear
    // functions.
    if (records.empty())
        return;
    if (const auto suite = sharedSuite())
        suite->set(kSharedObjectsKey, ShareObject::encodeList(records));
}

void ShareFileManager::appendSharedObject(const ShareObject& record)
{
    const auto suite = sharedSuite();
    if (!suite)
        return;
    // Reading, appending and writing stay inside one update(): a load followed by a save could
    // lose a record the other process adds in between. A value that is absent, not bytes or not
    // decodable counts as an empty list and is replaced.
    suite->update(kSharedObjectsKey, [&record](const std::optional<platform::UserDefaults::Value>& stored) {
        std::vector<ShareObject> records;
        if (const QByteArray* bytes = stored ? std::get_if<QByteArray>(&*stored) : nullptr) {
            if (auto pending = ShareObject::decodeList(*bytes))
                records = std::move(*pending);
        }
        records.push_back(record);
        return std::optional<platform::UserDefaults::Value>(ShareObject::encodeList(records));
    });
}

std::optional<ShareObject> ShareFileManager::loadSharedObject()
{
    const std::vector<ShareObject> records = loadSharedObjects();
    if (records.empty())
        return std::nullopt;
    return records.front();
}

std::vector<ShareObject> ShareFileManager::loadSharedObjects()
{
    const auto suite = sharedSuite();
    const auto stored = suite ? suite->data(kSharedObjectsKey) : std::nullopt;
    if (!stored)
        return {};
    return ShareObject::decodeList(*stored).value_or(std::vector<ShareObject>{});
}

void ShareFileManager::clearSharedObject()
{
    // Files go while the records can still be read; once the key is removed, nothing tells which
    // files belonged to the handoff.
    for (const ShareObject& record : loadSharedObjects())
        removeContained(record);
    if (const auto suite = sharedSuite())
        suite->remove(kSharedObjectsKey);
}

void ShareFileManager::clearSharedObjects(const std::vector<ShareObject>& taken)
{
    const auto suite = sharedSuite();
    if (!suite)
        return;
    suite->update(kSharedObjectsKey, [&](const std::optional<platform::UserDefaults::Value>& stored) {
        std::vector<ShareObject> pending;
        if (const QByteArray* bytes = stored ? std::get_if<QByteArray>(&*stored) : nullptr)
            pending = ShareObject::decodeList(*bytes).value_or(std::vector<ShareObject>{});
        // Each record taken erases one equal entry at most: A, A, B with A taken leaves A, B. A
        // record no longer pending is skipped.
        for (const ShareObject& record : taken) {
            if (const auto it = std::find(pending.begin(), pending.end(), record); it != pending.end())
                pending.erase(it);
        }
        if (pending.empty()) {
            suite->remove(kSharedObjectsKey); // inside the same transaction
            return std::optional<platform::UserDefaults::Value>();
        }
        return std::optional<platform::UserDefaults::Value>(ShareObject::encodeList(pending));
    });
    // Files go last, so a process loading the list during the deletions no longer finds the
    // entries taken off above.
    for (const ShareObject& record : taken)
        removeContained(record);
}

std::optional<ShareFileManager::Import> ShareFileManager::importSharedFile()
{
    const auto record = loadSharedObject();
    if (!record)
        return std::nullopt;
    const QUrl url(record->urlString, QUrl::StrictMode);
    if (record->urlString.isEmpty() || !url.isValid())
        return std::nullopt;
    // Only a real file of the container is imported, not one elsewhere or one a link there leads to.
    const auto path = containedPath(record->urlString);
    // A path outside the container, or a link, drops the whole handoff, unlike the unparsable URL
    // above, which leaves it pending.
    if (!path || QFileInfo(*path).isSymLink()) {
        clearSharedObject();
        return std::nullopt;
    }
    const platform::FileName name = platform::FileName::of(url.adjusted(QUrl::RemoveQuery));
    const auto imported = url.isLocalFile() ? platform::FilePlacement::place(platform::FilePlacement::Mode::copy, url.toLocalFile(),
                                                                             platform::AppPaths::importedFolder(), name.base, name.extension)
                                            : std::nullopt;
    // Has to follow the copy, because it deletes the source file. It clears every pending record,
    // not just the first, and runs even when the copy failed.
    clearSharedObject();
    if (!imported)
        return std::nullopt;
    return Import{QUrl::fromLocalFile(*imported), record->isLocalUrl};
}

} // namespace vellumin
