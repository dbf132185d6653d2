#include "engine/io/pref_store.h"

#include <sqlite3.h>

#include <memory>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::unique_ptr<PrefStore>& MainSlot() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

// Runs a statement that needs no parameters; gives SQLite's result code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int n = sqlite3_column_bytes(stmt, column);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// Steps a statement to its end, handing each row to onRow, then resets it for the
// next use. Gives the final result code.
template <class OnRow>
int Run(sqlite3_stmt* stmt, OnRow onRow) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

}  // namespace

PrefStore& PrefStore::Main() {
    auto& slot = MainSlot();
    std::string path = DataPath(kFileName);
    if (!slot || slot->Path() != path) {
        slot.reset();
        slot = std::make_unique<PrefStore>(path);
    }
    return *slot;
}

void PrefStore::CloseMain() { MainSlot().reset(); }

PrefStore::PrefStore(std::string path) : _path(std::move(path)) { OpenOrRecover(); }

PrefStore::~PrefStore() { Close(); }

void PrefStore::Close() {
    for (sqlite3_stmt** s : {&_get, &_set, &_del, &_all}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

PrefStore::OpenResult PrefStore::TryOpen(const std::string& path) {
    Close();
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* step) {
        std::string why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Log::Error("preferences " + path + ": " + step + " failed: " + why);
        OpenResult r = IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
        Close();
        return r;
    };
    if (rc != SQLITE_OK) return fail("open");
    sqlite3_busy_timeout(_db, 2000);
    if ((rc = Exec(_db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail("journal mode");
    if ((rc = Exec(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail("synchronous");
    rc = Exec(_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK) return fail("create table");

    // A damaged page deeper in the file only shows in a check.
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return fail("check");
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail("check");
    if (verdict != "ok") {
        Log::Error("preferences " + path + ": integrity check says: " + verdict);
        Close();
        return OpenResult::Corrupt;
    }

    struct { sqlite3_stmt** stmt; const char* sql; } statements[] = {
        {&_get, "SELECT value FROM prefs WHERE key = ?1"},
        {&_set, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
        {&_del, "DELETE FROM prefs WHERE key = ?1"},
        {&_all, "SELECT key, value FROM prefs ORDER BY key"},
    };
    for (auto& s : statements)
        if ((rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr)) != SQLITE_OK)
            return fail("prepare");
    return OpenResult::Ok;
}

void PrefStore::MoveFilesAside() {
    for (const std::string& file : {_path, _path + "-wal", _path + "-shm"}) {
        if (!FileExists(file)) continue;
        std::string moved = MoveAside(file, "corrupt");
        if (!moved.empty()) Log::Message("preferences: moved " + file + " aside to " + moved);
    }
}

void PrefStore::OpenInMemory() {
    Log::Error("preferences: using a store in memory; changes will not outlive this run");
    _persistent = false;
    if (TryOpen(":memory:") != OpenResult::Ok) Log::Error("preferences: not even a store in memory could be opened");
}

void PrefStore::OpenOrRecover() {
    _persistent = true;
    if (TryOpen(_path) == OpenResult::Ok) return;
    // Corrupt or unopenable: keep the old file for inspection and start afresh.
    MoveFilesAside();
    if (TryOpen(_path) == OpenResult::Ok) {
        Log::Message("preferences: started a fresh store at " + _path);
        return;
    }
    OpenInMemory();
}

bool PrefStore::RecoverFrom(int rc, const char* what) {
    Log::Error(std::string("preferences: ") + what + " failed: " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc)));
    if (!IsCorruption(rc) || !_persistent) return false;
    Close();
    MoveFilesAside();
    OpenOrRecover();
    return _db != nullptr;
}

bool PrefStore::HasKey(const std::string& key) { return GetString(key).has_value(); }

std::optional<std::string> PrefStore::GetString(const std::string& key) {
    for (int attempt = 0; attempt < 2 && _get; ++attempt) {
        std::optional<std::string> value;
        BindText(_get, 1, key);
        int rc = Run(_get, [&](sqlite3_stmt* s) { value = ColumnText(s, 0); });
        if (rc == SQLITE_DONE) return value;
        if (!RecoverFrom(rc, "read")) break;
    }
    return std::nullopt;
}

bool PrefStore::SetString(const std::string& key, const std::string& value) {
    for (int attempt = 0; attempt < 2 && _set; ++attempt) {
        BindText(_set, 1, key);
        BindText(_set, 2, value);
        int rc = Run(_set, [](sqlite3_stmt*) {});
        if (rc == SQLITE_DONE) return true;
        if (!RecoverFrom(rc, "write")) break;
    }
    return false;
}

bool PrefStore::DeleteKey(const std::string& key) {
    for (int attempt = 0; attempt < 2 && _del; ++attempt) {
        BindText(_del, 1, key);
        int rc = Run(_del, [](sqlite3_stmt*) {});
        if (rc == SQLITE_DONE) return true;
        if (!RecoverFrom(rc, "delete")) break;
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> PrefStore::Entries() {
    std::vector<std::pair<std::string, std::string>> out;
    for (int attempt = 0; attempt < 2 && _all; ++attempt) {
        out.clear();
        int rc = Run(_all, [&](sqlite3_stmt* s) { out.emplace_back(ColumnText(s, 0), ColumnText(s, 1)); });
        if (rc == SQLITE_DONE) return out;
        if (!RecoverFrom(rc, "listing")) break;
    }
    return out;
}

}  // namespace engine
