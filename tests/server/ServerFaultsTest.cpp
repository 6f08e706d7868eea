#include "platform/office/OfficeProcessLedger.h"

#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/LoopbackS3.h"
#include "tests/support/ImageFixture.h"
#include "tests/support/MediaFixture.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

#include <httplib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

QList<QByteArray> commandLine(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split('\0') : QList<QByteArray>();
}

// Processes whose command line holds an argument equal to marker (LibreOffice with a given profile).
QStringList processesWith(const QByteArray& marker)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.toLongLong() > 0 && commandLine(pid).contains(marker))
            found << pid;
    }
    return found;
}

// The conversion processes of a job: the server started them with the job's file, named after its id.
QStringList conversionProcessesOf(const QString& id)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QList<QByteArray> words = pid.toLongLong() > 0 ? commandLine(pid) : QList<QByteArray>();
        if (words.size() > 2 && words[1] == "--conversion-process" && words[2].contains(id.toUtf8()))
            found << pid;
    }
    return found;
}

bool isAlive(qint64 pid)
{
    // A zombie has been ended: only its parent has not looked yet.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

// Ends a group this test started. The id is taken when the process started: once it has ended,
// QProcess reports 0, and a signal to group 0 would reach this test's own group.
void endGroup(qint64 groupId)
{
    if (groupId > 1)
        ::kill(-static_cast<pid_t>(groupId), SIGKILL);
}

// A shell that waits, in a process group of its own, whose command line ends with the given words.
std::unique_ptr<QProcess> waiter(const QStringList& words)
{
    auto process = std::make_unique<QProcess>();
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), QStringLiteral("sleep 600; :")} + words);
    process->waitForStarted();
    return process;
}

} // namespace

// Only the recorded groups are looked at, and only their members that run LibreOffice with our
// profile are ended.
TEST(OfficeProcessLedgerTest, EndsOnlyRecordedGroupsRunningOurOffice)
{
    QTemporaryDir folder;
    const QString ours = QStringLiteral("-env:UserInstallation=file:///srv/ours/office-profile");
    const QString theirs = QStringLiteral("-env:UserInstallation=file:///home/someone/.config/libreoffice");
    struct Case {
        const char* what;
        QString program;
        QString profile;
        bool recorded;
        bool ended;
    };
    const Case cases[] = {
        {"our office, recorded", QStringLiteral("soffice.bin"), ours, true, true},
        {"our splash, recorded", QStringLiteral("/usr/lib/libreoffice/program/oosplash"), ours, true, true},
        {"the person's office in a recorded group", QStringLiteral("soffice.bin"), theirs, true, false},
        {"not office, in a recorded group", QStringLiteral("editor"), ours, true, false},
        {"our office, never recorded", QStringLiteral("soffice.bin"), ours, false, false},
    };
    std::vector<std::unique_ptr<QProcess>> processes;
    std::vector<qint64> pids;
    platform::OfficeProcessLedger ledger(folder.path() + QStringLiteral("/office"), ours);
    for (const Case& c : cases) {
        processes.push_back(waiter({c.program, c.profile}));
        pids.push_back(processes.back()->processId());
        ASSERT_GT(pids.back(), 1) << c.what;
        if (c.recorded)
            ledger.add(pids.back());
    }
    // A record whose group is long gone is dropped without harm.
    ledger.add(999999999);

    EXPECT_EQ(platform::OfficeProcessLedger(folder.path() + QStringLiteral("/office"), ours).endLeftovers(), 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const qint64 pid = pids[i];
        if (cases[i].ended)
            EXPECT_TRUE(waitUntil([&] { return !isAlive(pid); })) << cases[i].what;
        else
            EXPECT_TRUE(isAlive(pid)) << cases[i].what;
    }
    EXPECT_TRUE(QDir(folder.path() + QStringLiteral("/office")).isEmpty()) << "the record is cleared";
    for (const qint64 pid : pids)
        endGroup(pid);
}

