/*
 * Checks how a shared file travels from the group container into the app's imported folder.
 * ShareFileManager keeps the files in the container and the records naming them in a defaults
 * store beside them; an import reads the record, copies the file and clears both. The tests play
 * both sides, placing files and records as a share would and then importing or clearing. Some
 * write the stored value directly, to try forms the present code would not write itself.
 */
#include "handoff/ShareFileManager.h"

#include "app/storage/LocalFileManager.h"
#include "platform/DeploymentSettings.h"
#include "platform/AppPaths.h"
#include "platform/defaults/UserDefaults.h"

#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vellumin;

class HandoffTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The imported folder is created after the base set-up, so that every import has a
        // destination.
        LocalFileManager::ensureDirectory(LocalFileManager::importedFolder());
    }
    // Puts a file into the container the way a share would and returns its URL. The file is closed
    // on return, which flushes the content before an import looks for it. The name must be a
    // single path component, or there is no URL to use.
    QUrl shared(const QString& name, const QByteArray& content = "shared")
    {
        const auto url = ShareFileManager::sharedContainerURL(name);
        EXPECT_TRUE(url);
        QFile file(url->toLocalFile());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return *url;
    }
};

TEST_F(HandoffTest, ContainerNamesAreSinglePathComponents)
{
    // The result is an optional, and an empty one never equals a URL, so this checks both that
    // there is a place and which one it is.
    EXPECT_EQ(ShareFileManager::sharedContainerURL(QStringLiteral("a.mp3")),
              QUrl::fromLocalFile(groupHome() + QStringLiteral("/a.mp3")));
    // Each of these would name the container itself, its parent or something below another folder,
    // so none of them gets a URL.
    for (const char* bad : {"", ".", "..", "a/b.mp3", "../x"})
        EXPECT_FALSE(ShareFileManager::sharedContainerURL(QString::fromLatin1(bad))) << bad;
}

// The name comes from the last part of the URL after percent-decoding. %0A and %00 are a line
// break and a null byte, which are dropped, and "%20.%20notes.txt" decodes to " . notes.txt",
// whose leading spaces and dot go too. Without its leading dot, ".hidden.mp3" is no longer a
// hidden file.
TEST_F(HandoffTest, HandedOverNamesAreCleaned)
{
    const struct {
        const char* url;
        QString name;
    } cases[] = {
        {"https://files.example.com/dl/.hidden.mp3", QStringLiteral("hidden.mp3")},
        {"https://files.example.com/dl/a%0Ab%00.wav", QStringLiteral("ab.wav")},
        {"https://files.example.com/dl/%20.%20notes.txt", QStringLiteral("notes.txt")},
    };
    for (const auto& c : cases) {
        const auto place = ShareFileManager::storeInSharedContainer(QUrl(QString::fromLatin1(c.url)));
        ASSERT_TRUE(place) << c.url;
        EXPECT_EQ(place->toLocalFile(), groupHome() + QLatin1Char('/') + c.name) << c.url;
    }
    // A name longer than a file system holds keeps its extension.
    const auto longName = ShareFileManager::storeInSharedContainer(
        QUrl(QStringLiteral("https://files.example.com/") + QStringLiteral("r").repeated(400) + QStringLiteral(".pdf")));
    ASSERT_TRUE(longName);
    // 251 letters and the 4 characters of ".pdf" make 255, the usual limit for a file name. The
    // cut is taken from the 400 letters, not from the end, so the type survives.
    EXPECT_EQ(QFileInfo(longName->toLocalFile()).fileName(), QStringLiteral("r").repeated(251) + QStringLiteral(".pdf"));
    EXPECT_FALSE(ShareFileManager::storeInSharedContainer(QUrl(QStringLiteral("https://files.example.com/dl/.."))));
}

// There is a single slot: a second save replaces the first instead of joining it, and reading does
// not empty it.
TEST_F(HandoffTest, RecordRoundTripLastWriterWins)
{
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
    ShareFileManager::clearSharedObject(); // nothing there: no failure
    const ShareObject first{true, QStringLiteral("file:///x/one.mp3")};
    const ShareObject second{true, QStringLiteral("file:///x/two.mp3")};
    ShareFileManager::saveSharedObject(first);
    ShareFileManager::saveSharedObject(second);
    EXPECT_EQ(ShareFileManager::loadSharedObject(), second);

    auto suite = platform::UserDefaults::open(groupHome() + QStringLiteral("/shared-defaults.sqlite"));
    // Overwrites the record with one that lacks its URL. Half a record must load as none, not as
    // an object with an empty address.
    suite->set(QStringLiteral("kSharedObjectsKey"), QByteArray(R"({"isLocalUrl":true})"));
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
}

