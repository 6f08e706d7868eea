#include "server/ApiServer.h"

#include "platform/MainThread.h"
#include "server/JobScheduler.h"
#include "server/JobStore.h"
#include "server/Metrics.h"
#include "server/ServerLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <fstream>
#include <sys/socket.h>

namespace server {

namespace {

constexpr char kApi[] = "/api/v2/";
// A form of the client is a few hundred bytes; nothing larger is read.
constexpr size_t kMaxRequestBody = 64 * 1024;
constexpr int kRetryAfterSeconds = 30;
// The head of any request of ours is a few hundred bytes; a client never sends more than a few dozen fields.
constexpr size_t kMaxHeaderCount = 100;
constexpr size_t kMaxHeaderBytes = 16 * 1024;
// The library gives every connection, from its TLS handshake on, a worker of its own; enough of them
// that a few hundred idle or slow sockets leave the rest answering.
constexpr size_t kWorkers = 256;
// Each read of a handshake or a head waits at most this long.
constexpr time_t kReadTimeoutSeconds = 10;
constexpr int kListenBacklog = 512;

QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes);
    return QString::fromLatin1(raw.toHex());
}

std::string json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The model the client decodes; an ended job that the client may still ask about reads as failed.
QJsonObject model(const JobStore::Job& job, const QString& downloadUrl)
{
    QJsonObject reply{{QStringLiteral("conversion_id"), job.id}, {QStringLiteral("output_filetype"), job.outputType}};
    auto failed = [&](const QString& text) {
        reply.insert(QStringLiteral("state"), QStringLiteral("failed"));
        reply.insert(QStringLiteral("known_progress"), false);
        reply.insert(QStringLiteral("error_message"), text);
        reply.insert(QStringLiteral("localized_error_message"), QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()));
    };
    switch (job.state) {
    case JobStore::State::queued:
    case JobStore::State::importing:
        reply.insert(QStringLiteral("state"), QStringLiteral("importing"));
        reply.insert(QStringLiteral("known_progress"), false);
        break;
    case JobStore::State::converting:
        reply.insert(QStringLiteral("state"), QStringLiteral("converting"));
        reply.insert(QStringLiteral("known_progress"), job.progress.has_value());
        if (job.progress)
            reply.insert(QStringLiteral("progress"), QString::number(*job.progress, 'f', 1));
        break;
    case JobStore::State::exporting:
        reply.insert(QStringLiteral("state"), QStringLiteral("exporting"));
        reply.insert(QStringLiteral("known_progress"), false);
        break;
    case JobStore::State::complete:
        reply.insert(QStringLiteral("state"), QStringLiteral("complete"));
        reply.insert(QStringLiteral("known_progress"), true);
        reply.insert(QStringLiteral("progress"), QStringLiteral("100"));
        reply.insert(QStringLiteral("download_url"), downloadUrl);
        break;
    case JobStore::State::failed:
        failed(job.error.isEmpty() ? QStringLiteral("The conversion failed.") : job.error);
        break;
    case JobStore::State::cancelled:
        failed(QStringLiteral("The conversion was cancelled."));
        break;
    case JobStore::State::expired:
        failed(QStringLiteral("The files of this conversion have been deleted."));
        break;
    }
    return reply;
}

// Answers, then ends the connection. The library keeps a connection for another request unless
// writing the answer fails, so the answer is written whole and then reported as failed.
void endAfter(httplib::Response& response, int status, std::string body)
{
    response.status = status;
    response.set_header("Connection", "close");
    auto text = std::make_shared<const std::string>(std::move(body));
    response.set_chunked_content_provider(text->empty() ? "text/plain" : "application/json",
                                          [text](size_t, httplib::DataSink& sink) {
                                              if (!text->empty())
                                                  sink.write(text->data(), text->size());
                                              sink.done();
                                              return false;
                                          });
}

const QStringList kRequiredFields = {QStringLiteral("input_filetype"), QStringLiteral("output_filetype"),
                                     QStringLiteral("url")};

} // namespace

ApiServer::ApiServer(const ServerConfig& config, JobStore& store, JobScheduler& scheduler, Metrics& metrics)
    : m_config(config)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_metrics(metrics)
    , m_authorization(config.credentials)
{
}

ApiServer::~ApiServer()
{
    stop();
}