// Servers started on their own data folders, SQLite by default, PostgreSQL and the loopback S3 store
// when asked.
class ServerFaultsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        qputenv("VELLUMIN_SERVER_CONFIG", (scratch() + QStringLiteral("/no-server.conf")).toUtf8());
    }
    void TearDown() override
    {
        servers.clear();
        s3.reset();
        database.reset();
        qunsetenv("VELLUMIN_SERVER_CONFIG");
        TempHomeTest::TearDown();
    }

    QProcessEnvironment sharedEnvironment()
    {
        if (!database) {
            database = std::make_unique<PostgresCluster>();
            s3 = std::make_unique<LoopbackS3>(scratch() + QStringLiteral("/s3"));
        }
        EXPECT_TRUE(database->isRunning()) << database->error().toStdString();
        EXPECT_TRUE(s3->isRunning());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELLUMIN_SERVER_DATABASE_URL"), database->connectionString());
        environment.insert(QStringLiteral("VELLUMIN_S3_ENDPOINT"), s3->endpoint());
        environment.insert(QStringLiteral("VELLUMIN_S3_REGION"), QStringLiteral("us-east-1"));
        environment.insert(QStringLiteral("VELLUMIN_S3_BUCKET"), QStringLiteral("vellumin"));
        environment.insert(QStringLiteral("VELLUMIN_S3_ACCESS_KEY"), LoopbackS3::accessKey());
        environment.insert(QStringLiteral("VELLUMIN_S3_SECRET_KEY"), LoopbackS3::secretKey());
        return environment;
    }

    ServerProcess& startServer(const QString& name, bool shared = false)
    {
        const QStringList arguments{QStringLiteral("--workers"), QStringLiteral("1"), QStringLiteral("--lease"), QStringLiteral("2")};
        servers.push_back(std::make_unique<ServerProcess>(scratch() + QLatin1Char('/') + name, arguments,
                                                          shared ? sharedEnvironment() : QProcessEnvironment::systemEnvironment()));
        return *servers.back();
    }

    QString stored(const QString& name) const { return ServerProcess::storedObject(home(), name); }

    static QString stateOf(const ServerProcess& server, const QString& id)
    {
        return server.status(id).value(QStringLiteral("state")).toString();
    }

    std::unique_ptr<PostgresCluster> database;
    std::unique_ptr<LoopbackS3> s3;
    std::vector<std::unique_ptr<ServerProcess>> servers;
};

TEST_F(ServerFaultsTest, ASecondServerOnTheSameDataFolderDoesNotStart)
{
    ServerProcess& first = startServer(QStringLiteral("data"));
    ASSERT_TRUE(first.started()) << first.errorOutput().toStdString();
    ServerProcess& second = startServer(QStringLiteral("data"));
    EXPECT_FALSE(second.started());
    EXPECT_TRUE(second.errorOutput().contains(QStringLiteral("another vellumin-server is using the data folder")))
        << second.errorOutput().toStdString();
    // The first goes on as before.
    const auto health = first.client()->Get("/healthz");
    EXPECT_TRUE(health && health->status == 200);
    first.kill();
    // The kernel let go of the lock with the killed process.
    ServerProcess& third = startServer(QStringLiteral("data"));
    EXPECT_TRUE(third.started()) << third.errorOutput().toStdString();
}