// Records added one by one make a list; a list of one is stored exactly as a single record always was,
// so a record written by an older share is still taken, and an older window still reads a single share.
TEST_F(HandoffTest, AppendedRecordsKeepTheirOrderAndASingleOneItsOldForm)
{
    const ShareObject one{true, QStringLiteral("file:///x/one.mp3")};
    const ShareObject two{false, QStringLiteral("file:///x/two.mp3")};
    auto suite = platform::UserDefaults::open(groupHome() + QStringLiteral("/shared-defaults.sqlite"));
    // Written by hand in the single-record form, not through ShareFileManager, so the test notices
    // if that form can no longer be read.
    suite->set(QStringLiteral("kSharedObjectsKey"), QByteArray(R"({"isLocalUrl":true,"urlString":"file:///x/one.mp3"})"));
    EXPECT_EQ(ShareFileManager::loadSharedObjects(), std::vector<ShareObject>{one});
    ShareFileManager::appendSharedObject(two);
    // Appending has to turn the lone record into a list with the older one in front; the
    // single-record reader then returns that first entry.
    EXPECT_EQ(ShareFileManager::loadSharedObjects(), (std::vector<ShareObject>{one, two}));
    EXPECT_EQ(ShareFileManager::loadSharedObject(), one);

    // Taking what was read leaves what came meanwhile.
    const ShareObject three{true, QStringLiteral("file:///x/three.mp3")};
    // Three records are stored when the clear runs, but only the two read before the append are
    // passed to it, so the third stays. Clearing everything instead would lose a share that
    // arrives during an import.
    const std::vector<ShareObject> taken = ShareFileManager::loadSharedObjects();
    ShareFileManager::appendSharedObject(three);
    ShareFileManager::clearSharedObjects(taken);
    EXPECT_EQ(ShareFileManager::loadSharedObjects(), std::vector<ShareObject>{three});
    ShareFileManager::clearSharedObjects({three});
    // The key itself must be gone; an empty list left behind would still be a stored value.
    EXPECT_FALSE(suite->data(QStringLiteral("kSharedObjectsKey"))) << "nothing pending, nothing stored";

    EXPECT_EQ(ShareObject::encodeList({one}), one.encode());
    // An empty list, a list whose second entry has the wrong type and no URL, and a list of
    // something other than records. One bad entry refuses the whole list, even though the first
    // entry is valid.
    for (const QByteArray& broken : {QByteArray("[]"), QByteArray(R"([{"isLocalUrl":true,"urlString":"a"},{"isLocalUrl":1}])"),
                                    QByteArray("[1]")})
        EXPECT_FALSE(ShareObject::decodeList(broken)) << broken.constData();
}

// An import amounts to a move: the file appears under its own name in the imported folder, the
// container's copy is deleted and the record is cleared. The second import therefore finds
// nothing.
TEST_F(HandoffTest, ImportCopiesIntoImportedAndClears)
{
    const QUrl file = shared(QStringLiteral("Song.mp3"));
    // The record holds the URL in its percent-encoded form, so names with spaces or other special
    // characters survive the trip through text.
    ShareFileManager::saveSharedObject({true, QString::fromUtf8(file.toEncoded())});
    const auto imported = ShareFileManager::importSharedFile();
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported->isLocalUrl);
    EXPECT_EQ(imported->importedUrl, QUrl::fromLocalFile(LocalFileManager::importedFolder().toLocalFile() + QStringLiteral("/Song.mp3")));
    EXPECT_FALSE(QFile::exists(file.toLocalFile()));
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
    EXPECT_FALSE(ShareFileManager::importSharedFile());
}

TEST_F(HandoffTest, QueryIsDroppedFromTheImportedName)
{
    const QUrl file = shared(QStringLiteral("clip.mov"));
    QUrl withQuery = file;
    withQuery.setQuery(QStringLiteral("token=1"));
    // A file URL with a query still names the file; the query only must not reach the name.
    ShareFileManager::saveSharedObject({true, QString::fromUtf8(withQuery.toEncoded())});
    const auto imported = ShareFileManager::importSharedFile();
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->importedUrl.fileName(), QStringLiteral("clip.mov"));
}

