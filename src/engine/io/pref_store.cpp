#include "engine/io/pref_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/io/atomic_file.h"
#include "engine/io/crash_point.h"
#include "engine/io/data_dir.h"
#include "engine/io/data_sync.h"
#include "engine/io/folder_sync.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

std::unique_ptr<PrefStore>& MainSlot() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _rc(sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr)) {}
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int PrepareResult() const { return _rc; }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(_stmt); }
    std::string Column(int column) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        int n = sqlite3_column_bytes(_stmt, column);
        return p ? std::string(p, static_cast<size_t>(n)) : std::string();
    }

private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc;
};

// Runs a statement that needs no parameters; gives SQLite's result code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// SQLite syncs the folder on the first sync of every log file it opens with the create
// flag, even one that is already there: once per run. The store makes the log's name
// durable itself, sharing a folder sync that a record save made meanwhile, so through
// this file system a log that exists is opened without the flag (a missing one is
// still created, and its folder synced, by SQLite).
sqlite3_vfs& BaseFileSystem() {
    static sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    return *base;
}

int OpenFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if ((flags & SQLITE_OPEN_WAL) && name && ::access(name, F_OK) == 0) flags &= ~SQLITE_OPEN_CREATE;
    return BaseFileSystem().xOpen(&BaseFileSystem(), name, file, flags, outFlags);
}

const char* FileSystemName() {
    static const char* name = [] {
        static sqlite3_vfs shared = BaseFileSystem();
        shared.zName = "prefs";
        shared.pNext = nullptr;
        shared.xOpen = OpenFile;
        sqlite3_vfs_register(&shared, 0);
        return shared.zName;
    }();
    return name;
}

}  // namespace

PrefStore::Failure PrefStore::Classify(int sqliteResult) {
    switch (sqliteResult & 0xff) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return Failure::NONE;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Failure::DAMAGED;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::LOCKED;
        case SQLITE_FULL:
            return Failure::FULL;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Failure::READ_ONLY;
        case SQLITE_CANTOPEN:
            return Failure::UNOPENABLE;
        default:
            return Failure::IO;
    }
}

const char* PrefStore::Describe(Failure kind) {
    switch (kind) {
        case Failure::NONE:
            return "no failure";
        case Failure::DAMAGED:
            return "the file is damaged";
        case Failure::LOCKED:
            return "the file is locked by another program";
        case Failure::FULL:
            return "the disk is full";
        case Failure::READ_ONLY:
            return "the file is read-only";
        case Failure::UNOPENABLE:
            return "the file cannot be opened";
        case Failure::IO:
            return "the file cannot be read or written";
    }
    return "unknown failure";
}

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

PrefStore::PrefStore(std::string path) : _path(std::move(path)) { Open(); }

PrefStore::~PrefStore() {
    if (!_pending.empty() && _db) Flush();
    if (!_pending.empty())
        Log::Error("preferences " + _path + ": " + std::to_string(_pending.size()) +
                   " changes could not be written before closing");
    Close();
}

void PrefStore::Close() {
    if (_db) sqlite3_close(_db);
    _db = nullptr;
    _readOnly = false;
}

std::string PrefStore::Folder() const { return std::filesystem::path(_path).parent_path().string(); }

std::string PrefStore::ErrorText(int rc) const { return _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc); }

void PrefStore::Report(Failure kind, const std::string& detail) {
    if (!_reported.insert(kind).second) return;
    Log::Error("preferences " + _path + ": " + Describe(kind) + " (" + detail +
               "); going on with the values in memory, saved once the file takes them");
    switch (kind) {
        case Failure::FULL:
            OnWriteFailed.Raise("disk full");
            break;
        case Failure::READ_ONLY:
        case Failure::UNOPENABLE:
            OnWriteFailed.Raise("the data folder is read-only");
            break;
        case Failure::IO:
            OnWriteFailed.Raise("the data folder can't be written");
            break;
        default:
            break;  // a lock passes; damage is recovered from
    }
}