// A server killed during a LibreOffice conversion takes LibreOffice with it, and its restart finds
// nothing of it running; a LibreOffice of the person's own, with its own profile, is left alone.
TEST_F(ServerFaultsTest, LibreOfficeEndsWithAKilledServerAndThePersonsOwnStays)
{
    const auto persons = waiter({QStringLiteral("soffice.bin"), QStringLiteral("-env:UserInstallation=file:///home/someone/lo")});
    const qint64 personsPid = persons->processId();
    ASSERT_GT(personsPid, 1);
    ServerProcess& server = startServer(QStringLiteral("office"));
    ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
    // Plain text of some megabytes keeps LibreOffice busy for a while.
    QByteArray text;
    for (int i = 0; i < 60000; ++i)
        text += "Line " + QByteArray::number(i) + " of a long report that LibreOffice lays out page by page.\n";
    QFile input(stored(QStringLiteral("report.txt")));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly) && input.write(text) == text.size());
    input.close();
    const QString id = server.startJob(QUrl::fromLocalFile(input.fileName()).toString(), "txt", "pdf");
    ASSERT_FALSE(id.isEmpty());

    const QByteArray ours = "-env:UserInstallation=" +
                            QUrl::fromLocalFile(server.dataFolder() + QStringLiteral("/engine/office-profile")).toEncoded();
    ASSERT_TRUE(waitUntil([&] {
        const QStringList running = processesWith(ours);
        return std::any_of(running.begin(), running.end(),
                           [](const QString& pid) { return commandLine(pid).value(0).contains("soffice.bin"); });
    }, 60000)) << "LibreOffice never ran: " << server.errorOutput().toStdString();
    server.kill();
    EXPECT_TRUE(waitUntil([&] { return processesWith(ours).isEmpty(); }))
        << "still running: " << processesWith(ours).join(QLatin1Char(' ')).toStdString();

    ServerProcess& restarted = startServer(QStringLiteral("office"));
    ASSERT_TRUE(restarted.started()) << restarted.errorOutput().toStdString();
    // The job runs again from its input, and ends.
    EXPECT_TRUE(waitUntil([&] { return stateOf(restarted, id) == QStringLiteral("complete"); }, 120000))
        << stateOf(restarted, id).toStdString() << restarted.errorOutput().toStdString();
    restarted.terminate();
    EXPECT_TRUE(waitUntil([&] { return processesWith(ours).isEmpty(); }));
    EXPECT_TRUE(isAlive(personsPid)) << "the person's LibreOffice is not ours to end";
    endGroup(personsPid);
}

// An input that ends the server each time it is converted is taken up twice, then failed with a
// clear message instead of a third time, whether the table is SQLite or shared in PostgreSQL.
TEST_F(ServerFaultsTest, AJobThatNeverEndsItsClaimFailsAfterTwoClaims)
{
    ASSERT_TRUE(MediaFixture::tone(stored(QStringLiteral("long.flac")), 600, 1));
    for (const bool shared : {false, true}) {
        const QString name = shared ? QStringLiteral("shared") : QStringLiteral("single");
        QString id;
        for (int claim = 1; claim <= 2; ++claim) {
            ServerProcess& server = startServer(name, shared);
            ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
            if (id.isEmpty())
                id = server.startJob(QUrl::fromLocalFile(stored(QStringLiteral("long.flac"))).toString(), "flac", "ogg");
            ASSERT_FALSE(id.isEmpty());
            // A killed server's job comes back at once in its own table, after its lease in a shared one.
            ASSERT_TRUE(waitUntil([&] {
                return server.errorOutput().contains(QStringLiteral("job %1 started").arg(id)) &&
                       stateOf(server, id) == QStringLiteral("converting");
            }, 60000)) << name.toStdString() << " claim " << claim << ": " << stateOf(server, id).toStdString();
            server.kill();
        }
        ServerProcess& last = startServer(name, shared);
        ASSERT_TRUE(last.started()) << last.errorOutput().toStdString();
        EXPECT_TRUE(waitUntil([&] { return stateOf(last, id) == QStringLiteral("failed"); }, 30000))
            << name.toStdString() << ": " << stateOf(last, id).toStdString();
        const QString message = last.status(id).value(QStringLiteral("error_message")).toString();
        EXPECT_TRUE(message.contains(QStringLiteral("failed after 2 claims"))) << name.toStdString() << ": " << message.toStdString();
        EXPECT_TRUE(waitUntil([&] { return last.jobFolders().isEmpty(); })) << name.toStdString();
    }
}

