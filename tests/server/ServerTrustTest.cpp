#include "tests/server/ServerProcess.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>

#include <httplib.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ServerTrustTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        qputenv("VELLUMIN_SERVER_CONFIG", (scratch() + QStringLiteral("/no-server.conf")).toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("VELLUMIN_SERVER_CONFIG");
        TempHomeTest::TearDown();
    }

    // The environment of a server with no pair of the deployment's.
    static QProcessEnvironment unconfigured()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VELLUMIN_SERVER_CREDENTIALS"));
        return environment;
    }

    // The status of a signed-in call with the given pair.
    static int statusWith(const ServerProcess& server, const std::string& user, const std::string& password)
    {
        auto client = server.client();
        client->set_basic_auth(user, password);
        const auto result = client->Get("/api/v2/conversions/0123/");
        return result ? result->status : 0;
    }
};

// With no pair configured the server makes one at its first start, readable by its user only, and
// keeps it; the published pair opens nothing.
TEST_F(ServerTrustTest, TheServerMakesItsOwnPairOnceAndNeverTakesThePublishedOne)
{
    const QString data = scratch() + QStringLiteral("/server");
    QString pair;
    {
        ServerProcess server(data, {}, unconfigured());
        ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
        pair = server.credentials();
        ASSERT_EQ(pair.size(), 24) << "7 characters, a colon, 16 characters";
        EXPECT_EQ(pair.indexOf(QLatin1Char(':')), 7);
        EXPECT_EQ(modeOf(server.credentialFile()), 0600u);
        EXPECT_EQ(modeOf(data), 0700u);
        EXPECT_EQ(statusWith(server, server.user(), server.password()), 404) << "signed in: no such job";
        EXPECT_EQ(statusWith(server, "zqlmrnt", "#Tk7Wd2Qm9Lx4Rvp"), 401);
        EXPECT_FALSE(server.errorOutput().contains(QString::fromStdString(server.password())));
    }
    ServerProcess again(data, {}, unconfigured());
    ASSERT_TRUE(again.started()) << again.errorOutput().toStdString();
    EXPECT_EQ(again.credentials(), pair) << "kept across starts";
    EXPECT_EQ(statusWith(again, again.user(), again.password()), 404);
}

// A pair that anyone could know or guess stops the start with a message; so does a pair file that
// others may read or that holds no pair, which the server then leaves as it is.
TEST_F(ServerTrustTest, WeakPairsAndExposedPairFilesStopTheStart)
{
    struct Case {
        const char* what;
        const char* configured; // nothing: a pair file is used
        QByteArray fileContent;
        mode_t fileMode;
        const char* said;
    };
    const Case cases[] = {
        {"empty pair", ":", {}, 0, "no user name"},
        {"short password", "ops:letmein", {}, 0, "shorter than 12"},
        {"the published pair", "zqlmrnt:#Tk7Wd2Qm9Lx4Rvp", {}, 0, "published with the program"},
        {"a file others may read", nullptr, "abcdefg:ABCDEFGHIJKLMNOP\n", 0644, "may be read by other users"},
        {"a file without a pair", nullptr, "nothing\n", 0600, "the form user:password"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString data = scratch() + QStringLiteral("/case%1").arg(n++);
        QProcessEnvironment environment = unconfigured();
        if (c.configured) {
            environment.insert(QStringLiteral("VELLUMIN_SERVER_CREDENTIALS"), QString::fromLatin1(c.configured));
        } else {
            ASSERT_TRUE(QDir().mkpath(data));
            QFile file(data + QStringLiteral("/credentials"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.fileContent) == c.fileContent.size());
            file.close();
            ASSERT_EQ(::chmod(QFile::encodeName(file.fileName()).constData(), c.fileMode), 0);
        }
        ServerProcess server(data, {}, environment);
        EXPECT_FALSE(server.started()) << c.what;
        EXPECT_TRUE(server.errorOutput().contains(QLatin1String(c.said))) << c.what << ": " << server.errorOutput().toStdString();
        if (!c.configured) {
            EXPECT_EQ(contentOf(data + QStringLiteral("/credentials")), c.fileContent) << c.what << ": left as it was";
            EXPECT_EQ(modeOf(data + QStringLiteral("/credentials")), c.fileMode) << c.what;
        }
    }
}