PrefStore::Failure PrefStore::TryOpen(Mode mode) {
    Close();
    const int flags = mode == Mode::READ_WRITE ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    std::string detail;
    auto fail = [&](int rc, const char* step) {
        Failure kind = Classify(rc);
        detail = std::string(step) + ": " + ErrorText(rc);
        Close();
        if (kind == Failure::DAMAGED)
            Recover(detail);
        else
            Report(kind, detail);
        return kind;
    };
    const bool fresh = mode == Mode::READ_WRITE && !FileExists(_path);
    // A FIFO or a device in the file's place would be waited on or read without end.
    struct stat st {};
    if (::stat(_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Report(Failure::UNOPENABLE, "it is not a regular file");
        return Failure::UNOPENABLE;
    }
    int rc = sqlite3_open_v2(_path.c_str(), &_db, flags, FileSystemName());
    if (rc != SQLITE_OK) return fail(rc, "open");
    // Once a lock has been met, later tries do not wait for it again.
    sqlite3_busy_timeout(_db, _reported.count(Failure::LOCKED) ? 0 : kBusyTimeoutMs);
    // Closing leaves the log as it is (an opening folds a long one in): no syncs on the way out.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (mode == Mode::READ_WRITE) {
        // A file made just now holds nothing to lose: it is set up without syncs (a
        // crash meanwhile leaves a file that fails the check below and is made again).
        if (fresh && (rc = Exec(_db, "PRAGMA synchronous=OFF")) != SQLITE_OK) return fail(rc, "synchronous");
        if ((rc = Exec(_db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, "journal mode");
        rc = Exec(_db,
                  "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                  "WITHOUT ROWID");
        if (rc != SQLITE_OK) return fail(rc, "create table");
        if ((rc = Exec(_db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "synchronous");
        // Opened again, the log file made just now is found there and not created.
        if (fresh) return TryOpen(mode);
        // Each run adds a few pages to the log, and each opening reads all of it again
        // (an opening cannot tell what an earlier run folded in): once it is long, it is
        // folded into the database and emptied. Busy with another program, it waits.
        struct stat log {};
        if (::stat((_path + "-wal").c_str(), &log) == 0 && log.st_size > kFoldLogBytes)
            Exec(_db, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    // A damaged page deeper in the file only shows in a check.
    {
        Statement check(_db, "PRAGMA quick_check");
        if (check.PrepareResult() != SQLITE_OK) return fail(check.PrepareResult(), "check");
        rc = check.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "check");
        std::string verdict = rc == SQLITE_ROW ? check.Column(0) : std::string();
        if (verdict != "ok") {
            Close();
            Recover("integrity check says: " + verdict);
            return Failure::DAMAGED;
        }
    }
    // A write-protected file opens for reading only, whatever was asked.
    _readOnly = mode == Mode::READ_ONLY || sqlite3_db_readonly(_db, "main") == 1;
    // A database whose names an earlier run made durable says so in its header.
    {
        Statement version(_db, "PRAGMA user_version");
        _folderDurable = version.PrepareResult() == SQLITE_OK && version.Step() == SQLITE_ROW &&
                         version.Column(0) == std::to_string(kNamesDurable);
    }
    _folderMark = FolderSyncMark(Folder());
    if (_readOnly) Report(Failure::READ_ONLY, "opened for reading only");
    return Failure::NONE;
}

PrefStore::Failure PrefStore::LoadValues() {
    if (!_db) return Failure::UNOPENABLE;
    std::map<std::string, std::string> stored;
    Statement all(_db, "SELECT key, value FROM prefs");
    int rc = all.PrepareResult();
    if (rc == SQLITE_OK) {
        while ((rc = all.Step()) == SQLITE_ROW) stored.emplace(all.Column(0), all.Column(1));
    }
    // A read-only file that never had the table simply has no entries.
    const bool noTable = _readOnly && (rc & 0xff) == SQLITE_ERROR;
    if (rc != SQLITE_DONE && !noTable) {
        Failure kind = Classify(rc);
        if (kind == Failure::DAMAGED)
            Recover("reading: " + ErrorText(rc));
        else
            Report(kind, "reading: " + ErrorText(rc));
        return kind;
    }
    for (const auto& [key, value] : _pending) {
        if (value)
            stored[key] = *value;
        else
            stored.erase(key);
    }
    _values = std::move(stored);
    _loaded = true;
    return Failure::NONE;
}

void PrefStore::Open() {
    if (TryOpen(Mode::READ_WRITE) == Failure::NONE) {
        LoadValues();
        return;
    }
    // A file that takes no writes can still be read.
    if (!_db && _reported.count(Failure::READ_ONLY) && TryOpen(Mode::READ_ONLY) == Failure::NONE) LoadValues();
}

void PrefStore::Recover(const std::string& why) {
    Close();
    std::optional<std::string> movedTo;
    for (const std::string& file : {_path, _path + "-wal", _path + "-shm"}) {
        if (!FileExists(file)) continue;
        std::optional<std::string> moved = MoveAside(file, "corrupt");
        if (file == _path) movedTo = moved;
    }
    Log::Error("preferences " + _path + ": " + Describe(Failure::DAMAGED) + " (" + why + "); " +
               (movedTo ? "moved aside to " + *movedTo : std::string("it could not be moved aside")) +
               "; a fresh store takes the values in memory");
    if (!movedTo) return;
    // The fresh file gets everything known so far.
    for (const auto& [key, value] : _values) _pending.emplace(key, value);
    if (TryOpen(Mode::READ_WRITE) != Failure::NONE) return;
    _loaded = true;
    WritePending();
}

PrefStore::Failure PrefStore::WritePending(Sync sync) {
    if (_pending.empty()) return Failure::NONE;
    if (!_db || _readOnly) return Failure::READ_ONLY;
    const bool synced = sync == Sync::SYNCED;
    // The names of the database and its log are durable before the first synced commit
    // that relies on them; that commit marks the file so, and later runs do not sync again.
    const bool mark = synced && !_folderDurable && (FolderSyncedSince(Folder(), _folderMark) || SyncFolder(Folder()));
    std::string detail;
    int rc = synced ? SQLITE_OK : Exec(_db, "PRAGMA synchronous=NORMAL");  // a log commit without a sync
    if (rc == SQLITE_OK) rc = Exec(_db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && mark) {
        const std::string set = "PRAGMA user_version=" + std::to_string(kNamesDurable);
        rc = Exec(_db, set.c_str());
    }
    if (rc == SQLITE_OK) {
        for (const auto& [key, value] : _pending) {
            Statement s(_db, value ? "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"
                                   : "DELETE FROM prefs WHERE key = ?1");
            if ((rc = s.PrepareResult()) != SQLITE_OK) break;
            s.Bind(1, key);
            if (value) s.Bind(2, *value);
            if ((rc = s.Step()) != SQLITE_DONE) break;
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_OK) rc = Exec(_db, "COMMIT");
        if (rc != SQLITE_OK) {
            detail = "writing: " + ErrorText(rc);
            Exec(_db, "ROLLBACK");
        }
    } else {
        detail = "writing: " + ErrorText(rc);
    }
    if (!synced) {
        const int restored = Exec(_db, "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK && restored != SQLITE_OK) {
            rc = restored;
            detail = "synchronous: " + ErrorText(rc);
        }
    }
    if (rc == SQLITE_OK) {
        _pending.clear();
        _folderDurable = _folderDurable || mark;
        SyncDataDir();
        return Failure::NONE;
    }
    Failure kind = Classify(rc);
    if (kind == Failure::DAMAGED)
        Recover(detail);
    else
        Report(kind, detail);
    return kind;
}

bool PrefStore::Flush(Sync sync) {
    if (_pending.empty()) return true;
    // A file that failed to open, or opened for reading only, is tried again.
    if (!_db || _readOnly) {
        if (TryOpen(Mode::READ_WRITE) != Failure::NONE || _readOnly) return _pending.empty();
    }
    if (!_loaded && LoadValues() != Failure::NONE) return _pending.empty();
    crash_point::BeforeWrite();
    if (WritePending(sync) != Failure::NONE) return _pending.empty();
    if (!_reported.empty()) {
        Log::Message("preferences " + _path + ": the file takes changes again; everything is saved");
        _reported.clear();
        sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    }
    return true;
}

std::optional<std::string> PrefStore::GetString(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool PrefStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
    _pending[key] = value;
    return _batchDepth > 0 || Flush();
}

bool PrefStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    _pending[key] = std::nullopt;
    return _batchDepth > 0 || Flush();
}

PrefStore::Batch::Batch(PrefStore& store) : _store(store) { ++_store._batchDepth; }

PrefStore::Batch::~Batch() {
    if (--_store._batchDepth == 0) _store.Flush();
}

std::vector<std::pair<std::string, std::string>> PrefStore::Entries() const { return {_values.begin(), _values.end()}; }

}  // namespace engine
