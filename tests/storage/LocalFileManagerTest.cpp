/*
 * Drives LocalFileManager against real files in a temporary home: choosing free names, copying,
 * moving, renaming, unpacking, listing and deleting. Sources are created in the scratch folder,
 * outside the application's own folders, so the tests can also show that files elsewhere stay
 * untouched. Archives come from ZipFixture, which can damage an entry or falsify its size.
 * extractZip reports through a callback that has to fire exactly once, while extractZipToOutput
 * and ZipReader return their result directly.
 */
#include "app/storage/LocalFileManager.h"
#include "platform/zip/ZipReader.h"

#include "tests/support/TempHome.h"
#include "tests/support/ZipFixture.h"

#include <QDir>
#include <QFile>

#include <atomic>

using vellumin::LocalFileManager;

class LocalFileManagerTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the temporary home in which the two folders
        // belong.
        TempHomeTest::SetUp();
        LocalFileManager::ensureDirectory(LocalFileManager::importedFolder());
        LocalFileManager::ensureDirectory(LocalFileManager::outputFolder());
    }
    QString source(const QString& name, const QByteArray& content = "data")
    {
        return scratchFile(name, content);
    }
    static QStringList names(const QString& folder)
    {
        // Sorting by QDir::Name is case-sensitive, so upper case comes first. Hidden entries are
        // left out; tests that care about them list the folder themselves.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a comparison with real content fails
        // instead of stopping the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString output() const { return LocalFileManager::outputFolder().toLocalFile(); }
};

TEST_F(LocalFileManagerTest, UniqueNames)
{
    // A name in existing that ends with a slash is created as a folder, the others as files
    // holding "data".
    struct Case {
        const char* base;
        const char* extension;
        QStringList existing;
        const char* expected;
    };
    // A free name is used as it is. Otherwise a single digit after the dash gives way to another
    // number, so a taken "song-1" leads to "song-2", while "a-12" has two digits and gets a suffix
    // of its own, "a-12-1". A folder occupies a name just as a file does.
    const Case cases[] = {
        {"song", "mp3", {}, "song.mp3"},
        {"song", "mp3", {QStringLiteral("song.mp3")}, "song-1.mp3"},
        {"song", "mp3", {QStringLiteral("song.mp3"), QStringLiteral("song-1.mp3")}, "song-2.mp3"},
        {"song-1", "mp3", {QStringLiteral("song-1.mp3")}, "song-2.mp3"},
        {"song-1", "mp3", {QStringLiteral("song-1.mp3"), QStringLiteral("song-2.mp3")}, "song-3.mp3"},
        {"a-12", "wav", {QStringLiteral("a-12.wav")}, "a-12-1.wav"},
        {"x-\u0663", "wav", {QStringLiteral("x-\u0663.wav")}, "x-1.wav"}, // Arabic-Indic three is numeric too
        {"folder", "mp3", {QStringLiteral("folder.mp3/")}, "folder-1.mp3"},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty folder, since leftovers from the previous one would
        // occupy names and shift the numbers.
        QDir(output()).removeRecursively();
        QDir().mkpath(output());
        for (const QString& name : c.existing) {
            if (name.endsWith(QLatin1Char('/')))
                QDir(output()).mkpath(name);
            else
                QFile::copy(source(QStringLiteral("seed")), output() + QLatin1Char('/') + name);
        }
        // The source is called in.bin, so the result's name can come only from the base and
        // extension passed in.
        const auto copied = LocalFileManager::copyToOutput(QUrl::fromLocalFile(source(QStringLiteral("in.bin"), "new")),
                                                           QString::fromUtf8(c.base), QString::fromUtf8(c.extension));
        ASSERT_TRUE(copied) << c.base;
        EXPECT_EQ(copied->fileName(), QString::fromUtf8(c.expected)) << c.base;
        EXPECT_EQ(read(copied->toLocalFile()), QByteArray("new"));
        // What was there before is untouched.
        for (const QString& name : c.existing) {
            if (!name.endsWith(QLatin1Char('/'))) {
                EXPECT_EQ(read(output() + QLatin1Char('/') + name), QByteArray("data")) << name.toStdString();
            }
        }
    }
}

