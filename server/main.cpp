#include "platform/Console.h"
#include "platform/CredentialPair.h"
#include "platform/ffmpeg/FFmpegEngine.h"
#include "platform/DeploymentSettings.h"
#include "platform/MainThread.h"
#include "platform/objectstore/S3Store.h"
#include "platform/office/OfficeConverter.h"
#include "platform/office/OfficeProcessLedger.h"
#include "platform/pdf/HtmlPdfPrinting.h"
#include "server/ApiServer.h"
#include "server/ConversionWorker.h"
#include "server/DataFolderLock.h"
#include "server/JobScheduler.h"
#include "server/JobStore.h"
#include "server/Metrics.h"
#include "server/PostgresJobStore.h"
#include "server/SqliteJobStore.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"
#include "server/TlsIdentity.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <curl/curl.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "vellumin-server: %s\n", text.toLocal8Bit().constData());
    return 1;
}

// Pages are rendered off screen, the way the command line does it.
std::unique_ptr<QGuiApplication> makeApplication(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStringLiteral("/tmp/runtime-%1").arg(::getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    platform::HtmlPdfPrinting::prepareEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The pair this server made for itself, made now at its first start. The app on this machine reads
// it from the same file.
std::optional<QString> ownCredentials(const QString& path, QString* error)
{
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink()) {
        auto pair = platform::CredentialPair::createFile(path, error);
        if (pair)
            server::logLine(QStringLiteral("made a credential pair in %1, where the app on this machine finds it").arg(path));
        return pair;
    }
    if (file.isDir()) {
        *error = QStringLiteral("%1 is a folder, where the server keeps its credential pair in a file; move the "
                                "folder aside to have a new pair made").arg(path);
        return std::nullopt;
    }
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther)) {
        *error = QStringLiteral("%1 may be read by other users; make it its owner's only (chmod 600) or remove it to "
                                "have a new pair made").arg(path);
        return std::nullopt;
    }
    auto pair = platform::CredentialPair::readFile(path, error);
    if (!pair) {
        *error += QStringLiteral("; remove the file to have a new pair made");
        return pair;
    }
    // Refused here as from every other source: anyone can read the published pair.
    using platform::DeploymentSettings;
    if (*pair == DeploymentSettings::builtInValue(DeploymentSettings::Key::ServerCredentials)) {
        *error = QStringLiteral("%1 holds the credential pair published with the program, which anyone can read; "
                                "remove the file to have a pair of this server's own made").arg(path);
        return std::nullopt;
    }
    if (const auto weak = platform::CredentialPair::weakness(*pair)) {
        *error = *weak + QStringLiteral(" (%1); remove the file to have a new pair made").arg(path);
        return std::nullopt;
    }
    return pair;
}

} // namespace

