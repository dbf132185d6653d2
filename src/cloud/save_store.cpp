/*
 * Picks the storage engine from the form of the database string. The prefix test is
 * case-sensitive, and whatever fails it is taken as a SQLite path.
 */
#include "cloud/save_store.h"

#include "cloud/postgres_store.h"
#include "cloud/sqlite_store.h"

namespace cloud {

bool IsPostgresUrl(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<SaveStore> OpenStore(const std::string& db, int connections) {
    if (IsPostgresUrl(db)) return std::make_unique<PostgresStore>(db, connections);
    return std::make_unique<SqliteStore>(db, connections);
}

}  // namespace cloud
