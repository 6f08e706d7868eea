/*
 * Keeps the job table in PostgreSQL, where several server processes can share it. Most statements
 * go through call(), which borrows a pooled connection and executes the statement with run() under
 * one deadline; lease renewals have a connection and a mutex of their own. A claim writes this
 * store's owner name into the row, and the updates of a running job's state, progress and result
 * match on that name, so they change nothing once another process has taken the job over. An
 * Outcome tells a statement the database refused from one it did not answer.
 */
#include "server/PostgresJobStore.h"

#include "server/ServerLog.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QRandomGenerator>

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;
// Connections held at once: the HTTP workers' reads, the scheduler and the runners share them.
constexpr std::size_t kPoolSize = 4;
// Creating the table at start may wait for another process doing the same.
constexpr int kSetupSeconds = 30;

// Until the connection's socket is ready to read (or to write), or the deadline has passed.
bool waitFor(pg_conn* connection, bool writing, Clock::time_point deadline)
{
    pollfd watched{PQsocket(connection), static_cast<short>(writing ? POLLOUT : POLLIN), 0};
    // PQsocket gives -1 when the connection has no socket; poll would ignore such an entry and
    // sleep until the deadline.
    if (watched.fd < 0)
        return false;
    for (;;) {
        // Rounded up, so that 0.4 ms left becomes a wait of 1 ms instead of counting as time over.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        // A wait is cut to 60 seconds at most, which also keeps the value within an int. After
        // such a slice, or a signal, the loop works out the remaining time afresh.
        const int ready = ::poll(&watched, 1, static_cast<int>(std::min<long long>(left, 60000)));
        // An error or hang-up on the socket counts as ready too; the libpq call made next reports
        // it.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Makes the connection again without waiting past the deadline (libpq's own reset waits as long as
// the connect time-out).
bool resetBefore(pg_conn* connection, Clock::time_point deadline)
{
    if (!PQresetStart(connection))
        return false;
    // libpq wants the first wait to be for writing, before PQresetPoll is called at all.
    PostgresPollingStatusType polled = PGRES_POLLING_WRITING;
    while (polled != PGRES_POLLING_OK) {
        if (polled == PGRES_POLLING_FAILED || !waitFor(connection, polled == PGRES_POLLING_WRITING, deadline))
            return false;
        polled = PQresetPoll(connection);
    }
    return true;
}

// Fixed notation with milliseconds: 1700000000.1234 becomes 1700000000.123, where the default six
// significant digits would give 1.7e+09 and lose the time.
QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

QString textAt(PGresult* result, int row, int column)
{
    return PQgetisnull(result, row, column) ? QString() : QString::fromUtf8(PQgetvalue(result, row, column));
}

// A NULL column reads as an empty string here, so the numbers parsed from it become 0. Where NULL
// must stay distinct from 0, test PQgetisnull first.
QByteArray rawAt(PGresult* result, int row, int column)
{
    return QByteArray(PQgetvalue(result, row, column));
}

// The column numbers follow the order of kColumns, so a change to that list must be made here as
// well. A state name this program does not know is read as failed, which keeps such a row from
// passing for a queued or running job.
JobStore::Job jobFrom(PGresult* r, int row)
{
    JobStore::Job job;
    job.id = textAt(r, row, 0);
    job.token = textAt(r, row, 1);
    job.state = JobStore::stateFromName(rawAt(r, row, 2)).value_or(JobStore::State::failed);
    job.inputType = textAt(r, row, 3);
    job.outputType = textAt(r, row, 4);
    job.url = textAt(r, row, 5);
    job.inputSize = rawAt(r, row, 6).toLongLong();
    job.resultSize = rawAt(r, row, 7).toLongLong();
    job.resultExtension = textAt(r, row, 8);
    // NULL means that no progress is known, which is not the same as 0 percent.
    if (!PQgetisnull(r, row, 9))
        job.progress = rawAt(r, row, 9).toDouble();
    job.error = textAt(r, row, 10);
    job.created = rawAt(r, row, 11).toDouble();
    job.started = rawAt(r, row, 12).toDouble();
    job.finished = rawAt(r, row, 13).toDouble();
    job.claims = rawAt(r, row, 14).toInt();
    // Rows without a language keep the default of Job, "en".
    if (const QString language = textAt(r, row, 15); !language.isEmpty())
        job.language = language;
    return job;
}

QByteArray ownerName()
{
    // Host and process for whoever reads the table; the random part tells a restarted process apart.
    return QHostInfo::localHostName().toUtf8().left(64) + '/' + QByteArray::number(QCoreApplication::applicationPid()) +
           '/' + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

} // namespace

PostgresJobStore::Connection PostgresJobStore::open(const QString& connectionString, QString* error)
{
    // A database that does not answer costs a bounded wait, never a hung server: a connect time-out,
    // keepalives that notice a peer gone silent, and a time-out on every statement (lock waits
    // included). Set first, so that the deployment's connection string may say otherwise.
    const QByteArray given = connectionString.toUtf8();
    const char* const keywords[] = {"connect_timeout", "keepalives", "keepalives_idle", "keepalives_interval",
                                    "keepalives_count", "tcp_user_timeout", "options", "dbname", nullptr};
    const char* const values[] = {"10", "1", "30", "10", "3", "30000", "-c statement_timeout=15000", given.constData(),
                                  nullptr};
    // The last argument makes libpq expand dbname as a connection string. Its settings come after
    // the ones listed before it and therefore replace them.
    Connection connection(PQconnectdbParams(keywords, values, 1));
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK) {
        // libpq names the host and the user in its message, never the password.
        *error = connection ? QString::fromUtf8(PQerrorMessage(connection.get())).trimmed()
                            : QStringLiteral("out of memory");
        return nullptr;
    }
    return connection;
}

// Opens the pool and the lease connection up front and then prepares the table. If one step fails,
// the result is null with the reason in error, and the connections opened so far are closed by
// their owners.
std::unique_ptr<PostgresJobStore> PostgresJobStore::connect(const QString& connectionString, int leaseSeconds,
                                                            std::chrono::milliseconds deadline, QString* error)
{
    std::vector<Link> links(kPoolSize);
    for (Link& link : links) {
        link.connection = open(connectionString, error);
        if (!link.connection)
            return nullptr;
    }
    Link leaseLink{open(connectionString, error)};
    if (!leaseLink.connection)
        return nullptr;
    std::unique_ptr<PostgresJobStore> store(
        new PostgresJobStore(std::move(links), std::move(leaseLink), leaseSeconds, deadline));
    // Processes starting at once would race to create the table; the first one creates it. One
    // connection for the whole transaction, with the connect time-out's patience.
    Link& link = store->m_links.front();
    // One deadline for all the steps together, not 30 seconds for each.
    const Clock::time_point until = Clock::now() + std::chrono::seconds(kSetupSeconds);
    auto step = [&link, until](const char* sql) { return bool(run(link, sql, {}, until).result); };
    // The chain stops at the first step that fails. The advisory lock belongs to the transaction,
    // so COMMIT releases it; after a failure the store is destroyed, and closing the connection
    // rolls the transaction back. The ALTER statements add the two columns to a table that exists
    // without them and change nothing otherwise.
    const bool created =
        step("BEGIN") && step("SELECT pg_advisory_xact_lock(hashtext('vellumin-server jobs'))") &&
        step("CREATE TABLE IF NOT EXISTS jobs (id TEXT PRIMARY KEY, token TEXT NOT NULL, state TEXT NOT NULL, "
             "input_type TEXT NOT NULL, output_type TEXT NOT NULL, url TEXT, input_size BIGINT DEFAULT 0, "
             "result_size BIGINT DEFAULT 0, result_extension TEXT, progress DOUBLE PRECISION, error TEXT, "
             "created DOUBLE PRECISION NOT NULL, started DOUBLE PRECISION DEFAULT 0, "
             "finished DOUBLE PRECISION DEFAULT 0, owner TEXT, lease_until TIMESTAMPTZ, "
             "claims INTEGER NOT NULL DEFAULT 0, language TEXT)") &&
        step("ALTER TABLE jobs ADD COLUMN IF NOT EXISTS claims INTEGER NOT NULL DEFAULT 0") &&
        step("ALTER TABLE jobs ADD COLUMN IF NOT EXISTS language TEXT") &&
        step("CREATE INDEX IF NOT EXISTS jobs_by_state ON jobs (state, created)") && step("COMMIT");
    if (!created) {
        *error = QStringLiteral("the job table could not be created: %1")
                     .arg(QString::fromUtf8(PQerrorMessage(link.connection.get())).trimmed());
        return nullptr;
    }
    return store;
}

void PostgresJobStore::ConnectionCloser::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

void PostgresJobStore::ResultClearer::operator()(pg_result* result) const
{
    PQclear(result);
}

PostgresJobStore::PostgresJobStore(std::vector<Link> links, Link leaseLink, int leaseSeconds,
                                   std::chrono::milliseconds deadline)
    : m_links(std::move(links))
    , m_leaseLink(std::move(leaseLink))
    , m_owner(ownerName())
    , m_leaseSeconds(QByteArray::number(leaseSeconds))
    , m_deadline(deadline)
{
}

PostgresJobStore::~PostgresJobStore() = default;

// Runs one statement on whichever pooled connection is free. The deadline is set before the wait
// for a connection, so with 5 seconds in all, 2 seconds spent waiting leave 3 for the statement.
PostgresJobStore::Outcome PostgresJobStore::call(const char* sql, const std::vector<Parameter>& parameters)
{
    const Clock::time_point deadline = Clock::now() + m_deadline;
    Link* link = nullptr;
    {
        std::unique_lock lock(m_poolMutex);
        // Besides testing, this remembers the free link it found. It is called with the pool mutex
        // held, and busy is set under the same lock, so two threads cannot pick the same link.
        auto free = [this, &link] {
            for (Link& candidate : m_links) {
                if (!candidate.busy) {
                    link = &candidate;
                    return true;
                }
            }
            return false;
        };
        if (!m_linkFreed.wait_until(lock, deadline, free)) {
            logLine(QStringLiteral("job table: no connection came free within the deadline"));
            return {nullptr, false};
        }
        link->busy = true;
    }
    // Runs without the pool mutex, so that other threads can use the other links meanwhile; the
    // busy flag alone reserves this one.
    Outcome outcome = run(*link, sql, parameters, deadline);
    {
        std::lock_guard lock(m_poolMutex);
        link->busy = false;
    }
    m_linkFreed.notify_one();
    return outcome;
}

// Sends one statement and gathers its answer through libpq's asynchronous calls, so that each wait
// can end at the deadline. The outcome is a result when the statement succeeded, null with
// answered true when the database refused it, and null with answered false when no answer came.
// The caller must have the link to itself.
PostgresJobStore::Outcome PostgresJobStore::run(Link& link, const char* sql, const std::vector<Parameter>& parameters,
                                                Clock::time_point deadline)
{
    pg_conn* connection = link.connection.get();
    // A connection lost since the last statement, or left waiting on one, is made again first. A
    // statement lost on its way is not sent again: the database may have carried it out (a claim
    // twice, an insert reported failed).
    if (link.abandoned || PQstatus(connection) != CONNECTION_OK) {
        // An abandoned link may still owe the answer to an earlier statement, which the next one
        // could not be sent past. The reset drops it along with the old session. If the reset
        // fails, the link stays marked and the next statement tries again.
        if (!resetBefore(connection, deadline)) {
            link.abandoned = true;
            logLine(QStringLiteral("job table: the database cannot be reached"));
            return {nullptr, false};
        }
        link.abandoned = false;
    }
    std::vector<const char*> values;
    values.reserve(parameters.size());
    // An empty Parameter is sent as SQL NULL. The pointers borrow the bytes of parameters and copy
    // nothing.
    for (const Parameter& parameter : parameters)
        values.push_back(parameter ? parameter->constData() : nullptr);
    // The final 0 asks for results as text, the form that textAt() and rawAt() read.
    if (!PQsendQueryParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0)) {
        link.abandoned = true;
        logLine(QStringLiteral("job table: the database cannot be reached"));
        return {nullptr, false};
    }
    Result first;
    // libpq accepts no new statement until PQgetResult has returned null, so the loop reads to the
    // end even though the first result is the one kept.
    for (;;) {
        while (PQisBusy(connection)) {
            // Input that has arrived may be only part of the answer. PQisBusy then stays true and
            // the loop waits again, still against the same deadline.
            if (!waitFor(connection, false, deadline) || !PQconsumeInput(connection)) {
                link.abandoned = true;
                logLine(QStringLiteral("job table: no answer within the deadline"));
                return {nullptr, false};
            }
        }
        Result next(PQgetResult(connection));
        if (!next)
            break;
        if (!first)
            first = std::move(next);
    }
    const ExecStatusType status = first ? PQresultStatus(first.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return {std::move(first), true};
    // An error on a connection that has broken is no answer from the database. The link needs no
    // mark here, because the status check at the top of run() finds the broken connection next
    // time.
    if (PQstatus(connection) != CONNECTION_OK) {
        logLine(QStringLiteral("job table: the database cannot be reached"));
        return {nullptr, false};
    }
    const char* state = first ? PQresultErrorField(first.get(), PG_DIAG_SQLSTATE) : nullptr;
    logLine(QStringLiteral("job table: statement failed (SQLSTATE %1)").arg(QLatin1String(state ? state : "?")));
    return {nullptr, true};
}

PostgresJobStore::Result PostgresJobStore::run(const char* sql, const std::vector<Parameter>& parameters)
{
    return call(sql, parameters).result;
}

// PQcmdTuples gives the number of rows as text. A null result, or a statement that matched no row,
// comes out as false.
bool PostgresJobStore::changedRows(const Result& result)
{
    return result && QByteArray(PQcmdTuples(result.get())).toLongLong() > 0;
}

bool PostgresJobStore::insert(const Job& job)
{
    return add(job) == Stored::yes;
}

JobStore::Stored PostgresJobStore::add(const Job& job)
{
    const Outcome o = call("INSERT INTO jobs (id, token, state, input_type, output_type, url, input_size, created, language) "
                           "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                           {utf8(job.id), utf8(job.token), utf8(stateName(job.state)), utf8(job.inputType),
                            utf8(job.outputType), utf8(job.url), QByteArray::number(job.inputSize), number(job.created),
                            utf8(job.language)});
    // An id already in the table violates the primary key: there is no result but there was an
    // answer, so the job is refused. After notAnswering the row may exist all the same, as the
    // statement could have arrived.
    return o.result ? Stored::yes : o.answered ? Stored::refused : Stored::notAnswering;
}

