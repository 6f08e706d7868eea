/*
 * Pairs of the form user:password are judged, generated, stored in a file and finally looked up
 * through DeploymentSettings. The first two tests work on strings alone, with weakness() as the
 * judge of both hand-written and generated pairs. The other two go through createFile() and
 * readFile() in the scratch folder. The last test builds up its sources from weakest to strongest,
 * built-in pair, server's file, config file, environment, so its steps depend on their order.
 */
#include "platform/CredentialPair.h"
#include "platform/DeploymentSettings.h"

#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>

#include <sys/stat.h>

using platform::CredentialPair;
using platform::DeploymentSettings;

class CredentialPairTest : public TempHomeTest {};

TEST_F(CredentialPairTest, EmptyOrShortPairsAreRefused)
{
    // The user ends at the first colon, so "user:twelve-chars:with-colon" has a password with a
    // colon in it. The entry with the line break has 13 characters after the colon, so its length
    // cannot be what refuses it.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {":", false},
        {"no-colon-at-all-here", false},
        {":a-password-long-enough", false}, // no user
        {"user:", false},
        {"user:elevenchars", false},   // 11
        {"user:twelve-chars", true},   // 12
        {"u:twelve-chars", true},
        {"zqlmrnt:#Tk7Wd2Qm9Lx4Rvp", true}, // well formed; the server refuses it for being published
        {"user:twelve\nchars!", false},
        {"user:twelve-chars:with-colon", true}, // the password may hold a colon, the user may not
    };
    // weakness() returns a reason or nothing, and nothing means acceptable; hence the negation.
    for (const auto& [pair, acceptable] : cases)
        EXPECT_EQ(!CredentialPair::weakness(QString::fromLatin1(pair)).has_value(), acceptable) << pair;
}

TEST_F(CredentialPairTest, MadePairsHaveTheAppsShapeAndDiffer)
{
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString pair = CredentialPair::generate();
        ASSERT_EQ(pair.size(), CredentialPair::kUserLength + 1 + CredentialPair::kPasswordLength) << pair.toStdString();
        EXPECT_EQ(pair.indexOf(QLatin1Char(':')), CredentialPair::kUserLength);
        EXPECT_FALSE(CredentialPair::weakness(pair)) << pair.toStdString();
        // isLetterOrNumber() also accepts letters outside ASCII, so the bound of 128 is needed
        // beside it.
        for (const QChar c : pair)
            EXPECT_TRUE(c == QLatin1Char(':') || (c.unicode() < 128 && c.isLetterOrNumber())) << pair.toStdString();
        // A set drops duplicates, so a repeated pair would leave fewer than 50 entries.
        seen.insert(pair);
    }
    EXPECT_EQ(seen.size(), 50);
}

TEST_F(CredentialPairTest, TheFileIsTheOwnersOnlyAndNeverReplaced)
{
    const QString path = scratch() + QStringLiteral("/credentials");
    QString error;
    const auto made = CredentialPair::createFile(path, &error);
    ASSERT_TRUE(made) << error.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask strips the file type bits from st_mode; 0600 leaves reading and writing to the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(CredentialPair::readFile(path, &error), made);
    // Nothing is left under another name.
    EXPECT_EQ(QDir(scratch()).entryList(QDir::Files), QStringList{QStringLiteral("credentials")});

    EXPECT_FALSE(CredentialPair::createFile(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("exists"))) << error.toStdString();
    EXPECT_EQ(CredentialPair::readFile(path, &error), made) << "the first pair stays";

    // The password here has 5 characters. Reading applies the length rule too, so a file edited by
    // hand gets no exemption.
    const QString weak = scratchFile(QStringLiteral("weak"), "user:short\n");
    EXPECT_FALSE(CredentialPair::readFile(weak, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("shorter than 12"))) << error.toStdString();
    EXPECT_FALSE(CredentialPair::readFile(scratch() + QStringLiteral("/missing"), &error));
}

TEST_F(CredentialPairTest, TheAppSignsInWithTheConfiguredPairElseTheServersOwnElseTheBuiltInOne)
{
    const QString builtIn = QStringLiteral("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp");
    EXPECT_EQ(DeploymentSettings::value(DeploymentSettings::Key::ServerCredentialsFile),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/vellumin-server/credentials"))
        << "where a server with default settings writes it";
    const QString file = scratch() + QStringLiteral("/server-credentials");
    // The variable names a file that does not exist yet, which must lead to the built-in pair and
    // not to an empty one.
    qputenv("VELLUMIN_SERVER_CREDENTIALS_FILE", file.toUtf8());
    EXPECT_EQ(DeploymentSettings::serverCredentials(), builtIn) << "no server made one";
    QString error;
    const auto made = CredentialPair::createFile(file, &error);
    ASSERT_TRUE(made) << error.toStdString();
    EXPECT_EQ(DeploymentSettings::serverCredentials(), *made);

    // The server's file from the step above still exists, so this shows the config file outranking
    // it.
    writeConfig(QStringLiteral("[server]\ncredentials=team:our-own-secret-pair\n"));
    EXPECT_EQ(DeploymentSettings::serverCredentials(), QStringLiteral("team:our-own-secret-pair")) << "a deployment keeps its pair";
    qputenv("VELLUMIN_SERVER_CREDENTIALS", "ops:from-the-environment");
    EXPECT_EQ(DeploymentSettings::serverCredentials(), QStringLiteral("ops:from-the-environment"));
    // The environment belongs to the whole process; a variable left set would reach tests that run
    // later.
    qunsetenv("VELLUMIN_SERVER_CREDENTIALS");
    qunsetenv("VELLUMIN_SERVER_CREDENTIALS_FILE");
}