// A file that crashes its conversion process (a signal stands in for the fault) costs its own job
// only: it is claimed twice, then failed with the signal named; the job beside it runs once. So in
// its own table as in one shared in PostgreSQL.
TEST_F(ServerFaultsTest, ACrashingConversionFailsOnlyItsOwnJob)
{
    ASSERT_TRUE(MediaFixture::tone(stored(QStringLiteral("long.flac")), 600, 1));
    ASSERT_TRUE(MediaFixture::tone(stored(QStringLiteral("healthy.flac")), 240, 1));
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared table" : "own table");
        servers.push_back(std::make_unique<ServerProcess>(
            scratch() + (shared ? QStringLiteral("/crash-shared") : QStringLiteral("/crash")),
            QStringList{QStringLiteral("--workers"), QStringLiteral("2")},
            shared ? sharedEnvironment() : QProcessEnvironment::systemEnvironment()));
        ServerProcess& server = *servers.back();
        ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
        const QString crashing = server.startJob(QUrl::fromLocalFile(stored(QStringLiteral("long.flac"))).toString(), "flac", "ogg");
        const QString healthy = server.startJob(QUrl::fromLocalFile(stored(QStringLiteral("healthy.flac"))).toString(), "flac", "ogg");
        ASSERT_FALSE(crashing.isEmpty());
        ASSERT_FALSE(healthy.isEmpty());

        QString crashed;
        for (int claim = 1; claim <= 2; ++claim) {
            QString pid;
            ASSERT_TRUE(waitUntil([&] {
                const QStringList running = conversionProcessesOf(crashing);
                pid = running.isEmpty() ? QString() : running.first();
                return !pid.isEmpty() && pid != crashed;
            }, 60000)) << "claim " << claim << ": " << stateOf(server, crashing).toStdString();
            ASSERT_EQ(::kill(static_cast<pid_t>(pid.toLongLong()), SIGSEGV), 0);
            crashed = pid;
        }
        EXPECT_TRUE(waitUntil([&] { return stateOf(server, crashing) == QStringLiteral("failed"); }, 30000))
            << stateOf(server, crashing).toStdString();
        const QString message = server.status(crashing).value(QStringLiteral("error_message")).toString();
        EXPECT_EQ(message, QStringLiteral("The converter stopped on this file: signal 11."));
        EXPECT_TRUE(waitUntil([&] { return stateOf(server, healthy) == QStringLiteral("complete"); }, 120000))
            << stateOf(server, healthy).toStdString() << server.errorOutput().toStdString();
        const QString log = server.errorOutput();
        EXPECT_EQ(log.count(QStringLiteral("job %1 started").arg(healthy)), 1) << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("job %1 started").arg(crashing)), 2) << log.toStdString();
        EXPECT_TRUE(conversionProcessesOf(crashing).isEmpty());
    }
}

// A conversion that takes more memory than its process may have fails with the limit named.
TEST_F(ServerFaultsTest, AConversionOverItsMemoryLimitFailsNamingTheLimit)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer build's converters run without a data limit: the shadow memory would count against it";
#endif
    ASSERT_TRUE(MediaFixture::tone(stored(QStringLiteral("short.flac")), 2, 1));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELLUMIN_CONVERTER_FAULT"), QStringLiteral("allocate"));
    servers.push_back(std::make_unique<ServerProcess>(scratch() + QStringLiteral("/memory"),
                                                      QStringList{QStringLiteral("--job-memory-mb"), QStringLiteral("1536")},
                                                      environment));
    ServerProcess& server = *servers.back();
    ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
    const QString id = server.startJob(QUrl::fromLocalFile(stored(QStringLiteral("short.flac"))).toString(), "flac", "ogg");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return stateOf(server, id) == QStringLiteral("failed"); }, 60000))
        << stateOf(server, id).toStdString();
    EXPECT_EQ(server.status(id).value(QStringLiteral("error_message")).toString(),
              QStringLiteral("The converter stopped on this file: it needed more than its 1536 MiB of memory."));
    // The server itself goes on.
    const auto health = server.client()->Get("/healthz");
    EXPECT_TRUE(health && health->status == 200);
}

