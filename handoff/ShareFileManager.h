#pragma once

#include "handoff/ShareObject.h"

#include <QUrl>

namespace vellumin {

// The handoff between the application and the share extension: files in the shared container and
// one record in the shared settings suite. Both processes use it at the same time.
class ShareFileManager {
public:
    // The shared folder with fileName appended. Nothing when there is no container, or when the
    // name is not a single safe path component (empty, ".", "..", or holding a separator).
    static std::optional<QUrl> sharedContainerURL(const QString& fileName);
    // Why a handed-over URL cannot be taken (a folder, or an address that names no file); nothing
    // when it can.
    static std::optional<QString> handOverRefusal(const QUrl& url);
    // The address that opens the window and hands nothing over.
    static QUrl appAddress() { return QUrl(QStringLiteral("roruvevuvoz://")); }
    static bool isAppAddress(const QUrl& url) { return url == appAddress(); }
    // Puts a handed-over file into the shared container under a name nothing there has yet
    // ("Song-1.mp3" beside an older "Song.mp3"), so the record never names an older file. A local file
    // is copied; an address only gets its place. Nothing when the name is unsafe or the copy failed.
    static std::optional<QUrl> storeInSharedContainer(const QUrl& url);
    static void saveSharedObject(const ShareObject& record);
    // The records of a hand-over of several files, in their order, replacing what was there.
    static void saveSharedObjects(const std::vector<ShareObject>& records);
    // Adds to what is pending, in one step that another process's change cannot come between.
    static void appendSharedObject(const ShareObject& record);
    // The first pending record.
    static std::optional<ShareObject> loadSharedObject();
    // Every pending record; empty when there is none or the stored value does not decode.
    static std::vector<ShareObject> loadSharedObjects();
    // Deletes the recorded files and the record.
    static void clearSharedObject();
    // Deletes the files of the records taken and takes them off the pending list in one step: a record
    // another process adds meanwhile stays for the next take.
    static void clearSharedObjects(const std::vector<ShareObject>& taken);

    struct Import {
        QUrl importedUrl;
        bool isLocalUrl;
    };
    // The consumer's side: takes the record, copies its file into Imported and clears the handoff.
    // Nothing when there is no record, its URL does not parse (the record stays) or the copy fails.
    static std::optional<Import> importSharedFile();
};

} // namespace vellumin
