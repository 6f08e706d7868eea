/*
 * Keeps typed values and ordered lists in one SQLite file, with a prepared statement made for each
 * operation and finalized when it goes out of scope. Opening sets the busy timeout and then the
 * schema, while the list tables are created on the first list write. Single writes rely on
 * SQLite's own per-statement transaction; update, replaceItems and adoptValue go through begin and
 * end in COMMIT or ROLLBACK. Since a connection holds one transaction at a time, callbacks passed
 * to update or adoptValue must not call these methods on the same store.
 */
#include "platform/defaults/UserDefaults.h"

#include "platform/AppPaths.h"
#include "platform/defaults/SqliteHandle.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

// The longest one statement waits for a lock, against the longest a whole retry loop goes on.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kUpdateWaitMs = 60000;

// Gives an empty pointer when the SQL cannot be compiled, for instance when its table does not
// exist yet; callers test for that before binding.
SqliteStatement prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return SqliteStatement(raw);
}

bool bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    // The UTF-8 buffer dies when this function returns, so SQLITE_TRANSIENT makes SQLite take its
    // own copy. A null QString is bound as empty text, not as NULL.
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool hasTable(sqlite3* db)
{
    SqliteStatement statement = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'defaults'");
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW;
}

// WAL lets one process read while the other writes; the schema uses no column type so that each value
// keeps the storage class it was written with. Processes that create the store at the same moment can
// meet in the switch to WAL, where SQLite answers busy at once rather than wait (a wait there could
// deadlock), and CREATE TABLE takes the write lock even when the table is there: a store that exists
// is only read, and a start that meets busy tries again for as long as a change would wait.
bool prepareSchema(sqlite3* db)
{
    const QDeadlineTimer deadline(kUpdateWaitMs);
    for (;;) {
        // The synchronous setting belongs to the connection, so it is applied on every open, even
        // when the table is already there.
        if (exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=NORMAL") &&
            (hasTable(db) || exec(db, "CREATE TABLE IF NOT EXISTS defaults (key TEXT PRIMARY KEY NOT NULL, value)")))
            return true;
        const int code = sqlite3_errcode(db);
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || deadline.hasExpired())
            return false;
        // Busy can come back without any wait here, so the pause keeps the loop from spinning.
        QThread::msleep(2);
    }
}

} // namespace

UserDefaults::UserDefaults(QString path, sqlite3* db)
    : m_path(std::move(path))
    , m_db(db)
{
}

UserDefaults::~UserDefaults() = default;

std::shared_ptr<UserDefaults> UserDefaults::open(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // SQLite usually hands out a handle even when opening fails, so it is owned before the result
    // is checked; that way the error return closes it too.
    SqliteDatabase db(raw);
    if (rc != SQLITE_OK) {
        qWarning().noquote() << "Cannot open the settings store" << path << ":" << sqlite3_errstr(rc);
        return nullptr;
    }
    // Set before the schema work so that its statements already wait for other writers where
    // SQLite allows it.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (!prepareSchema(db.get())) {
        qWarning().noquote() << "Cannot prepare the settings store" << path << ":" << sqlite3_errmsg(db.get());
        return nullptr;
    }
    // The constructor is private, which rules out make_shared; release passes the connection on to
    // the new object.
    return std::shared_ptr<UserDefaults>(new UserDefaults(path, db.release()));
}

std::shared_ptr<UserDefaults> UserDefaults::standard()
{
    static std::mutex mutex;
    static std::shared_ptr<UserDefaults> current;
    const std::lock_guard lock(mutex);
    const QString path = AppPaths::standardDefaultsFile();
    // A failed open leaves current empty, so the next call tries again. When the path changes, the
    // old store lives on for those who still hold it.
    if (!current || current->path() != path)
        current = open(path);
    return current;
}