// A PDF job that runs out of time takes its page renderers with it.
TEST_F(ServerFaultsTest, ATimedOutPdfJobLeavesNoRenderer)
{
    ASSERT_TRUE(ImageFixture::writePdf(stored(QStringLiteral("long.pdf")), 200));
    servers.push_back(std::make_unique<ServerProcess>(scratch() + QStringLiteral("/pdf"),
                                                      QStringList{QStringLiteral("--job-timeout"), QStringLiteral("3")}));
    ServerProcess& server = *servers.back();
    ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
    const QString id = server.startJob(QUrl::fromLocalFile(stored(QStringLiteral("long.pdf"))).toString(), "pdf", "png");
    ASSERT_FALSE(id.isEmpty());
    const QByteArray folder = QFile::encodeName(server.dataFolder());
    const auto renderers = [&] {
        QStringList found;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QList<QByteArray> words = pid.toLongLong() > 0 ? commandLine(pid) : QList<QByteArray>();
            if (!words.isEmpty() && words[0].endsWith("vellumin-pdf-pages") &&
                std::any_of(words.begin(), words.end(), [&](const QByteArray& word) { return word.contains(folder); }))
                found << pid;
        }
        return found;
    };
    bool rendered = false;
    ASSERT_TRUE(waitUntil([&] {
        rendered = rendered || !renderers().isEmpty();
        return stateOf(server, id) == QStringLiteral("failed");
    }, 60000)) << stateOf(server, id).toStdString();
    EXPECT_TRUE(rendered) << "no page was being rendered when the time ran out";
    EXPECT_TRUE(server.status(id).value(QStringLiteral("error_message")).toString().contains(QStringLiteral("took too long")));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(waitUntil([&] { return renderers().isEmpty() && conversionProcessesOf(id).isEmpty(); }, 2000))
        << "still running after 2 s: " << renderers().join(QLatin1Char(' ')).toStdString();
    std::printf("renderers gone %lld ms after the failure was read\n", static_cast<long long>(clock.elapsed()));
}

