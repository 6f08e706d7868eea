#pragma once

#include "server/JobStore.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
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
// Each call has a deadline, waiting for one of a few connections included: a database that stalls
// costs a caller that long and no more, and a call that missed it counts as not answered.
class PostgresJobStore : public JobStore {
public:
    // Connects and creates the table when needed; the error text otherwise, which never holds the
    // connection string (it may carry a password).
    static std::unique_ptr<PostgresJobStore> connect(const QString& connectionString, int leaseSeconds,
                                                     std::chrono::milliseconds deadline, QString* error);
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
    Found lookUp(const QString& id) override;
    std::optional<qint64> countIfAnswering(State state) override;
    Stored add(const Job& job) override;
    bool answers() override;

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

    using Clock = std::chrono::steady_clock;
    // A connection and whether a statement was left on it unanswered: then it is made again first.
    struct Link {
        Connection connection;
        bool abandoned = false;
        bool busy = false;
    };
    struct Outcome {
        Result result; // nothing when the statement failed or got no answer
        bool answered = true;
    };

    PostgresJobStore(std::vector<Link> links, Link leaseLink, int leaseSeconds, std::chrono::milliseconds deadline);
    static Connection open(const QString& connectionString, QString* error);
    // Runs one parameterised statement on a free connection of the pool, within the deadline.
    Outcome call(const char* sql, const std::vector<Parameter>& parameters = {});
    // The same for a caller that needs only the rows: nothing when there are none to have.
    Result run(const char* sql, const std::vector<Parameter>& parameters = {});
    // The same on the given connection, which the caller holds.
    static Outcome run(Link& link, const char* sql, const std::vector<Parameter>& parameters, Clock::time_point deadline);
    static bool changedRows(const Result& result);

    std::vector<Link> m_links; // the pool; a link is busy while one call uses it
    Link m_leaseLink;          // lease renewals only, from the lease keeper's thread
    const QByteArray m_owner;
    const QByteArray m_leaseSeconds;
    const std::chrono::milliseconds m_deadline;
    std::mutex m_poolMutex;
    std::condition_variable m_linkFreed;
    std::mutex m_leaseMutex;
};

} // namespace server