// Copies are made in the kernel where it can (a clone or copy_file_range), and stay copies: the
// bytes, the permissions, and a file of their own that changes apart from its source.
TEST_F(LocalFileManagerTest, CopiesAreWholeAndIndependent)
{
    // 5 MiB plus 17 bytes is no multiple of a block size, so a copy made in chunks has to handle a
    // short last one. The memory starts uninitialized because the loop fills all of it.
    QByteArray large(5 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The bytes vary with their position, so a block that is lost, repeated or misplaced changes
    // the content.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 2654435761u) >> 13);
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {{"empty.bin", QByteArray()}, {"small.bin", QByteArray("data")}, {"large.bin", large}};
    for (const auto& c : cases) {
        const QString from = source(QString::fromLatin1(c.name), c.content);
        // Permissions are set explicitly so that the comparison below does not depend on the
        // process's umask.
        QFile::setPermissions(from, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        const auto copy = LocalFileManager::copyToImported(QUrl::fromLocalFile(from), QStringLiteral("copy"), QStringLiteral("bin"));
        ASSERT_TRUE(copy) << c.name;
        EXPECT_EQ(read(copy->toLocalFile()), c.content) << c.name;
        EXPECT_EQ(QFile::permissions(copy->toLocalFile()), QFile::permissions(from)) << c.name;
        // Opened without truncation and overwritten from the start. If the copy were a hard link
        // to the source, the source would change too and the next check would fail.
        QFile change(copy->toLocalFile());
        ASSERT_TRUE(change.open(QIODevice::ReadWrite));
        change.write("changed");
        change.close();
        EXPECT_EQ(read(from), c.content) << c.name << ": the source stays as it was";
        // Frees the name "copy" for the next round and leaves the folder empty for the last check.
        QFile::remove(copy->toLocalFile());
    }
    // Hidden entries are included because a staging file could have a name starting with a dot.
    EXPECT_TRUE(QDir(LocalFileManager::importedFolder().toLocalFile()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "no staging file stays behind";
}

TEST_F(LocalFileManagerTest, ResultsAreMovedOutOfTheTemporaryFolderAndCopiedFromAnywhereElse)
{
    const QString temporary = LocalFileManager::temporaryFolder().toLocalFile();
    ASSERT_TRUE(QDir().mkpath(temporary));
    // The upper-case extension shows that the result takes the extension passed in, not the one
    // the file had.
    QFile made(temporary + QStringLiteral("/song.MP3"));
    // The write has to report all 9 bytes of "converted", or the test would go on with an
    // incomplete file.
    ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.write("converted") == 9);
    made.close();
    const auto moved = LocalFileManager::placeResult(QUrl::fromLocalFile(made.fileName()), QStringLiteral("song"), QStringLiteral("mp3"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->toLocalFile(), output() + QStringLiteral("/song.mp3"));
    EXPECT_EQ(read(moved->toLocalFile()), QByteArray("converted"));
    EXPECT_FALSE(QFile::exists(made.fileName())) << "ours: moved, not copied";

    // A file that is not ours, whatever hands it back as a result, stays where it is.
    const QString users = source(QStringLiteral("mine.mp3"), "the user's own");
    // The call is the same as for the temporary file; where the source lies decides between moving
    // and copying.
    const auto copied = LocalFileManager::placeResult(QUrl::fromLocalFile(users), QStringLiteral("mine"), QStringLiteral("mp3"));
    ASSERT_TRUE(copied);
    EXPECT_EQ(read(copied->toLocalFile()), QByteArray("the user's own"));
    EXPECT_EQ(read(users), QByteArray("the user's own"));
}

TEST_F(LocalFileManagerTest, CopyAndRenameFailuresGiveNothing)
{
    // Neither a missing source nor an address that is not a local file can be copied; both give an
    // empty result.
    EXPECT_FALSE(LocalFileManager::copyToImported(QUrl::fromLocalFile(scratch() + QStringLiteral("/missing.mp3")),
                                                  QStringLiteral("missing"), QStringLiteral("mp3")));
    EXPECT_FALSE(LocalFileManager::copyToImported(QUrl(QStringLiteral("https://example.org/a.mp3")),
                                                  QStringLiteral("a"), QStringLiteral("mp3")));
    const auto item = LocalFileManager::copyToOutput(QUrl::fromLocalFile(source(QStringLiteral("a.txt"))),
                                                     QStringLiteral("a"), QStringLiteral("txt"));
    ASSERT_TRUE(item);
    // Renaming to its own name moves it to "-1".
    const auto renamed = LocalFileManager::renameItem(*item, QStringLiteral("a"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->fileName(), QStringLiteral("a-1.txt"));
    // A single entry shows that the file was moved: a copy would have left a.txt beside it.
    EXPECT_EQ(names(output()), QStringList{QStringLiteral("a-1.txt")});
}

TEST_F(LocalFileManagerTest, ExtractsBesideTheArchiveWithNamesAfterTheFolder)
{
    const QString archive = output() + QStringLiteral("/x.zip");
    // The entries are stored as b, A, sub, so numbering by archive order would give b.mp3 the
    // first number.
    ASSERT_TRUE(ZipFixture::write(archive, {{QStringLiteral("b.mp3"), "bee"},
                                            {QStringLiteral("A.mp3"), "ay"},
                                            {QStringLiteral("sub/c.txt"), "sea"}}));
    // The second round unpacks the same archive again and has to choose a new folder, because "x"
    // is taken by then.
    for (int round = 0; round < 2; ++round) {
        std::atomic<int> calls{0};
        LocalFileManager::extractZip(QUrl::fromLocalFile(archive), [&] { ++calls; });
        ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; }));
        // Never satisfied, so it waits the full 200 ms, time enough for a second callback to show
        // up in the count.
        waitUntil([] { return false; }, 200);
        EXPECT_EQ(calls.load(), 1);
    }
    EXPECT_EQ(names(output()), (QStringList{QStringLiteral("x"), QStringLiteral("x-1"), QStringLiteral("x.zip")}));
    // Upper case sorts first: A.mp3, b.mp3, sub; the sub-folder has no extension, so "x-1" is free for it.
    EXPECT_EQ(names(output() + QStringLiteral("/x")),
              (QStringList{QStringLiteral("x-1"), QStringLiteral("x-1.mp3"), QStringLiteral("x-2.mp3")}));
    // The contents tie each number to its original: A.mp3 sorted first and became 1, b.mp3 became
    // 2.
    EXPECT_EQ(read(output() + QStringLiteral("/x/x-1.mp3")), QByteArray("ay"));
    EXPECT_EQ(read(output() + QStringLiteral("/x/x-2.mp3")), QByteArray("bee"));
    EXPECT_EQ(read(output() + QStringLiteral("/x/x-1/c.txt")), QByteArray("sea"));
    // In the second folder "x-1" is numbered afresh from its stem once "x-1-1.mp3" is taken.
    EXPECT_EQ(names(output() + QStringLiteral("/x-1")),
              (QStringList{QStringLiteral("x-1-1"), QStringLiteral("x-1-1.mp3"), QStringLiteral("x-2.mp3")}));
}

TEST_F(LocalFileManagerTest, BadArchivesFailButCompleteOnce)
{
    const QString documents = LocalFileManager::outputFolder().toLocalFile();
    QDir().mkpath(documents);
    const QString damaged = documents + QStringLiteral("/damaged.zip");
    ASSERT_TRUE(ZipFixture::write(damaged, {{QStringLiteral("one.txt"), "first entry payload"},
                                            {QStringLiteral("two.txt"), "second"}}));
    ASSERT_TRUE(ZipFixture::damageFirstEntry(damaged, "first entry payload"));
    const QString traversal = documents + QStringLiteral("/evil.zip");
    // A harmless entry comes before the escaping one. It must not be written either, so the names
    // have to be checked before unpacking starts.
    ASSERT_TRUE(ZipFixture::write(traversal, {{QStringLiteral("fine.txt"), "ok"}, {QStringLiteral("../../escaped.txt"), "bad"}}));
    const QString link = documents + QStringLiteral("/link.zip");
    // A link entry keeps its target as its content, here a path outside the output folder.
    ASSERT_TRUE(ZipFixture::write(link, {{QStringLiteral("passwd"), "/etc/passwd", true}}));
    const QString notZip = source(QStringLiteral("plain.zip"), "not an archive");
    // A sound archive outside the documents folder is not unpacked beside it.
    const QString outside = scratch() + QStringLiteral("/outside.zip");
    ASSERT_TRUE(ZipFixture::write(outside, {{QStringLiteral("fine.txt"), "ok"}}));

    // Failure has to reach the callback as well, and just once: a caller waiting for completion
    // would otherwise hang or continue twice.
    for (const QString& archive : {damaged, traversal, link, notZip, outside}) {
        std::atomic<int> calls{0};
        LocalFileManager::extractZip(QUrl::fromLocalFile(archive), [&] { ++calls; });
        ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; })) << archive.toStdString();
        waitUntil([] { return false; }, 100);
        EXPECT_EQ(calls.load(), 1);
    }
    // The damaged archive leaves its folder behind; the hostile ones wrote nothing at all.
    EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/damaged")).isDir());
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/damaged/damaged-1.txt")));
    // A missing folder lists as empty too, so this holds whether or not the folder itself was
    // created.
    EXPECT_TRUE(names(documents + QStringLiteral("/evil")).isEmpty());
    // From Output/evil, "../../escaped.txt" leads to the Documents folder, which the next line
    // checks. This line covers the level above it.
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/escaped.txt")));
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("/../escaped.txt")));
    EXPECT_TRUE(names(documents + QStringLiteral("/link")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scratch() + QStringLiteral("/outside")));
}

