#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/LoopbackS3.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <httplib.h>

#include <functional>

namespace {

// How often the log of a server says it started the job.
int startsIn(const QString& log, const QString& id)
{
    return static_cast<int>(log.count(QStringLiteral("job %1 started").arg(id)));
}

} // namespace

// A job that one server took over from another: the server that left and the one that finished it.
struct TakeOver {
    QString id;
    ServerProcess* left = nullptr;
    ServerProcess* survivor = nullptr;
};

// Two server processes on one PostgreSQL job table, with results in the loopback S3 store.
class ServerScaleOutTest : public TempHomeTest {
protected:
    // A 600 s FLAC-to-OGG job started on one of two servers with a 2 s lease; the server that runs it
    // is then taken away by `leave`, and the other must finish the job from its start.
    void takeOver(const std::function<void(ServerProcess&)>& leave, TakeOver& result);

    void SetUp() override
    {
        TempHomeTest::SetUp();
        qputenv("VELLUMIN_SERVER_CONFIG", (scratch() + QStringLiteral("/no-server.conf")).toUtf8());
        database = std::make_unique<PostgresCluster>();
        ASSERT_TRUE(database->isRunning()) << database->error().toStdString();
        s3 = std::make_unique<LoopbackS3>(scratch() + QStringLiteral("/s3"));
        ASSERT_TRUE(s3->isRunning()) << "the loopback S3 server did not start: run scripts/setup.sh";
    }
    void TearDown() override
    {
        servers.clear();
        s3.reset();
        database.reset();
        qunsetenv("VELLUMIN_SERVER_CONFIG");
        TempHomeTest::TearDown();
    }

    // data: the folder of a server that ran before; a new one by default.
    ServerProcess& startServer(int leaseSeconds, const QString& connectionString = {}, const QString& data = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLUMIN_SERVER_DATABASE_URL"),
                           connectionString.isEmpty() ? database->connectionString() : connectionString);
        environment.insert(QStringLiteral("VELLUMIN_S3_ENDPOINT"), s3->endpoint());
        environment.insert(QStringLiteral("VELLUMIN_S3_REGION"), QStringLiteral("us-east-1"));
        environment.insert(QStringLiteral("VELLUMIN_S3_BUCKET"), QStringLiteral("vellumin"));
        environment.insert(QStringLiteral("VELLUMIN_S3_ACCESS_KEY"), LoopbackS3::accessKey());
        environment.insert(QStringLiteral("VELLUMIN_S3_SECRET_KEY"), LoopbackS3::secretKey());
        // Servers that share the work share one pair, set by the deployment.
        environment.insert(QStringLiteral("VELLUMIN_SERVER_CREDENTIALS"), QStringLiteral("fleet01:one-pair-for-all-servers"));
        servers.push_back(std::make_unique<ServerProcess>(
            data.isEmpty() ? scratch() + QStringLiteral("/server%1").arg(servers.size()) : data, QStringList{QStringLiteral("--workers"), QStringLiteral("1"), QStringLiteral("--lease"), QString::number(leaseSeconds)},
            environment));
        return *servers.back();
    }

    // A file in the app's object store, which both servers may read as a file: URL.
    QString storedObject(const QString& name) const { return ServerProcess::storedObject(home(), name); }

    static QString startJob(ServerProcess& server, const QString& file, const char* input, const char* output)
    {
        return server.startJob(QUrl::fromLocalFile(file).toString(), input, output);
    }

    static QString stateOf(ServerProcess& server, const QString& id)
    {
        return server.status(id).value(QStringLiteral("state")).toString();
    }

    // The body behind a download address and its status.
    static std::pair<int, QByteArray> fetch(const QString& address)
    {
        const QUrl url(address);
        httplib::Client client(url.host().toStdString(), url.port());
        const auto result = client.Get(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded).toStdString());
        return result ? std::pair(result->status, QByteArray::fromStdString(result->body)) : std::pair(0, QByteArray());
    }

    // The description of the file a download address serves.
    QString describeDownload(const QString& address, const QString& name)
    {
        const auto [code, body] = fetch(address);
        if (code != 200)
            return QStringLiteral("HTTP %1").arg(code);
        QFile file(scratch() + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
            return QStringLiteral("not written");
        file.close();
        return MediaFixture::describe(file.fileName());
    }

    std::unique_ptr<PostgresCluster> database;
    std::unique_ptr<LoopbackS3> s3;
    std::vector<std::unique_ptr<ServerProcess>> servers;
};

