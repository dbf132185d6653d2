#pragma once
// The key-value preference store: text values under text keys, kept in an SQLite
// database file in the data directory.
//
//  - Every entry is read into memory when the store opens; reads are answered from
//    there. A change goes into memory and straight on into the file: one committed
//    transaction (WAL journal, full synchronisation), on disk when the call returns,
//    unless a Batch groups several changes into one transaction. There is no flush
//    call to make.
//  - Syncs: a commit syncs the log once. The folder is synced for the names of the
//    database and its log before the first commit of a file that was never marked
//    (a folder sync of a record save since the opening serves), and that commit marks
//    the file, so later runs skip it. A long log is folded in when the store opens.
//  - Keys and values go into the SQL only as bound parameters of prepared statements.
//  - Failures are told apart, and only damage costs the file:
//      damaged    the file is not a database or fails SQLite's integrity check: it is
//                 moved aside as "<file>.corrupt[.N]" with its WAL and shared-memory
//                 files, and a fresh database takes every value held in memory;
//      locked     another program holds the database: each write waits a bounded
//                 busy timeout, then the change stays in memory;
//      full, read-only, unopenable, I/O error: the file is left as it is and the
//                 change stays in memory.
//    Changes held in memory are written with the next change (or Flush) once the
//    file takes them again. Each kind of failure is logged once, until a write
//    succeeds again; the game goes on with the values in memory meanwhile.
//
// Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/event.h"

struct sqlite3;

namespace engine {

class PrefStore {
public:
    // File name of the process-wide store inside the data directory.
    static constexpr const char* kFileName = "prefs.sqlite";
    // How long one write waits for another program's lock; a write that already found
    // the file locked does not wait again until one succeeds.
    static constexpr int kBusyTimeoutMs = 300;
    // A log file longer than this is folded into the database when the store opens.
    static constexpr long kFoldLogBytes = 256 << 10;

    enum class Failure { NONE, DAMAGED, LOCKED, FULL, READ_ONLY, UNOPENABLE, IO };
    // The kind of an SQLite result code (primary or extended).
    static Failure Classify(int sqliteResult);
    static const char* Describe(Failure kind);

    // The process-wide store: DataPath(kFileName), opened on first use. It follows the
    // data directory: after SetDataDir() names another folder, the next call closes
    // the old database and opens the one in the new folder.
    static PrefStore& Main();
    // Raised when the file stops taking changes (full, read-only, unopenable, I/O
    // error), once per kind until a write succeeds again, with the reason in plain
    // words: "disk full", "the data folder is read-only", "the data folder can't be
    // written". The values stay in memory meanwhile.
    static inline Event<const std::string&> OnWriteFailed;
    // Closes the process-wide store (the next Main() opens it again).
    static void CloseMain();

    // Opens (or creates) the database at path.
    explicit PrefStore(std::string path);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    const std::string& Path() const { return _path; }
    // True while every change is in the file; false while some are held in memory.
    bool IsPersistent() const { return _db && _pending.empty() && !_readOnly; }

    bool HasKey(const std::string& key) const { return _values.count(key) > 0; }
    // The stored text, or nullopt when the key has no entry.
    std::optional<std::string> GetString(const std::string& key) const;
    // The value is kept either way; false when it could not reach the file yet.
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    // Every entry, ordered by key.
    std::vector<std::pair<std::string, std::string>> Entries() const;
    // How a commit reaches the disk. SYNCED: on disk when the call returns, so a power
    // cut keeps it. UNSYNCED: in the file, so a stop of the program keeps it, and on
    // disk with the next synced commit (whose one sync takes the whole log); it syncs
    // neither the log nor the folder.
    enum class Sync { SYNCED, UNSYNCED };
    // Writes the changes held in memory, a group's so far too; true when nothing is
    // left to write.
    bool Flush(Sync sync = Sync::SYNCED);

    // Groups the changes of a stretch of code into one transaction: they are held in
    // memory (and read back from there) and go into the file together, one commit and
    // one sync, when the outermost group ends. A run that stops inside a group keeps
    // none of the group's changes.
    class Batch {
    public:
        explicit Batch(PrefStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefStore& _store;
    };

private:
    enum class Mode { READ_WRITE, READ_ONLY };
    // Opens the file; on damage moves it aside and starts afresh.
    void Open();
    Failure TryOpen(Mode mode);
    // The file's entries into memory, the changes held in memory on top.
    Failure LoadValues();
    Failure WritePending(Sync sync = Sync::SYNCED);
    void Recover(const std::string& why);
    void Close();
    void Report(Failure kind, const std::string& detail);
    std::string ErrorText(int rc) const;
    std::string Folder() const;

    std::string _path;
    sqlite3* _db = nullptr;
    bool _readOnly = false;  // opened read-only because the file takes no writes
    bool _loaded = false;    // _values holds the file's entries
    std::map<std::string, std::string> _values;
    std::map<std::string, std::optional<std::string>> _pending;  // nullopt: a deletion
    std::set<Failure> _reported;
    int _batchDepth = 0;
    // The names of the database and its log are durable: the folder was synced after
    // they were made, by this run (since _folderMark, the moment of the opening) or by
    // an earlier one whose commit set the header's user version to kNamesDurable.
    static constexpr int kNamesDurable = 1;
    bool _folderDurable = false;
    uint64_t _folderMark = 0;
};

}  // namespace engine
