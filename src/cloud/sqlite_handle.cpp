/*
 * Releases SQLite handles for their owning pointers, which skip the call when null.
 */
#include "cloud/sqlite_handle.h"

#include <sqlite3.h>

namespace cloud {

void SqliteRelease::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqliteRelease::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

}  // namespace cloud
