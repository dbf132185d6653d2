#pragma once
// The key-value preference store: text values under text keys, kept in an SQLite
// database file in the data directory.
//
//  - The database runs in WAL journal mode with full synchronisation; every SetString
//    or DeleteKey is one statement in autocommit mode, that is one committed
//    transaction, on disk when the call returns. There is no flush call.
//  - Keys and values go into the SQL only as bound parameters of prepared statements.
//  - A database that cannot be opened, or that turns out corrupt (on opening or in a
//    later call), is logged and moved aside as "<file>.corrupt[.N]" together with its
//    WAL and shared-memory files, and a fresh database is used in its place. When not
//    even a fresh file can be made, the store lives in memory for the rest of the run.
//
// Main thread only.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
public:
    // File name of the process-wide store inside the data directory.
    static constexpr const char* kFileName = "prefs.sqlite";

    // The process-wide store: DataPath(kFileName), opened on first use. It follows the
    // data directory: after SetDataDir() names another folder, the next call closes
    // the old database and opens the one in the new folder.
    static PrefStore& Main();
    // Closes the process-wide store (the next Main() opens it again).
    static void CloseMain();

    // Opens (or creates) the database at path.
    explicit PrefStore(std::string path);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    const std::string& Path() const { return _path; }
    // False when the store fell back to memory.
    bool IsPersistent() const { return _persistent; }

    bool HasKey(const std::string& key);
    // The stored text, or nullopt when the key has no entry.
    std::optional<std::string> GetString(const std::string& key);
    // Returns false (and logs) when the value could not be stored.
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    // Every entry, ordered by key.
    std::vector<std::pair<std::string, std::string>> Entries();

private:
    enum class OpenResult { Ok, Corrupt, Failed };
    void OpenOrRecover();
    OpenResult TryOpen(const std::string& path);
    void OpenInMemory();
    void Close();
    // Called after a failed statement: on corruption the database is replaced by a
    // fresh one and true is returned so the caller may try once more.
    bool RecoverFrom(int rc, const char* what);
    void MoveFilesAside();

    std::string _path;
    bool _persistent = false;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _del = nullptr;
    sqlite3_stmt* _all = nullptr;
};

}  // namespace engine
