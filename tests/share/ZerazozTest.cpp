/*
 * Runs the zerazoz program as a child process and checks what a share leaves behind: copies in the
 * group folder, records read back through ShareFileManager, and the address handed to xdg-open. A
 * test puts its input in the scratch folder, calls share() once per hand-over, then inspects the
 * results in its own process. The child inherits the test's environment apart from PATH, so both
 * work on the same temporary home.
 */
#include "handoff/ShareFileManager.h"

#include "tests/support/TempHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

using namespace vellumin;

class ZerazozTest : public TempHomeTest {
protected:
    // Runs zerazoz with a stand-in URL handler that records what it was asked to open.
    int share(const QStringList& args, const QByteArray& input = {})
    {
        // This folder goes first on the child's PATH, so a lookup of xdg-open finds the script
        // below before an installed one.
        const QString bin = scratch() + QStringLiteral("/bin");
        QDir().mkpath(bin);
        QFile opener(bin + QStringLiteral("/xdg-open"));
        EXPECT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1/opened'\n").arg(scratch()).toUtf8());
        // Closed before the child starts: the script has to be flushed, and Linux refuses to
        // execute a file that is still open for writing.
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
        process.setProcessEnvironment(env);
        // Relative arguments such as "take:1.wav" are resolved against the scratch folder.
        process.setWorkingDirectory(scratch());
        process.start(QStringLiteral(ZERAZOZ), args);
        process.write(input);
        // Sends end of file. Without it a child reading "-" would wait for more input until the 30
        // second limit.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        errors = QString::fromUtf8(process.readAllStandardError());
        // The opener can outlive the process that launched it, so its output file is polled for
        // after the exit.
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(scratch() + QStringLiteral("/opened")); }, 5000));
        return process.exitCode();
    }
    QString opened()
    {
        QFile file(scratch() + QStringLiteral("/opened"));
        // The trim drops the newline echo adds. A second opening would add a second line, so
        // comparing with one address also shows it was opened once.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }
    QString file(const QString& name, const QByteArray& content)
    {
        return scratchFile(name, content);
    }
    QString errors;
    QStringList sharedFiles() const
    {
        // QDir sorts by name by default, so this list says nothing about the order of sharing; the
        // records do.
        return QDir(groupHome()).entryList({QStringLiteral("*.mp3"), QStringLiteral("*.wav"), QStringLiteral("*.png")}, QDir::Files);
    }
};

// Every file of a share is recorded, in the order given, however their copies finish.
TEST_F(ZerazozTest, SeveralFilesAreCopiedAndRecordedInTheirOrder)
{
    // The 8 MiB file comes first because its copy is likely to finish last. Recording by
    // completion would then put it behind the two small ones.
    const QString big = file(QStringLiteral("c.wav"), QByteArray(8 << 20, 'c'));
    const QString a = file(QStringLiteral("a.mp3"), "first");
    const QString b = file(QStringLiteral("b.wav"), "second");
    EXPECT_EQ(share({big, a, b}), 0);
    EXPECT_EQ(sharedFiles(), (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.wav"), QStringLiteral("c.wav")}));
    const std::vector<ShareObject> records = ShareFileManager::loadSharedObjects();
    ASSERT_EQ(records.size(), 3u);
    const auto url = [this](const char* name) {
        return QString::fromUtf8(QUrl::fromLocalFile(groupHome() + QLatin1Char('/') + QLatin1String(name)).toEncoded());
    };
    EXPECT_EQ(records[0], (ShareObject{true, url("c.wav")}));
    EXPECT_EQ(records[1], (ShareObject{true, url("a.mp3")}));
    EXPECT_EQ(records[2], (ShareObject{true, url("b.wav")}));
    EXPECT_EQ(opened(), QStringLiteral("roruvevuvoz://"));
}

TEST_F(ZerazozTest, ImageOnStandardInputBecomesAPng)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    EXPECT_EQ(share({QStringLiteral("-")}, jpeg), 0);
    const auto record = ShareFileManager::loadSharedObject();
    ASSERT_TRUE(record);
    const QString path = QUrl(record->urlString).toLocalFile();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".png")));
    EXPECT_EQ(QImage(path).size(), QSize(8, 6));
}

TEST_F(ZerazozTest, TextOnlyWritesNoRecordButStillOpens)
{
    EXPECT_EQ(share({QStringLiteral("-")}, "just some words"), 0);
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
    EXPECT_TRUE(sharedFiles().isEmpty());
    EXPECT_EQ(opened(), QStringLiteral("roruvevuvoz://"));
}

TEST_F(ZerazozTest, AnArgumentNamingAnExistingFileIsAPathEvenWithAColon)
{
    // Read as a URL, this name would have the scheme "take".
    file(QStringLiteral("take:1.wav"), "take one");
    EXPECT_EQ(share({QStringLiteral("take:1.wav")}), 0);
    EXPECT_EQ(sharedFiles(), QStringList{QStringLiteral("take:1.wav")});
    const auto record = ShareFileManager::loadSharedObject();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->isLocalUrl);
}

// A second share of a file with the same name, made before the window took the first, is recorded
// under a free name beside the first: neither file is lost. A folder is refused aloud and records nothing.
TEST_F(ZerazozTest, SameNameGetsAFreeNameAndAFolderIsRefused)
{
    const QString first = file(QStringLiteral("take.mp3"), "first");
    EXPECT_EQ(share({first}), 0);
    // With the source gone, the first content survives only in the group folder's copy.
    QFile::remove(first);
    const QString second = file(QStringLiteral("take.mp3"), "second");
    EXPECT_EQ(share({second}), 0);
    const std::vector<ShareObject> records = ShareFileManager::loadSharedObjects();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(QFileInfo(QUrl(records[0].urlString).toLocalFile()).fileName(), QStringLiteral("take.mp3"));
    QFile stored(QUrl(records[1].urlString).toLocalFile());
    EXPECT_EQ(QFileInfo(stored).fileName(), QStringLiteral("take-1.mp3"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("second"));

    // Drops both earlier records, so a record found after the folder share could only come from
    // it.
    ShareFileManager::clearSharedObject();
    const QString folder = scratch() + QStringLiteral("/Album");
    QDir().mkpath(folder);
    // A refused folder still exits with 0; the refusal shows in the error output alone.
    EXPECT_EQ(share({folder}), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("is a folder"))) << errors.toStdString();
    EXPECT_FALSE(ShareFileManager::loadSharedObject());
}
