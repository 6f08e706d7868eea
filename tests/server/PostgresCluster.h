#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A throwaway PostgreSQL cluster in a temporary folder, reached through a Unix socket there, with a
// password-protected superuser. PostgreSQL refuses to run as root, so as root it runs as nobody.
class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();

    bool isRunning() const { return m_running; }
    // What went wrong when it did not start.
    QString error() const { return m_error; }
    static QString password() { return QStringLiteral("Pg7wQ2mZtR8vLk4s"); }
    // A libpq connection string, password included.
    QString connectionString() const;
    // The rows of a query, one line each with '|' between columns; nothing on failure.
    QStringList query(const QString& sql) const;
    // Runs sql in a session of its own in the background (to hold a lock while it sleeps); the session
    // ends when the process is killed.
    std::unique_ptr<QProcess> startSession(const QString& sql) const;
    // SIGSTOP and SIGCONT to the server and all its processes: the database stands still with its
    // sockets open, as a stalled host would; false when its processes were not found.
    bool pause();
    bool resume();

private:
    bool runTool(const QString& tool, const QStringList& arguments);
    bool signalAll(int signal) const;

    QTemporaryDir m_root;
    QString m_bin;
    bool m_running = false;
    bool m_paused = false;
    QString m_error;
};
