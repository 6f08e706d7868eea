/*
 * Checks the parts of a conversion server separately: which addresses may be contacted, which
 * login is accepted, how settings are layered, how jobs are stored and claimed, how inputs are
 * copied, how forms and paths are parsed, and how connections are limited. Addresses, forms,
 * routes and refused settings are tables of inputs with expected answers, while the other tests
 * work on real files, threads, sockets and databases. Both job stores go through the same helpers
 * as a JobStore reference, so SQLite and PostgreSQL are held to one set of rules. Those helpers
 * expect the store in a particular state, which the calling test must set up first.
 */
#include "server/AddressPolicy.h"
#include "server/ApiRoutes.h"
#include "server/BasicAuthorization.h"
#include "server/ConversionForm.h"
#include "server/HttpServer.h"
#include "server/InputFetcher.h"
#include "server/JobStore.h"
#include "server/PostgresJobStore.h"
#include "server/SqliteJobStore.h"
#include "server/ServerConfig.h"

#include "tests/server/PostgresCluster.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QSet>

#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <thread>

using server::AddressPolicy;
using server::InputFetcher;
using server::JobStore;
using server::SqliteJobStore;
using server::ServerConfig;

TEST(AddressPolicyTest, RefusesWhatIsNotPublicUnlessAllowed)
{
    // Three forms of allow entry are covered: an IPv4 address with a port, a bracketed IPv6
    // address without one, which opens every port tried below, and a host name with a port.
    const AddressPolicy policy({QStringLiteral("127.0.0.1:9000"), QStringLiteral("[fd00::5]"), QStringLiteral("localhost:7000")});
    struct Case {
        const char* address;
        int port;
        bool permitted;
    };
    const Case cases[] = {
        {"93.184.216.34", 443, true},   {"2606:4700::1111", 443, true},
        {"127.0.0.1", 80, false},       {"127.0.0.1", 9000, true},  // the allowed endpoint, its port only
        {"127.5.5.5", 9000, false},     {"10.1.2.3", 80, false},    {"172.20.0.1", 80, false},
        {"172.32.0.1", 80, true},       {"192.168.1.1", 80, false}, {"169.254.169.254", 80, false},
        {"100.64.0.1", 80, false},      {"0.0.0.0", 80, false},     {"224.0.0.1", 80, false},
        {"::1", 80, false},             {"fe80::1", 80, false},     {"fd00::5", 1234, true}, // allowed on any port
        {"fd00::6", 80, false},         {"::ffff:10.0.0.1", 80, false}, {"::ffff:8.8.8.8", 53, true},
        {"64:ff9b::a00:1", 80, false},  {"::", 80, false},
        // Addresses that carry an IPv4 address, or that stand for a local network.
        {"::10.0.0.1", 80, false},      {"::127.0.0.1", 80, false}, {"::8.8.8.8", 53, true},
        {"2002:a00:1::1", 80, false},   {"2002:7f00:1::", 80, false}, {"2002:808:808::1", 53, true},
        {"64:ff9b:1::a00:1", 80, false}, {"fec0::1", 80, false},
        // Teredo and benchmarking (2001::/23), documentation (3fff::/20), segment routing (5f00::/16);
        // their neighbours are public.
        {"2001:0:4136:e378:8000:63bf:3fff:fdd2", 80, false}, {"2001:100::c633:6401", 80, false},
        {"2001:2::1", 80, false}, {"3fff:fff::1", 80, false}, {"5f00::1", 80, false},
        {"2001:200::1", 80, true}, {"4000::1", 80, true}, {"5f01::1", 80, true},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // address and port tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(policy.permits(QHostAddress(QString::fromLatin1(c.address)), c.port), c.permitted) << c.address << " " << c.port;
    // A name in the allow list stands for the addresses it resolves to.
    EXPECT_TRUE(policy.permits(QHostAddress(QStringLiteral("127.0.0.1")), 7000));
}

TEST(BasicAuthorizationTest, AcceptsOnlyTheExactPair)
{
    // The object is built from the plain user:password pair, while accepts() takes the whole
    // header value, with the scheme word and the Base64 text.
    const server::BasicAuthorization authorization(QStringLiteral("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp"));
    EXPECT_TRUE(authorization.accepts("Basic " + QByteArray("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp").toBase64()));
    // Each wrong value differs from the right one in one respect: nothing at all, a scheme without
    // a pair, a changed last character, another scheme, a missing password, and extra characters
    // after a correct value. The last would slip through a comparison that stopped at the expected
    // length.
    for (const QByteArray& wrong : {QByteArray(), QByteArray("Basic "), QByteArray("Basic ") + QByteArray("zqlmrnt:#Tk7Wd2Qm9Lx4Rvq").toBase64(),
                                    QByteArray("Bearer ") + QByteArray("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp").toBase64(),
                                    QByteArray("Basic ") + QByteArray("zqlmrnt:").toBase64(),
                                    QByteArray("Basic ") + QByteArray("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp").toBase64() + "AA"})
        EXPECT_FALSE(authorization.accepts(wrong)) << wrong.constData();
}

// Points the server at a settings file in the scratch folder, so that no configuration of the
// machine running the tests has a say. The file is only named here; a test that wants one writes
// it itself.
class ServerConfigTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        qputenv("VELLUMIN_SERVER_CONFIG", (scratch() + QStringLiteral("/server.conf")).toUtf8());
    }
    void TearDown() override
    {
        // Environment variables belong to the process, not to the test, so whatever a test has set
        // would otherwise reach the tests that run after it.
        qunsetenv("VELLUMIN_SERVER_CONFIG");
        qunsetenv("VELLUMIN_SERVER_WORKERS");
        qunsetenv("VELLUMIN_SERVER_CREDENTIALS");
        TempHomeTest::TearDown();
    }
};