TEST_F(LocalFileManagerTest, ExtractToOutputUnpacksThere)
{
    const QString archive = scratch() + QStringLiteral("/pages.zip");
    // Both entries share the top folder "pages", so each unpacked folder holds one renamed
    // subfolder with two files in it.
    ASSERT_TRUE(ZipFixture::write(archive, {{QStringLiteral("pages/pages_0.png"), "0"}, {QStringLiteral("pages/pages_1.png"), "1"}}));
    // The archive lies in scratch, which extractZip would turn down. This call unpacks into the
    // output folder wherever the archive is.
    const auto first = LocalFileManager::extractZipToOutput(QUrl::fromLocalFile(archive));
    const auto second = LocalFileManager::extractZipToOutput(QUrl::fromLocalFile(archive));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->fileName(), QStringLiteral("pages"));
    // "pages" exists after the first call, so the second takes "pages-1".
    EXPECT_EQ(second->fileName(), QStringLiteral("pages-1"));
    EXPECT_EQ(names(first->toLocalFile()), QStringList{QStringLiteral("pages-1")});
    EXPECT_EQ(names(first->toLocalFile() + QStringLiteral("/pages-1")).size(), 2);
}

TEST_F(LocalFileManagerTest, SizesListingAndDeletion)
{
    EXPECT_EQ(LocalFileManager::fileSizeInMegabytes(QUrl::fromLocalFile(scratch() + QStringLiteral("/none"))), 0);
    // Sizes are in whole units of 1048576 bytes, rounded down: 1048575 is one byte short and gives
    // 0, while 2097157 gives 2. A missing file also counts as 0.
    EXPECT_EQ(LocalFileManager::fileSizeInMegabytes(QUrl::fromLocalFile(source(QStringLiteral("s"), QByteArray(1048575, 'x')))), 0);
    EXPECT_EQ(LocalFileManager::fileSizeInMegabytes(QUrl::fromLocalFile(source(QStringLiteral("t"), QByteArray(2 * 1048576 + 5, 'x')))), 2);

    QStringList top;
    // An empty path stands for the folder that holds Imported and Output. The names are sorted
    // afterwards, so the listing's own order is not relied on.
    for (const QUrl& url : LocalFileManager::listFolder(QString()))
        top << url.fileName();
    top.sort();
    EXPECT_EQ(top, (QStringList{QStringLiteral("Imported"), QStringLiteral("Output")}));
    EXPECT_TRUE(LocalFileManager::listFolder(QStringLiteral("Nope")).isEmpty());

    const QString outside = source(QStringLiteral("precious.txt"));
    // Scratch lies beside the home, so two steps up from Documents reach it. Paths that leave the
    // documents folder have to list nothing and delete nothing.
    EXPECT_TRUE(LocalFileManager::listFolder(QStringLiteral("../../scratch")).isEmpty());
    LocalFileManager::deleteItem(QStringLiteral("../../scratch/precious.txt"));
    // This path resolves to the documents folder itself, as does the empty one below. Accepting
    // either would delete everything in it.
    LocalFileManager::deleteItem(QStringLiteral("Output/.."));
    LocalFileManager::deleteItem(QString());
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFileInfo(LocalFileManager::outputFolder().toLocalFile()).isDir());

    LocalFileManager::copyToOutput(QUrl::fromLocalFile(outside), QStringLiteral("p"), QStringLiteral("txt"));
    // A path inside the folder is deleted, which shows that the refusals above are not a general
    // failure to delete.
    LocalFileManager::deleteItem(QStringLiteral("Output/p.txt"));
    EXPECT_TRUE(names(output()).isEmpty());

    // The dot name makes the clean-up cover hidden files, which a plain directory listing passes
    // over.
    LocalFileManager::copyToImported(QUrl::fromLocalFile(outside), QStringLiteral(".hidden"), QString());
    LocalFileManager::copyToOutput(QUrl::fromLocalFile(outside), QStringLiteral("q"), QStringLiteral("txt"));
    LocalFileManager::ensureDirectory(LocalFileManager::temporaryFolder());
    // The name climbs out of scratch into the home's tmp folder, giving the clean-up a temporary
    // file to remove.
    source(QStringLiteral("../home/tmp/work.bin"));
    LocalFileManager::deleteAllFiles();
    EXPECT_TRUE(QDir(LocalFileManager::importedFolder().toLocalFile()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(names(output()).isEmpty());
    EXPECT_TRUE(names(LocalFileManager::temporaryFolder().toLocalFile()).isEmpty());
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(LocalFileManagerTest, ArchivesCannotFillTheDisk)
{
    // Three hundred entries that claim 4 GB each: more than any test disk holds.
    std::vector<ZipFixture::Entry> claims;
    // Each entry really holds 64 bytes. With the size declared below, the 300 together claim about
    // 1.29 TB.
    for (int i = 0; i < 300; ++i)
        claims.push_back({QStringLiteral("part%1.bin").arg(i), QByteArray(64, '\0'), false, true});
    const QString huge = scratch() + QStringLiteral("/huge.zip");
    ASSERT_TRUE(ZipFixture::write(huge, claims));
    // The value stays below 0xFFFFFFFF, which the ZIP format reserves to point to a Zip64 size.
    ASSERT_TRUE(ZipFixture::declareSize(huge, 0xFFFFFF00u));
    // extractAll returns an error text, or nothing on success, so a value here means refusal.
    const auto refused = platform::ZipReader::extractAll(huge, scratch() + QStringLiteral("/huge"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(QStringLiteral("free space"))) << refused->toStdString();
    // Nothing was unpacked, not even the first entry: the claimed space is judged before any
    // writing.
    EXPECT_TRUE(names(scratch() + QStringLiteral("/huge")).isEmpty());

    // An entry that declares a kilobyte and inflates to a megabyte is stopped at what it declared.
    const QString bomb = scratch() + QStringLiteral("/bomb.zip");
    ASSERT_TRUE(ZipFixture::write(bomb, {{QStringLiteral("zeros.bin"), QByteArray(1 << 20, '\0'), false, true}}));
    // The real content is 1048576 bytes, 1024 times what the entry now declares.
    ASSERT_TRUE(ZipFixture::declareSize(bomb, 1024));
    const auto stopped = platform::ZipReader::extractAll(bomb, scratch() + QStringLiteral("/bomb"));
    ASSERT_TRUE(stopped);
    // The size of a missing file is 0, so the limit holds whether the partial file is kept or
    // removed.
    EXPECT_LE(QFileInfo(scratch() + QStringLiteral("/bomb/zeros.bin")).size(), 1024);
}