TEST_F(ServerScaleOutTest, TwoServersRunFiftyJobsEachOnceAndHandResultsOutThroughS3)
{
    ServerProcess& first = startServer(30);
    ServerProcess& second = startServer(30);
    ASSERT_TRUE(first.started() && second.started()) << first.errorOutput().toStdString() << second.errorOutput().toStdString();
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("short.wav")), 0.2, 1));

    // Every job reaches the first server only: the second finds its share through the table.
    QStringList ids;
    for (int i = 0; i < 50; ++i)
        ids << startJob(first, storedObject(QStringLiteral("short.wav")), "wav", "mp3");
    ASSERT_FALSE(ids.contains(QString()));
    QStringList unfinished = ids;
    ASSERT_TRUE(waitUntil([&] {
        unfinished.removeIf([&](const QString& id) { return stateOf(second, id) == QStringLiteral("complete"); });
        return unfinished.isEmpty();
    }, 100000)) << unfinished.size() << " unfinished, e.g. " << stateOf(first, unfinished.value(0)).toStdString();

    EXPECT_EQ(database->query(QStringLiteral("SELECT claims, COUNT(*) FROM jobs GROUP BY claims")), QStringList{QStringLiteral("1|50")});
    QString firstLog;
    QString secondLog;
    // Lines may still be on their way through the pipes.
    waitUntil([&] {
        firstLog = first.errorOutput();
        secondLog = second.errorOutput();
        return firstLog.count(QStringLiteral(" started ")) + secondLog.count(QStringLiteral(" started ")) >= 50;
    });
    int startedBySecond = 0;
    for (const QString& id : ids) {
        EXPECT_EQ(startsIn(firstLog, id) + startsIn(secondLog, id), 1) << id.toStdString();
        startedBySecond += startsIn(secondLog, id);
    }
    EXPECT_GT(startedBySecond, 0);
    EXPECT_LT(startedBySecond, 50);
    // The connection string holds the database password; no log line does.
    EXPECT_FALSE(firstLog.contains(PostgresCluster::password()) || secondLog.contains(PostgresCluster::password()));

    // The result is in the S3 store, signed for whoever has the address, and gone after confirm.
    const QString address = first.status(ids.last()).value(QStringLiteral("download_url")).toString();
    ASSERT_TRUE(address.startsWith(s3->endpoint() + QStringLiteral("/vellumin/"))) << address.toStdString();
    EXPECT_FALSE(address.contains(LoopbackS3::secretKey()));
    EXPECT_EQ(describeDownload(address, QStringLiteral("result.mp3")), QStringLiteral("mp3,audio mp3"));
    const auto confirmed = second.appClient()->Get(QStringLiteral("/api/v2/confirm/%1").arg(ids.last()).toStdString());
    ASSERT_TRUE(confirmed && confirmed->status == 200);
    EXPECT_TRUE(waitUntil([&] { return fetch(address).first == 404; }));
    EXPECT_EQ(first.jobFolders(), QStringList());
    EXPECT_EQ(second.jobFolders(), QStringList());
}

void ServerScaleOutTest::takeOver(const std::function<void(ServerProcess&)>& leave, TakeOver& result)
{
    ServerProcess& first = startServer(2);
    ServerProcess& second = startServer(2);
    ASSERT_TRUE(first.started() && second.started()) << first.errorOutput().toStdString() << second.errorOutput().toStdString();
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("long.flac")), 600, 1));

    const QString id = startJob(first, storedObject(QStringLiteral("long.flac")), "flac", "ogg");
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return stateOf(first, id) == QStringLiteral("converting"); }, 60000)) << stateOf(first, id).toStdString();
    // The log line may still be on its way through the pipe.
    ASSERT_TRUE(waitUntil([&] { return startsIn(first.errorOutput(), id) + startsIn(second.errorOutput(), id) > 0; }));
    const bool firstRunsIt = startsIn(first.errorOutput(), id) == 1;
    ServerProcess& left = firstRunsIt ? first : second;
    ServerProcess& survivor = firstRunsIt ? second : first;
    // One start in all before it goes: a second would be a job run twice at once.
    ASSERT_EQ(startsIn(first.errorOutput(), id) + startsIn(second.errorOutput(), id), 1);
    leave(left);

    // Nobody renews the lease now; once it has run out the other server takes the job from the start.
    ASSERT_TRUE(waitUntil([&] { return stateOf(survivor, id) == QStringLiteral("complete"); }, 100000)) << stateOf(survivor, id).toStdString();
    EXPECT_EQ(startsIn(survivor.errorOutput(), id), 1);
    EXPECT_EQ(database->query(QStringLiteral("SELECT claims, state FROM jobs WHERE id = '%1'").arg(id)), QStringList{QStringLiteral("2|complete")});
    result = {id, &left, &survivor};
}

TEST_F(ServerScaleOutTest, AJobOfAKilledServerIsFinishedByTheOtherOnceItsLeaseRunsOut)
{
    TakeOver job;
    ASSERT_NO_FATAL_FAILURE(takeOver([](ServerProcess& server) { server.kill(); }, job));
    // The whole input, converted from its start.
    EXPECT_EQ(describeDownload(job.survivor->status(job.id).value(QStringLiteral("download_url")).toString(), QStringLiteral("result.ogg")),
              QStringLiteral("vorbis,audio ogg"));
    EXPECT_NEAR(MediaFixture::duration(scratch() + QStringLiteral("/result.ogg")), 600, 1);
}

