#include "tests/server/ServerProcess.h"
#include "tests/server/TlsConnection.h"
#include "tests/support/TempHome.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <httplib.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kWaitMs = 10000;
// What a refused request may leave behind in the server, however large it claimed or tried to be.
constexpr qint64 kMemoryAllowance = 50LL * 1024 * 1024;
// More than the allowance: were it buffered, it would show.
constexpr qint64 kPushedBody = 128LL * 1024 * 1024;

QByteArray chunk()
{
    return "10000\r\n" + QByteArray(0x10000, 'a') + "\r\n";
}

// Some 3 MB, sent whole: the server reads no more of it than its head limit.
QByteArray hugeHeaderBlock()
{
    QByteArray head = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 100000; ++i)
        head += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(16, 'v') + "\r\n";
    return head + "\r\n";
}

// Starts that many TCP connections to the port without waiting; how many the kernel completed within the
// wait. Only the listen backlog decides that while the server accepts nothing.
int connectionsCompleted(int port, int count, int waitMs)
{
    std::vector<int> sockets;
    // Closes them all on every way out (a shared_ptr calls its deleter even for a null pointer).
    const std::shared_ptr<void> closeAll(nullptr, [&sockets](void*) {
        for (const int socket : sockets)
            ::close(socket);
    });
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> pending;
    for (int i = 0; i < count; ++i) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket < 0)
            break;
        sockets.push_back(socket);
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        pending.push_back({socket, POLLOUT, 0});
    }
    int completed = 0;
    const QDeadlineTimer deadline(waitMs);
    while (!pending.empty() && !deadline.hasExpired()) {
        if (::poll(pending.data(), pending.size(), static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))) <= 0)
            break;
        std::erase_if(pending, [&](const pollfd& entry) {
            if (entry.revents == 0)
                return false;
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(entry.fd, SOL_SOCKET, SO_ERROR, &error, &size);
            completed += error == 0 ? 1 : 0;
            return true;
        });
    }
    return completed;
}

struct HostileRequest {
    const char* name;
    QByteArray head;      // sent alone first: it must be answered without anything that follows
    QByteArray bodyPiece; // then, once the answer comes, sent over and over while the server takes it
    int expectedStatus;
};

} // namespace

class ServerBoundsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        qputenv("VELLUMIN_SERVER_CONFIG", (scratch() + QStringLiteral("/no-server.conf")).toUtf8());
        server = std::make_unique<ServerProcess>(scratch() + QStringLiteral("/server"));
        ASSERT_TRUE(server->started()) << server->errorOutput().toStdString();
    }
    void TearDown() override
    {
        server.reset();
        qunsetenv("VELLUMIN_SERVER_CONFIG");
        TempHomeTest::TearDown();
    }

    // /healthz and a signed-in status call are both answered.
    void expectAnswering()
    {
        auto client = server->client();
        client->set_connection_timeout(kWaitMs / 1000, 0);
        client->set_read_timeout(kWaitMs / 1000, 0);
        const auto health = client->Get("/healthz");
        ASSERT_TRUE(health) << "no answer from /healthz: " << httplib::to_string(health.error());
        EXPECT_EQ(health->status, 200);
        client->set_basic_auth(server->user(), server->password());
        const auto status = client->Get("/api/v2/conversions/0123/");
        ASSERT_TRUE(status) << "no answer to the status call: " << httplib::to_string(status.error());
        EXPECT_EQ(status->status, 404);
    }

    std::unique_ptr<ServerProcess> server;
};

