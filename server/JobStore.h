#pragma once

#include "platform/defaults/SqliteHandle.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace server {

// The job table in SQLite. Safe to use from the HTTP threads and the main thread at once.
// A job keeps its source address only until the input is fetched, and nothing that names a file
// once it has ended: the table holds ids, types, sizes, states and times.
class JobStore {
public:
    enum class State { queued, importing, converting, exporting, failed, complete, cancelled, expired };

    struct Job {
        QString id;
        QString token; // secret part of the download address
        State state = State::queued;
        QString inputType;
        QString outputType;
        QString url;
        qint64 inputSize = 0;
        qint64 resultSize = 0;
        QString resultExtension;
        std::optional<double> progress;
        QString error; // the user-facing text of a failure
        double created = 0;
        double started = 0;
        double finished = 0;
    };

    // Opens or creates the table; nothing when the file cannot be used.
    static std::unique_ptr<JobStore> open(const QString& path);
    ~JobStore();

    static QString stateName(State state);
    static bool isRunning(State state) { return state == State::importing || state == State::converting || state == State::exporting; }
    static bool hasEnded(State state) { return !isRunning(state) && state != State::queued; }

    bool insert(const Job& job);
    std::optional<Job> find(const QString& id);
    // The oldest queued job, marked importing, or nothing.
    std::optional<Job> claimNext();
    void setState(const QString& id, State state);
    void setProgress(const QString& id, std::optional<double> percent);
    void setInputSize(const QString& id, qint64 bytes);
    // The source address is forgotten once the input is here.
    void forgetUrl(const QString& id);
    void complete(const QString& id, const QString& extension, qint64 size);
    void fail(const QString& id, const QString& message);
    // Ends a job that has not ended yet with the given state; false when it had already ended.
    bool end(const QString& id, State state);
    // Running jobs go back to the queue (after a stop or a crash).
    int requeueRunning();
    // Jobs created before the time whose files may still exist: ended or not.
    std::vector<QString> createdBefore(double secondsSinceEpoch);
    qint64 count(State state);
    std::map<State, qint64> countsByState();
    // Forgets rows of jobs ended long ago.
    void prune(double endedBefore);

    static double now();

private:
    explicit JobStore(sqlite3* db);
    bool exec(const char* sql);
    platform::SqliteStatement prepare(const char* sql);

    struct DatabaseCloser {
        void operator()(sqlite3* db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, DatabaseCloser> m_db;
    std::mutex m_mutex;
};

} // namespace server
