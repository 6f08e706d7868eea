/*
 * Plays the conversion service for tests with two loopback servers: a plain HTTP one for the API
 * and a TLS one for downloads. A start request creates a job with its result bytes, status
 * requests count its polls until the chosen ending is due, and a complete reply names a download
 * that the TLS server looks up by job id. Both servers share the job map, and the public fields
 * steer the replies and record the requests. The handlers run on the Qt event loop, so a test has
 * to keep that loop running while it waits.
 */
#include "tests/support/TestConversionServer.h"

#include "tests/support/ZipFixture.h"

#include <QFile>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

namespace {

// A file that can't be opened gives empty bytes, not an error, so a wrong name shows up later as a
// certificate or key that doesn't load.
QByteArray readData(const QString& name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR) + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// start() answers 400 when one of these is absent; an empty value still counts as present.
const QStringList kRequiredFields = {QStringLiteral("app_id"),   QStringLiteral("app_version"),
                                     QStringLiteral("country"),  QStringLiteral("filename"),
                                     QStringLiteral("filesize"), QStringLiteral("input_filetype"),
                                     QStringLiteral("language"), QStringLiteral("output_filetype"),
                                     QStringLiteral("url")};

} // namespace

void TestConversionServer::trust()
{
    // The default configuration is copied, extended and set again, so the authorities already in
    // it stay. The change reaches connections that take the default configuration afterwards.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromData(readData(QStringLiteral("loopback-cert.pem"))));
    QSslConfiguration::setDefaultConfiguration(configuration);
}

TestConversionServer::TestConversionServer()
{
    m_clock.start();
    m_api.route(QStringLiteral("/api/v2/conversions/"), QHttpServerRequest::Method::Post,
                [this](const QHttpServerRequest& request) { return start(request); });
    // The status path ends in a slash and the delete path below does not; the client has to use
    // each form as written.
    m_api.route(QStringLiteral("/api/v2/conversions/<arg>/"), QHttpServerRequest::Method::Get,
                [this](const QString& id, const QHttpServerRequest& request) { return status(id, request); });
    m_api.route(QStringLiteral("/api/v2/conversions/<arg>"), QHttpServerRequest::Method::Delete,
                [this](const QString& id, const QHttpServerRequest& request) {
                    // The reply is 204 either way, so a test has to look at deleted and refused to
                    // learn whether the request carried the right credentials. The job itself
                    // stays in m_jobs.
                    if (authorized(request))
                        deleted << id;
                    return QHttpServerResponse(QHttpServerResponder::StatusCode::NoContent);
                });
    m_api.route(QStringLiteral("/api/v2/confirm/<arg>"), QHttpServerRequest::Method::Get,
                [this](const QString& id, const QHttpServerRequest& request) {
                    if (authorized(request))
                        confirmed << id;
                    return QHttpServerResponse(QHttpServerResponder::StatusCode::Ok);
                });
    // Port 0 lets the system pick a free port, so several servers can run side by side; baseUrl()
    // and tlsOrigin() pass on the ports chosen.
    m_apiPort = m_api.listen(QHostAddress::LocalHost, 0);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(readData(QStringLiteral("loopback-cert.pem"))));
    tls.setPrivateKey(QSslKey(readData(QStringLiteral("loopback-key.pem")), QSsl::Rsa));
    m_files.setSslConfiguration(tls);
    // QSslServer queues a connection once its TLS handshake is done, so serveFile gets a socket
    // that is ready for plain reads and writes. The cast holds because QSslServer creates
    // QSslSocket objects.
    connect(&m_files, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_files.nextPendingConnection())
            serveFile(static_cast<QSslSocket*>(socket));
    });
    m_files.listen(QHostAddress::LocalHost, 0);
    m_filesPort = m_files.serverPort();
}

TestConversionServer::~TestConversionServer()
{
    // Only the server that set the variables removes them, so destroying one used by its URL alone
    // leaves the environment as it was. The certificate added by trust() stays for the rest of the
    // process.
    if (m_servesThisProcess) {
        qunsetenv("VELLUMIN_SERVER_URL");
        qunsetenv("VELLUMIN_SERVER_CA");
    }
}

void TestConversionServer::serveThisProcess()
{
    trust();
    qputenv("VELLUMIN_SERVER_URL", baseUrl().toUtf8());
    qputenv("VELLUMIN_SERVER_CA", QByteArray(TEST_DATA_DIR "/loopback-cert.pem"));
    m_servesThisProcess = true;
}

