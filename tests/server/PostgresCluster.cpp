/*
 * Sets up a disposable PostgreSQL server and drives it through PostgreSQL's own command-line
 * programs. The constructor finds them, writes the password file, runs initdb, appends settings
 * and starts the server; a step that fails leaves its reason in m_error and m_running false, so
 * callers check isRunning() first. Queries run in psql processes that connect through the socket
 * in m_root, while pausing and resuming signal the server's processes directly.
 */
#include "tests/server/PostgresCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Debian keeps the server programs out of PATH, one folder per major version.
QString serverPrograms()
{
    // A missing folder gives an empty list, which leads on to the search in PATH.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Newest first, compared as numbers: as text "9" would come before "16". A name that is no
    // whole number, such as "9.6", counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
        // A version folder may hold only the client programs, so initdb itself is looked for.
        if (QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    // Links are resolved because the other programs are expected beside the real initdb. Dropping
    // the last part turns /opt/pg/bin/initdb into /opt/pg/bin.
    return initdb.isEmpty() ? QString() : QFileInfo(initdb).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

PostgresCluster::PostgresCluster()
    : m_root(QDir::tempPath() + QStringLiteral("/vellumin-pg-XXXXXX"))
    , m_bin(serverPrograms())
{
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL's initdb was not found; scripts/setup.sh installs the postgresql package");
        return;
    }
    QFile passwordFile(m_root.filePath(QStringLiteral("password")));
    if (!passwordFile.open(QIODevice::WriteOnly) || passwordFile.write(password().toUtf8() + '\n') < 0) {
        m_error = QStringLiteral("cannot write into %1").arg(m_root.path());
        return;
    }
    // Closing flushes the password to disk before initdb reads the file.
    passwordFile.close();
    // As root, runTool() runs the tools as nobody, who could not enter a temporary folder that
    // only its owner may open.
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(QFile::encodeName(m_root.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0 ||
            ::chown(QFile::encodeName(passwordFile.fileName()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_error = QStringLiteral("cannot hand %1 to the user nobody").arg(m_root.path());
            return;
        }
    }
    const QString data = m_root.filePath(QStringLiteral("data"));
    // The scram-sha-256 setting asks for the password on the socket too, and the C locale keeps
    // sorting the same on every machine. On failure runTool() has already set m_error.
    if (!runTool(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("vellumin"),
                                            QStringLiteral("--pwfile=") + passwordFile.fileName(),
                                            QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                            QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
        return;
    // Only the socket in the temporary folder: no port to share with anything else on the machine.
    QFile conf(data + QStringLiteral("/postgresql.conf"));
    // Appending is enough to override what initdb wrote: the last entry for a setting counts.
    if (!conf.open(QIODevice::Append)) {
        m_error = QStringLiteral("cannot amend postgresql.conf");
        return;
    }
    // Giving up crash safety makes writes faster, and this data is not meant to outlive the
    // object.
    conf.write(QStringLiteral("listen_addresses = ''\nunix_socket_directories = '%1'\nfsync = off\n"
                              "synchronous_commit = off\nfull_page_writes = off\n").arg(m_root.path()).toUtf8());
    conf.close();
    // With -w pg_ctl returns once the server is ready, so queries can follow at once.
    m_running = runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("-l"),
                                                   m_root.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                                   QStringLiteral("start")});
}

PostgresCluster::~PostgresCluster()
{
    // Stopped processes would not act on the shutdown request until continued.
    if (m_paused)
        resume();
    // Immediate mode skips the orderly shutdown; -w waits for the server to end before m_root's
    // destructor removes the folder.
    if (m_running)
        runTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_root.filePath(QStringLiteral("data")),
                                           QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                                           QStringLiteral("stop")});
}

bool PostgresCluster::signalAll(int signal) const
{
    QFile pidFile(m_root.filePath(QStringLiteral("data/postmaster.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    // The first line holds the postmaster's process id. Unreadable text gives 0, which kill()
    // would take as this test's own process group.
    const qint64 postmaster = pidFile.readLine().trimmed().toLongLong();
    if (postmaster <= 1)
        return false;
    // The postmaster and its children (backends, writers), found by their parent in /proc/PID/stat.
    QList<qint64> pids{postmaster};
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The program name in parentheses may itself contain spaces or ')', so splitting starts
        // after the last one. "812 (postgres) S 790 ..." leaves "S 790 ...", where field 1 is the
        // parent, 790.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == postmaster)
            pids.append(entry.toLongLong());
    }
    bool all = true;
    // kill() stands before && so that the remaining processes are still signalled after one
    // failure.
    for (const qint64 pid : pids)
        all = ::kill(static_cast<pid_t>(pid), signal) == 0 && all;
    return all;
}

bool PostgresCluster::pause()
{
    m_paused = signalAll(SIGSTOP);
    return m_paused;
}

bool PostgresCluster::resume()
{
    const bool resumed = signalAll(SIGCONT);
    // After a failed attempt the flag stays set, and the destructor tries again.
    m_paused = !resumed;
    return resumed;
}

bool PostgresCluster::runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    // The caller's working directory may be closed to nobody; m_root is not.
    process.setWorkingDirectory(m_root.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = m_bin + QLatin1Char('/') + tool;
    if (::geteuid() == 0)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(process.readAll()));
        // pg_ctl says little about why a start failed; the server's log has the reason.
        QFile log(m_root.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            m_error += QString::fromLocal8Bit(log.readAll());
        return false;
    }
    return true;
}

QString PostgresCluster::connectionString() const
{
    // libpq takes a host that begins with a slash as the folder of a Unix socket.
    return QStringLiteral("host=%1 dbname=postgres user=vellumin password=%2").arg(m_root.path(), password());
}

// Returns without waiting for psql. The caller owns the process, and destroying it while it runs
// kills it.
std::unique_ptr<QProcess> PostgresCluster::startSession(const QString& sql) const
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets psql log in without prompting and keeps the password off its command line.
    environment.insert(QStringLiteral("PGPASSWORD"), password());
    process->setProcessEnvironment(environment);
    process->start(m_bin + QStringLiteral("/psql"), {QStringLiteral("-h"), m_root.path(), QStringLiteral("-U"), QStringLiteral("vellumin"),
                                                     QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-AtX"),
                                                     QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql});
    return process;
}

QStringList PostgresCluster::query(const QString& sql) const
{
    const auto process = startSession(sql);
    if (!process->waitForFinished(30000) || process->exitCode() != 0)
        return {};
    // Skipping empty parts drops the piece after the final newline, but also a row that prints as
    // an empty line, such as a single NULL.
    return QString::fromUtf8(process->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
