#pragma once

#include "platform/defaults/SqliteHandle.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform {

// A persistent key-value store (one file per suite). Values are text, integers or data; an absent key
// is told apart from any stored value. Several processes may use one suite at once: every write is a
// single atomic statement, and update() makes a read-modify-write one transaction.
class UserDefaults {
public:
    using Value = std::variant<QString, qint64, QByteArray>;

    // Opens (creating when needed) the store at path; nothing when it cannot be opened.
    static std::shared_ptr<UserDefaults> open(const QString& path);
    // The application's standard store in the app home, opened once per path.
    static std::shared_ptr<UserDefaults> standard();

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<Value> value(const QString& key) const;
    // Typed reads: present only when the stored value has that type.
    std::optional<QString> string(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;

    bool set(const QString& key, const Value& value);
    bool remove(const QString& key);
    // Reads the value, hands it to change and stores what change gives back, as one write
    // transaction: no other process writes in between. Nothing from change leaves the value as it
    // was. False when the store could not be written.
    bool update(const QString& key, const std::function<std::optional<Value>(const std::optional<Value>&)>& change);

    // Lists kept as one row per item, beside the values: appending costs the same however long the
    // list has grown, and a damaged item costs only itself.
    bool appendItem(const QString& list, const QByteArray& item);
    // Replaces the whole list, as one transaction.
    bool replaceItems(const QString& list, const std::vector<QByteArray>& items);
    // The items in the order they were added, or newest first; from offset, at most limit (-1: all).
    std::vector<QByteArray> items(const QString& list, qint64 offset = 0, qint64 limit = -1, bool newestFirst = false) const;
    qint64 itemCount(const QString& list) const;
    // Once per store and list: fills the list with what split makes of the value under key, in one
    // transaction with the mark that it was done. The value stays as it was, for readers that know
    // only the value.
    bool adoptValue(const QString& key, const QString& list, const std::function<std::vector<QByteArray>(const Value&)>& split);

    const QString& path() const { return m_path; }

private:
    UserDefaults(QString path, sqlite3* db);
    template <class T>
    std::optional<T> typed(const QString& key) const;
    bool ensureListTables();
    bool begin();
    bool insertItem(const QString& list, const QByteArray& item);
    bool clearItems(const QString& list);

    QString m_path;
    SqliteDatabase m_db;
    std::atomic<bool> m_listTables{false};
};

} // namespace platform