void TestConversionServer::serveFile(QSslSocket* socket)
{
    // The socket deletes itself on disconnect, and the timer made below goes with it as its child.
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
        // peek leaves the bytes in the buffer, so a request head that arrives in two parts is seen
        // whole on the second readyRead. The bytes are consumed only once the blank line is there.
        const QByteArray head = socket->peek(8192);
        if (!head.contains("\r\n\r\n"))
            return;
        socket->readAll();
        // GET /files/<id>/<name> HTTP/1.1
        const QList<QByteArray> parts = head.left(head.indexOf("\r\n")).split(' ');
        // "/files/job1/result.pdf" splits into "", "files", "job1" and "result.pdf", so the id is
        // at index 2. value() gives an empty string for a shorter path, which ends in the 404
        // below.
        const QList<QByteArray> path = parts.value(1).split('/');
        const auto job = m_jobs.constFind(QString::fromUtf8(path.value(2)));
        if (job == m_jobs.constEnd()) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const bool broken = ending == Ending::downloadError;
        const QByteArray body = broken ? QByteArray("<html><body>Internal Server Error</body></html>") : job->result;
        // Kept before sending, so it holds the whole body even when the client leaves halfway.
        lastServed = body;
        socket->write((broken ? "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\nContent-Length: "
                              : "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: ") +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
        // Paced, a piece every few milliseconds, so that a client can go away in the middle.
        auto offset = std::make_shared<qsizetype>(0);
        auto* pace = new QTimer(socket);
        // Each tick sends at most 1 MiB, and none while 1 MiB or more is still unsent: a body of
        // 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB. The offset is shared because the lambda
        // outlives this handler. An empty body ends on the first tick, and disconnectFromHost
        // still lets written bytes drain.
        connect(pace, &QTimer::timeout, socket, [socket, body, offset, pace] {
            if (*offset < body.size() && socket->bytesToWrite() < 1024 * 1024) {
                const qsizetype n = std::min<qsizetype>(1024 * 1024, body.size() - *offset);
                socket->write(body.constData() + *offset, n);
                *offset += n;
            }
            if (*offset >= body.size()) {
                pace->stop();
                socket->disconnectFromHost();
            }
        });
        pace->start(5);
    });
}

QString TestConversionServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api/v2/").arg(m_apiPort);
}

QString TestConversionServer::tlsOrigin() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_filesPort);
}

// Each failed check adds to refused, so a handler should call this once per request.
bool TestConversionServer::authorized(const QHttpServerRequest& request)
{
    const QByteArray expected = "Basic " + QByteArray("zqlmrnt:#Tk7Wd2Qm9Lx4Rvp").toBase64();
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0 && value == expected)
            return true;
    }
    ++refused;
    return false;
}

