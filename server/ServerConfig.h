#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace server {

// The server's settings. Each comes from a command-line option, else an environment variable, else
// the settings file ($VELLUMIN_SERVER_CONFIG, default vellumin-server.conf in the user's config
// folder), else its default. The credential pair is the app's own deployment setting.
struct ServerConfig {
    QString listenHost = QStringLiteral("127.0.0.1");
    int listenPort = 8765;
    QString dataFolder;
    QString tlsCertificate; // empty: DATA/tls/cert.pem, made at first start
    QString tlsKey;
    bool plainHttp = false; // only behind a proxy that speaks TLS
    QString publicUrl;      // base of download addresses; empty: the address the client used
    QString objectFolder;   // the local object store that the app shares with the server
    QStringList allowedEndpoints; // "host:port" that input may come from though private
    int workers = 1;
    int maxQueued = 64;
    int connectionsPerAddress = 512; // open at once from one client address
    int retentionSeconds = 3600;
    qint64 maxInputBytes = 0;
    int maxRedirects = 5;
    int jobTimeoutSeconds = 1800;
    QString credentials; // secret: never log it; empty until start when the server makes its own
    QString databaseUrl; // PostgreSQL connection string; may hold a password: never log it
    int leaseSeconds = 60;
    int databaseDeadlineSeconds = 5; // for each call to the job table, waiting for a connection included
    bool metricsNeedCredential = false; // by default, whenever the server listens beyond loopback
    // Limits of each conversion's own process; 0: none.
    qint64 jobMemoryMegabytes = 8192; // writable memory
    int jobCpuSeconds = 3600;
    int jobOpenFiles = 1024;
    QString converterProgram; // the executable that runs conversions (this one, unless a test says otherwise)

    static struct ParsedConfig fromArguments(const QStringList& arguments);
    static QString usage();

    QString certificatePath() const;
    QString keyPath() const;
    QString jobsFolder() const;
    bool listensOnLoopbackOnly() const;
    // Where the server keeps the pair it made for itself when none is configured.
    QString credentialFile() const;
    // Where the LibreOffice process groups of running jobs are recorded.
    QString officeRecordFolder() const;
    // The lock file that keeps a second server off the data folder.
    QString lockFile() const;
};

// The parsed configuration, or the text of what is wrong with the options.
struct ParsedConfig {
    std::optional<ServerConfig> config;
    QString error;
    bool help = false;
};

} // namespace server