std::optional<UserDefaults::Value> UserDefaults::value(const QString& key) const
{
    SqliteStatement statement = prepare(m_db.get(), "SELECT value FROM defaults WHERE key = ?1");
    if (!statement || !bindText(statement.get(), 1, key) || sqlite3_step(statement.get()) != SQLITE_ROW)
        return std::nullopt;
    sqlite3_stmt* s = statement.get();
    // The column has no declared type, so the stored class tells which alternative was written:
    // the number 5 comes back as an integer, the text "5" as a string. The text and blob pointers
    // belong to the statement, hence the copies.
    switch (sqlite3_column_type(s, 0)) {
    case SQLITE_INTEGER:
        return Value(static_cast<qint64>(sqlite3_column_int64(s, 0)));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return Value(QString::fromUtf8(text, sqlite3_column_bytes(s, 0)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
        return Value(QByteArray(bytes, sqlite3_column_bytes(s, 0)));
    }
    // NULL and floating-point values have no alternative in Value and read as absent.
    default:
        return std::nullopt;
    }
}

template <class T>
std::optional<T> UserDefaults::typed(const QString& key) const
{
    // No conversion takes place: integer() on a key holding the text "5" gives nothing.
    const auto stored = value(key);
    if (stored && std::holds_alternative<T>(*stored))
        return std::get<T>(*stored);
    return std::nullopt;
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    return typed<QString>(key);
}

std::optional<qint64> UserDefaults::integer(const QString& key) const
{
    return typed<qint64>(key);
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    return typed<QByteArray>(key);
}

bool UserDefaults::set(const QString& key, const Value& value)
{
    // The upsert changes an existing row in place, so a key has one row and the new value may have
    // another type than the old one.
    SqliteStatement statement = prepare(
        m_db.get(), "INSERT INTO defaults (key, value) VALUES (?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!statement || !bindText(statement.get(), 1, key))
        return false;
    sqlite3_stmt* s = statement.get();
    bool bound = false;
    if (const auto* text = std::get_if<QString>(&value)) {
        bound = bindText(s, 2, *text);
    } else if (const auto* number = std::get_if<qint64>(&value)) {
        bound = sqlite3_bind_int64(s, 2, *number) == SQLITE_OK;
    } else {
        const QByteArray& bytes = std::get<QByteArray>(value);
        // A zero-length blob must stay a blob, not become NULL.
        bound = sqlite3_bind_blob(s, 2, bytes.isEmpty() ? "" : bytes.constData(),
                                  static_cast<int>(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    return bound && sqlite3_step(s) == SQLITE_DONE;
}

bool UserDefaults::remove(const QString& key)
{
    SqliteStatement statement = prepare(m_db.get(), "DELETE FROM defaults WHERE key = ?1");
    // Deleting an absent key also ends in SQLITE_DONE and counts as success.
    return statement && bindText(statement.get(), 1, key) && sqlite3_step(statement.get()) == SQLITE_DONE;
}

} // namespace platform

namespace platform {

bool UserDefaults::begin()
{
    // IMMEDIATE takes the write lock before the read, so two processes cannot both read the old value.
    // SQLite's wait is not fair: under a long run of writers one may lose every turn of a busy wait, and
    // a change (a history entry) is worth waiting for longer than a plain read.
    const QDeadlineTimer deadline(kUpdateWaitMs);
    // A failed attempt may itself have waited up to 10 seconds in the busy timeout, so no sleep is
    // needed. The deadline is looked at only after a failure, and the last attempt can run past
    // the 60 seconds. Errors other than busy, such as a transaction already open, end the loop at
    // once.
    while (!exec(m_db.get(), "BEGIN IMMEDIATE")) {
        if (sqlite3_errcode(m_db.get()) != SQLITE_BUSY || deadline.hasExpired())
            return false;
    }
    return true;
}

bool UserDefaults::update(const QString& key,
                          const std::function<std::optional<Value>(const std::optional<Value>&)>& change)
{
    if (!begin())
        return false;
    // change runs while the write lock is held, so a slow one keeps other writers waiting. When it
    // returns nothing, the empty transaction is still committed and the result is true.
    const auto changed = change(value(key));
    if (changed && !set(key, *changed)) {
        exec(m_db.get(), "ROLLBACK");
        return false;
    }
    if (exec(m_db.get(), "COMMIT"))
        return true;
    // A failed COMMIT can leave the transaction open; without this the next begin on this
    // connection would fail.
    exec(m_db.get(), "ROLLBACK");
    return false;
}

} // namespace platform

namespace platform {

bool UserDefaults::ensureListTables()
{
    // The flag spares later calls the three statements. Threads that both find it unset do no
    // harm, because every statement is IF NOT EXISTS.
    if (m_listTables.load())
        return true;
    const QDeadlineTimer deadline(kUpdateWaitMs);
    for (;;) {
        // AUTOINCREMENT never reuses an id, even after deletions, so id order is the order of
        // insertion. The index serves reading one list in that order.
        if (exec(m_db.get(), "CREATE TABLE IF NOT EXISTS list_items (list TEXT NOT NULL, id INTEGER PRIMARY KEY AUTOINCREMENT, item BLOB NOT NULL)") &&
            exec(m_db.get(), "CREATE INDEX IF NOT EXISTS list_items_by_list ON list_items (list, id)") &&
            exec(m_db.get(), "CREATE TABLE IF NOT EXISTS adopted_values (list TEXT PRIMARY KEY NOT NULL)")) {
            m_listTables = true;
            return true;
        }
        const int code = sqlite3_errcode(m_db.get());
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
}

bool UserDefaults::insertItem(const QString& list, const QByteArray& item)
{
    SqliteStatement statement = prepare(m_db.get(), "INSERT INTO list_items (list, item) VALUES (?1, ?2)");
    return statement && bindText(statement.get(), 1, list) &&
           sqlite3_bind_blob(statement.get(), 2, item.isEmpty() ? "" : item.constData(), static_cast<int>(item.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_step(statement.get()) == SQLITE_DONE;
}

bool UserDefaults::clearItems(const QString& list)
{
    SqliteStatement statement = prepare(m_db.get(), "DELETE FROM list_items WHERE list = ?1");
    return statement && bindText(statement.get(), 1, list) && sqlite3_step(statement.get()) == SQLITE_DONE;
}

bool UserDefaults::appendItem(const QString& list, const QByteArray& item)
{
    // One statement is its own transaction; the busy timeout covers a writer in another process.
    return ensureListTables() && insertItem(list, item);
}

bool UserDefaults::replaceItems(const QString& list, const std::vector<QByteArray>& items)
{
    if (!ensureListTables() || !begin())
        return false;
    // The delete and the inserts share the transaction, so a failure at any item brings the old
    // list back. An empty vector simply empties the list.
    bool ok = clearItems(list);
    for (const QByteArray& item : items) {
        if (!ok)
            break;
        ok = insertItem(list, item);
    }
    if (ok && exec(m_db.get(), "COMMIT"))
        return true;
    exec(m_db.get(), "ROLLBACK");
    return false;
}

std::vector<QByteArray> UserDefaults::items(const QString& list, qint64 offset, qint64 limit, bool newestFirst) const
{
    std::vector<QByteArray> found;
    // A negative limit means no limit to SQLite, while a negative offset is raised to 0. With ids
    // 1 to 5, newest first, offset 1 and limit 2 give the items 4 and 3.
    SqliteStatement statement = prepare(m_db.get(), newestFirst
        ? "SELECT item FROM list_items WHERE list = ?1 ORDER BY id DESC LIMIT ?2 OFFSET ?3"
        : "SELECT item FROM list_items WHERE list = ?1 ORDER BY id ASC LIMIT ?2 OFFSET ?3");
    if (!statement || !bindText(statement.get(), 1, list) || sqlite3_bind_int64(statement.get(), 2, limit) != SQLITE_OK ||
        sqlite3_bind_int64(statement.get(), 3, std::max<qint64>(0, offset)) != SQLITE_OK)
        return found; // no list table yet: no items
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement.get(), 0));
        found.emplace_back(bytes, sqlite3_column_bytes(statement.get(), 0));
    }
    return found;
}

qint64 UserDefaults::itemCount(const QString& list) const
{
    SqliteStatement statement = prepare(m_db.get(), "SELECT count(*) FROM list_items WHERE list = ?1");
    // A list table that does not exist yet makes prepare fail, which counts as no items.
    if (!statement || !bindText(statement.get(), 1, list) || sqlite3_step(statement.get()) != SQLITE_ROW)
        return 0;
    return sqlite3_column_int64(statement.get(), 0);
}

bool UserDefaults::adoptValue(const QString& key, const QString& list,
                              const std::function<std::vector<QByteArray>(const Value&)>& split)
{
    if (!ensureListTables())
        return false;
    const auto adopted = [this, &list] {
        SqliteStatement statement = prepare(m_db.get(), "SELECT 1 FROM adopted_values WHERE list = ?1");
        return statement && bindText(statement.get(), 1, list) && sqlite3_step(statement.get()) == SQLITE_ROW;
    };
    // This first look takes no write lock, so calls after the adoption stay cheap; the second
    // look, under the lock, is the one that decides.
    if (adopted())
        return true;
    if (!begin())
        return false;
    bool ok = true;
    if (!adopted()) { // another process may have done it meanwhile
        if (const auto stored = value(key)) {
            // The value's items come before anything appended since the list began.
            std::vector<QByteArray> later = items(list);
            // Order follows id, so putting older items in front means rewriting the list: if the
            // value splits into A and B and C was appended already, the rows are deleted and
            // inserted again as A, B, C with new ids.
            ok = clearItems(list);
            for (const QByteArray& item : split(*stored)) {
                if (!ok)
                    break;
                ok = insertItem(list, item);
            }
            for (const QByteArray& item : later) {
                if (!ok)
                    break;
                ok = insertItem(list, item);
            }
        }
        // The mark is written even when the key holds no value, so a value stored under it later
        // is not adopted.
        SqliteStatement mark = prepare(m_db.get(), "INSERT INTO adopted_values (list) VALUES (?1)");
        ok = ok && mark && bindText(mark.get(), 1, list) && sqlite3_step(mark.get()) == SQLITE_DONE;
    }
    if (ok && exec(m_db.get(), "COMMIT"))
        return true;
    exec(m_db.get(), "ROLLBACK");
    return false;
}

} // namespace platform