TEST_F(ServerBoundsTest, RequestsWithoutCredentialAreRefusedOnTheirHeadAndCostNoMemory)
{
    const std::vector<HostileRequest> requests = {
        {"a chunked body",
         "POST /api/v2/conversions/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Transfer-Encoding: chunked\r\n\r\n",
         chunk(), 413},
        {"a declared length of 2 GB",
         "POST /api/v2/conversions/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 2147483648\r\n\r\n",
         QByteArray(0x10000, 'a'), 413},
        {"100 000 header fields", hugeHeaderBlock(), {}, 431},
        // Heads that never end: only their first part is sent before the answer, then more and more of them.
        {"an endless request line", "GET /" + QByteArray(32 * 1024, 'a'), QByteArray(0x10000, 'a'), 431},
        {"an endless header field",
         "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + QByteArray(32 * 1024, 'v'), QByteArray(0x10000, 'v'), 431},
        {"a form of ordinary size",
         "POST /api/v2/conversions/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 100\r\n\r\n",
         QByteArray(100, 'a'), 401},
    };
    expectAnswering();
    const qint64 idle = server->residentBytes();
    ASSERT_GT(idle, 0);
    for (const HostileRequest& request : requests) {
        SCOPED_TRACE(request.name);
        TlsConnection connection(server->port());
        ASSERT_TRUE(connection.handshake());
        ASSERT_TRUE(connection.send(request.head));
        EXPECT_TRUE(connection.answerWaiting(kWaitMs)) << "the head alone was not answered";
        qint64 pushed = 0;
        while (!request.bodyPiece.isEmpty() && pushed < kPushedBody && connection.send(request.bodyPiece))
            pushed += request.bodyPiece.size();
        const qint64 resident = server->residentBytes();
        const TlsConnection::Answer answer = connection.read(kWaitMs);
        EXPECT_EQ(answer.status, request.expectedStatus);
        EXPECT_TRUE(answer.closed) << "the connection stayed open after the refusal";
        EXPECT_LT(pushed, kPushedBody) << "the server went on reading the body it refused";
        EXPECT_LE(resident, idle + kMemoryAllowance)
            << "idle " << idle / 1024 << " KiB, after " << resident / 1024 << " KiB, " << pushed << " body bytes taken";
        std::printf("%s: status %d, closed %d, %lld body bytes taken, resident %lld KiB (idle %lld KiB)\n", request.name,
                    answer.status, answer.closed, static_cast<long long>(pushed), static_cast<long long>(resident / 1024),
                    static_cast<long long>(idle / 1024));
        expectAnswering();
    }
}

TEST_F(ServerBoundsTest, IdleAndHalfSentConnectionsLeaveTheServerAnswering)
{
    constexpr int kEach = 50;
    std::vector<std::unique_ptr<TlsConnection>> held;
    // Requests stopped in the middle of their head, after the handshake.
    for (int i = 0; i < kEach; ++i) {
        auto connection = std::make_unique<TlsConnection>(server->port());
        ASSERT_TRUE(connection->handshake()) << "handshake " << i << " was not answered";
        ASSERT_TRUE(connection->send("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
        held.push_back(std::move(connection));
    }
    // Handshakes stopped in the middle of their hello: a record header that promises 512 bytes, and a few of them.
    for (int i = 0; i < kEach / 2; ++i) {
        auto connection = std::make_unique<TlsConnection>(server->port());
        ASSERT_TRUE(connection->sendPlain(QByteArray::fromHex("1603010200010001fc0303")));
        held.push_back(std::move(connection));
    }
    // Connections that send nothing at all.
    for (int i = 0; i < kEach; ++i) {
        auto connection = std::make_unique<TlsConnection>(server->port());
        ASSERT_TRUE(connection->connected());
        held.push_back(std::move(connection));
    }
    expectAnswering();
}

TEST_F(ServerBoundsTest, ABurstOfConnectionsWaitsForTheServerInsteadOfBeingDropped)
{
    constexpr int kBurst = 100;
    server->pause();
    const int completed = connectionsCompleted(server->port(), kBurst, kWaitMs);
    server->resume();
    EXPECT_EQ(completed, kBurst);
    expectAnswering();
}

TEST_F(ServerBoundsTest, AHeadSentByteByByteIsCutAtTheHeadDeadline)
{
    // At a byte a second this head would take 44 s; the server waits about 10 s for a whole head.
    const QByteArray head = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-A: b\r\n\r\n";
    TlsConnection connection(server->port());
    ASSERT_TRUE(connection.handshake());
    int sent = 0;
    bool cut = false;
    while (sent < head.size() && !cut) {
        if (!connection.send(head.mid(sent, 1)))
            break;
        ++sent;
        cut = connection.answerWaiting(1000);
    }
    const TlsConnection::Answer answer = connection.read(kWaitMs);
    EXPECT_TRUE(cut || answer.closed) << "the server waited for the whole head";
    EXPECT_LT(sent, head.size()) << "the head was taken whole, " << sent << " s after it began";
    EXPECT_NE(answer.status, 200);
    std::printf("cut after %d bytes (a byte a second)\n", sent);
    expectAnswering();
}

TEST_F(ServerBoundsTest, ACorrectCredentialIsAnsweredWhileAnotherConnectionFailsAgainAndAgain)
{
    constexpr int kFailures = 8;
    std::atomic<int> refused = 0;
    std::atomic<bool> done = false;
    qint64 firstFiveMs = 0;
    const std::string user = server->user();
    std::thread attacker([&] {
        auto client = server->client();
        client->set_keep_alive(true);
        client->set_basic_auth(user, "not-the-password");
        client->set_read_timeout(kWaitMs / 1000, 0);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kFailures; ++i) {
            const auto result = client->Get("/api/v2/conversions/0123/");
            refused += result && result->status == 401 ? 1 : 0;
            if (i == 4)
                firstFiveMs = clock.elapsed();
        }
        done = true;
    });
    int answered = 0;
    while (!done) {
        auto client = server->appClient();
        client->set_read_timeout(kWaitMs / 1000, 0);
        const auto status = client->Get("/api/v2/conversions/0123/");
        EXPECT_TRUE(status && status->status == 404) << "the right credential was refused or not answered";
        ++answered;
    }
    attacker.join();
    EXPECT_EQ(refused, kFailures);
    EXPECT_GT(answered, 0);
    // The refusals on one connection wait longer and longer (0.2 s, then twice as long each time); only
    // a loose lower bound is checked here.
    EXPECT_GE(firstFiveMs, 2000) << "five refusals on one connection took " << firstFiveMs << " ms";
    std::printf("%d refusals, the first five in %lld ms; %d signed-in calls answered meanwhile\n", refused.load(),
                static_cast<long long>(firstFiveMs), answered);
}

TEST_F(ServerBoundsTest, TlsOffersOnlyForwardSecrecyWithAuthenticatedEncryption)
{
    struct Offer {
        const char* name;
        int version;
        const char* suites;
        bool accepted;
    };
    const std::vector<Offer> offers = {
        {"TLS 1.0", TLS1_VERSION, "DEFAULT:@SECLEVEL=0", false},
        {"TLS 1.1", TLS1_1_VERSION, "DEFAULT:@SECLEVEL=0", false},
        {"TLS 1.2, RSA key exchange", TLS1_2_VERSION, "kRSA:@SECLEVEL=0", false},
        {"TLS 1.2, finite-field DHE", TLS1_2_VERSION, "kDHE:@SECLEVEL=0", false},
        {"TLS 1.2, ECDHE with CBC", TLS1_2_VERSION, "ECDHE:!AESGCM:!CHACHA20:!AESCCM:!ARIAGCM:@SECLEVEL=0", false},
        {"TLS 1.2, ECDHE with AES-GCM", TLS1_2_VERSION, "ECDHE+AESGCM", true},
        {"TLS 1.2, ECDHE with ChaCha20-Poly1305", TLS1_2_VERSION, "ECDHE+CHACHA20", true},
        {"TLS 1.3", TLS1_3_VERSION, nullptr, true},
    };
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.name);
        TlsConnection connection(server->port());
        EXPECT_EQ(connection.handshake(offer.version, offer.suites), offer.accepted);
    }
    expectAnswering();
}