int main(int argc, char** argv)
{
    // One job's conversion, started by the server in a process of its own.
    if (argc == 5 && std::strcmp(argv[1], server::ConversionWorker::kOption) == 0) {
        const auto app = makeApplication(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("vellumin-server"));
        platform::Console::setEnabled(qEnvironmentVariableIntValue("VELLUMIN_DEBUG") > 0);
        return server::ConversionWorker::run(QByteArray(argv[2]), QFile::decodeName(argv[3]), QString::fromUtf8(argv[4]));
    }
    // SIGINT and SIGTERM are taken by one thread of ours; every thread started later inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto parsed = server::ServerConfig::fromArguments(arguments);
    if (parsed.help) {
        std::fputs(server::ServerConfig::usage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!parsed.config) {
        std::fputs(server::ServerConfig::usage().toLocal8Bit().constData(), stderr);
        return fail(parsed.error);
    }
    server::ServerConfig config = *parsed.config;

    const auto app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vellumin-server"));
    platform::Console::setEnabled(qEnvironmentVariableIntValue("VELLUMIN_DEBUG") > 0);
    config.converterProgram = QCoreApplication::applicationFilePath();
    if (!QDir().mkpath(config.jobsFolder()))
        return fail(QStringLiteral("cannot create the data folder %1").arg(config.dataFolder));
    QFile::setPermissions(config.dataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Everything below treats the folder as this process's alone.
    QString lockError;
    const auto dataLock = server::DataFolderLock::acquire(config.lockFile(), &lockError);
    if (!dataLock)
        return fail(lockError);
    if (config.credentials.isEmpty()) {
        QString error;
        const auto pair = ownCredentials(config.credentialFile(), &error);
        if (!pair)
            return fail(error);
        config.credentials = *pair;
    }
    // The engine keeps its scratch files and LibreOffice's profile under its home: the server's, not the app's.
    qputenv("VELLUMIN_HOME", QFile::encodeName(config.dataFolder + QStringLiteral("/engine")));
    // Nothing runs yet, so whatever lies in the scratch folder was left by a process that ended.
    QDir(config.dataFolder + QStringLiteral("/engine/tmp")).removeRecursively();
    // LibreOffice that a killed predecessor left running would write into job folders and hold the
    // profile; only the process groups it recorded are looked at.
    if (const int ended = platform::OfficeProcessLedger(config.officeRecordFolder(), platform::OfficeConverter::profileArgument())
                              .endLeftovers();
        ended > 0)
        server::logLine(QStringLiteral("ended %1 LibreOffice processes left by the last process").arg(ended));

    if (!config.plainHttp && config.tlsCertificate.isEmpty()) {
        if (const auto error = server::TlsIdentity::ensure(config.certificatePath(), config.keyPath()))
            return fail(*error);
    } else if (!config.plainHttp) {
        // A certificate of the deployment's own is used as it is, never made or replaced here.
        for (const QString& file : {config.certificatePath(), config.keyPath()}) {
            if (!QFileInfo(file).isReadable())
                return fail(QStringLiteral("cannot read %1").arg(file));
        }
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<server::JobStore> store;
    std::shared_ptr<platform::S3Store> results;
    if (config.databaseUrl.isEmpty()) {
        QString error;
        store = server::SqliteJobStore::open(config.dataFolder + QStringLiteral("/jobs.sqlite"), &error);
        if (!store)
            return fail(error);
        // A job that this table held when its last process ended starts again from its input. (A
        // shared table's jobs go back by their leases instead.)
        if (const int requeued = store->requeueRunning(server::JobStore::Requeue::afterCrash); requeued > 0)
            server::logLine(QStringLiteral("%1 jobs left running by the last process put back in the queue").arg(requeued));
    } else {
        // Results must be reachable through whichever process a client asks: they go to the S3 store.
        const auto s3 = platform::S3Store::Settings::fromDeployment(config.retentionSeconds);
        if (!s3.endpoint.isValid() || s3.endpoint.host().isEmpty() || s3.bucket.isEmpty())
            return fail(QStringLiteral("a shared job table needs the S3 store for results: set storage/s3Endpoint, "
                                       "storage/s3Bucket and their keys in vellumin.conf (or VELLUMIN_S3_*)"));
        results = std::make_shared<platform::S3Store>(s3);
        QString error;
        store = server::PostgresJobStore::connect(config.databaseUrl, config.leaseSeconds,
                                                  std::chrono::seconds(config.databaseDeadlineSeconds), &error);
        if (!store)
            return fail(QStringLiteral("cannot use the PostgreSQL job table: %1").arg(error));
        server::logLine(QStringLiteral("job table shared in PostgreSQL, lease %1 s").arg(config.leaseSeconds));
        // Working folders are this machine's and nothing runs here yet: whatever lies there belonged to
        // jobs of a process that ended. Such a job finished elsewhere, or runs there in a folder of that
        // server's own, or comes back here and starts again from its input.
        const QDir jobs(config.jobsFolder());
        int removed = 0;
        for (const QString& name : jobs.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            removed += QDir(jobs.filePath(name)).removeRecursively() ? 1 : 0;
        if (removed > 0)
            server::logLine(QStringLiteral("%1 job folders left by the last process deleted").arg(removed));
    }

    server::Metrics metrics;
    server::JobScheduler scheduler(config, *store, metrics, results);
    server::ApiServer api(config, *store, scheduler, metrics);
    int port = 0;
    if (const auto error = api.start(&port))
        return fail(*error);
    const QString host = config.listenHost.contains(QLatin1Char(':')) ? QLatin1Char('[') + config.listenHost + QLatin1Char(']')
                                                                        : config.listenHost;
    std::printf("vellumin-server: listening on %s://%s:%d/api/v2/\n", config.plainHttp ? "http" : "https",
                host.toLocal8Bit().constData(), port);
    std::fflush(stdout);
    scheduler.sweep();

    std::thread signalWaiter([stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        platform::MainThread::post([] { QCoreApplication::quit(); });
    });
    const int status = QCoreApplication::exec();
    server::logLine(QStringLiteral("stopping"));
    api.stop();
    scheduler.stop();
    // Cancelled runs unwind on their own threads and hand back through events; the process must not
    // end under them.
    QDeadlineTimer deadline(5000);
    const platform::FFmpegEngine* media = platform::FFmpegEngine::ifLoaded();
    while (media && media->liveSessions() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    signalWaiter.join();
    curl_global_cleanup();
    return status;
}