QHttpServerResponse TestConversionServer::start(const QHttpServerRequest& request)
{
    if (!authorized(request))
        return QHttpServerResponse(QByteArray("text/html"), QByteArray("<html>401</html>"),
                                   QHttpServerResponder::StatusCode::Unauthorized);
    const QUrlQuery query(QString::fromUtf8(request.body()));
    QMap<QString, QString> form;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        form.insert(key, value);
    // Recorded before the fields are checked, so a test can see a form that was turned down with
    // 400. Requests without authorization never get this far.
    starts.push_back(form);
    for (const QString& field : kRequiredFields) {
        if (!form.contains(field))
            return QHttpServerResponse(QByteArray("text/html"), QByteArray("<html>missing field</html>"),
                                       QHttpServerResponder::StatusCode::BadRequest);
    }
    if (startReply == StartReply::htmlErrorPage)
        return QHttpServerResponse(QByteArray("text/html"), QByteArray("<html><body>Bad Gateway</body></html>"),
                                   QHttpServerResponder::StatusCode::BadGateway);

    // Jobs are never removed from the map, so its size plus one gives a new id each time: job1,
    // job2 and so on.
    const QString id = QStringLiteral("job%1").arg(m_jobs.size() + 1);
    Job& job = m_jobs[id];
    job.form = form;
    // The "conversion" gives back the input's bytes, fetched as a real server would.
    const QUrl source(form.value(QStringLiteral("url")));
    if (source.isLocalFile()) {
        QFile input(source.toLocalFile());
        job.result = input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
        job.fetched = true;
    } else if (source.host() == QStringLiteral("127.0.0.1")) {
        QNetworkReply* reply = m_network.get(QNetworkRequest(source));
        // The fetch ends after this function has returned, so the lambda finds the job by id
        // instead of holding the local reference. Until fetched is set, status() keeps reporting a
        // running state.
        connect(reply, &QNetworkReply::finished, this, [this, reply, id] {
            reply->deleteLater();
            m_jobs[id].result = reply->readAll();
            m_jobs[id].fetched = true;
        });
    } else {
        job.result = "fetched from the web";
        job.fetched = true;
    }
    if (!resultFile.isEmpty()) {
        QFile made(resultFile);
        job.result = made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
    }
    // Halving rounds down: 101 bytes leave 50.
    if (cut == Cut::half)
        job.result.truncate(job.result.size() / 2);
    else if (cut == Cut::all)
        job.result.clear();
    if (ending == Ending::zip || ending == Ending::brokenZip) {
        // The directory and its archive vanish at the end of this block, so the bytes are read
        // into the job first.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.zip"));
        ZipFixture::write(path, {{QStringLiteral("A.txt"), "one"}, {QStringLiteral("b.txt"), "second entry"}});
        QFile zip(path);
        zip.open(QIODevice::ReadOnly);
        job.result = zip.readAll();
        // Both texts are 12 bytes long, so sizes and offsets in the archive still fit and only the
        // checksum of the second entry is wrong.
        if (ending == Ending::brokenZip) // entries are stored as they are: the bytes are there to spoil
            job.result.replace("second entry", "spoilt entry");
    }
    const QJsonObject model{{QStringLiteral("conversion_id"), id},
                            {QStringLiteral("state"), QStringLiteral("importing")},
                            {QStringLiteral("known_progress"), false}};
    // With status500WithModel the job exists all the same and can be polled, so a client that
    // reads the body of the 500 can carry on.
    return QHttpServerResponse(model, startReply == StartReply::status500WithModel
                                          ? QHttpServerResponder::StatusCode::InternalServerError
                                          : QHttpServerResponder::StatusCode::Ok);
}

QHttpServerResponse TestConversionServer::status(const QString& id, const QHttpServerRequest& request)
{
    // Noted before the checks, so polls that are turned down count too. The values are
    // milliseconds since the server was made; their differences give the client's polling
    // interval.
    statusTimesMs.push_back(m_clock.elapsed());
    if (!authorized(request) || !m_jobs.contains(id))
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    Job& job = m_jobs[id];
    QJsonObject model{{QStringLiteral("conversion_id"), id}, {QStringLiteral("known_progress"), true},
                      {QStringLiteral("progress"), progress}};
    // The counter is compared before it goes up. With runningPolls at 2, the first poll compares 0
    // and says importing, the second compares 1 and says converting, and the third compares 2 and
    // gets the ending if the input has been fetched.
    if (job.polls++ < runningPolls || !job.fetched || ending == Ending::never) {
        model.insert(QStringLiteral("state"), job.polls % 2 ? QStringLiteral("importing") : QStringLiteral("converting"));
        return QHttpServerResponse(model);
    }
    const QString output = job.form.value(QStringLiteral("output_filetype"));
    switch (ending) {
    case Ending::failed:
        model.insert(QStringLiteral("state"), QStringLiteral("failed"));
        model.insert(QStringLiteral("localized_error_message"), failedHtml);
        break;
    case Ending::completeWithoutUrl:
        model.insert(QStringLiteral("state"), QStringLiteral("complete"));
        break;
    case Ending::unknownState:
        model.insert(QStringLiteral("state"), QStringLiteral("paused"));
        break;
    case Ending::complete:
    case Ending::zip:
    case Ending::brokenZip:
    // Has returned above already; it is listed so that the switch names each ending.
    case Ending::never:
    case Ending::downloadError:
        model.insert(QStringLiteral("state"), QStringLiteral("complete"));
        // Plain http: the client must fetch it over TLS.
        model.insert(QStringLiteral("download_url"),
                     QStringLiteral("http://%1/files/%2/result.%3").arg(tlsOrigin(), id, ending == Ending::zip || ending == Ending::brokenZip ? QStringLiteral("zip") : output));
        break;
    }
    return QHttpServerResponse(model);
}
