#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace vellumin {

// The application's folder tree: Imported and Output under the documents folder, and the private
// temporary folder. Stateless; copies and renames never replace an existing item.
class LocalFileManager {
public:
    static QUrl documentsFolder();
    static QUrl importedFolder();
    static QUrl outputFolder();
    static QUrl temporaryFolder();

    // Copies source into Imported as "base.extension", or "base-1.extension", "base-2.extension", ...
    static std::optional<QUrl> copyToImported(const QUrl& source, const QString& baseName, const QString& extension,
                                              int counter = 0, bool firstTry = true);
    // A copy of source in folder under a free name (baseName, then baseName-1, ...); never replaces.
    static std::optional<QUrl> copyInto(const QUrl& source, const QString& folder, const QString& baseName,
                                        const QString& extension);
    static std::optional<QUrl> copyToOutput(const QUrl& source, const QString& baseName, const QString& extension,
                                            int counter = 0, bool firstTry = true);
    // Moves a file of ours (a finished download) into Output under a free name; copies it when it
    // cannot be moved.
    static std::optional<QUrl> moveToOutput(const QUrl& source, const QString& baseName, const QString& extension);
    // Moves a result (a file, or the folder an archive was unpacked into) into folder under a free
    // name (built from baseName when given, else from its own), never replacing anything; across file
    // systems it is copied and the original removed.
    static std::optional<QUrl> moveInto(const QUrl& item, const QString& folder, const QString& baseName = {});
    // A converted file into Output: moved when it lies in this process's temporary folder (ours, and
    // cleared anyway), copied when it lies anywhere else, which is never ours to take away.
    static std::optional<QUrl> placeResult(const QUrl& result, const QString& baseName, const QString& extension);
    // Moves the item within its folder to a free name built from newBaseName and its own extension.
    static std::optional<QUrl> renameItem(const QUrl& item, const QString& newBaseName, int counter = 0,
                                          bool firstTry = true);

    // Unpacks beside the archive on a background thread; completion runs there, exactly once.
    static void extractZip(const QUrl& archive, std::function<void()> completion, int counter = 0,
                           bool firstTry = true);
    // Unpacks into Output on the caller's thread; returns the folder it unpacked into. A failed unpack
    // removes the folder it made.
    static std::optional<QUrl> extractZipToOutput(const QUrl& archive, int counter = 0, bool firstTry = true);
    // The same result as extractZipToOutput for an archive packed here from folder (its one top-level
    // entry): the folder is moved in instead of the archive being read back; unpacked after all when it
    // cannot be moved.
    static std::optional<QUrl> moveUnpackedToOutput(const QUrl& archive, const QString& folder);
    static void renameExtractedItems(const QUrl& folder);

    static qint64 fileSizeInMegabytes(const QUrl& file);
    static void clearTemporaryFolder();
    static void ensureDirectory(const QUrl& folder);
    // Paths are relative to the documents folder; one that leads out of it is refused.
    static QList<QUrl> listFolder(const QString& relativePath);
    static void deleteItem(const QString& relativePath);
    static void deleteAllFiles();

private:
    enum class Placement { copy, move };
    static std::optional<QUrl> placeUniquely(Placement placement, const QUrl& source, const QString& folder,
                                             QString baseName, const QString& extension, int counter, bool firstTry);
    static std::optional<QString> documentsPath(const QString& relativePath);
    // Whether path, every link on the way resolved (the item's own too when followItem), is inside
    // the documents folder.
    static bool staysInDocuments(const QString& path, bool followItem);
    static std::optional<QString> unpack(const QUrl& archive, const QString& target);
    // Output's folder for an archive's contents: its base name, numbered when that is taken.
    static QString freeOutputFolder(const QUrl& archive, int counter, bool firstTry);
};

} // namespace vellumin
