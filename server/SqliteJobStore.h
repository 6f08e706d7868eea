#pragma once

#include "platform/defaults/SqliteHandle.h"
#include "server/JobStore.h"

#include <mutex>

namespace server {

// The job table of a single process, in SQLite in its data folder.
class SqliteJobStore : public JobStore {
public:
    // Nothing when the file cannot be used, and why in error: a damaged file is refused, not half read.
    static std::unique_ptr<SqliteJobStore> open(const QString& path, QString* error = nullptr);
    ~SqliteJobStore() override;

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

private:
    explicit SqliteJobStore(sqlite3* db);
    bool exec(const char* sql);
    bool hasColumn(const char* name);
    bool intact();
    platform::SqliteStatement prepare(const char* sql);

    platform::SqliteDatabase m_db;
    std::mutex m_mutex;
};

} // namespace server