TEST_F(ServerConfigTest, OptionsThenEnvironmentThenFileThenDefaults)
{
    // No options are given and no settings file has been written yet, so the values checked next
    // are the built-in defaults.
    auto parsed = ServerConfig::fromArguments({});
    ASSERT_TRUE(parsed.config) << parsed.error.toStdString();
    EXPECT_EQ(parsed.config->listenHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(parsed.config->listenPort, 8765);
    EXPECT_EQ(parsed.config->retentionSeconds, 3600);
    // 20000 MiB is 20,971,520,000 bytes, more than 32 bits can hold; the LL makes the
    // multiplication run in 64 bits.
    EXPECT_EQ(parsed.config->maxInputBytes, 20000LL * 1024 * 1024);
    EXPECT_EQ(parsed.config->objectFolder, home() + QStringLiteral("/objects")) << "the app's own store";
    EXPECT_TRUE(parsed.config->credentials.isEmpty()) << "no pair configured: the server makes its own";
    EXPECT_EQ(parsed.config->credentialFile(), parsed.config->dataFolder + QStringLiteral("/credentials"));
    EXPECT_TRUE(parsed.config->listensOnLoopbackOnly());
    EXPECT_TRUE(parsed.config->databaseUrl.isEmpty()) << "one process on SQLite by default";
    EXPECT_EQ(parsed.config->leaseSeconds, 60);

    // The comma list must come out as two entries with the blank after the comma gone. The
    // database URL holds spaces and further equals signs, and has to arrive whole, including the
    // one inside its password.
    scratchFile(QStringLiteral("server.conf"), "[server]\nworkers=3\nretentionSeconds=60\nallow=10.0.0.2:9000, s3.lan\n"
                                               "[database]\nurl=\"host=db.lan dbname=jobs password=p=q\"\nleaseSeconds=7\n");
    // The worker count is now set in three places with three values: 3 in the file, 5 in the
    // environment and 2 on the command line. Whichever number comes out shows which source won.
    qputenv("VELLUMIN_SERVER_WORKERS", "5");
    qputenv("VELLUMIN_SERVER_CREDENTIALS", "team:a-long-secret-of-ours");
    parsed = ServerConfig::fromArguments({QStringLiteral("--listen"), QStringLiteral("[::]:0"), QStringLiteral("--workers"),
                                          QStringLiteral("2"), QStringLiteral("--plain-http")});
    ASSERT_TRUE(parsed.config) << parsed.error.toStdString();
    EXPECT_EQ(parsed.config->workers, 2);
    // Retention is set in the file alone, so it shows that a file value still gets through when
    // other settings come from stronger sources.
    EXPECT_EQ(parsed.config->retentionSeconds, 60);
    EXPECT_EQ(parsed.config->allowedEndpoints, (QStringList{QStringLiteral("10.0.0.2:9000"), QStringLiteral("s3.lan")}));
    // The brackets only keep the colons of an IPv6 address apart from the port: \"[::]:0\" becomes
    // host \"::\" and port 0. Since \"::\" means every interface, the loopback check below has to
    // turn false.
    EXPECT_EQ(parsed.config->listenHost, QStringLiteral("::"));
    EXPECT_EQ(parsed.config->listenPort, 0);
    EXPECT_TRUE(parsed.config->plainHttp);
    EXPECT_FALSE(parsed.config->listensOnLoopbackOnly());
    EXPECT_EQ(parsed.config->credentials, QStringLiteral("team:a-long-secret-of-ours")) << "a deployment keeps its pair";
    EXPECT_EQ(parsed.config->databaseUrl, QStringLiteral("host=db.lan dbname=jobs password=p=q"));
    EXPECT_EQ(parsed.config->leaseSeconds, 7);
    // The same file and environment are read again without options, so 5 must beat the file's 3.
    EXPECT_EQ(ServerConfig::fromArguments({}).config->workers, 5) << "the environment beats the file";
}

TEST_F(ServerConfigTest, BadOptionsAreNamed)
{
    // The second member is a fragment the error text must contain, not the whole message. Among
    // the rows, 8765 has no host, 70000 lies above the highest port 65535, a zero count is refused
    // like a word, a certificate comes without its partner, and --data ends the list without its
    // value.
    const std::pair<QStringList, const char*> cases[] = {
        {{QStringLiteral("--listen"), QStringLiteral("8765")}, "--listen wants HOST:PORT"},
        {{QStringLiteral("--listen"), QStringLiteral("h:70000")}, "--listen wants HOST:PORT"},
        {{QStringLiteral("--workers"), QStringLiteral("0")}, "--workers wants a whole number"},
        {{QStringLiteral("--retention"), QStringLiteral("soon")}, "--retention wants a whole number"},
        {{QStringLiteral("--lease"), QStringLiteral("0")}, "--lease wants a whole number"},
        {{QStringLiteral("--tls-cert"), QStringLiteral("c.pem")}, "go together"},
        {{QStringLiteral("--frobnicate")}, "unknown option"},
        {{QStringLiteral("--data")}, "needs a value"},
    };
    for (const auto& [arguments, expected] : cases) {
        // A refusal is an empty config together with an error text, so both are checked; the text
        // has to lead the user to the option at fault.
        const auto parsed = ServerConfig::fromArguments(arguments);
        EXPECT_FALSE(parsed.config) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(parsed.error.contains(QLatin1String(expected))) << parsed.error.toStdString();
    }
    // Asking for help is reported through a flag of its own, so a caller can tell it from a
    // mistake in the options.
    EXPECT_TRUE(ServerConfig::fromArguments({QStringLiteral("--help")}).help);
}

// The published pair and pairs anyone could guess never start a server, wherever they are set.
TEST_F(ServerConfigTest, PublishedEmptyOrShortPairsAreRefused)
{
    // Each pair is matched with the reason it must be refused for, so the order of the checks
    // matters too: a lone colon is also short, yet has to be reported as lacking a user name. The
    // pair admin:admin has 11 characters even when counted whole, one fewer than 12.
    const std::pair<const char*, const char*> cases[] = {
        {"zqlmrnt:#Tk7Wd2Qm9Lx4Rvp", "published with the program"},
        {":", "no user name"},
        {"", "the form user:password"},
        {"admin:admin", "shorter than 12"},
        {"ops:", "shorter than 12"},
    };
    for (const auto& [pair, expected] : cases) {
        qputenv("VELLUMIN_SERVER_CREDENTIALS", pair);
        const auto parsed = ServerConfig::fromArguments({});
        EXPECT_FALSE(parsed.config) << pair;
        EXPECT_TRUE(parsed.error.contains(QLatin1String(expected))) << pair << ": " << parsed.error.toStdString();
        // The message may end up on a terminal or in a log, so it must not quote the pair. Pairs
        // of at most one character are exempt, because a lone colon can occur in the wording of
        // the message itself.
        EXPECT_FALSE(parsed.error.contains(QLatin1String(pair)) && qstrlen(pair) > 1) << "the pair is never shown";
    }
    // The environment beats the file. Were the variable still set, the last pair of the loop would
    // cause the refusal below and the file's pair would go untested.
    qunsetenv("VELLUMIN_SERVER_CREDENTIALS");
    writeConfig(QStringLiteral("[server]\ncredentials=\"zqlmrnt:#Tk7Wd2Qm9Lx4Rvp\"\n"));
    EXPECT_FALSE(ServerConfig::fromArguments({}).config) << "nor from the settings file";
}

class JobStoreTest : public TempHomeTest {};

// Once a job has ended and the table was pruned, its source address is nowhere in the files, the log
// included.
TEST_F(JobStoreTest, AnEndedJobsAddressLeavesNoTraceInTheFiles)
{
    const QString path = scratch() + QStringLiteral("/jobs.sqlite");
    auto store = SqliteJobStore::open(path);
    ASSERT_TRUE(store);
    // Each text serves both as the job's id and as part of its address. The id may stay in the
    // table, which is why the search further down looks for the text with the host in front of it.
    const QStringList secrets{QStringLiteral("secret-name-of-a-done-job"), QStringLiteral("secret-name-of-a-failed-job")};
    for (const QString& secret : secrets) {
        JobStore::Job job;
        job.id = secret;
        job.token = QStringLiteral("t");
        job.inputType = QStringLiteral("wav");
        job.outputType = QStringLiteral("mp3");
        job.url = QStringLiteral("https://example.org/") + secret + QStringLiteral(".wav");
        job.created = JobStore::now();
        ASSERT_TRUE(store->insert(job));
        // Claimed straight after its insert, each job is the only one queued at that moment, so
        // both are running when they are ended below.
        ASSERT_TRUE(store->claimNext());
    }
    // One job ends well and the other badly, because both ways of ending have to remove the
    // address.
    store->complete(secrets[0], QStringLiteral("mp3"), 1);
    store->fail(secrets[1], QStringLiteral("broken"));
    store->prune(0);
    // The store is still open here. SQLite normally folds its write-ahead log into the database
    // and deletes it when the last connection closes, so reading now also catches what the log
    // still holds.
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        QFile stored(file);
        // There need not be a log beside the database, and a file that cannot be opened is passed
        // over.
        if (!stored.open(QIODevice::ReadOnly))
            continue;
        // The raw bytes are searched rather than the table queried, since SQLite can leave deleted
        // or overwritten content in unused parts of a page, where no query would show it.
        const QByteArray bytes = stored.readAll();
        for (const QString& secret : secrets)
            EXPECT_FALSE(bytes.contains(QByteArray("example.org/") + secret.toUtf8())) << file.toStdString() << " " << secret.toStdString();
    }
}