std::optional<JobStore::Job> PostgresJobStore::find(const QString& id)
{
    return lookUp(id).job;
}

JobStore::Found PostgresJobStore::lookUp(const QString& id)
{
    const Outcome o = call((QByteArray("SELECT ") + kColumns + " FROM jobs WHERE id = $1").constData(), {utf8(id)});
    // An id that is not in the table gives no job with answered true; a time-out gives no job with
    // answered false. find() drops this difference.
    if (!o.result || PQntuples(o.result.get()) == 0)
        return {std::nullopt, o.answered};
    return {jobFrom(o.result.get(), 0), true};
}

std::optional<qint64> PostgresJobStore::countIfAnswering(State state)
{
    const Outcome o = call("SELECT COUNT(*) FROM jobs WHERE state = $1", {utf8(stateName(state))});
    if (!o.answered)
        return std::nullopt;
    // A statement the database refused counts as 0 here; only a missing answer gives nullopt.
    // count() turns both into 0.
    return o.result && PQntuples(o.result.get()) == 1 ? rawAt(o.result.get(), 0, 0).toLongLong() : 0;
}

qint64 PostgresJobStore::count(State state)
{
    return countIfAnswering(state).value_or(0);
}

bool PostgresJobStore::answers()
{
    return bool(call("SELECT 1").result);
}

