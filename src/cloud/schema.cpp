/*
 * Builds the SQL for the saves table and brings a database up to the newest schema. The create,
 * upsert and select statements walk the same POSITION_MEMBERS list, so column order, parameter
 * numbers and result columns follow from that one order. Statements are written with {N} marks,
 * which WithParams turns into the dialect's own parameters. Migrate has to succeed on a database
 * before the statements can run against it.
 */
#include "cloud/schema.h"

#include <ctime>

#include "cloud/save_record.h"

namespace cloud {

const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> migrations = [] {
        std::string columns;
        // A database that has recorded version 1 does not run this text again, so a change to
        // POSITION_MEMBERS needs a further migration to reach it.
        for (auto name : POSITION_MEMBERS) columns += "  " + std::string(name) + " INTEGER NOT NULL,\n";
        return std::vector<Migration>{
            {1,
             "CREATE TABLE saves (\n"
             "  app_id TEXT NOT NULL,\n"
             "  auth_p TEXT NOT NULL,\n"
             "  usr_id TEXT NOT NULL,\n"
             "  coins BIGINT NOT NULL,\n"
             "  no_ad SMALLINT NOT NULL,\n" +
                 columns +
                 "  updated_at BIGINT NOT NULL,\n"
                 "  PRIMARY KEY (app_id, auth_p, usr_id)\n"
                 ")"},
        };
    }();
    return migrations;
}

namespace {
const char* KEY_WHERE = " WHERE app_id = {1} AND auth_p = {2} AND usr_id = {3}";

// Replaces {N} by the dialect's parameter N.
std::string WithParams(const SqlDialect& d, std::string sql) {
    for (size_t at = sql.find('{'); at != std::string::npos; at = sql.find('{', at)) {
        size_t end = sql.find('}', at);
        std::string param = d.param(std::stoi(sql.substr(at + 1, end - at - 1)));
        sql.replace(at, end - at + 1, param);
        // Goes on behind the inserted text, so a parameter that contained a brace itself would not
        // be expanded again.
        at += param.size();
    }
    return sql;
}
}  // namespace

std::string UpsertSql(const SqlDialect& d) {
    std::string names = "app_id, auth_p, usr_id, coins, no_ad";
    std::string values = "{1}, {2}, {3}, COALESCE(CAST({4} AS BIGINT), 0), CAST({5} AS SMALLINT)";
    // With 120 coins stored, a NULL parameter 4 leaves 120 and a 50 sets 50, while no_ad and the
    // positions can only grow.
    std::string updates =
        "coins = COALESCE(CAST({4} AS BIGINT), saves.coins), no_ad = " + d.greatest + "(saves.no_ad, excluded.no_ad)";
    int param = 6;
    for (auto member : POSITION_MEMBERS) {
        std::string name(member);
        names += ", " + name;
        values += ", CAST({" + std::to_string(param++) + "} AS INTEGER)";
        updates += ", " + name + " = " + d.greatest + "(saves." + name + ", excluded." + name + ")";
    }
    names += ", updated_at";
    values += ", CAST({" + std::to_string(param) + "} AS BIGINT)";
    updates += ", updated_at = excluded.updated_at";
    return WithParams(d, "INSERT INTO saves (" + names + ") VALUES (" + values +
                             ") ON CONFLICT (app_id, auth_p, usr_id) DO UPDATE SET " + updates);
}

std::string SelectSql(const SqlDialect& d) {
    std::string sql = "SELECT coins, no_ad";
    for (auto member : POSITION_MEMBERS) sql += ", " + std::string(member);
    return WithParams(d, sql + " FROM saves" + KEY_WHERE);
}

std::string DeleteSql(const SqlDialect& d) { return WithParams(d, std::string("DELETE FROM saves") + KEY_WHERE); }

void Migrate(MigrationRunner& runner) {
    // The lock comes before the version is read: an instance that had to wait then sees the
    // other's migrations as recorded and skips them.
    runner.BeginLocked();
    try {
        runner.Exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
        long long current = runner.QueryInt("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        for (const Migration& m : Migrations()) {
            if (m.version <= current) continue;
            runner.Exec(m.sql);
            runner.Exec("INSERT INTO schema_migrations (version, applied_at) VALUES (" + std::to_string(m.version) +
                        ", CAST(" + std::to_string(time(nullptr)) + " AS BIGINT) * 1000)");
        }
        runner.Commit();
    } catch (...) {
        runner.Rollback();
        throw;
    }
}

}  // namespace cloud