// A damaged table is refused whole, whether its header or a page among its rows is damaged, with a
// line that says what to do; a sound one opens with every job.
TEST_F(JobStoreTest, ADamagedTableIsRefusedNotHalfRead)
{
    const QString path = scratch() + QStringLiteral("/jobs.sqlite");
    {
        // The block closes the store before the file is read. Rows that were still in the
        // write-ahead log would otherwise be absent from the copy taken below.
        auto store = SqliteJobStore::open(path);
        ASSERT_TRUE(store);
        for (int i = 0; i < 300; ++i) {
            JobStore::Job job;
            job.id = QStringLiteral("job%1").arg(i);
            job.token = QStringLiteral("t");
            job.inputType = QStringLiteral("wav");
            job.outputType = QStringLiteral("mp3");
            job.url = QStringLiteral("https://example.org/a-rather-long-address-of-input-%1.wav").arg(i);
            job.created = JobStore::now();
            ASSERT_TRUE(store->insert(job));
        }
    }
    // Keeps an undamaged image in memory from which each round starts afresh. A failed read gives
    // an empty array, which the size check right after it catches.
    const QByteArray sound = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // More than 32768 bytes are needed so that the middle of the file falls among the rows and not
    // on the first pages, which describe the table.
    ASSERT_GT(sound.size(), 8 * 4096) << "the rows span several pages";
    struct Case {
        const char* what;
        qint64 offset; // where garbage goes; -1: none
    };
    // Dividing by 4096 and multiplying again rounds the middle down to the start of a page. For a
    // file of 13 pages, 53248 bytes, half is 26624, which gives page 6 and offset 24576. The
    // garbage then hits the page's own header rather than only the text of a row.
    const Case cases[] = {{"the header", 0}, {"a page of rows", sound.size() / 2 / 4096 * 4096}, {"nothing", -1}};
    for (const Case& c : cases) {
        // SQLite treats a log lying beside a database as part of it, so leftovers of an earlier
        // round could mix with the bytes written now.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QByteArray bytes = sound;
        // As many bytes are put in as are taken out, so the file keeps its length and the damage
        // lies in the content alone.
        if (c.offset >= 0)
            bytes.replace(c.offset, 512, QByteArray(512, '\x5a'));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
        // Closing flushes what QFile still buffers; without it the store might open a file that is
        // only partly written.
        file.close();
        QString error;
        auto store = SqliteJobStore::open(path, &error);
        // The untouched image goes through the same rewriting as the damaged ones. That it opens
        // with its 300 jobs proves that the refusals come from the garbage and not from the way
        // the file was put back.
        if (c.offset < 0) {
            ASSERT_TRUE(store) << error.toStdString();
            EXPECT_EQ(store->count(JobStore::State::queued), 300);
            continue;
        }
        EXPECT_FALSE(store) << c.what;
        // The whole message is compared, path included, as the user needs to know which file to
        // move.
        EXPECT_EQ(error, QStringLiteral("jobs.sqlite is damaged; move it aside and start again (%1)").arg(path)) << c.what;
    }
}

