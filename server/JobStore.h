#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace server {

// The job table. Safe to use from the HTTP threads and the main thread at once.
// A job keeps its source address only until it has ended, and nothing that names a file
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
        int claims = 0; // times a server took the job up, this claim included
        QString language = QStringLiteral("en"); // of the texts the client reads: a shipped one or "en"
    };
    // A job taken up this often without ending is failed instead of run again: its input most likely
    // ends the process that converts it.
    static constexpr int kMaxClaims = 2;

    virtual ~JobStore() = default;

    static QString stateName(State state);
    static std::optional<State> stateFromName(const QByteArray& name);
    static bool isRunning(State state) { return state == State::importing || state == State::converting || state == State::exporting; }
    static bool hasEnded(State state) { return !isRunning(state) && state != State::queued; }

    virtual bool insert(const Job& job) = 0;
    virtual std::optional<Job> find(const QString& id) = 0;
    // The oldest job free to run, marked importing and held by this store, or nothing.
    virtual std::optional<Job> claimNext() = 0;
    virtual void setState(const QString& id, State state) = 0;
    virtual void setProgress(const QString& id, std::optional<double> percent) = 0;
    virtual void setInputSize(const QString& id, qint64 bytes) = 0;
    // False when the job was no longer running here (ended, or taken over by another process).
    virtual bool complete(const QString& id, const QString& extension, qint64 size) = 0;
    virtual void fail(const QString& id, const QString& message) = 0;
    // Ends a job that has not ended yet with the given state; false when it had already ended.
    virtual bool end(const QString& id, State state) = 0;
    // The running jobs this store holds go back to the queue. After an orderly stop their claim is
    // given back; after a crash it counts.
    enum class Requeue { afterStop, afterCrash };
    virtual int requeueRunning(Requeue why) = 0;
    // One running job of this store back to the queue, its claim counted (its conversion crashed).
    virtual void requeue(const QString& id) = 0;
    // Jobs created before the time whose files may still exist: ended or not.
    virtual std::vector<QString> createdBefore(double secondsSinceEpoch) = 0;
    virtual qint64 count(State state) = 0;
    virtual std::map<State, qint64> countsByState() = 0;
    // Forgets rows of jobs ended long ago.
    virtual void prune(double endedBefore) = 0;

    // True when other processes take jobs from the same table: new jobs may appear without a
    // request to this process, and running jobs are held by a lease.
    virtual bool isShared() const { return false; }
    // Extends the lease on those of the running jobs (ids) that this store still holds; the ids still
    // held, or nothing when the table could not be reached.
    virtual std::optional<std::vector<QString>> renewLeases(const std::vector<QString>& running) { return running; }

    // The calls a waiting client's answer hangs on. A table that gave no answer within its deadline
    // is told apart from a job that is not there, and from a row the table refused.
    struct Found {
        std::optional<Job> job;
        bool answered = true;
    };
    virtual Found lookUp(const QString& id) { return {find(id), true}; }
    virtual std::optional<qint64> countIfAnswering(State state) { return count(state); }
    enum class Stored { yes, refused, notAnswering };
    virtual Stored add(const Job& job) { return insert(job) ? Stored::yes : Stored::refused; }
    // Whether the table answers a trivial question within its deadline.
    virtual bool answers() { return true; }

    static double now();

protected:
    // The columns a Job is read from, in its order, and the running states, as SQL text.
    static constexpr char kColumns[] = "id, token, state, input_type, output_type, url, input_size, result_size, "
                                       "result_extension, progress, error, created, started, finished, claims, language";
    static constexpr char kRunning[] = "('importing', 'converting', 'exporting')";
};

} // namespace server
