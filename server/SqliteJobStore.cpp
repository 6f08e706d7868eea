/*
 * Keeps the jobs in one SQLite table, with a row for each job that moves from queued through the
 * running states to an end. open() checks the file and creates or upgrades the table before it
 * hands out a store. The public methods that follow take m_mutex, then prepare, bind and step a
 * statement; the helpers exec(), prepare(), intact() and hasColumn() take no lock and rely on
 * their caller. Competing changes to a job are settled by the state conditions in the SQL:
 * complete(), fail(), end() and requeue() leave a row alone when its state is not one they accept.
 */
#include "server/SqliteJobStore.h"

#include <QFile>


namespace server {

namespace {

// A NULL or an unknown name reads as failed, so such a row is neither run nor taken for a finished
// result.
JobStore::State stateFrom(const unsigned char* text)
{
    return JobStore::stateFromName(QByteArray(text ? reinterpret_cast<const char*>(text) : ""))
        .value_or(JobStore::State::failed);
}

// SQLite owns the text and may drop it at the next step or conversion, so it is copied into a
// QString at once. NULL becomes a null QString.
QString textColumn(sqlite3_stmt* statement, int column)
{
    const auto* text = sqlite3_column_text(statement, column);
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the UTF-8 buffer dies
// when this function returns. An empty string is stored as empty text, not as NULL.
void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}


// Reads by position, so the numbers have to follow the order of kColumns, which find() and
// claimNext() select. The statement must stand on a row. A NULL in a numeric column reads as 0.
JobStore::Job jobFrom(sqlite3_stmt* s)
{
    JobStore::Job job;
    job.id = textColumn(s, 0);
    job.token = textColumn(s, 1);
    job.state = stateFrom(sqlite3_column_text(s, 2));
    job.inputType = textColumn(s, 3);
    job.outputType = textColumn(s, 4);
    job.url = textColumn(s, 5);
    job.inputSize = sqlite3_column_int64(s, 6);
    job.resultSize = sqlite3_column_int64(s, 7);
    job.resultExtension = textColumn(s, 8);
    // NULL means that no progress is known. Without this test it would read as 0 percent.
    if (sqlite3_column_type(s, 9) != SQLITE_NULL)
        job.progress = sqlite3_column_double(s, 9);
    job.error = textColumn(s, 10);
    job.created = sqlite3_column_double(s, 11);
    job.started = sqlite3_column_double(s, 12);
    job.finished = sqlite3_column_double(s, 13);
    job.claims = sqlite3_column_int(s, 14);
    // Rows from before the column existed hold NULL, and a job may be stored with an empty
    // language. Both leave the default that Job starts with.
    if (const QString language = textColumn(s, 15); !language.isEmpty())
        job.language = language;
    return job;
}

} // namespace

// The error text is filled in before anything is tried, so steps that fail without a better
// message still leave one. It is not cleared on success: callers must go by the returned pointer.
std::unique_ptr<SqliteJobStore> SqliteJobStore::open(const QString& path, QString* error)
{
    const QString cannotOpen = QStringLiteral("cannot open the job table %1").arg(path);
    if (error)
        *error = cannotOpen;
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr) != SQLITE_OK) {
        // A failed open still hands back a handle in most cases. The message has to be read from
        // it before it is closed, and it is null only when memory ran out, which sqlite3_close()
        // accepts.
        if (error && raw)
            *error += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(raw));
        sqlite3_close(raw);
        return nullptr;
    }
    std::unique_ptr<SqliteJobStore> store(new SqliteJobStore(raw));
    // A statement that meets another connection's lock retries for up to 5 seconds before it fails
    // as busy.
    sqlite3_busy_timeout(raw, 5000);
    // A damaged file would start with some of its jobs and answer "no such conversion" for the rest.
    const auto damaged = [&] {
        // The code belongs to the latest call on this connection, so damaged() has to be asked
        // right after the failure, before another statement runs.
        const int code = sqlite3_errcode(raw);
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB)
            return false;
        if (error)
            *error = QStringLiteral("jobs.sqlite is damaged; move it aside and start again (%1)").arg(path);
        return true;
    };
    // SQLite opens a file without reading it. This is the first statement to touch the contents,
    // so a file that is no database shows up here and not at the open.
    if (!store->exec("PRAGMA journal_mode=WAL")) {
        if (!damaged() && error)
            *error = cannotOpen + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(raw));
        return nullptr;
    }
    // The check reports damage as an ordinary row without an error code. damaged() then says no,
    // and the message has to be set here.
    if (!store->intact()) {
        if (!damaged() && error)
            *error = QStringLiteral("jobs.sqlite is damaged; move it aside and start again (%1)").arg(path);
        return nullptr;
    }
    if (error)
        *error = cannotOpen;
    // Ended jobs' addresses are cleared; secure_delete zeroes what they leave in the file's pages.
    if (!store->exec("PRAGMA secure_delete=ON") ||
        !store->exec("CREATE TABLE IF NOT EXISTS jobs (id TEXT PRIMARY KEY, token TEXT NOT NULL, state TEXT NOT NULL, "
                     "input_type TEXT NOT NULL, output_type TEXT NOT NULL, url TEXT, input_size INTEGER DEFAULT 0, "
                     "result_size INTEGER DEFAULT 0, result_extension TEXT, progress REAL, error TEXT, "
                     "created REAL NOT NULL, started REAL DEFAULT 0, finished REAL DEFAULT 0, "
                     "claims INTEGER NOT NULL DEFAULT 0, language TEXT)") ||
        !store->exec("CREATE INDEX IF NOT EXISTS jobs_by_state ON jobs (state, created)"))
        return nullptr;
    // Tables made before jobs were counted get the column; their jobs start from nought.
    if (!store->hasColumn("claims") && !store->exec("ALTER TABLE jobs ADD COLUMN claims INTEGER NOT NULL DEFAULT 0"))
        return nullptr;
    // And before jobs had a language: theirs read as English.
    if (!store->hasColumn("language") && !store->exec("ALTER TABLE jobs ADD COLUMN language TEXT"))
        return nullptr;
    return store;
}