// Workers claim at the same instant while requests insert: every job is taken, and by one worker.
TEST_F(JobStoreTest, WorkersClaimingAtOnceTakeEachJobOnce)
{
    auto store = SqliteJobStore::open(scratch() + QStringLiteral("/jobs.sqlite"));
    ASSERT_TRUE(store);
    constexpr int kJobs = 400;
    constexpr int kWorkers = 6;
    // Counts the six workers and the one inserting thread, seven in all. None gets past it before
    // the last arrives, so that claims and inserts really overlap.
    std::latch start(kWorkers + 1);
    std::atomic<int> taken{0};
    std::mutex mutex;
    std::vector<QString> claimed;
    {
        // The vector lives in a block of its own because a jthread joins when it is destroyed.
        // After the block no thread touches the results, so the checks read them without the lock.
        std::vector<std::jthread> threads;
        threads.emplace_back([&] {
            start.arrive_and_wait();
            for (int i = 0; i < kJobs; ++i) {
                JobStore::Job job;
                job.id = QStringLiteral("j%1").arg(i);
                job.token = QStringLiteral("t");
                job.inputType = QStringLiteral("wav");
                job.outputType = QStringLiteral("mp3");
                job.created = 1000 + i;
                EXPECT_TRUE(store->insert(job));
            }
        });
        for (int w = 0; w < kWorkers; ++w) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                // A job that got lost would keep the count below 400 for good. The deadline ends
                // the loop in that case, and the test fails on its checks instead of hanging.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                // An empty answer from claimNext() does not end the loop, since the inserting
                // thread may merely be behind; the shared count of claims does.
                while (taken.load() < kJobs && std::chrono::steady_clock::now() < deadline) {
                    if (const auto job = store->claimNext()) {
                        ++taken;
                        // The mutex guards the vector alone and is taken after the claim has
                        // returned, so it does not put the claims in line and hide a race in the
                        // store.
                        const std::lock_guard lock(mutex);
                        claimed.push_back(job->id);
                    } else {
                        std::this_thread::yield();
                    }
                }
            });
        }
    }
    EXPECT_EQ(claimed.size(), std::size_t(kJobs));
    // The total alone could deceive: one job claimed twice and another lost would still make 400
    // entries, but only 399 different ids.
    EXPECT_EQ(QSet<QString>(claimed.begin(), claimed.end()).size(), kJobs) << "no job claimed twice";
    EXPECT_EQ(store->countsByState()[JobStore::State::importing], kJobs);
}

// Follows three jobs from insert to their different ends, checking at each stage what the store
// still knows of them. The steps build on one another, so moving one changes what the later ones
// find.
TEST_F(JobStoreTest, ClaimsInOrderOnceAndForgetsAddressesAtTheEnd)
{
    auto store = SqliteJobStore::open(scratch() + QStringLiteral("/jobs.sqlite"));
    ASSERT_TRUE(store);
    for (int i = 0; i < 3; ++i) {
        JobStore::Job job;
        job.id = QStringLiteral("j%1").arg(i);
        job.token = QStringLiteral("t");
        job.inputType = QStringLiteral("wav");
        job.outputType = QStringLiteral("mp3");
        job.url = QStringLiteral("https://example.org/secret-name-%1.wav").arg(i);
        // Rising creation times fix the order of claims: j0 at 1000, j1 at 1001 and j2 at 1002.
        job.created = 1000 + i;
        ASSERT_TRUE(store->insert(job));
    }
    // Inserting a job just read back under the same id must fail, and the unchanged claim order
    // below shows that the attempt left the queue as it was.
    EXPECT_FALSE(store->insert(*store->find(QStringLiteral("j0")))) << "ids are unique";
    EXPECT_EQ(store->claimNext()->id, QStringLiteral("j0"));
    EXPECT_EQ(store->claimNext()->id, QStringLiteral("j1"));
    EXPECT_EQ(store->find(QStringLiteral("j1"))->state, JobStore::State::importing);

    store->complete(QStringLiteral("j0"), QStringLiteral("mp3"), 42);
    store->fail(QStringLiteral("j1"), QStringLiteral("broken"));
    store->fail(QStringLiteral("j0"), QStringLiteral("too late")) ; // an ended job stays as it ended
    // The late failure must have changed nothing: the state and size are those given to
    // complete(), while the address has gone.
    const auto done = store->find(QStringLiteral("j0"));
    EXPECT_EQ(done->state, JobStore::State::complete);
    EXPECT_EQ(done->resultSize, 42);
    EXPECT_TRUE(done->url.isEmpty());
    EXPECT_TRUE(store->find(QStringLiteral("j1"))->url.isEmpty());
    EXPECT_EQ(store->find(QStringLiteral("j1"))->error, QStringLiteral("broken"));

    // A stop puts running jobs back; they keep their address until they end.
    EXPECT_EQ(store->claimNext()->id, QStringLiteral("j2"));
    // The count returned is 1 because only j2 was running; j0 and j1 have ended and must not come
    // back into the queue.
    EXPECT_EQ(store->requeueRunning(JobStore::Requeue::afterStop), 1);
    EXPECT_EQ(store->find(QStringLiteral("j2"))->url, QStringLiteral("https://example.org/secret-name-2.wav"));
    EXPECT_EQ(store->countsByState()[JobStore::State::queued], 1);

    // The result tells whether this call ended the job, so of two attempts only the first returns
    // true.
    EXPECT_TRUE(store->end(QStringLiteral("j2"), JobStore::State::cancelled));
    EXPECT_FALSE(store->end(QStringLiteral("j2"), JobStore::State::expired)) << "a cancelled job has ended";
    // Nothing is left to claim: j0 is complete, j1 failed and j2 cancelled.
    EXPECT_FALSE(store->claimNext());
    // The limit itself is excluded: the jobs created at 1000 and 1001 count, the one at 1002 does
    // not. Jobs that have ended are still listed.
    EXPECT_EQ(store->createdBefore(1002).size(), 2u);
}

