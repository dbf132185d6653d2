#include "cloud/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "cloud/schema.h"

namespace cloud {

namespace {

const SqlDialect SQLITE_DIALECT{[](int i) { return "?" + std::to_string(i); }, "max"};

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw StoreError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError("sqlite: " + text);
    }
}

// One prepared statement, reset and cleared of its bindings when it goes out of use.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &_stmt, nullptr) != SQLITE_OK) Fail(db, "prepare");
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void BindKey(const PlayerKey& key) {
        sqlite3_bind_text(_stmt, 1, key.appId.data(), static_cast<int>(key.appId.size()), SQLITE_STATIC);
        sqlite3_bind_text(_stmt, 2, key.authP.data(), static_cast<int>(key.authP.size()), SQLITE_STATIC);
        sqlite3_bind_text(_stmt, 3, key.usrId.data(), static_cast<int>(key.usrId.size()), SQLITE_STATIC);
    }
    sqlite3_stmt* get() { return _stmt; }
    // Steps once; true when a row came back.
    bool Step() {
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail(_db, "step");
        return false;
    }
    void Reset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

class SqliteRunner : public MigrationRunner {
public:
    explicit SqliteRunner(sqlite3* db) : _db(db) {}
    void Exec(const std::string& sql) override { cloud::Exec(_db, sql); }
    long long QueryInt(const std::string& sql) override {
        Statement s(_db, sql);
        return s.Step() ? sqlite3_column_int64(s.get(), 0) : 0;
    }
    void BeginLocked() override { cloud::Exec(_db, "BEGIN IMMEDIATE"); }
    void Commit() override { cloud::Exec(_db, "COMMIT"); }
    void Rollback() override { sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3* _db;
};

// Resets a statement however the scope is left.
struct ResetOnExit {
    Statement& s;
    ~ResetOnExit() { s.Reset(); }
};

}  // namespace

SqliteStore::SqliteStore(const std::string& path, int readers) : _path(path), _readersLeft(readers < 1 ? 1 : readers) {
    _writer = Open();
    try {
        SqliteRunner runner(_writer);
        Migrate(runner);
    } catch (...) {
        sqlite3_close(_writer);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    for (sqlite3* db : _allReaders) sqlite3_close(db);
    sqlite3_close(_writer);
}

sqlite3* SqliteStore::Open() {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(_path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("sqlite: cannot open " + _path + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db, 5000);
        // WAL lets gets read while a save commits; FULL syncs the log at every commit,
        // so an acknowledged save survives a crash or a power cut.
        Exec(db, "PRAGMA journal_mode=WAL");
        Exec(db, "PRAGMA synchronous=FULL");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

void SqliteStore::Save(const PlayerKey& key, const SaveValues& values) {
    std::lock_guard lock(_writeMutex);
    Statement s(_writer, UpsertSql(SQLITE_DIALECT));
    s.BindKey(key);
    if (values.coins) sqlite3_bind_int64(s.get(), 4, *values.coins);
    sqlite3_bind_int(s.get(), 5, values.no_ad);
    for (size_t i = 0; i < values.positions.size(); ++i)
        sqlite3_bind_int64(s.get(), static_cast<int>(6 + i), values.positions[i]);
    sqlite3_bind_int64(s.get(), 15, NowMs());
    s.Step();  // one statement: its own transaction, committed and synced here
}

std::optional<SaveValues> SqliteStore::Get(const PlayerKey& key) {
    sqlite3* db = TakeReader();
    struct GiveBackOnExit {
        SqliteStore* store;
        sqlite3* db;
        ~GiveBackOnExit() { store->GiveBack(db); }
    } giveBack{this, db};
    Statement s(db, SelectSql(SQLITE_DIALECT));
    s.BindKey(key);
    if (!s.Step()) return std::nullopt;
    SaveValues values;
    values.coins = sqlite3_column_int64(s.get(), 0);
    values.no_ad = sqlite3_column_int(s.get(), 1);
    for (size_t i = 0; i < values.positions.size(); ++i)
        values.positions[i] = sqlite3_column_int64(s.get(), static_cast<int>(2 + i));
    return values;
}

void SqliteStore::Delete(const PlayerKey& key) {
    std::lock_guard lock(_writeMutex);
    Statement s(_writer, DeleteSql(SQLITE_DIALECT));
    s.BindKey(key);
    s.Step();
}

bool SqliteStore::Healthy() {
    try {
        sqlite3* db = TakeReader();
        bool ok = false;
        try {
            Statement s(db, "SELECT COUNT(*) FROM schema_migrations");
            ok = s.Step();
        } catch (const StoreError&) {
        }
        GiveBack(db);
        return ok;
    } catch (const StoreError&) {
        return false;
    }
}

sqlite3* SqliteStore::TakeReader() {
    std::unique_lock lock(_readMutex);
    _readerFree.wait(lock, [&] { return !_idleReaders.empty() || _readersLeft > 0; });
    if (!_idleReaders.empty()) {
        sqlite3* db = _idleReaders.back();
        _idleReaders.pop_back();
        return db;
    }
    --_readersLeft;
    lock.unlock();
    sqlite3* db = nullptr;
    try {
        db = Open();
    } catch (...) {
        std::lock_guard relock(_readMutex);
        ++_readersLeft;
        _readerFree.notify_one();
        throw;
    }
    std::lock_guard relock(_readMutex);
    _allReaders.push_back(db);
    return db;
}

void SqliteStore::GiveBack(sqlite3* db) {
    {
        std::lock_guard lock(_readMutex);
        _idleReaders.push_back(db);
    }
    _readerFree.notify_one();
}

void BackupSqlite(const std::string& source, const std::string& target) {
    sqlite3* from = nullptr;
    if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::string message = from ? sqlite3_errmsg(from) : "out of memory";
        sqlite3_close(from);
        throw StoreError("cannot open " + source + ": " + message);
    }
    // The copy is written beside the target and renamed over it when complete, so a
    // failed backup never leaves a torn file under the target's name.
    std::string partial = target + ".partial";
    std::remove(partial.c_str());
    sqlite3* to = nullptr;
    std::string error;
    if (sqlite3_open(partial.c_str(), &to) != SQLITE_OK) {
        error = "cannot create " + partial + ": " + sqlite3_errmsg(to);
    } else if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main"); !backup) {
        error = std::string("backup failed: ") + sqlite3_errmsg(to);
    } else {
        // All pages in one step: one read transaction, so saves that land meanwhile
        // neither restart the copy nor tear it.
        int rc;
        while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) error = std::string("backup failed: ") + sqlite3_errstr(rc);
    }
    sqlite3_close(to);
    sqlite3_close(from);
    if (error.empty() && std::rename(partial.c_str(), target.c_str()) != 0) error = "cannot rename onto " + target;
    if (!error.empty()) {
        std::remove(partial.c_str());
        throw StoreError(error);
    }
}

}  // namespace cloud
