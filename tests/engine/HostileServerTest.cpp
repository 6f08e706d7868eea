/*
 * Runs downloads and API calls against loopback servers whose replies are scripted per path, and
 * checks what the client refuses to do on a server's word. The servers live on the test's own
 * event loop, so requests are answered only while waitUntil turns it. Their counters and request
 * lists then show what was really sent, which matters most where nothing should have been.
 * Settings reach the client through environment variables, set before the manager is made and
 * cleared at the end of the test.
 */
#include "app/core/EventManager.h"
#include "app/engine/APIManager.h"
#include "platform/http/FileDownload.h"

#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <functional>

using namespace vellumin;

namespace {

// A loopback HTTP server that answers each request with the bytes a script gives for its path, or
// not at all when the script gives none. It records every request line and Authorization header.
class ScriptedServer {
public:
    using Script = std::function<QByteArray(const QByteArray& path)>;

    explicit ScriptedServer(Script script)
        : m_script(std::move(script))
    {
        // Port 0 lets the system pick a free port, so origin() is meaningful only after this call.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied each time.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }
    QByteArray origin() const { return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()); }

    // Counted on accept, before any bytes are read, so a client that connects and sends nothing
    // HTTP-like still shows up.
    int connections = 0;
    QList<QByteArray> requests;       // "GET /path"
    QList<QByteArray> authorizations; // one per request, empty when none was sent

private:
    void answer(QTcpSocket* socket)
    {
        // A request may arrive in several reads. The bytes are gathered per socket until the blank
        // line that ends the headers; a body is not looked at.
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = pending.left(end).split('\n');
        pending.clear();
        // "GET /x HTTP/1.1" splits into the method, the path and the version. value() gives an
        // empty array for a missing piece, so a malformed line is recorded rather than read out of
        // bounds.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        requests << first.value(0) + ' ' + first.value(1);
        QByteArray authorization;
        for (const QByteArray& line : lines) {
            // Header names ignore case, so the line is lowered for the comparison only; the value
            // is cut from the original after the 14 characters of the name and its colon.
            if (line.toLower().startsWith("authorization:"))
                authorization = line.mid(14).trimmed();
        }
        authorizations << authorization;
        // The script runs after the request is recorded, so requests that get silence are listed
        // too.
        const QByteArray reply = m_script(first.value(1));
        if (reply.isEmpty())
            return; // silence: the connection stays open and nothing comes back
        socket->write(reply);
        // Qt sends what is still waiting to be written before it closes, so the reply is not cut
        // short.
        socket->disconnectFromHost();
    }