namespace {

// The claims rule on a store whose one job was just claimed for the first time: a crash leaves the
// claim counted, an orderly stop gives it back, so a long job outlives any number of orderly restarts.
void expectClaimsCountedAcrossCrashesOnly(JobStore& store, const char* which)
{
    // One restart and the claim number the job must carry when it is next taken.
    struct Step {
        JobStore::Requeue after;
        int claimsAtNextClaim;
    };
    // The job starts with one claim. A crash keeps it, so the next claim is number 2. A stop takes
    // that back to 1 and the claim after it makes 2 again, as does the second stop. The last crash
    // keeps 2, so the next claim is number 3.
    const Step steps[] = {{JobStore::Requeue::afterCrash, 2}, {JobStore::Requeue::afterStop, 2},
                          {JobStore::Requeue::afterStop, 2}, {JobStore::Requeue::afterCrash, 3}};
    for (const Step& step : steps) {
        EXPECT_EQ(store.requeueRunning(step.after), 1) << which;
        const auto claimed = store.claimNext();
        // In a helper, ASSERT leaves only the helper. Here it keeps the next line from reading a
        // claim that does not exist.
        ASSERT_TRUE(claimed) << which;
        EXPECT_EQ(claimed->claims, step.claimsAtNextClaim)
            << which << (step.after == JobStore::Requeue::afterStop ? ": after a stop" : ": after a crash");
    }
}

} // namespace