std::optional<QString> ApiServer::start(int* boundPort)
{
    if (m_config.plainHttp) {
        m_server = std::make_unique<httplib::Server>();
    } else {
        const QByteArray certificate = QFile::encodeName(m_config.certificatePath());
        const QByteArray key = QFile::encodeName(m_config.keyPath());
        m_server = std::make_unique<httplib::SSLServer>(certificate.constData(), key.constData());
    }
    if (!m_server->is_valid())
        return QStringLiteral("the TLS certificate or key could not be loaded");
    m_server->set_payload_max_length(kMaxRequestBody);
    m_server->set_read_timeout(kReadTimeoutSeconds, 0);
    m_server->set_write_timeout(60, 0);
    // The library takes ownership of the queue it is handed.
    m_server->new_task_queue = [] { return std::make_unique<httplib::ThreadPool>(kWorkers).release(); };
    m_server->set_socket_options([this](int socket) {
        httplib::default_socket_options(socket);
        m_listenSocket = socket;
    });
    m_server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return screen(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                         : httplib::Server::HandlerResponse::Handled;
    });
    routes();
    const std::string host = m_config.listenHost.toStdString();
    int port = m_config.listenPort;
    if (port == 0)
        port = m_server->bind_to_any_port(host);
    else if (!m_server->bind_to_port(host, port))
        port = -1;
    if (port <= 0)
        return QStringLiteral("could not listen on %1:%2").arg(m_config.listenHost).arg(m_config.listenPort);
    // The library listens with a backlog of 5; a second listen() on the bound socket raises it.
    if (m_listenSocket < 0 || ::listen(m_listenSocket, kListenBacklog) != 0)
        return QStringLiteral("could not listen on %1:%2").arg(m_config.listenHost).arg(m_config.listenPort);
    *boundPort = port;
    m_boundPort = port;
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    return std::nullopt;
}

void ApiServer::stop()
{
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool ApiServer::authorized(const httplib::Request& request, httplib::Response& response) const
{
    if (m_authorization.accepts(QByteArray::fromStdString(request.get_header_value("Authorization"))))
        return true;
    response.status = 401;
    response.set_header("WWW-Authenticate", "Basic realm=\"vellumin-server\"");
    return false;
}

bool ApiServer::screen(const httplib::Request& request, httplib::Response& response) const
{
    // Only the head has been read here: whatever is refused costs no body.
    auto refuse = [&](int status, const char* text) {
        endAfter(response, status, json({{QStringLiteral("error"), QString::fromLatin1(text)}}));
        return false;
    };
    size_t headerBytes = request.target.size() + request.method.size();
    for (const auto& [name, value] : request.headers)
        headerBytes += name.size() + value.size() + 4;
    if (request.headers.size() > kMaxHeaderCount || headerBytes > kMaxHeaderBytes)
        return refuse(431, "the request head is too large");
    // A body of ours always comes with its length; a chunked one could only be counted while it is read.
    if (request.has_header("Transfer-Encoding"))
        return refuse(413, "a request body must come with its Content-Length");
    if (request.get_header_value_count("Content-Length") > 1)
        return refuse(400, "more than one Content-Length");
    const std::string declared = request.get_header_value("Content-Length");
    if (!declared.empty()) {
        const bool digits = declared.size() <= 19 &&
                            std::all_of(declared.begin(), declared.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoull(declared) > kMaxRequestBody)
            return refuse(413, "the request body is too large");
    }
    // The download carries its secret in the address, health and metrics carry none.
    const std::string api = kApi;
    if (request.path.starts_with(api) && !request.path.starts_with(api + "files/") && !authorized(request, response)) {
        // A body that follows stays unread, and must not be taken for the next request.
        if (!declared.empty() && declared != "0")
            endAfter(response, response.status, {});
        return false;
    }
    return true;
}

QString ApiServer::downloadBase(const httplib::Request& request) const
{
    if (!m_config.publicUrl.isEmpty())
        return m_config.publicUrl;
    // The address the client used; only characters of a host and a port are taken from it.
    static const QRegularExpression kHost(QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$|^\\[[0-9A-Fa-f:.]+\\](:[0-9]{1,5})?$"));
    QString host = q(request.get_header_value("Host"));
    if (!kHost.match(host).hasMatch())
        host = QStringLiteral("%1:%2").arg(m_config.listenHost).arg(m_boundPort);
    return (m_config.plainHttp ? QStringLiteral("http://") : QStringLiteral("https://")) + host + QLatin1String(kApi);
}

void ApiServer::routes()
{
    httplib::Server& s = *m_server;
    const std::string api = kApi;
    s.Post(api + "conversions/", [this](const httplib::Request& request, httplib::Response& response) {
        if (authorized(request, response))
            startConversion(request, response);
    });
    s.Get(api + R"(conversions/([A-Za-z0-9]{1,64})/)", [this](const httplib::Request& request, httplib::Response& response) {
        if (authorized(request, response))
            status(q(request.matches[1]), request, response);
    });
    s.Delete(api + R"(conversions/([A-Za-z0-9]{1,64}))", [this](const httplib::Request& request, httplib::Response& response) {
        if (!authorized(request, response))
            return;
        const QString id = q(request.matches[1]);
        platform::MainThread::post([scheduler = &m_scheduler, id] { scheduler->cancel(id); });
        response.status = 204;
    });
    s.Get(api + R"(confirm/([A-Za-z0-9]{1,64}))", [this](const httplib::Request& request, httplib::Response& response) {
        if (!authorized(request, response))
            return;
        const QString id = q(request.matches[1]);
        platform::MainThread::post([scheduler = &m_scheduler, id] { scheduler->confirm(id); });
        response.status = 200;
    });
    // The download carries no authorization: the address itself holds a secret token.
    s.Get(api + R"(files/([A-Za-z0-9]{1,64})/([0-9a-f]{1,128})/result\.([A-Za-z0-9]{1,16}))",
          [this](const httplib::Request& request, httplib::Response& response) {
              download(q(request.matches[1]), q(request.matches[2]), q(request.matches[3]), response);
          });
    s.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok\n", "text/plain");
    });
    s.Get("/metrics", [this](const httplib::Request& request, httplib::Response& response) {
        if (m_config.metricsNeedCredential && !authorized(request, response))
            return;
        response.set_content(m_metrics.render(m_store, m_scheduler.running()).toStdString(),
                             "text/plain; version=0.0.4");
    });
}

