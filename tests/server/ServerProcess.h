#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace httplib {
class Client;
}

// A real vellumin-server on loopback, on a port of its own choosing, with its data in a given folder.
class ServerProcess {
public:
    ServerProcess(QString dataFolder, QStringList extraArguments = {}, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    ~ServerProcess();

    // True once the server said where it listens.
    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    QString baseUrl() const;
    QString certificate() const;
    QString dataFolder() const { return m_data; }
    QString jobsFolder() const { return m_data + QStringLiteral("/jobs"); }
    // Job folders that still exist.
    QStringList jobFolders() const;
    QString errorOutput();
    // SIGTERM, then the exit status (-1 when it did not end normally).
    int terminate();
    // SIGKILL: the process ends at once, leaving whatever it held as it was.
    void kill();
    // SIGSTOP and SIGCONT: the process stands still, holding what it held, and goes on later.
    void pause();
    void resume();
    // The resident memory of the process (VmRSS), in bytes; -1 when it cannot be read.
    qint64 residentBytes() const;

    // A client for the API that trusts the server's certificate.
    std::unique_ptr<httplib::Client> client() const;

    // The pair the server accepts, as the app finds it: the configured one, else the one the server
    // made in its data folder.
    QString credentials() const;
    std::string user() const { return credentials().section(QLatin1Char(':'), 0, 0).toStdString(); }
    std::string password() const { return credentials().section(QLatin1Char(':'), 1).toStdString(); }
    QString credentialFile() const { return m_data + QStringLiteral("/credentials"); }
    // A client signed in as the application.
    std::unique_ptr<httplib::Client> appClient() const;
    // Posts a conversion of the file at url, as the application does; its id, or "" (the status and
    // the Retry-After header when asked for).
    QString startJob(const QString& url, const char* input, const char* output, int* status = nullptr,
                     std::string* retryAfter = nullptr, const char* language = "en") const;
    // The job's status as the API gives it; empty without an answer.
    QJsonObject status(const QString& id) const;
    // A file in the app's object store under home, where a server may read it as a file: URL.
    static QString storedObject(const QString& home, const QString& name);

private:
    QString m_data;
    QString m_configuredCredentials;
    QProcess m_process;
    QByteArray m_stderr;
    int m_port = 0;
};