// Takes the oldest job that is queued, or that is marked running although its lease has run out.
// With a lease of 60 seconds, a job claimed at 100 and never renewed is free again after 160, and
// the next claim raises its claims from 1 to 2. Leases are set and compared by the database's
// clock, so the processes' clocks need not agree on them. kMaxClaims is not applied here: a job
// over the limit is returned like any other.
std::optional<JobStore::Job> PostgresJobStore::claimNext()
{
    // One statement is one transaction: the row is locked from the choice to the update, and a row
    // another process has locked is passed over rather than waited for.
    const QByteArray sql = QByteArray("UPDATE jobs SET state = 'importing', started = $1, progress = NULL, owner = $2, "
                                      "lease_until = now() + make_interval(secs => $3::double precision), "
                                      "claims = claims + 1 WHERE id = (SELECT id FROM jobs WHERE state = 'queued' OR "
                                      "(state IN ") + kRunning + " AND lease_until < now()) ORDER BY created LIMIT 1 "
                                      "FOR UPDATE SKIP LOCKED) RETURNING " + kColumns;
    // A failed or unanswered statement looks the same to the caller as an empty queue. If the
    // answer was lost after the update, the row stays claimed until its lease runs out.
    const Result r = run(sql.constData(), {number(now()), m_owner, m_leaseSeconds});
    if (!r || PQntuples(r.get()) == 0)
        return std::nullopt;
    return jobFrom(r.get(), 0);
}

