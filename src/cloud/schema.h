#pragma once
// The schema both engines use, as numbered migrations applied in order at start-up.
#include <string>
#include <vector>

namespace cloud {

struct Migration {
    int version;
    std::string sql;
};

const std::vector<Migration>& Migrations();

// What differs between the engines' SQL: how parameters are written and the name of
// the two-argument maximum.
struct SqlDialect {
    std::string (*param)(int index);  // 1-based
    std::string greatest;
};

// The merging upsert: parameters 1-3 the key, 4 the coins (NULL keeps the stored
// balance), 5 no_ad, 6-14 the positions, 15 the time in milliseconds.
std::string UpsertSql(const SqlDialect& dialect);
std::string SelectSql(const SqlDialect& dialect);  // parameters 1-3 the key
std::string DeleteSql(const SqlDialect& dialect);  // parameters 1-3 the key

// Applies the migrations not yet recorded. The caller supplies the engine's way to run
// a statement, to read one integer, and to hold the schema lock (a transaction that
// other instances starting at the same time wait on).
struct MigrationRunner {
    virtual ~MigrationRunner() = default;
    virtual void Exec(const std::string& sql) = 0;
    virtual long long QueryInt(const std::string& sql) = 0;
    virtual void BeginLocked() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};
void Migrate(MigrationRunner& runner);

}  // namespace cloud