    Script m_script;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

QByteArray redirectTo(const QByteArray& location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArray ok(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

struct NoEvents : EventManagerProtocol {
    void logEvent(const QString&, const QVariantMap&) override {}
    void setUserProperty(const QString&, const QString&) override {}
};

struct Download {
    // The outer optional tells whether the completion ran and the inner one whether it carried an
    // error: a set outer with an empty inner means success.
    std::optional<std::optional<QString>> error; // set once the completion ran
    bool wroteData = false;
};

const QString kTemporaryProblem =
    QStringLiteral("There is a temporary problem with the app that we are working to fix right away. Please try again later.");

} // namespace

class HostileServerTest : public TempHomeTest {
protected:
    std::shared_ptr<Download> download(const QByteArray& url, const QString& target)
    {
        // Shared with the completion, so one that arrives after the wait has given up still writes
        // to live memory.
        auto outcome = std::make_shared<Download>();
        platform::FileDownload::start(QUrl::fromEncoded(url), target, nullptr, [outcome](std::optional<QString> error, bool wrote) {
            outcome->error = error;
            outcome->wroteData = wrote;
        });
        // ASSERT_TRUE cannot be used in a function that returns a value, so callers check the
        // error themselves before reading it.
        EXPECT_TRUE(waitUntil([&] { return outcome->error.has_value(); }, 20000)) << url.constData();
        return outcome;
    }
};

TEST_F(HostileServerTest, DownloadsSpeakOnlyHttpAndFollowFewRedirects)
{
    const QString secret = scratchFile(QStringLiteral("private.txt"), "PRIVATE");
    // Stands in for a service that does not speak HTTP. Its script hardly matters, as the test
    // requires that nobody connects.
    ScriptedServer local([](const QByteArray&) { return QByteArray("raw bytes for a local service"); });
    ScriptedServer web([&](const QByteArray& path) -> QByteArray {
        if (path == "/to-file")
            return redirectTo(QUrl::fromLocalFile(secret).toEncoded());
        if (path == "/to-gopher")
            return redirectTo("gopher" + local.origin().mid(4) + "/_PING");
        // Each hop n redirects to n+1 until 11 answers. Starting at /loop/0 takes eleven
        // redirects; /ten takes one to reach /loop/2 and nine more to reach 11, ten in all, which
        // is the most that may succeed.
        if (path.startsWith("/loop/")) {
            const int hop = path.mid(6).toInt();
            return hop >= 11 ? ok("arrived") : redirectTo("/loop/" + QByteArray::number(hop + 1));
        }
        if (path == "/ten")
            return redirectTo("/loop/2");
        return ok("fine");
    });
    struct Case {
        QByteArray url;
        bool succeeds;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(secret).toEncoded(), false},
        {"gopher" + local.origin().mid(4) + "/_PING", false},
        {"dict" + local.origin().mid(4) + "/x", false},
        {web.origin() + "/to-file", false},
        {web.origin() + "/to-gopher", false},
        {web.origin() + "/loop/0", false}, // eleven hops
        {web.origin() + "/ten", true},     // ten hops
    };
    int i = 0;
    for (const Case& c : cases) {
        // A target for each case keeps one download's bytes from being taken for another's.
        const QString target = scratch() + QStringLiteral("/download-%1").arg(i++);
        const auto outcome = download(c.url, target);
        ASSERT_TRUE(outcome->error) << c.url.constData();
        EXPECT_EQ(!outcome->error->has_value(), c.succeeds) << c.url.constData();
        QFile written(target);
        // A target that was never created reads as empty, which is as good as one without the
        // private text.
        const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        EXPECT_FALSE(bytes.contains("PRIVATE")) << c.url.constData();
    }
    EXPECT_EQ(local.connections, 0);
}

TEST_F(HostileServerTest, ServerDownloadUrlOfAFileCopiesNothingIntoOutput)
{
    // The server's reply is played by this file's own URL, passed below as the download address;
    // the file exists and is readable, so only a refusal can keep it out of the output folder.
    const QString secret = scratchFile(QStringLiteral("vellumin.conf"), "credentials=PRIVATE");
    APIManager api(std::make_shared<NoEvents>(), AppSetting());
    std::optional<APIManagerResult<QUrl>> result;
    const File file{FileType{QStringLiteral("wav"), QString()}, QUrl::fromLocalFile(scratch() + QStringLiteral("/a.wav")),
                    FileType{QStringLiteral("mp3"), QString()}, std::nullopt, true};
    api.downloadConvertedFile(file, QString::fromUtf8(QUrl::fromLocalFile(secret).toEncoded()),
                              [&](APIManagerResult<QUrl> r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->isSuccess());
    // The list is also empty when the folder was never created.
    EXPECT_TRUE(QDir(home() + QStringLiteral("/Documents/Output")).entryList(QDir::Files).isEmpty());
}

TEST_F(HostileServerTest, CredentialStaysWithTheApiOrigin)
{
    // This host would give a perfectly good answer, so a failed check below comes from not
    // following the redirect and not from a bad reply.
    ScriptedServer elsewhere([](const QByteArray&) { return ok(R"({"conversion_id":"1","state":"converting","known_progress":false})"); });
    ScriptedServer api([&](const QByteArray& path) -> QByteArray {
        if (path.startsWith("/api/v2/conversions/moved"))
            return redirectTo(elsewhere.origin() + "/steal/");
        // The target has no host, so it resolves against the API's own origin and the second
        // request ends in the normal reply.
        if (path.startsWith("/api/v2/conversions/here"))
            return redirectTo("/api/v2/conversions/1/");
        return ok(R"({"conversion_id":"1","state":"converting","known_progress":false})");
    });
    qputenv("VELLUMIN_SERVER_URL", api.origin() + "/api/v2/");
    APIManager manager(std::make_shared<NoEvents>(), AppSetting());
    const auto check = [&](const QString& id) {
        std::optional<APIManagerResult<ConvertingResponseModel>> result;
        manager.checkConversionStatus(id, [&](APIManagerResult<ConvertingResponseModel> r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); })) << id.toStdString();
        return result;
    };

