/*
 * Owning pointers for SQLite connections and statements; closing with the v2 call lets a
 * connection wait for statements not yet finalized.
 */
#pragma once

#include <memory>
#include <sqlite3.h>

namespace platform {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

using SqliteDatabase = std::unique_ptr<sqlite3, SqliteCloser>;

struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

} // namespace platform
