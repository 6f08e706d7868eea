/*
 * Runs a server as a child process and talks to it over HTTPS the way an application would. The
 * constructor blocks until the port is read from standard output or the process has ended, and the
 * addresses and clients are built from that port, so they are of use only once started() is true.
 * Requests go through appClient(), which adds the credentials to a plain client(). Error output is
 * gathered in one buffer that outlives the process, so the log can still be read after terminate()
 * or kill().
 */
#include "tests/server/ServerProcess.h"

#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <httplib.h>

#include <csignal>

ServerProcess::ServerProcess(QString dataFolder, QStringList extraArguments, QProcessEnvironment environment)
    : m_data(std::move(dataFolder))
{
    // The server must not inherit the Qt platform chosen for the test process.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_configuredCredentials = environment.value(QStringLiteral("VELLUMIN_SERVER_CREDENTIALS"));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(VELLUMIN_SERVER_BIN),
                    QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), m_data} +
                        extraArguments);
    static const QRegularExpression kListening(QStringLiteral("listening on https?://127\\.0\\.0\\.1:(\\d+)/"));
    // Output is collected across reads because the line may arrive in pieces.
    QByteArray out;
    waitUntil([&] {
        out += m_process.readAllStandardOutput();
        if (const auto match = kListening.match(QString::fromUtf8(out)); match.hasMatch())
            m_port = match.captured(1).toInt();
        // A process that ends early stops the wait at once; the port then stays 0 and started() is
        // false.
        return m_port > 0 || m_process.state() == QProcess::NotRunning;
    }, 60000);
}

ServerProcess::~ServerProcess()
{
    // The server gets a chance to shut down by itself; the destructor of QProcess would kill it
    // outright.
    if (m_process.state() != QProcess::NotRunning)
        terminate();
}

QString ServerProcess::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/api/v2/").arg(m_port);
}

QString ServerProcess::certificate() const
{
    return m_data + QStringLiteral("/tls/cert.pem");
}

QStringList ServerProcess::jobFolders() const
{
    return QDir(jobsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QString ServerProcess::credentials() const
{
    // A configured pair wins over the file. The file is read anew on each call, and one that can't
    // be opened gives an empty string, hence an empty user and password.
    if (!m_configuredCredentials.isEmpty())
        return m_configuredCredentials;
    QFile file(credentialFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

QString ServerProcess::errorOutput()
{
    // Reading drains the pipe, so new bytes are appended and each call returns the whole log so
    // far, not just the latest part.
    m_stderr += m_process.readAllStandardError();
    return QString::fromUtf8(m_stderr);
}

int ServerProcess::terminate()
{
    if (const qint64 pid = m_process.processId(); pid > 0) // 0 once it ended: never the test's own group
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    resume(); // a paused process hears it only once it goes on
    waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 30000);
    errorOutput();
    // A server that outlasts the wait is killed and reported as -1, the same as one ended by a
    // signal.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
        return -1;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ServerProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished();
    errorOutput();
}

void ServerProcess::pause()
{
    if (const qint64 pid = m_process.processId(); pid > 0) // 0 once it ended: never the test's own group
        ::kill(static_cast<pid_t>(pid), SIGSTOP);
}

void ServerProcess::resume()
{
    if (const qint64 pid = m_process.processId(); pid > 0) // 0 once it ended: never the test's own group
        ::kill(static_cast<pid_t>(pid), SIGCONT);
}

qint64 ServerProcess::residentBytes() const
{
    // Once the process has ended its id is 0, no such entry exists under /proc, and the result is
    // -1.
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression kResident(QStringLiteral("^VmRSS:\\s+(\\d+) kB$"), QRegularExpression::MultilineOption);
    const auto match = kResident.match(QString::fromLatin1(status.readAll()));
    // The kernel reports kB, so "VmRSS: 2048 kB" becomes 2097152 bytes.
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
}

std::unique_ptr<httplib::Client> ServerProcess::client() const
{
    // The server ends a connection once it refused a request with a body; the client's goodbye on it then
    // fails to write, which must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    auto client = std::make_unique<httplib::Client>(QStringLiteral("https://127.0.0.1:%1").arg(m_port).toStdString());
    // The server's own certificate serves as the trust anchor, so verification can stay on.
    client->set_ca_cert_path(certificate().toStdString().c_str());
    client->enable_server_certificate_verification(true);
    client->set_read_timeout(60, 0);
    return client;
}

std::unique_ptr<httplib::Client> ServerProcess::appClient() const
{
    auto signedIn = client();
    signedIn->set_basic_auth(user(), password());
    return signedIn;
}

QString ServerProcess::startJob(const QString& url, const char* input, const char* output, int* status,
                                std::string* retryAfter, const char* language) const
{
    const httplib::Params form{{"input_filetype", input}, {"output_filetype", output}, {"url", url.toStdString()},
                               {"filename", "x"}, {"filesize", "0"}, {"app_id", "com.vellumin.app"},
                               {"app_version", "1"}, {"country", "EN"}, {"language", language}};
    const auto result = appClient()->Post("/api/v2/conversions/", form);
    // A status of 0 means that no HTTP answer came at all.
    if (status)
        *status = result ? result->status : 0;
    // Without an answer retryAfter keeps its old value; a refusal lacking the header sets it to
    // "".
    if (!result || result->status != 200) {
        if (result && retryAfter)
            *retryAfter = result->get_header_value("Retry-After");
        return {};
    }
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object().value(QStringLiteral("conversion_id")).toString();
}

QJsonObject ServerProcess::status(const QString& id) const
{
    const auto result = appClient()->Get(QStringLiteral("/api/v2/conversions/%1/").arg(id).toStdString());
    return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : QJsonObject();
}

QString ServerProcess::storedObject(const QString& home, const QString& name)
{
    // Only the folder is created here; writing the file is up to the caller.
    const QString folder = home + QStringLiteral("/objects/conversion/vellumin");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}