// Claims are counted: a crash leaves the claim counted, an orderly stop gives it back. A table made
// before the count existed gets the column, its jobs counted from nought.
TEST_F(JobStoreTest, ClaimsAreCountedAcrossCrashesButNotOrderlyStops)
{
    const QString path = scratch() + QStringLiteral("/jobs.sqlite");
    {
        // The old table is made with plain SQLite calls, since a table made through the store
        // would already have the new column.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        const platform::SqliteDatabase old(raw);
        // The row is marked as importing, as a server that died in the middle of a job would leave
        // it, and the table has no column for claims.
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE jobs (id TEXT PRIMARY KEY, token TEXT NOT NULL, state TEXT NOT NULL, "
                                    "input_type TEXT NOT NULL, output_type TEXT NOT NULL, url TEXT, input_size INTEGER DEFAULT 0, "
                                    "result_size INTEGER DEFAULT 0, result_extension TEXT, progress REAL, error TEXT, "
                                    "created REAL NOT NULL, started REAL DEFAULT 0, finished REAL DEFAULT 0);"
                                    "INSERT INTO jobs (id, token, state, input_type, output_type, created) "
                                    "VALUES ('old', 't', 'importing', 'wav', 'mp3', 1000);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    auto store = SqliteJobStore::open(path);
    ASSERT_TRUE(store) << "an existing table is taken over";
    // Opening the store must leave the count at nought: the claim under which the old row was
    // running was never recorded.
    EXPECT_EQ(store->find(QStringLiteral("old"))->claims, 0);
    EXPECT_EQ(store->requeueRunning(JobStore::Requeue::afterCrash), 1);
    // The first counted claim. The shared helper starts from exactly this state, with one job,
    // running, claimed once.
    ASSERT_EQ(store->claimNext()->claims, 1);
    expectClaimsCountedAcrossCrashesOnly(*store, "SQLite");
}

// The same rule where several servers share the table.
TEST_F(JobStoreTest, ClaimsAreCountedAcrossCrashesButNotOrderlyStopsOnPostgres)
{
    // Runs against a real PostgreSQL cluster. Declared before the store, it is destroyed after it,
    // so the store never outlives its database.
    const PostgresCluster database;
    ASSERT_TRUE(database.isRunning()) << database.error().toStdString();
    QString error;
    auto store = server::PostgresJobStore::connect(database.connectionString(), 30, std::chrono::seconds(5), &error);
    ASSERT_TRUE(store) << error.toStdString();
    JobStore::Job job;
    job.id = QStringLiteral("long");
    job.token = QStringLiteral("t");
    job.inputType = QStringLiteral("flac");
    job.outputType = QStringLiteral("ogg");
    job.created = JobStore::now();
    // The cluster starts without jobs, so this is the only one, as the helper's expected count of
    // one requeued job requires.
    ASSERT_TRUE(store->insert(job));
    ASSERT_EQ(store->claimNext()->claims, 1);
    expectClaimsCountedAcrossCrashesOnly(*store, "PostgreSQL");
}

class InputFetcherTest : public TempHomeTest {};

// Fetching an input never holds a worker for long: a cancel during a copy of gigabytes ends it within a
// chunk and leaves no partial input, and a source that trickles is given up at its low-speed limit.
TEST_F(InputFetcherTest, ACancelledCopyStopsAtOnceAndATricklingSourceIsGivenUp)
{
    const QString objects = scratch() + QStringLiteral("/objects");
    ASSERT_TRUE(QDir().mkpath(objects));
    const QString big = objects + QStringLiteral("/big.wav");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The cast comes before the shift because 4 shifted by 30 is 4,294,967,296, which does not
        // fit a 32-bit int.
        ASSERT_TRUE(file.resize(qint64(4) << 30)); // sparse: costs no disk until copied
    }
    InputFetcher::Limits limits;
    // Twice the size of the source, so the copy cannot end early for being too large.
    limits.maxBytes = qint64(8) << 30;
    limits.objectFolder = objects;
    const QString target = scratch() + QStringLiteral("/input");
    bool called = false;
    {
        InputFetcher fetcher(QUrl::fromLocalFile(big), target, limits, [&](std::optional<QString>, qint64) { called = true; });
        // Waiting for the first bytes makes sure that the fetcher is destroyed in the middle of
        // the copy; otherwise a copy that had never begun would pass the checks as well.
        ASSERT_TRUE(waitUntil([&] { return QFileInfo(target).size() > 0; }, 10000)) << "the copy is under way";
    } // the job is cancelled: the fetcher goes, and waits for its thread
    EXPECT_FALSE(QFileInfo::exists(target)) << "no partial input is left";
    // The callback writes to a local variable by reference, so a call after the fetcher has gone
    // could touch memory no longer in use. A cancelled fetch reports nothing at all.
    EXPECT_FALSE(called);

    // An answer that sends one byte every half second.
    QTcpServer trickle;
    ASSERT_TRUE(trickle.listen(QHostAddress::LocalHost));
    // Server, sockets and timers belong to the test's own thread and act when its events are
    // processed.
    QObject::connect(&trickle, &QTcpServer::newConnection, &trickle, [&trickle] {
        QTcpSocket* socket = trickle.nextPendingConnection();
        // The answer promises 100000 bytes. At two a second that would take about 14 hours, so
        // within the test's time the fetch can end only by being given up.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        // With the socket as its parent the timer is deleted along with it, so it cannot write to
        // a connection that has gone.
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        timer->start(500);
    });
    // The system picks the port, so the entry is built once the server listens. Without it the
    // loopback address would be refused, and the test would not reach the slow answer.
    limits.allowedEndpoints = {QStringLiteral("127.0.0.1:%1").arg(trickle.serverPort())};
    // Two bytes a second stay far below the 100 asked for. After two seconds of that the fetch
    // should fail, well within the 30 seconds waited for below.
    limits.lowSpeedBytesPerSecond = 100;
    limits.lowSpeedSeconds = 2;
    std::optional<QString> error;
    called = false;
    InputFetcher fetcher(QUrl(QStringLiteral("http://127.0.0.1:%1/slow.wav").arg(trickle.serverPort())), target, limits,
                         [&](std::optional<QString> failure, qint64) {
                             called = true;
                             error = failure;
                         });
    ASSERT_TRUE(waitUntil([&] { return called; }, 30000)) << "a trickling source holds the fetch";
    EXPECT_EQ(error, QStringLiteral("The file could not be fetched from its address."));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The app's form as it sends it, and what a client could send instead: the fields a job is made of,
// or the refusal.
TEST(ConversionFormTest, DecodesTheAppsFormAndRefusesWhatMakesNoJob)
{
    // A row with a refusal expects no form and leaves the other texts null; a row without one
    // gives the decoded field values.
    struct Case {
        const char* body;
        const char* inputType;
        const char* outputType;
        const char* url;
        qint64 size;
        const char* language;
        const char* refusal;
    };
    // A plus sign decodes to a blank and %2B to a real plus, while blanks around a file type are
    // trimmed. A missing size or one such as 12x counts as 0. Languages are mapped to known ones:
    // de_AT gives de, pt gives pt_BR, and xx or none gives en. Of a repeated field the first value
    // holds. File types with a line break, a path or a letter outside ASCII are refused.
    const Case cases[] = {
        {"app_id=com.vellumin.app&app_version=1&country=DE&filename=song%20one.wav&filesize=2048&input_filetype=wav&"
         "language=de&output_filetype=mp3&url=https%3A%2F%2Fs3.example.org%2Fb%2Fsong%2Bone.wav%3FX-Amz-Signature%3Dab",
         "wav", "mp3", "https://s3.example.org/b/song+one.wav?X-Amz-Signature=ab", 2048, "de", nullptr},
        {"input_filetype=+wav+&output_filetype=mp3&url=file:///a+b.wav", "wav", "mp3", "file:///a b.wav", 0, "en", nullptr},
        {"input_filetype=wav&output_filetype=mp3&url=u&language=de_AT", "wav", "mp3", "u", 0, "de", nullptr},
        {"input_filetype=wav&output_filetype=mp3&url=u&language=pt", "wav", "mp3", "u", 0, "pt_BR", nullptr},
        {"input_filetype=wav&output_filetype=mp3&url=u&language=pseudo", "wav", "mp3", "u", 0, "en", nullptr},
        {"input_filetype=wav&output_filetype=mp3&url=u&language=xx&filesize=12x", "wav", "mp3", "u", 0, "en", nullptr},
        {"input_filetype=wav&input_filetype=exe&output_filetype=mp3&url=u", "wav", "mp3", "u", 0, "en", nullptr},
        {"input_filetype=wav&output_filetype=mp3", nullptr, nullptr, nullptr, 0, nullptr, "missing field url"},
        {"input_filetype=wav&output_filetype=&url=u", nullptr, nullptr, nullptr, 0, nullptr, "missing field output_filetype"},
        {"input_filetype=w%0Aav&output_filetype=mp3&url=u", nullptr, nullptr, nullptr, 0, nullptr, "input_filetype is not a file type"},
        {"input_filetype=..%2Fwav&output_filetype=mp3&url=u", nullptr, nullptr, nullptr, 0, nullptr, "input_filetype is not a file type"},
        {"input_filetype=wav&output_filetype=m%C3%A43&url=u", nullptr, nullptr, nullptr, 0, nullptr, "output_filetype is not a file type"},
    };
    for (const Case& c : cases) {
        QString refusal;
        const auto form = server::ConversionForm::parse(QByteArray(c.body), &refusal);
        if (c.refusal) {
            EXPECT_FALSE(form) << c.body;
            EXPECT_EQ(refusal, QLatin1String(c.refusal)) << c.body;
            // A refused row has no expected fields, and there is no form to read them from.
            continue;
        }
        ASSERT_TRUE(form) << c.body << ": " << refusal.toStdString();
        EXPECT_EQ(form->inputType, QLatin1String(c.inputType)) << c.body;
        EXPECT_EQ(form->outputType, QLatin1String(c.outputType)) << c.body;
        EXPECT_EQ(form->url, QLatin1String(c.url)) << c.body;
        EXPECT_EQ(form->inputSize, c.size) << c.body;
        EXPECT_EQ(form->language, QLatin1String(c.language)) << c.body;
    }
}

// The routes take only their own method and a whole path, and every part they hand on is letters and
// digits: nothing that climbs out of a folder or names another one.
TEST(ApiRoutesTest, MatchWholePathsAndHandOnOnlyLettersAndDigits)
{
    using Route = server::ApiRoutes::Route;
    struct Case {
        const char* method;
        const char* path;
        std::optional<Route> route;
        QStringList parts;
    };
    const QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
    // The final slash counts: status needs it, while cancel and confirm are matched without it.
    // HEAD is answered where GET is, on status and metrics, and method names are compared in
    // capitals. In a file path the middle part takes lower-case hex digits, so 0F9A fails, and the
    // extension takes no further dot. The row ending in a line break catches a pattern whose end
    // mark tolerates one.
    const Case cases[] = {
        {"POST", "/api/v2/conversions/", Route::startConversion, {}},
        {"GET", "/api/v2/conversions/abc123/", Route::status, {QStringLiteral("abc123")}},
        {"HEAD", "/api/v2/conversions/abc123/", Route::status, {QStringLiteral("abc123")}},
        {"DELETE", "/api/v2/conversions/abc123", Route::cancel, {QStringLiteral("abc123")}},
        {"GET", "/api/v2/confirm/abc123", Route::confirm, {QStringLiteral("abc123")}},
        {"GET", "/api/v2/files/abc/0f9a/result.mp3", Route::download,
         {QStringLiteral("abc"), QStringLiteral("0f9a"), QStringLiteral("mp3")}},
        {"GET", "/healthz", Route::health, {}},
        {"HEAD", "/metrics", Route::metrics, {}},
        {"GET", "/api/v2/conversions/", std::nullopt, {}},
        {"DELETE", "/api/v2/conversions/abc123/", std::nullopt, {}},
        {"POST", "/api/v2/conversions/abc123/", std::nullopt, {}},
        {"GET", "/api/v2/conversions/../abc/", std::nullopt, {}},
        {"GET", "/api/v2/files/abc/0f9a/result.mp3/", std::nullopt, {}},
        {"GET", "/api/v2/files/abc/0F9A/result.mp3", std::nullopt, {}},
        {"GET", "/api/v2/files/a/b/0f/result.mp3", std::nullopt, {}},
        {"GET", "/api/v2/files/abc/0f/result.tar.gz", std::nullopt, {}},
        {"GET", "/api/v2/files/abc/0f/result.mp3\n", std::nullopt, {}},
        {"GET", "/healthz/", std::nullopt, {}},
        {"get", "/healthz", std::nullopt, {}},
        {"GET", "//api/v2/confirm/abc", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const auto match = server::ApiRoutes::match(c.method, c.path);
        // Once this has held, a match means that the row names a route too, so reading it further
        // down is valid.
        ASSERT_EQ(match.has_value(), c.route.has_value()) << c.method << " " << c.path;
        if (!match)
            continue;
        EXPECT_EQ(match->route, *c.route) << c.path;
        // The list of parts begins with one entry that is not among the expected pieces, so the
        // comparison starts from the second. For the file path that leaves abc, 0f9a and mp3.
        EXPECT_EQ(match->parts.mid(1), c.parts) << c.path;
    }
    // The 32 characters doubled make exactly 64, the longest id accepted; the extra letter below
    // makes 65, which must not match.
    const auto longest = server::ApiRoutes::match("GET", "/api/v2/conversions/" + id.repeated(2).toStdString() + "/");
    ASSERT_TRUE(longest);
    EXPECT_FALSE(server::ApiRoutes::match("GET", "/api/v2/conversions/" + id.repeated(2).toStdString() + "a/"))
        << "an id is 64 characters at most";
}

// A job keeps the language its texts are told in, and a table made before jobs had one gets the column,
// its jobs told in English: in either store.
class JobLanguageTest : public TempHomeTest {
protected:
    // Expects a store just opened on a table without the language column, whose single row is
    // queued under the id \"old\" with creation time 1000. The new job is created at 2000, so the
    // order of the two claims is fixed.
    static void insertAndCheck(JobStore& store)
    {
        const auto old = store.find(QStringLiteral("old"));
        // Besides reporting a lost row, this protects the next line, which reads the job found.
        ASSERT_TRUE(old) << "the existing row is kept";
        EXPECT_EQ(old->language, QStringLiteral("en"));
        JobStore::Job job;
        job.id = QStringLiteral("new");
        job.token = QStringLiteral("t");
        job.inputType = QStringLiteral("wav");
        job.outputType = QStringLiteral("mp3");
        job.created = 2000;
        job.language = QStringLiteral("pt_BR");
        ASSERT_TRUE(store.insert(job));
        // Read by id first and by claim afterwards, since a worker receives its job through
        // claimNext() and needs the language there as well.
        EXPECT_EQ(store.find(QStringLiteral("new"))->language, QStringLiteral("pt_BR"));
        // The old row is older: claimed first.
        EXPECT_EQ(store.claimNext()->language, QStringLiteral("en"));
        EXPECT_EQ(store.claimNext()->language, QStringLiteral("pt_BR"));
    }
};

TEST_F(JobLanguageTest, SqliteTableWithoutTheColumnGetsIt)
{
    const QString path = scratch() + QStringLiteral("/jobs.sqlite");
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        const platform::SqliteDatabase old(raw);
        // This table already counts claims and lacks only the language, so the step under test is
        // the adding of that one column.
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE jobs (id TEXT PRIMARY KEY, token TEXT NOT NULL, state TEXT NOT NULL, "
                                    "input_type TEXT NOT NULL, output_type TEXT NOT NULL, url TEXT, input_size INTEGER DEFAULT 0, "
                                    "result_size INTEGER DEFAULT 0, result_extension TEXT, progress REAL, error TEXT, "
                                    "created REAL NOT NULL, started REAL DEFAULT 0, finished REAL DEFAULT 0, "
                                    "claims INTEGER NOT NULL DEFAULT 0);"
                                    "INSERT INTO jobs (id, token, state, input_type, output_type, created) "
                                    "VALUES ('old', 't', 'queued', 'wav', 'mp3', 1000);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    auto store = SqliteJobStore::open(path);
    ASSERT_TRUE(store);
    insertAndCheck(*store);
    // Closing first makes the next open start from the file alone. SQLite reports an error when a
    // column is added that exists already, so the second open shows that the store copes with a
    // table it has converted before.
    store.reset();
    EXPECT_TRUE(SqliteJobStore::open(path)) << "a table that has the column opens again";
}

TEST_F(JobLanguageTest, PostgresTableWithoutTheColumnGetsIt)
{
    const PostgresCluster database;
    ASSERT_TRUE(database.isRunning()) << database.error().toStdString();
    database.query(QStringLiteral(
        "CREATE TABLE jobs (id TEXT PRIMARY KEY, token TEXT NOT NULL, state TEXT NOT NULL, "
        "input_type TEXT NOT NULL, output_type TEXT NOT NULL, url TEXT, input_size BIGINT DEFAULT 0, "
        "result_size BIGINT DEFAULT 0, result_extension TEXT, progress DOUBLE PRECISION, error TEXT, "
        "created DOUBLE PRECISION NOT NULL, started DOUBLE PRECISION DEFAULT 0, "
        "finished DOUBLE PRECISION DEFAULT 0, owner TEXT, lease_until TIMESTAMPTZ, "
        "claims INTEGER NOT NULL DEFAULT 0)"));
    database.query(QStringLiteral("INSERT INTO jobs (id, token, state, input_type, output_type, created) "
                                  "VALUES ('old', 't', 'queued', 'wav', 'mp3', 1000)"));
    // Proves the starting point: if the column were already there, the checks after the connection
    // would pass without anything having been added.
    ASSERT_TRUE(database.query(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                              "WHERE table_name = 'jobs' AND column_name = 'language'")).isEmpty());
    QString error;
    auto store = server::PostgresJobStore::connect(database.connectionString(), 30, std::chrono::seconds(5), &error);
    ASSERT_TRUE(store) << error.toStdString();
    insertAndCheck(*store);
    // The first store is gone before the second connects, so this is a fresh start on a table that
    // is already converted.
    store.reset();
    EXPECT_TRUE(server::PostgresJobStore::connect(database.connectionString(), 30, std::chrono::seconds(5), &error)) << error.toStdString();
}

// One address holds at most its limit of open connections: the next is told why and closed, and a
// place comes free when one of its connections ends.
TEST(HttpServerTest, OneAddressGetsItsLimitOfConnectionsAndAClearRefusalBeyond)
{
    constexpr int kLimit = 3;
    server::HttpSite::Limits limits;
    limits.connectionsPerAddress = kLimit;
    // The first handler returns no response, which lets the request go on to the second; the
    // second answers every request with the same short text, by which a served connection can be
    // told from a refused one.
    server::HttpServer http(server::HttpSite::Handlers{[](const server::HttpRequest&) { return std::optional<server::HttpResponse>(); },
                                                       [](const server::HttpRequest&) { return server::HttpResponse::content("ok\n", "text/plain"); }},
                            limits);
    int port = 0;
    // A false result means that the start succeeded. Port 0 lets the system choose a free port,
    // which is written back for the clients to use.
    ASSERT_FALSE(http.start("127.0.0.1", 0, std::nullopt, &port));
    auto connect = [port] {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        EXPECT_TRUE(socket->waitForConnected(10000));
        return socket;
    };
    // Reads until the server closes the connection or ten seconds pass without data. The requests
    // below therefore ask for the connection to be closed; one kept open would cost that wait each
    // time.
    auto reply = [](QTcpSocket& socket) {
        QByteArray text;
        while (socket.waitForReadyRead(10000))
            text += socket.readAll();
        return text;
    };
    // Owning the sockets here keeps the connections open, and with them the places they take up
    // under the limit.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < kLimit; ++i)
        held.push_back(connect());
    // The refusal arriving shows that the held ones were counted; each one sent nothing yet.
    auto over = connect();
    // Nothing was sent on this connection either: the server refuses it on its own account,
    // without waiting for a request.
    const QByteArray refused = reply(*over);
    EXPECT_TRUE(refused.startsWith("HTTP/1.1 503")) << refused.constData();
    EXPECT_TRUE(refused.endsWith("too many connections from your address\n")) << refused.constData();

    // A held connection is served as usual, and its end frees a place.
    held.front()->write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(reply(*held.front()).endsWith("ok\n"));
    // Erasing the entry destroys the client's socket too, leaving two held connections under a
    // limit of three.
    held.erase(held.begin());
    // The server lets the place go a moment after the client sees the end: asked again until then.
    EXPECT_TRUE(waitUntil([&] {
        // Each attempt opens a new connection, because a refused one has been closed. An attempt
        // that comes too early gets the refusal text, does not end in ok, and so leads to another
        // try.
        auto another = connect();
        another->write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        return reply(*another).endsWith("ok\n");
    }, 30000));
    http.stop();
}