// SIGTERM with two jobs running ends the server within 10 s and their processes with it; the jobs
// run again at the next start.
TEST_F(ServerFaultsTest, StoppingWithRunningJobsEndsSoonAndRequeuesThem)
{
    ASSERT_TRUE(MediaFixture::tone(stored(QStringLiteral("long.flac")), 600, 1));
    ASSERT_TRUE(ImageFixture::writePdf(stored(QStringLiteral("long.pdf")), 200));
    const QStringList arguments{QStringLiteral("--workers"), QStringLiteral("2")};
    servers.push_back(std::make_unique<ServerProcess>(scratch() + QStringLiteral("/stop"), arguments));
    ServerProcess& server = *servers.back();
    ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
    const QString media = server.startJob(QUrl::fromLocalFile(stored(QStringLiteral("long.flac"))).toString(), "flac", "ogg");
    const QString pages = server.startJob(QUrl::fromLocalFile(stored(QStringLiteral("long.pdf"))).toString(), "pdf", "png");
    ASSERT_TRUE(waitUntil([&] {
        return !conversionProcessesOf(media).isEmpty() && !conversionProcessesOf(pages).isEmpty();
    }, 60000)) << server.errorOutput().toStdString();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(server.terminate(), 0);
    EXPECT_LT(clock.elapsed(), 10000);
    std::printf("stopped with two running jobs in %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_TRUE(waitUntil([&] { return conversionProcessesOf(media).isEmpty() && conversionProcessesOf(pages).isEmpty(); }, 2000));
    EXPECT_TRUE(server.errorOutput().contains(QStringLiteral("2 running jobs put back in the queue")))
        << server.errorOutput().toStdString();

    servers.push_back(std::make_unique<ServerProcess>(scratch() + QStringLiteral("/stop"), arguments));
    ServerProcess& restarted = *servers.back();
    ASSERT_TRUE(restarted.started()) << restarted.errorOutput().toStdString();
    for (const QString& id : {media, pages})
        EXPECT_TRUE(waitUntil([&] { return !conversionProcessesOf(id).isEmpty() || stateOf(restarted, id) == QStringLiteral("complete"); }, 60000))
            << id.toStdString() << ": " << stateOf(restarted, id).toStdString();
}

// A database that stands still (SIGSTOP, sockets open) costs a client the table's deadline and no
// more: status and submit answer 503 with Retry-After, never 404; health is answered while every
// worker waits on the table, readiness says the table is not answering; all resumes with the database.
TEST_F(ServerFaultsTest, AStalledDatabaseIsAnsweredWithinItsDeadlineAndResumes)
{
    constexpr int kDeadlineSeconds = 2;
    // No answer within this is a hang: a few deadlines, as one call may queue behind a worker's.
    constexpr int kHangSeconds = 6 * kDeadlineSeconds;
    ASSERT_TRUE(MediaFixture::tone(stored(QStringLiteral("short.flac")), 1, 1));
    servers.push_back(std::make_unique<ServerProcess>(
        scratch() + QStringLiteral("/stall"),
        QStringList{QStringLiteral("--workers"), QStringLiteral("1"), QStringLiteral("--lease"), QStringLiteral("30"),
                    QStringLiteral("--database-deadline"), QString::number(kDeadlineSeconds)},
        sharedEnvironment()));
    ServerProcess& server = *servers.back();
    ASSERT_TRUE(server.started()) << server.errorOutput().toStdString();
    const QString url = QUrl::fromLocalFile(stored(QStringLiteral("short.flac"))).toString();
    const QString id = server.startJob(url, "flac", "ogg");
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return stateOf(server, id) == QStringLiteral("complete"); }, 60000))
        << stateOf(server, id).toStdString();

    auto patientClient = [&server] {
        auto client = server.appClient();
        client->set_read_timeout(kHangSeconds, 0);
        return client;
    };
    const std::string statusPath = QStringLiteral("/api/v2/conversions/%1/").arg(id).toStdString();
    ASSERT_TRUE(database->pause());

    // More pollers than the HTTP layer has workers, all waiting on the table at once.
    constexpr int kPollers = 40;
    std::vector<int> statuses(kPollers, 0);
    std::vector<std::thread> pollers;
    for (int i = 0; i < kPollers; ++i) {
        pollers.emplace_back([&, i] {
            const auto reply = patientClient()->Get(statusPath);
            statuses[i] = reply ? reply->status : -1;
        });
    }
    QElapsedTimer clock;
    clock.start();
    const auto health = server.client()->Get("/healthz");
    const qint64 healthMs = clock.elapsed();
    EXPECT_TRUE(health && health->status == 200) << "health waits on nothing";

    clock.restart();
    const auto status = patientClient()->Get(statusPath);
    const qint64 statusMs = clock.elapsed();
    ASSERT_TRUE(status) << "a status call hung on the stalled table";
    EXPECT_EQ(status->status, 503) << status->body;
    EXPECT_EQ(status->get_header_value("Retry-After"), "5");
    EXPECT_NE(status->body.find("the job table is not answering"), std::string::npos) << status->body;
    const auto ready = patientClient()->Get("/readyz");
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->status, 503);
    for (std::thread& poller : pollers)
        poller.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 503), kPollers) << "never 404, never a hang";
    int submitted = 0;
    std::string retryAfter;
    EXPECT_TRUE(server.startJob(url, "flac", "ogg", &submitted, &retryAfter).isEmpty());
    EXPECT_EQ(submitted, 503);
    EXPECT_EQ(retryAfter, "5");
    std::printf("stalled database: /healthz in %lld ms, status 503 in %lld ms (deadline %d s)\n",
                static_cast<long long>(healthMs), static_cast<long long>(statusMs), kDeadlineSeconds);

    ASSERT_TRUE(database->resume());
    EXPECT_TRUE(waitUntil([&] {
        const auto readyAgain = patientClient()->Get("/readyz");
        return readyAgain && readyAgain->status == 200;
    }, 30000)) << "readiness comes back with the database";
    EXPECT_EQ(stateOf(server, id), QStringLiteral("complete"));
    const QString after = server.startJob(url, "flac", "ogg");
    ASSERT_FALSE(after.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return stateOf(server, after) == QStringLiteral("complete"); }, 60000))
        << stateOf(server, after).toStdString() << server.errorOutput().toStdString();
}
