/*
 * Serves the conversion API in two stages. screen() sees only a request's head and may refuse it,
 * or answer a health check, before the body is read; answer() then routes the complete request to
 * a handler. Handlers read and add jobs in the store directly, while cancelling, confirming and
 * waking are posted to the main thread, where the scheduler runs. Store calls can report that the
 * table is not answering, which becomes a 503 with a retry time, distinct from a job that doesn't
 * exist.
 */
#include "server/ApiServer.h"

#include "platform/MainThread.h"
#include "server/ApiRoutes.h"
#include "server/ConversionForm.h"
#include "server/JobScheduler.h"
#include "server/JobStore.h"
#include "server/Metrics.h"
#include "server/JobTexts.h"
#include "server/ServerLog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>

namespace server {

namespace {

// Shared with the route table, so the credential check and the download links use the same prefix
// as the routes.
constexpr const char* kApi = ApiRoutes::kApi;
// A form of the client is a few hundred bytes; nothing larger is read.
constexpr size_t kMaxRequestBody = 64 * 1024;
constexpr int kRetryAfterSeconds = 30;
// A stalled database is usually back sooner than a full queue empties.
constexpr int kTableRetryAfterSeconds = 5;

HttpSite::Limits limits(const ServerConfig& config)
{
    HttpSite::Limits limits;
    limits.connectionsPerAddress = config.connectionsPerAddress;
    // The head of any request of ours is a few hundred bytes; a client never sends more than a few dozen fields.
    limits.headBytes = 16 * 1024;
    limits.headerCount = 100;
    limits.bodyBytes = kMaxRequestBody;
    return limits;
}

// The text is twice as long as the byte count: 16 bytes give 32 lowercase hex digits, which fits
// the route patterns for a job's id and token.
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

// The model the client decodes; an ended job that the client may still ask about reads as failed,
// in the language the job was asked in.
QJsonObject model(const JobStore::Job& job, const QString& downloadUrl)
{
    auto translated = [&job](const char* englishText) { return JobTexts::text(job.language, englishText); };
    QJsonObject reply{{QStringLiteral("conversion_id"), job.id}, {QStringLiteral("output_filetype"), job.outputType}};
    // Both messages carry the same text, but the localized one is markup, so the text is escaped
    // before it is wrapped in a paragraph.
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
        // Without a figure the reply has known_progress false and no progress field. With one, the
        // figure is sent as text with one decimal: 41.57 becomes "41.6".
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
        // A job's own error text is passed on as stored; only an empty one is replaced by the
        // general, translated sentence.
        failed(job.error.isEmpty() ? translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The conversion failed.")) : job.error);
        break;
    case JobStore::State::cancelled:
        failed(translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The conversion was cancelled.")));
        break;
    case JobStore::State::expired:
        failed(translated(QT_TRANSLATE_NOOP("Localizable_Rezuvaz", "The files of this conversion have been deleted.")));
        break;
    }
    return reply;
}

HttpResponse jsonAnswer(const QJsonObject& object, int status = 200)
{
    return HttpResponse::content(json(object), "application/json", status);
}

HttpResponse jsonError(int status, const QString& text)
{
    return jsonAnswer({{QStringLiteral("error"), text}}, status);
}

// The one answer for a store that gave no reply in time. It has to stay apart from a 404, which
// would tell the client that its conversion is gone.
HttpResponse tableNotAnswering()
{
    HttpResponse busy = jsonError(503, QStringLiteral("the job table is not answering"));
    busy.headers.emplace_back("Retry-After", std::to_string(kTableRetryAfterSeconds));
    return busy;
}

// A 401 has to name the scheme it wants; the WWW-Authenticate header is what tells a client to
// send Basic credentials.
HttpResponse unauthorized()
{
    HttpResponse response;
    response.status = 401;
    response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"vellumin-server\"");
    return response;
}

HttpResponse empty(int status)
{
    HttpResponse response;
    response.status = status;
    return response;
}

} // namespace

// The configuration, store, scheduler and metrics are held by reference and must outlive this
// object. The credentials are different: m_authorization makes its digest here, so a later change
// to them in the configuration has no effect. Both handlers capture this.
ApiServer::ApiServer(const ServerConfig& config, JobStore& store, JobScheduler& scheduler, Metrics& metrics)
    : m_config(config)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_metrics(metrics)
    , m_authorization(config.credentials)
    , m_http(HttpSite::Handlers{[this](const HttpRequest& head) { return screen(head); },
                                [this](const HttpRequest& request) { return answer(request); }},
             limits(config))
{
}

ApiServer::~ApiServer()
{
    stop();
}

// Certificate and key are handed over only when plain HTTP is off. *boundPort is written on
// success alone, and the port is also kept for downloadBase(), which needs it when the Host field
// can't be used.
std::optional<QString> ApiServer::start(int* boundPort)
{
    std::optional<HttpServer::Tls> tls;
    if (!m_config.plainHttp)
        tls = HttpServer::Tls{QFile::encodeName(m_config.certificatePath()).toStdString(),
                              QFile::encodeName(m_config.keyPath()).toStdString()};
    int port = 0;
    if (const auto error = m_http.start(m_config.listenHost.toStdString(), m_config.listenPort, tls, &port))
        return QString::fromStdString(*error);
    *boundPort = port;
    m_boundPort = port;
    return std::nullopt;
}

void ApiServer::stop()
{
    m_http.stop();
}

bool ApiServer::authorized(const HttpRequest& request) const
{
    return m_authorization.accepts(QByteArray::fromStdString(request.header("Authorization")));
}

std::optional<HttpResponse> ApiServer::screen(const HttpRequest& head) const
{
    // Only the head has been read here: whatever is refused costs no body. (The HTTP layer has already
    // held the head to its size limits.)
    // HTTP/1.1 asks for exactly one Host field; a request without one was not made by a client of ours.
    if (head.version >= 11 && head.headerCount("Host") != 1)
        return HttpResponse::refusal(400, "a request must name its host in one Host field");
    // A body of ours always comes with its length; a chunked one could only be counted while it is read.
    if (head.hasHeader("Transfer-Encoding"))
        return HttpResponse::refusal(413, "a request body must come with its Content-Length");
    // With two lengths, the one checked below might not be the one the body is read by.
    if (head.headerCount("Content-Length") > 1)
        return HttpResponse::refusal(400, "more than one Content-Length");
    const std::string declared = head.header("Content-Length");
    if (!declared.empty()) {
        // At most 19 digits always fit in 64 bits, so std::stoull cannot throw here, and a longer
        // number is refused as too large without being converted. A length of 65536 passes and
        // 65537 is refused.
        const bool digits = declared.size() <= 19 &&
                            std::all_of(declared.begin(), declared.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoull(declared) > kMaxRequestBody)
            return HttpResponse::refusal(413, "the request body is too large");
    }
    // The download carries its secret in the address, health and metrics carry none. A body that
    // follows a refused credential stays unread, and the layer ends the connection after the answer.
    // Health is answered here, from memory: workers held by a stalled database cannot delay it.
    if (const auto match = ApiRoutes::match(head.method, head.path); match && match->route == ApiRoutes::Route::health)
        return HttpResponse::content("ok\n", "text/plain");
    const std::string api = kApi;
    // The test goes by prefix and not by route, so an unknown path under the API also gets 401
    // without a credential, not 404. Metrics lie outside the prefix; their credential is checked
    // in answer().
    if (head.path.starts_with(api) && !head.path.starts_with(api + "files/") && !authorized(head))
        return unauthorized();
    return std::nullopt;
}

// A configured public URL is returned as it stands, without the API prefix being added. Otherwise
// the base is built from scheme, host and prefix: under TLS a Host of "media:8443" gives https,
// then media:8443, then /api/v2/. A Host with other characters, such as a slash, is replaced by
// the listening host and bound port.
QString ApiServer::downloadBase(const HttpRequest& request) const
{
    if (!m_config.publicUrl.isEmpty())
        return m_config.publicUrl;
    // The address the client used; only characters of a host and a port are taken from it.
    static const QRegularExpression kHost(QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$|^\\[[0-9A-Fa-f:.]+\\](:[0-9]{1,5})?$"));
    QString host = q(request.header("Host"));
    if (!kHost.match(host).hasMatch())
        host = QStringLiteral("%1:%2").arg(m_config.listenHost).arg(m_boundPort);
    return (m_config.plainHttp ? QStringLiteral("http://") : QStringLiteral("https://")) + host + QLatin1String(kApi);
}

HttpResponse ApiServer::answer(const HttpRequest& request)
{
    const auto match = ApiRoutes::match(request.method, request.path);
    if (!match)
        return empty(404);
    // Index 0 is the whole path, so captures start at 1: a download of
    // ".../files/ab/12/result.pdf" has "ab", "12" and "pdf" in parts[1] to parts[3]. An index is
    // valid only for a route whose pattern has that many groups.
    const QStringList& parts = match->parts;
    switch (match->route) {
    case ApiRoutes::Route::startConversion:
        return authorized(request) ? startConversion(request) : unauthorized();
    case ApiRoutes::Route::status:
        return authorized(request) ? status(parts[1], request) : unauthorized();
    case ApiRoutes::Route::cancel:
        if (!authorized(request))
            return unauthorized();
        // The 204 goes out without waiting for the scheduler, so it says that the request was
        // taken, not that the job has ended or that the id exists. The task holds the scheduler's
        // address and its own copy of the id, not this object; the scheduler must still exist when
        // it runs.
        platform::MainThread::post([scheduler = &m_scheduler, id = parts[1]] { scheduler->cancel(id); });
        return empty(204);
    case ApiRoutes::Route::confirm:
        if (!authorized(request))
            return unauthorized();
        platform::MainThread::post([scheduler = &m_scheduler, id = parts[1]] { scheduler->confirm(id); });
        return empty(200);
    case ApiRoutes::Route::download:
        // No authorization: the address itself holds a secret token.
        return download(parts[1], parts[2], parts[3]);
    case ApiRoutes::Route::health:
        return HttpResponse::content("ok\n", "text/plain");
    case ApiRoutes::Route::ready:
        // Unlike health, readiness asks the job table, so a stalled database turns it into a 503
        // while health still says ok.
        if (!m_store.answers())
            return tableNotAnswering();
        return HttpResponse::content("ready\n", "text/plain");
    case ApiRoutes::Route::metrics:
        if (m_config.metricsNeedCredential && !authorized(request))
            return unauthorized();
        // Version 0.0.4 in the content type names the Prometheus text format.
        return HttpResponse::content(m_metrics.render(m_store, m_scheduler.running()).toStdString(), "text/plain; version=0.0.4");
    }
    return empty(404);
}

// Parses the form before taking the admission lock, so a bad request never waits for it. Under the
// lock the queued jobs are counted and the new one is added; an early return releases the lock
// through its destructor.
HttpResponse ApiServer::startConversion(const HttpRequest& request)
{
    QString refusal;
    const auto form = ConversionForm::parse(QByteArray::fromStdString(request.body), &refusal);
    if (!form)
        return jsonError(400, refusal);
    std::unique_lock admission(m_admission, std::defer_lock);
    if (!admission.try_lock_for(std::chrono::seconds(m_config.databaseDeadlineSeconds)))
        return tableNotAnswering();
    const std::optional<qint64> queued = m_store.countIfAnswering(JobStore::State::queued);
    if (!queued)
        return tableNotAnswering();
    // With maxQueued at 100, a request that finds 99 jobs waiting is accepted and one that finds
    // 100 is refused.
    if (*queued >= m_config.maxQueued) {
        m_metrics.jobRefused();
        HttpResponse busy = jsonError(503, QStringLiteral("too many jobs waiting"));
        busy.headers.emplace_back("Retry-After", std::to_string(kRetryAfterSeconds));
        return busy;
    }
    JobStore::Job job;
    job.id = randomHex(16);
    job.token = randomHex(16);
    job.inputType = form->inputType;
    job.outputType = form->outputType;
    job.url = form->url;
    job.inputSize = form->inputSize;
    job.language = form->language;
    job.created = JobStore::now();
    const JobStore::Stored stored = m_store.add(job);
    // The insert is done, so the next request's count can include this job; logging and the reply
    // need no lock.
    admission.unlock();
    if (stored == JobStore::Stored::notAnswering)
        return tableNotAnswering();
    if (stored != JobStore::Stored::yes)
        return jsonError(500, QStringLiteral("the job could not be stored"));
    // The log line leaves out the job's token and its input URL: the token is all that a download
    // asks for.
    logLine(QStringLiteral("job %1 queued %2 to %3, %4 bytes").arg(job.id, job.inputType, job.outputType).arg(job.inputSize));
    // Posted only after the job is stored, so the scheduler can find it when it wakes.
    platform::MainThread::post([scheduler = &m_scheduler] { scheduler->wake(); });
    return jsonAnswer(model(job, {}));
}

HttpResponse ApiServer::status(const QString& id, const HttpRequest& request) const
{
    const auto [job, answered] = m_store.lookUp(id);
    if (!answered)
        return tableNotAnswering();
    if (!job)
        return jsonError(404, QStringLiteral("no such conversion"));
    // The link is made for a complete job only, as the reply carries none in other states. It is
    // built anew for each request, so without a configured public URL it follows the Host that
    // this client used.
    const QString url = job->state == JobStore::State::complete ? m_scheduler.downloadUrl(*job, downloadBase(request)) : QString();
    return jsonAnswer(model(*job, url));
}

HttpResponse ApiServer::download(const QString& id, const QString& token, const QString& extension) const
{
    const auto [job, answered] = m_store.lookUp(id);
    if (!answered)
        return tableNotAnswering();
    const QByteArray given = token.toLatin1();
    // For an unknown id, a filler as long as the given token stands in, so that the comparison
    // runs there too; the test of job below still refuses it.
    const QByteArray expected = job ? job->token.toLatin1() : QByteArray(given.size(), '\0');
    const bool tokenMatches = given.size() == expected.size() &&
                              CRYPTO_memcmp(given.constData(), expected.constData(), static_cast<size_t>(given.size())) == 0;
    // Unknown job, wrong token, unfinished job and wrong extension get the same empty 404, so the
    // answer doesn't tell which it was.
    if (!job || !tokenMatches || job->state != JobStore::State::complete || extension != job->resultExtension)
        return empty(404);
    HttpResponse response;
    response.contentType = "application/octet-stream";
    // The id can go into a path because the route pattern admits letters and digits only. The
    // response names the file and does not load it here.
    response.filePath = QFile::encodeName(m_scheduler.jobFolder(id) + QStringLiteral("/result.") + job->resultExtension).toStdString();
    return response;
}

} // namespace server