void ApiServer::startConversion(const httplib::Request& request, httplib::Response& response)
{
    // Form encoding may write a space as '+'; a real '+' arrives escaped.
    QString body = q(request.body);
    body.replace(QLatin1Char('+'), QLatin1Char(' '));
    const QUrlQuery form(body);
    for (const QString& field : kRequiredFields) {
        if (form.queryItemValue(field, QUrl::FullyDecoded).isEmpty()) {
            response.status = 400;
            response.set_content(json({{QStringLiteral("error"), QStringLiteral("missing field %1").arg(field)}}),
                                 "application/json");
            return;
        }
    }
    // Types are file extensions; anything else (a newline among them) would reach the log and the table.
    static const QRegularExpression kType(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    for (const QString& field : {QStringLiteral("input_filetype"), QStringLiteral("output_filetype")}) {
        if (!kType.match(form.queryItemValue(field, QUrl::FullyDecoded).trimmed()).hasMatch()) {
            response.status = 400;
            response.set_content(json({{QStringLiteral("error"), QStringLiteral("%1 is not a file type").arg(field)}}),
                                 "application/json");
            return;
        }
    }
    std::unique_lock admission(m_admission);
    if (m_store.count(JobStore::State::queued) >= m_config.maxQueued) {
        m_metrics.jobRefused();
        response.status = 503;
        response.set_header("Retry-After", std::to_string(kRetryAfterSeconds));
        response.set_content(json({{QStringLiteral("error"), QStringLiteral("too many jobs waiting")}}), "application/json");
        return;
    }
    JobStore::Job job;
    job.id = randomHex(16);
    job.token = randomHex(16);
    job.inputType = form.queryItemValue(QStringLiteral("input_filetype"), QUrl::FullyDecoded).trimmed();
    job.outputType = form.queryItemValue(QStringLiteral("output_filetype"), QUrl::FullyDecoded).trimmed();
    job.url = form.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded);
    job.inputSize = form.queryItemValue(QStringLiteral("filesize")).toLongLong();
    job.created = JobStore::now();
    const bool inserted = m_store.insert(job);
    admission.unlock();
    if (!inserted) {
        response.status = 500;
        response.set_content(json({{QStringLiteral("error"), QStringLiteral("the job could not be stored")}}),
                             "application/json");
        return;
    }
    logLine(QStringLiteral("job %1 queued %2 to %3, %4 bytes").arg(job.id, job.inputType, job.outputType).arg(job.inputSize));
    platform::MainThread::post([scheduler = &m_scheduler] { scheduler->wake(); });
    response.set_content(json(model(job, {})), "application/json");
}

void ApiServer::status(const QString& id, const httplib::Request& request, httplib::Response& response)
{
    const auto job = m_store.find(id);
    if (!job) {
        response.status = 404;
        response.set_content(json({{QStringLiteral("error"), QStringLiteral("no such conversion")}}), "application/json");
        return;
    }
    const QString url = job->state == JobStore::State::complete ? m_scheduler.downloadUrl(*job, downloadBase(request)) : QString();
    response.set_content(json(model(*job, url)), "application/json");
}

void ApiServer::download(const QString& id, const QString& token, const QString& extension, httplib::Response& response)
{
    const auto job = m_store.find(id);
    const QByteArray given = token.toLatin1();
    const QByteArray expected = job ? job->token.toLatin1() : QByteArray(given.size(), '\0');
    const bool tokenMatches = given.size() == expected.size() &&
                              CRYPTO_memcmp(given.constData(), expected.constData(), static_cast<size_t>(given.size())) == 0;
    if (!job || !tokenMatches || job->state != JobStore::State::complete || extension != job->resultExtension) {
        response.status = 404;
        return;
    }
    const QString path = m_scheduler.jobFolder(id) + QStringLiteral("/result.") + job->resultExtension;
    // Opened now: a confirm that deletes the file while it is sent does not cut the transfer short.
    auto file = std::make_shared<std::ifstream>(QFile::encodeName(path).toStdString(), std::ios::binary);
    if (!*file) {
        response.status = 404;
        return;
    }
    file->seekg(0, std::ios::end);
    const auto size = static_cast<size_t>(file->tellg());
    file->seekg(0);
    response.set_content_provider(size, "application/octet-stream",
                                  [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                      std::vector<char> buffer(std::min<size_t>(length, 256 * 1024));
                                      file->seekg(static_cast<std::streamoff>(offset));
                                      file->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                      const auto got = static_cast<size_t>(file->gcount());
                                      return got > 0 && sink.write(buffer.data(), got);
                                  });
}

} // namespace server