SqliteJobStore::SqliteJobStore(sqlite3* db)
    : m_db(db)
{
}

SqliteJobStore::~SqliteJobStore() = default;

// For statements without parameters; rows they return are dropped. The caller holds m_mutex, or is
// open(), where nobody else has the store yet.
bool SqliteJobStore::exec(const char* sql)
{
    return sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The argument 1 stops the check at the first problem, and a sound file answers with the single
// row "ok". A check that can't run counts as not intact.
bool SqliteJobStore::intact()
{
    // The table is small (rows go a day after their jobs ended): the whole check takes little.
    auto s = prepare("PRAGMA integrity_check(1)");
    return s && sqlite3_step(s.get()) == SQLITE_ROW &&
           qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)), "ok") == 0;
}

bool SqliteJobStore::hasColumn(const char* name)
{
    auto s = prepare("SELECT 1 FROM pragma_table_info('jobs') WHERE name = ?");
    sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
    return s && sqlite3_step(s.get()) == SQLITE_ROW;
}

// When the SQL can't be compiled, for example because a column is missing, raw stays null and the
// caller gets an empty statement.
platform::SqliteStatement SqliteJobStore::prepare(const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
    return platform::SqliteStatement(raw);
}

// Returns false when the id is already taken, as it is the primary key, and on other failures.
// Columns not named here start from the table's defaults, so claims is 0 and progress is NULL.
bool SqliteJobStore::insert(const Job& job)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("INSERT INTO jobs (id, token, state, input_type, output_type, url, input_size, created, language) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!s)
        return false;
    bindText(s.get(), 1, job.id);
    bindText(s.get(), 2, job.token);
    bindText(s.get(), 3, stateName(job.state));
    bindText(s.get(), 4, job.inputType);
    bindText(s.get(), 5, job.outputType);
    bindText(s.get(), 6, job.url);
    sqlite3_bind_int64(s.get(), 7, job.inputSize);
    sqlite3_bind_double(s.get(), 8, job.created);
    bindText(s.get(), 9, job.language);
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

// An unknown id and a failed read both give nothing.
std::optional<JobStore::Job> SqliteJobStore::find(const QString& id)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare((QByteArray("SELECT ") + kColumns + " FROM jobs WHERE id = ?").constData());
    if (!s)
        return std::nullopt;
    bindText(s.get(), 1, id);
    if (sqlite3_step(s.get()) != SQLITE_ROW)
        return std::nullopt;
    return jobFrom(s.get());
}