// An HTTP/1.1 request names its host in one field; HTTP/1.0 need not.
TEST_F(ServerBoundsTest, AnHttp11RequestWithoutOneHostIsRefused)
{
    struct Case {
        const char* what;
        QByteArray head;
        int status;
    };
    const Case cases[] = {
        {"HTTP/1.1 without Host", "GET /healthz HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
        {"HTTP/1.1 with two", "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: example.org\r\nConnection: close\r\n\r\n", 400},
        {"HTTP/1.1 with one", "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 200},
        {"HTTP/1.0 without", "GET /healthz HTTP/1.0\r\n\r\n", 200},
    };
    for (const Case& c : cases) {
        TlsConnection connection(server->port());
        ASSERT_TRUE(connection.handshake()) << c.what;
        ASSERT_TRUE(connection.send(c.head)) << c.what;
        EXPECT_EQ(connection.read(kWaitMs).status, c.status) << c.what;
    }
}

// Connections that send nothing cost little while they are open, and their memory comes back once
// they have closed, round after round.
TEST_F(ServerBoundsTest, RoundsOfIdleConnectionsGiveTheirMemoryBack)
{
    constexpr int kRounds = 3;
    constexpr int kEach = 500; // under the limit of one address
    expectAnswering();
    const qint64 idle = server->residentBytes();
    ASSERT_GT(idle, 0);
    for (int round = 1; round <= kRounds; ++round) {
        std::vector<std::unique_ptr<TlsConnection>> held;
        for (int i = 0; i < kEach; ++i) {
            held.push_back(std::make_unique<TlsConnection>(server->port()));
            ASSERT_TRUE(held.back()->connected()) << "connection " << i << " of round " << round;
        }
        expectAnswering(); // all accepted by now
        const qint64 open = server->residentBytes();
        held.clear();
        // Back near idle once the server has seen them go; no answer there means it did not come back.
        qint64 after = 0;
        const bool back = waitUntil([&] {
            after = server->residentBytes();
            return after <= idle + idle / 10;
        }, 10000);
        std::printf("round %d: idle %lld KiB, %d idle connections %lld KiB (%lld bytes each), after close %lld KiB\n",
                    round, static_cast<long long>(idle / 1024), kEach, static_cast<long long>(open / 1024),
                    static_cast<long long>((open - idle) / kEach), static_cast<long long>(after / 1024));
        EXPECT_TRUE(back) << "round " << round << ": " << after / 1024 << " KiB after close, idle " << idle / 1024 << " KiB";
    }
}