    // A redirect within the origin is followed; one to another host is not.
    EXPECT_TRUE(check(QStringLiteral("here"))->isSuccess());
    const auto moved = check(QStringLiteral("moved"));
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->isSuccess());
    EXPECT_EQ(moved->error(), kTemporaryProblem);
    EXPECT_EQ(elsewhere.connections, 0);

    // Identifiers from the server stay one segment of the API's path.
    const int before = static_cast<int>(api.requests.size());
    check(QStringLiteral("../../../x"));
    check(QStringLiteral("a/b?c#d"));
    // With no slash to escape, ".." would still climb one level as a path segment, so it must fail
    // without a request; it is missing from the four expected below.
    EXPECT_FALSE(check(QStringLiteral(".."))->isSuccess());
    manager.deleteConversion(QStringLiteral("../../x"));
    manager.confirmConversion(QStringLiteral("../y"));
    // These two calls give the test no completion to wait for, so it waits for the server to have
    // seen the requests.
    ASSERT_TRUE(waitUntil([&] { return api.requests.size() >= before + 4; }));
    QList<QByteArray> seen = api.requests.mid(before);
    std::sort(seen.begin(), seen.end()); // the last two travel side by side
    // Comparing the full list shows both that the slashes, question mark and hash were escaped and
    // that no extra request was sent.
    EXPECT_EQ(seen, (QList<QByteArray>{"DELETE /api/v2/conversions/..%2F..%2Fx", "GET /api/v2/confirm/..%2Fy",
                                       "GET /api/v2/conversions/..%2F..%2F..%2Fx/", "GET /api/v2/conversions/a%2Fb%3Fc%23d/"}));
    // Covers the redirected request as well: following a redirect within the origin keeps the
    // credential.
    for (const QByteArray& authorization : api.authorizations)
        EXPECT_TRUE(authorization.startsWith("Basic "));
    qunsetenv("VELLUMIN_SERVER_URL");
}

TEST_F(HostileServerTest, SilentServersTimeOut)
{
    // An empty reply makes the server accept and record the request but never answer, so only the
    // client's timeout can end it.
    ScriptedServer silent([](const QByteArray&) { return QByteArray(); });
    qputenv("VELLUMIN_NETWORK_TIMEOUT", "1");
    qputenv("VELLUMIN_SERVER_URL", silent.origin() + "/api/v2/");
    APIManager manager(std::make_shared<NoEvents>(), AppSetting());

    std::optional<APIManagerResult<ConvertingResponseModel>> status;
    manager.checkConversionStatus(QStringLiteral("1"), [&](APIManagerResult<ConvertingResponseModel> r) { status = r; });
    std::optional<APIManagerResult<ConvertingResponseModel>> started;
    const File file{FileType{QStringLiteral("wav"), QString()}, QUrl::fromLocalFile(scratch() + QStringLiteral("/a.wav")),
                    FileType{QStringLiteral("mp3"), QString()}, std::nullopt, true};
    manager.requestConversion(file, QUrl(QStringLiteral("https://objects.example/a.wav")), 10,
                              [&](APIManagerResult<ConvertingResponseModel> r) { started = r; });
    // This call turns the event loop until its own download ends, and the two API requests started
    // above run out their time alongside it.
    const auto fetched = download(silent.origin() + "/file.mp3", scratch() + QStringLiteral("/file.mp3"));

    ASSERT_TRUE(waitUntil([&] { return status && started; }, 20000));
    EXPECT_EQ(status->error(), kTemporaryProblem);
    EXPECT_EQ(started->error(), kTemporaryProblem);
    ASSERT_TRUE(fetched->error);
    EXPECT_TRUE(fetched->error->has_value());
    // Nothing came back, so the completion must not claim that data was written.
    EXPECT_FALSE(fetched->wroteData);
    // The environment belongs to the whole process, and later tests would otherwise inherit this
    // server and its short timeout.
    qunsetenv("VELLUMIN_SERVER_URL");
    qunsetenv("VELLUMIN_NETWORK_TIMEOUT");
}