// Choosing the oldest queued job and marking it happen in one UPDATE, so two callers can't get the
// same job. RETURNING gives the row as changed: a job claimed for the first time comes back as
// importing with claims at 1. Nothing is returned when the queue is empty or the statement fails.
std::optional<JobStore::Job> SqliteJobStore::claimNext()
{
    std::lock_guard lock(m_mutex);
    auto s = prepare((QByteArray("UPDATE jobs SET state = 'importing', started = ?, claims = claims + 1 WHERE id = "
                                 "(SELECT id FROM jobs WHERE state = 'queued' ORDER BY created LIMIT 1) RETURNING ") +
                      kColumns).constData());
    if (!s)
        return std::nullopt;
    sqlite3_bind_double(s.get(), 1, now());
    if (sqlite3_step(s.get()) != SQLITE_ROW)
        return std::nullopt;
    Job job = jobFrom(s.get());
    // Runs the statement to its end so that the change is committed. The row is gone after this
    // step, which is why jobFrom() comes first.
    sqlite3_step(s.get());
    return job;
}

// Sets the state whatever the current one is, unlike complete(), fail() and end(). An unknown id
// changes nothing.
void SqliteJobStore::setState(const QString& id, State state)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("UPDATE jobs SET state = ? WHERE id = ?");
    bindText(s.get(), 1, stateName(state));
    bindText(s.get(), 2, id);
    sqlite3_step(s.get());
}

// No percentage is stored as NULL, which jobFrom() turns back into no progress.
void SqliteJobStore::setProgress(const QString& id, std::optional<double> percent)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("UPDATE jobs SET progress = ? WHERE id = ?");
    if (percent)
        sqlite3_bind_double(s.get(), 1, *percent);
    else
        sqlite3_bind_null(s.get(), 1);
    bindText(s.get(), 2, id);
    sqlite3_step(s.get());
}

void SqliteJobStore::setInputSize(const QString& id, qint64 bytes)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("UPDATE jobs SET input_size = ? WHERE id = ?");
    sqlite3_bind_int64(s.get(), 1, bytes);
    bindText(s.get(), 2, id);
    sqlite3_step(s.get());
}

// Applies only to a job in one of the kRunning states. One that was cancelled in the meantime
// keeps its state, and the caller learns from false that the result was not recorded.
bool SqliteJobStore::complete(const QString& id, const QString& extension, qint64 size)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare((QByteArray("UPDATE jobs SET state = 'complete', result_extension = ?, result_size = ?, "
                                 "progress = 100, url = NULL, finished = ? WHERE id = ? AND state IN ") +
                      kRunning)
                         .constData());
    bindText(s.get(), 1, extension);
    sqlite3_bind_int64(s.get(), 2, size);
    sqlite3_bind_double(s.get(), 3, now());
    bindText(s.get(), 4, id);
    sqlite3_step(s.get());
    // The count is kept per connection and belongs to its last finished change, so it has to be
    // read before the mutex is released.
    return sqlite3_changes(m_db.get()) > 0;
}

// Also accepts a queued job, so one can fail before it was ever claimed. A job that already ended
// keeps its state and its first message.
void SqliteJobStore::fail(const QString& id, const QString& message)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("UPDATE jobs SET state = 'failed', error = ?, url = NULL, finished = ? "
                     "WHERE id = ? AND state IN ('queued', 'importing', 'converting', 'exporting')");
    bindText(s.get(), 1, message);
    sqlite3_bind_double(s.get(), 2, now());
    bindText(s.get(), 3, id);
    sqlite3_step(s.get());
}