// Matches a job that is running and owned by this store, so a late call cannot bring an ended job
// back to life.
void PostgresJobStore::setState(const QString& id, State state)
{
    run((QByteArray("UPDATE jobs SET state = $1 WHERE id = $2 AND owner = $3 AND state IN ") + kRunning).constData(),
        {utf8(stateName(state)), utf8(id), m_owner});
}

void PostgresJobStore::setProgress(const QString& id, std::optional<double> percent)
{
    // No test of the state is needed: ending or requeuing a job clears its owner, and the row no
    // longer matches.
    run("UPDATE jobs SET progress = $1 WHERE id = $2 AND owner = $3",
        {percent ? Parameter(number(*percent)) : Parameter(), utf8(id), m_owner});
}

void PostgresJobStore::setInputSize(const QString& id, qint64 bytes)
{
    run("UPDATE jobs SET input_size = $1 WHERE id = $2 AND owner = $3", {QByteArray::number(bytes), utf8(id), m_owner});
}

// Ends the job and drops its source address and lease in one statement. The result is false when
// the row is no longer running under this owner, for instance after end() has cancelled it, and
// also when the database gave no answer.
bool PostgresJobStore::complete(const QString& id, const QString& extension, qint64 size)
{
    const Result r = run((QByteArray("UPDATE jobs SET state = 'complete', result_extension = $1, result_size = $2, "
                                     "progress = 100, url = NULL, finished = $3, owner = NULL, lease_until = NULL "
                                     "WHERE id = $4 AND owner = $5 AND state IN ") + kRunning).constData(),
                         {utf8(extension), QByteArray::number(size), number(now()), utf8(id), m_owner});
    return changedRows(r);
}

