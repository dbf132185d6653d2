#pragma once
// Owning handles for an SQLite connection and a prepared statement: closed and
// finalized however the scope that holds them is left, by a throw included. A
// statement must go before its connection (a connection with a statement left open
// does not close), so hold them in that order: the connection first.
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace cloud {

struct SqliteRelease {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteRelease>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteRelease>;

}  // namespace cloud