// Complete and failed jobs can be ended too, for instance when they expire. The time they finished
// is kept: a job finished at 1000 and expired at 4600 still says 1000, while a queued one, with 0,
// gets the present time. A second call for the same job changes nothing and returns false.
bool SqliteJobStore::end(const QString& id, State state)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("UPDATE jobs SET state = ?, url = NULL, finished = CASE WHEN finished > 0 THEN finished ELSE ? END "
                     "WHERE id = ? AND state NOT IN ('cancelled', 'expired')");
    bindText(s.get(), 1, stateName(state));
    sqlite3_bind_double(s.get(), 2, now());
    bindText(s.get(), 3, id);
    sqlite3_step(s.get());
    return sqlite3_changes(m_db.get()) > 0;
}

// After a stop the interrupted run is not held against the job, so its claim is taken back: 1
// becomes 0, and MAX keeps 0 from going negative. For other reasons the count stays, which lets
// repeated runs add up. The jobs keep their creation time and so their place ahead of newer ones.
int SqliteJobStore::requeueRunning(Requeue why)
{
    std::lock_guard lock(m_mutex);
    const QByteArray claims = why == Requeue::afterStop ? "claims = MAX(claims - 1, 0)" : "claims = claims";
    exec((QByteArray("UPDATE jobs SET state = 'queued', progress = NULL, ") + claims + " WHERE state IN " + kRunning)
             .constData());
    return sqlite3_changes(m_db.get());
}

// Leaves claims as it is, so the next claimNext() raises it further. The creation time stays as
// well, which puts the job before those that arrived later.
void SqliteJobStore::requeue(const QString& id)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare((QByteArray("UPDATE jobs SET state = 'queued', progress = NULL WHERE id = ? AND state IN ") + kRunning)
                         .constData());
    bindText(s.get(), 1, id);
    sqlite3_step(s.get());
}

// Complete and failed jobs are included, whereas cancelled and expired ones are left out, so a job
// passed to end() with either of those states is not listed again.
std::vector<QString> SqliteJobStore::createdBefore(double secondsSinceEpoch)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("SELECT id FROM jobs WHERE created < ? AND state NOT IN ('cancelled', 'expired')");
    sqlite3_bind_double(s.get(), 1, secondsSinceEpoch);
    std::vector<QString> ids;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        ids.push_back(textColumn(s.get(), 0));
    return ids;
}

// Gives 0 when the query fails too, so the result can't tell an empty state from an unreadable
// table.
qint64 SqliteJobStore::count(State state)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("SELECT COUNT(*) FROM jobs WHERE state = ?");
    bindText(s.get(), 1, stateName(state));
    return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : 0;
}

std::map<JobStore::State, qint64> SqliteJobStore::countsByState()
{
    std::lock_guard lock(m_mutex);
    std::map<State, qint64> counts;
    // GROUP BY returns no row for a state without jobs, so each one starts at 0. The loop relies
    // on the enumerators running from 0 without gaps and on expired being the last.
    for (int i = 0; i <= static_cast<int>(State::expired); ++i)
        counts[static_cast<State>(i)] = 0;
    auto s = prepare("SELECT state, COUNT(*) FROM jobs GROUP BY state");
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        counts[stateFrom(sqlite3_column_text(s.get(), 0))] = sqlite3_column_int64(s.get(), 1);
    return counts;
}

// Removes only cancelled and expired rows; a complete or failed job has to pass through end()
// before its row can go. The comparison is strict, so a job that finished exactly at the limit
// stays.
void SqliteJobStore::prune(double endedBefore)
{
    std::lock_guard lock(m_mutex);
    auto s = prepare("DELETE FROM jobs WHERE state IN ('cancelled', 'expired') AND finished > 0 AND finished < ?");
    sqlite3_bind_double(s.get(), 1, endedBefore);
    sqlite3_step(s.get());
    // The log keeps old pages, cleared addresses among them, until it is written back and emptied.
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

} // namespace server