// A queued job has no owner, so any process may fail it; a running one can be failed only by the
// store that holds it.
void PostgresJobStore::fail(const QString& id, const QString& message)
{
    run((QByteArray("UPDATE jobs SET state = 'failed', error = $1, url = NULL, finished = $2, owner = NULL, "
                    "lease_until = NULL WHERE id = $3 AND (state = 'queued' OR (owner = $4 AND state IN ") +
         kRunning + "))").constData(),
        {utf8(message), number(now()), utf8(id), m_owner});
}

// Does not look at the owner, so a job running in another process can be ended as well; that
// process's complete() then finds no row and returns false. Complete and failed jobs also match
// and take the new state, keeping the finished time they have. For a job already cancelled or
// expired nothing changes and the result is false.
bool PostgresJobStore::end(const QString& id, State state)
{
    const Result r = run("UPDATE jobs SET state = $1, url = NULL, owner = NULL, lease_until = NULL, "
                         "finished = CASE WHEN finished > 0 THEN finished ELSE $2 END "
                         "WHERE id = $3 AND state NOT IN ('cancelled', 'expired')",
                         {utf8(stateName(state)), number(now()), utf8(id)});
    return changedRows(r);
}

// A job on its first claim goes back with 0 claims after a stop, so its next run is again the
// first. After a crash it keeps 1, and the next claim makes it 2, which is kMaxClaims. GREATEST
// keeps the count from going below zero.
int PostgresJobStore::requeueRunning(Requeue why)
{
    // Only this process's own: the others' jobs are still running. (A crashed process's jobs come back
    // by their leases, their claims counted.)
    const QByteArray claims = why == Requeue::afterStop ? "claims = GREATEST(claims - 1, 0)" : "claims = claims";
    const Result r = run((QByteArray("UPDATE jobs SET state = 'queued', progress = NULL, owner = NULL, "
                                     "lease_until = NULL, ") + claims + " WHERE owner = $1 AND state IN " + kRunning).constData(),
                         {m_owner});
    return r ? QByteArray(PQcmdTuples(r.get())).toInt() : 0;
}