TEST_F(HandoffTest, MissingFileClearsAndRecordsElsewhereAreNeverDeleted)
{
    // No such file was ever created. The record is cleared all the same, or every later import
    // would fail on it again.
    ShareFileManager::saveSharedObject({true, QString::fromUtf8(QUrl::fromLocalFile(groupHome() + QStringLiteral("/gone.mp3")).toEncoded())});
    EXPECT_FALSE(ShareFileManager::importSharedFile());
    EXPECT_FALSE(ShareFileManager::loadSharedObject());

    // This file exists and is readable, so only its place outside the container can be the reason
    // for the refusal.
    const QString precious = scratch() + QStringLiteral("/precious.doc");
    QFile file(precious);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
    file.close();
    ShareFileManager::saveSharedObject({true, QString::fromUtf8(QUrl::fromLocalFile(precious).toEncoded())});
    EXPECT_FALSE(ShareFileManager::importSharedFile()) << "only files in the shared container are imported";
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
    // Clearing a record normally removes its file too; that must stop at the container's edge, as
    // the record can name any path.
    EXPECT_TRUE(QFile::exists(precious));
    EXPECT_TRUE(QDir(LocalFileManager::importedFolder().toLocalFile()).isEmpty());

    ShareFileManager::saveSharedObject({true, QStringLiteral("not a url at all")});
    EXPECT_FALSE(ShareFileManager::importSharedFile());
    // Unlike the missing file and the one outside, which both end with the record cleared, text
    // that yields no URL leaves the record in place.
    EXPECT_TRUE(ShareFileManager::loadSharedObject()) << "an unparsable record stays";
}

// A link's own path lies inside the container, so a check of the path alone would accept it and
// copy or delete what it leads to. Both kinds, to a folder and to a file, are imported here and
// must fail.
TEST_F(HandoffTest, LinksInTheContainerAreRemovedNotFollowed)
{
    // A folder and a file outside the container, each reached through a link placed inside it.
    const QString outside = scratch() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString kept = scratchFile(QStringLiteral("outside/kept.txt"), "kept");
    const QString settings = scratchFile(QStringLiteral("vellumin.conf"), "credentials=PRIVATE");
    const QString folderLink = ShareFileManager::sharedContainerURL(QStringLiteral("folder"))->toLocalFile();
    const QString fileLink = ShareFileManager::sharedContainerURL(QStringLiteral("settings.txt"))->toLocalFile();
    ASSERT_TRUE(QFile::link(outside, folderLink));
    ASSERT_TRUE(QFile::link(settings, fileLink));

    for (const QString& link : {folderLink, fileLink}) {
        ShareFileManager::saveSharedObject({true, QString::fromUtf8(QUrl::fromLocalFile(link).toEncoded())});
        EXPECT_FALSE(ShareFileManager::importSharedFile()) << link.toStdString();
        EXPECT_FALSE(ShareFileManager::loadSharedObject()) << link.toStdString();
        // isSymLink() looks at the link itself, while exists() would follow it and say nothing
        // about whether the link is still there.
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << link.toStdString();
    }
    // The targets must survive the removal, and the empty imported folder shows that their content
    // was not copied through the links either.
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(QFile::exists(settings));
    EXPECT_TRUE(QDir(LocalFileManager::importedFolder().toLocalFile()).isEmpty());

    // Clearing alone takes the link, never what it points to.
    ASSERT_TRUE(QFile::link(outside, folderLink));
    // The import above already removed the first link, so the same name could be linked again.
    // This time no import runs, which puts the removal on clearSharedObject() alone.
    ShareFileManager::saveSharedObject({true, QString::fromUtf8(QUrl::fromLocalFile(folderLink).toEncoded())});
    ShareFileManager::clearSharedObject();
    EXPECT_FALSE(QFileInfo(folderLink).isSymLink());
    // The file inside the linked folder is checked because a recursive delete through the link
    // would have taken it.
    EXPECT_TRUE(QFile::exists(kept));
}
