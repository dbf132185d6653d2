#include "cloud/sqlite_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "cloud/schema.h"

namespace cloud {

namespace {

// Numbered parameters let one bound value serve twice, as the coins do in the insert and the
// update part of the upsert.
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
        // The text is copied first because sqlite3_free releases the buffer it came from.
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError("sqlite: " + text);
    }
}

SqliteStatement Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    SqliteStatement owned(stmt);
    if (rc != SQLITE_OK) Fail(db, "prepare");
    return owned;
}

// Steps once; true when a row came back. The statement is left as it is.
bool Step(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(db, "step");
    return false;
}

// SQLITE_STATIC makes SQLite keep pointers into the key's strings instead of copying them. The key
// must therefore outlive the bindings, which holds because the callers wait for the statement to
// finish and ResetOnExit clears it.
void BindKey(sqlite3_stmt* stmt, const PlayerKey& key) {
    sqlite3_bind_text(stmt, 1, key.appId.data(), static_cast<int>(key.appId.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, key.authP.data(), static_cast<int>(key.authP.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, key.usrId.data(), static_cast<int>(key.usrId.size()), SQLITE_STATIC);
}

// Resets a statement and clears its bindings however the scope is left.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        // The reset also ends the statement's read, so an idle reader does not hold on to an old
        // snapshot. Its return code only repeats a step error that Step has already thrown.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

class SqliteRunner : public MigrationRunner {
public:
    explicit SqliteRunner(sqlite3* db) : _db(db) {}
    void Exec(const std::string& sql) override { cloud::Exec(_db, sql); }
    long long QueryInt(const std::string& sql) override {
        SqliteStatement stmt = Prepare(_db, sql);
        return Step(_db, stmt.get()) ? sqlite3_column_int64(stmt.get(), 0) : 0;
    }
    void BeginLocked() override { cloud::Exec(_db, "BEGIN IMMEDIATE"); }
    void Commit() override { cloud::Exec(_db, "COMMIT"); }
    void Rollback() override { sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3* _db;
};

}  // namespace

// One save or delete waiting for the writer.
struct SqliteStore::Write {
    std::function<void()> apply;
    std::exception_ptr error;
    // Set under _queueMutex after error has been written, so a caller that sees it may read error.
    // The Write lives on the caller's stack and must not be touched by the writer once this is
    // visible and the lock released.
    bool done = false;
};

SqliteStore::SqliteStore(const std::string& path, int readers) : _path(path), _readersLeft(readers < 1 ? 1 : readers) {
    _writer = Open();
    SqliteRunner runner(_writer.get());
    Migrate(runner);
    _upsert = Prepare(_writer.get(), UpsertSql(SQLITE_DIALECT));
    _delete = Prepare(_writer.get(), DeleteSql(SQLITE_DIALECT));
    _writerThread = std::thread([this] { WriterLoop(); });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(_queueMutex);
        _stopping = true;
    }
    _queued.notify_all();
    _writerThread.join();
}  // the handles close themselves, statements before their connections

SqliteDb SqliteStore::Open() {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(_path.c_str(), &raw, flags, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        throw StoreError("sqlite: cannot open " + _path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
    sqlite3_busy_timeout(raw, 5000);
    // WAL lets gets read while a save commits; FULL syncs the log at every commit,
    // so an acknowledged save survives a crash or a power cut.
    Exec(raw, "PRAGMA journal_mode=WAL");
    Exec(raw, "PRAGMA synchronous=FULL");
    return db;
}

// Hands the write to the writer thread and waits until it is committed (or failed).
void SqliteStore::RunWrite(const std::function<void()>& apply) {
    Write write{apply};
    std::unique_lock lock(_queueMutex);
    _queue.push_back(&write);
    // Callers and the writer wait on the same condition variable. Waking just one could pick
    // another caller and leave the writer asleep.
    _queued.notify_all();
    _queued.wait(lock, [&] { return write.done; });
    if (write.error) std::rethrow_exception(write.error);
}

void SqliteStore::WriterLoop() {
    constexpr size_t MAX_BATCH = 256;
    std::vector<Write*> batch;
    for (;;) {
        {
            std::unique_lock lock(_queueMutex);
            _queued.wait(lock, [&] { return !_queue.empty() || _stopping; });
            if (_queue.empty()) return;  // stopping, and nothing left to write
            // With 300 writes waiting, 256 go into this batch and 44 stay for the next.
            while (!_queue.empty() && batch.size() < MAX_BATCH) {
                batch.push_back(_queue.front());
                _queue.pop_front();
            }
        }
        // Runs without the queue lock, so new writes can gather during the disk sync and form the
        // next batch.
        CommitBatch(batch);
        {
            std::lock_guard lock(_queueMutex);
            for (Write* w : batch) w->done = true;
        }
        _queued.notify_all();
        batch.clear();
    }
}

void SqliteStore::CommitBatch(std::vector<Write*>& batch) {
    try {
        Exec(_writer.get(), "BEGIN IMMEDIATE");
    } catch (...) {
        for (Write* w : batch) w->error = std::current_exception();
        return;
    }
    for (Write* w : batch) {
        try {
            Exec(_writer.get(), "SAVEPOINT one");
            try {
                w->apply();
            } catch (...) {
                w->error = std::current_exception();
                Exec(_writer.get(), "ROLLBACK TO one");
            }
            Exec(_writer.get(), "RELEASE one");
        } catch (...) {
            if (!w->error) w->error = std::current_exception();
        }
    }
    try {
        Exec(_writer.get(), "COMMIT");  // synced to disk before anyone hears back
    } catch (...) {
        auto failure = std::current_exception();
        sqlite3_exec(_writer.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        for (Write* w : batch)
            if (!w->error) w->error = failure;
    }
}

void SqliteStore::Save(const PlayerKey& key, const SaveValues& values) {
    RunWrite([&] {
        sqlite3_stmt* upsert = _upsert.get();
        ResetOnExit reset{upsert};
        BindKey(upsert, key);
        if (values.coins) sqlite3_bind_int64(upsert, 4, *values.coins);
        sqlite3_bind_int(upsert, 5, values.no_ad);
        for (size_t i = 0; i < values.positions.size(); ++i)
            sqlite3_bind_int64(upsert, static_cast<int>(6 + i), values.positions[i]);
        sqlite3_bind_int64(upsert, 15, NowMs());
        Step(_writer.get(), upsert);
    });
}

void SqliteStore::Delete(const PlayerKey& key) {
    RunWrite([&] {
        ResetOnExit reset{_delete.get()};
        BindKey(_delete.get(), key);
        Step(_writer.get(), _delete.get());
    });
}

std::optional<SaveValues> SqliteStore::Get(const PlayerKey& key) {
    Reader* reader = TakeReader();
    struct GiveBackOnExit {
        SqliteStore* store;
        Reader* reader;
        ~GiveBackOnExit() { store->GiveBack(reader); }
    } giveBack{this, reader};
    sqlite3_stmt* s = reader->select.get();
    ResetOnExit reset{s};
    BindKey(s, key);
    if (!Step(reader->db.get(), s)) return std::nullopt;
    SaveValues values;
    values.coins = sqlite3_column_int64(s, 0);
    values.no_ad = sqlite3_column_int(s, 1);
    for (size_t i = 0; i < values.positions.size(); ++i)
        values.positions[i] = sqlite3_column_int64(s, static_cast<int>(2 + i));
    return values;
}

// Healthy when a read answers and a write commits: a full disk or a file that cannot
// be written fails saves, so it fails the check too.
bool SqliteStore::Healthy() {
    try {
        Reader* reader = TakeReader();
        bool ok = sqlite3_exec(reader->db.get(), "SELECT COUNT(*) FROM schema_migrations", nullptr, nullptr, nullptr) ==
                  SQLITE_OK;
        GiveBack(reader);
        if (!ok) return false;
        Delete(HEALTH_PROBE_KEY);
        Save(HEALTH_PROBE_KEY, SaveValues{});
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

SqliteStore::Reader* SqliteStore::TakeReader() {
    std::unique_lock lock(_readMutex);
    _readerFree.wait(lock, [&] { return !_idleReaders.empty() || _readersLeft > 0; });
    if (!_idleReaders.empty()) {
        Reader* reader = _idleReaders.back();
        _idleReaders.pop_back();
        return reader;
    }
    --_readersLeft;
    lock.unlock();
    auto reader = std::make_unique<Reader>();
    try {
        reader->db = Open();
        reader->select = Prepare(reader->db.get(), SelectSql(SQLITE_DIALECT));
    } catch (...) {
        // The connection closes itself; the count gets the connection back.
        std::lock_guard relock(_readMutex);
        ++_readersLeft;
        _readerFree.notify_one();
        throw;
    }
    std::lock_guard relock(_readMutex);
    _allReaders.push_back(std::move(reader));
    return _allReaders.back().get();
}

void SqliteStore::GiveBack(Reader* reader) {
    {
        std::lock_guard lock(_readMutex);
        _idleReaders.push_back(reader);
    }
    _readerFree.notify_one();
}

namespace {

// Whether two paths name one file: the same text once resolved, or (when both exist)
// the same file under another name, a hard link say.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec1, ec2;
    if (fs::weakly_canonical(a, ec1) == fs::weakly_canonical(b, ec2) && !ec1 && !ec2) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// The backup writes `target` and a ".partial" file beside it; neither may be the
// database or one of the files SQLite keeps beside it.
void RefuseTargetInDatabase(const std::string& source, const std::string& target) {
    for (const std::string& written : {target, target + ".partial"})
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (SameFile(written, source + suffix))
                throw StoreError("cannot back " + source + " up into " + target +
                                 ": that is the database itself (or one of its files); choose another file");
}

}  // namespace

void BackupSqlite(const std::string& source, const std::string& target) {
    RefuseTargetInDatabase(source, target);
    sqlite3* raw = nullptr;
    const int openedSource = sqlite3_open_v2(source.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteDb from(raw);
    if (openedSource != SQLITE_OK)
        throw StoreError("cannot open " + source + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
    // The copy is written beside the target and renamed over it when complete, so a
    // failed backup never leaves a torn file under the target's name.
    std::string partial = target + ".partial";
    std::remove(partial.c_str());
    raw = nullptr;
    const int openedTarget = sqlite3_open(partial.c_str(), &raw);
    SqliteDb to(raw);
    std::string error;
    if (openedTarget != SQLITE_OK) {
        error = "cannot create " + partial + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
    } else if (sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main"); !backup) {
        error = std::string("backup failed: ") + sqlite3_errmsg(to.get());
    } else {
        // All pages in one step: one read transaction, so saves that land meanwhile
        // neither restart the copy nor tear it.
        int rc;
        while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) error = std::string("backup failed: ") + sqlite3_errstr(rc);
    }
    to.reset();  // closed before the copy takes the target's name
    from.reset();
    if (error.empty() && std::rename(partial.c_str(), target.c_str()) != 0) error = "cannot rename onto " + target;
    if (!error.empty()) {
        std::remove(partial.c_str());
        throw StoreError(error);
    }
}

}  // namespace cloud
