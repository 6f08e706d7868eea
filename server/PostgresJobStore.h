#pragma once

#include "server/JobStore.h"

#include <QByteArray>

#include <memory>
#include <mutex>

// libpq's handles, named here so that only the store's own source includes libpq.
struct pg_conn;
struct pg_result;

namespace server {

// One job table in PostgreSQL shared by several server processes. A process claims the oldest free
// job under FOR UPDATE SKIP LOCKED, so that two never take the same one, and holds it by a lease that
// it renews while the job runs; a job whose lease ran out (its process died) is free to claim again.
// Every change a runner makes applies only while this process still holds the job.
class PostgresJobStore : public JobStore {
public:
    // Connects and creates the table when needed; the error text otherwise, which never holds the
    // connection string (it may carry a password).
    static std::unique_ptr<PostgresJobStore> connect(const QString& connectionString, int leaseSeconds, QString* error);
    ~PostgresJobStore() override;

    bool insert(const Job& job) override;
    std::optional<Job> find(const QString& id) override;
    std::optional<Job> claimNext() override;
    void setState(const QString& id, State state) override;
    void setProgress(const QString& id, std::optional<double> percent) override;
    void setInputSize(const QString& id, qint64 bytes) override;
    bool complete(const QString& id, const QString& extension, qint64 size) override;
    void fail(const QString& id, const QString& message) override;
    bool end(const QString& id, State state) override;
    int requeueRunning(Requeue why) override;
    void requeue(const QString& id) override;
    std::vector<QString> createdBefore(double secondsSinceEpoch) override;
    qint64 count(State state) override;
    std::map<State, qint64> countsByState() override;
    void prune(double endedBefore) override;
    bool isShared() const override { return true; }
    std::optional<std::vector<QString>> renewLeases(const std::vector<QString>& running) override;

private:
    struct ConnectionCloser {
        void operator()(pg_conn* connection) const;
    };
    struct ResultClearer {
        void operator()(pg_result* result) const;
    };
    using Connection = std::unique_ptr<pg_conn, ConnectionCloser>;
    using Result = std::unique_ptr<pg_result, ResultClearer>;
    using Parameter = std::optional<QByteArray>; // nothing is SQL NULL

    PostgresJobStore(Connection connection, Connection leaseConnection, int leaseSeconds);
    static Connection open(const QString& connectionString, QString* error);
    // Runs one parameterised statement; nothing when it failed. Caller holds m_mutex.
    Result run(const char* sql, const std::vector<Parameter>& parameters = {});
    // The same on the given connection; caller holds that connection's mutex.
    static Result run(pg_conn* connection, const char* sql, const std::vector<Parameter>& parameters);
    static bool changedRows(const Result& result);

    Connection m_connection;
    Connection m_leaseConnection; // lease renewals only, from the lease keeper's thread
    const QByteArray m_owner;
    const QByteArray m_leaseSeconds;
    std::mutex m_mutex;
    std::mutex m_leaseMutex;
};

} // namespace server