// The working folder a killed server left behind is deleted at its next start, though another server
// finished the job long before.
TEST_F(ServerScaleOutTest, AKilledServersJobFoldersAreGoneAfterItsRestart)
{
    TakeOver job;
    ASSERT_NO_FATAL_FAILURE(takeOver([](ServerProcess& server) { server.kill(); }, job));
    const QString data = job.left->dataFolder();
    ASSERT_EQ(job.left->jobFolders(), QStringList{job.id}) << "the killed server left its folder";
    ServerProcess& restarted = startServer(2, {}, data);
    ASSERT_TRUE(restarted.started()) << restarted.errorOutput().toStdString();
    EXPECT_TRUE(waitUntil([&] { return restarted.jobFolders().isEmpty(); })) << restarted.jobFolders().join(QLatin1Char(' ')).toStdString();
    // The survivor's result is untouched.
    EXPECT_EQ(stateOf(restarted, job.id), QStringLiteral("complete"));
}

TEST_F(ServerScaleOutTest, AServerThatWakesAfterItsJobWasTakenOverStopsItAndLeavesTheResultAlone)
{
    TakeOver job;
    ASSERT_NO_FATAL_FAILURE(takeOver([](ServerProcess& server) { server.pause(); }, job));
    job.left->resume();
    EXPECT_TRUE(waitUntil([&] {
        return job.left->errorOutput().contains(QStringLiteral("job %1 no longer held here").arg(job.id));
    }, 30000)) << job.left->errorOutput().toStdString();
    EXPECT_TRUE(waitUntil([&] { return job.left->jobFolders().isEmpty(); }));
    // The survivor's result is still there, whole.
    EXPECT_EQ(describeDownload(job.survivor->status(job.id).value(QStringLiteral("download_url")).toString(), QStringLiteral("result.ogg")),
              QStringLiteral("vorbis,audio ogg"));
    EXPECT_NEAR(MediaFixture::duration(scratch() + QStringLiteral("/result.ogg")), 600, 1);
}

// A database that holds a statement up costs a bounded wait: the call gives up at its deadline and
// says so, the server goes on answering what needs no database, and works as before once the
// database does.
TEST_F(ServerScaleOutTest, AStalledDatabaseCostsABoundedWait)
{
    ServerProcess& server = startServer(30);
    ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
    ASSERT_TRUE(MediaFixture::tone(storedObject(QStringLiteral("short.wav")), 0.2, 1));
    const QString before = startJob(server, storedObject(QStringLiteral("short.wav")), "wav", "mp3");
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return stateOf(server, before) == QStringLiteral("complete"); }, 60000));

    // Another session takes the table and keeps it far longer than any statement may wait.
    const auto holder = database->startSession(QStringLiteral("BEGIN; LOCK TABLE jobs IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(600);"));
    const auto tableHeld = [&] {
        return !database->query(QStringLiteral("SELECT 1 FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                               "WHERE c.relname = 'jobs' AND l.mode = 'AccessExclusiveLock' AND l.granted")).isEmpty();
    };
    ASSERT_TRUE(waitUntil(tableHeld, 30000));
    auto client = server.appClient();
    // However slow the machine, the client waits longer than the statements may and less than the lock
    // lasts: what bounds the wait is that an answer comes while the table is still held, which only a
    // statement that gave up can give.
    client->set_read_timeout(300, 0);
    const auto health = client->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    const auto stalled = client->Get(QStringLiteral("/api/v2/conversions/%1/").arg(before).toStdString());
    ASSERT_TRUE(stalled) << "no answer while the table was held";
    EXPECT_TRUE(tableHeld()) << "the answer waited for the table";
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(stalled->body)).object();
    EXPECT_FALSE(answer.isEmpty()) << stalled->status << " " << stalled->body;
    EXPECT_NE(answer.value(QStringLiteral("state")).toString(), QStringLiteral("complete")) << "answered without the table?";
    EXPECT_EQ(answer.value(QStringLiteral("error")).toString(), QStringLiteral("the job table is not answering"));

    // A killed client leaves its backend sleeping with the lock; the backend itself must go.
    database->query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                   "WHERE query LIKE '%pg_sleep(600)%' AND pid <> pg_backend_pid()"));
    holder->waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return stateOf(server, before) == QStringLiteral("complete"); }, 120000));
    const QString after = startJob(server, storedObject(QStringLiteral("short.wav")), "wav", "mp3");
    ASSERT_FALSE(after.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return stateOf(server, after) == QStringLiteral("complete"); }, 60000));
    EXPECT_TRUE(server.errorOutput().contains(QStringLiteral("job table: no answer within the deadline")))
        << server.errorOutput().toStdString();
}

TEST_F(ServerScaleOutTest, AWrongDatabasePasswordStopsTheStartWithoutShowingIt)
{
    const QString wrong = QStringLiteral("Wr0ngButSecretToo");
    ServerProcess& server = startServer(30, QString(database->connectionString()).replace(PostgresCluster::password(), wrong));
    EXPECT_FALSE(server.started());
    const QString said = server.errorOutput();
    EXPECT_TRUE(said.contains(QStringLiteral("cannot use the PostgreSQL job table"))) << said.toStdString();
    EXPECT_FALSE(said.contains(wrong)) << said.toStdString();
}