// Leaves claims as it is, so the run that crashed still counts towards kMaxClaims. A job that
// ended in the meantime does not match and stays ended.
void PostgresJobStore::requeue(const QString& id)
{
    run((QByteArray("UPDATE jobs SET state = 'queued', progress = NULL, owner = NULL, lease_until = NULL "
                    "WHERE id = $1 AND owner = $2 AND state IN ") + kRunning).constData(),
        {utf8(id), m_owner});
}

std::optional<std::vector<QString>> PostgresJobStore::renewLeases(const std::vector<QString>& running)
{
    // With nothing running there is nothing to ask, and the answer is an empty list, not the
    // nullopt that stands for a failure.
    if (running.empty())
        return std::vector<QString>();
    // The ids travel as one comma-separated parameter that the statement splits again, so an id
    // must not contain a comma.
    QStringList ids(running.begin(), running.end());
    // On a connection of its own: renewals never wait behind the other statements.
    std::lock_guard lock(m_leaseMutex);
    // Only the jobs with a runner here: a row held without one (a claim whose answer was lost) must
    // run out so that another process takes it.
    const Result r = run(m_leaseLink, (QByteArray("UPDATE jobs SET lease_until = now() + make_interval(secs => $2::double precision) "
                                     "WHERE owner = $1 AND id = ANY(string_to_array($3, ',')) AND state IN ") +
                          kRunning + " RETURNING id")
                             .constData(),
                         {m_owner, m_leaseSeconds, utf8(ids.join(QLatin1Char(',')))}, Clock::now() + m_deadline)
                         .result;
    // Nullopt means that it is unknown which leases are held, and LeaseKeeper then reports
    // nothing. An empty list means that none of the jobs is held here any more.
    if (!r)
        return std::nullopt;
    std::vector<QString> held;
    for (int row = 0; row < PQntuples(r.get()); ++row)
        held.push_back(textAt(r.get(), row, 0));
    return held;
}

// Complete and failed jobs are included; end() with cancelled or expired takes a job off this
// list. A failed query gives an empty list as well.
std::vector<QString> PostgresJobStore::createdBefore(double secondsSinceEpoch)
{
    const Result r = run("SELECT id FROM jobs WHERE created < $1 AND state NOT IN ('cancelled', 'expired')",
                         {number(secondsSinceEpoch)});
    std::vector<QString> ids;
    for (int row = 0; r && row < PQntuples(r.get()); ++row)
        ids.push_back(textAt(r.get(), row, 0));
    return ids;
}

std::map<JobStore::State, qint64> PostgresJobStore::countsByState()
{
    std::map<State, qint64> counts;
    // Each state starts at 0, so that one without rows is still reported. The loop relies on
    // expired being the last value of State.
    for (int i = 0; i <= static_cast<int>(State::expired); ++i)
        counts[static_cast<State>(i)] = 0;
    const Result r = run("SELECT state, COUNT(*) FROM jobs GROUP BY state");
    for (int row = 0; r && row < PQntuples(r.get()); ++row) {
        // Rows with a state name this program does not know are left out of the counts.
        if (const auto state = stateFromName(rawAt(r.get(), row, 0)))
            counts[*state] = rawAt(r.get(), row, 1).toLongLong();
    }
    return counts;
}

// Complete and failed rows stay until end() has made them cancelled or expired. Since end() keeps
// an earlier finished time, a job completed at 1000 and expired at 5000 is already deleted by
// prune(2000).
void PostgresJobStore::prune(double endedBefore)
{
    run("DELETE FROM jobs WHERE state IN ('cancelled', 'expired') AND finished > 0 AND finished < $1",
        {number(endedBefore)});
}

} // namespace server
