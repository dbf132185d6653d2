#pragma once
// Saves in one SQLite file with a write-ahead log. Saves and deletes go to one writer
// thread, which commits the ones that arrived together in one transaction (each in its
// own savepoint, so one failing leaves the others) and syncs the log before any of them
// is answered: durable saves at the disk's speed in batches instead of one sync each.
// Gets read in parallel on their own connections.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/save_store.h"
#include "cloud/sqlite_handle.h"

namespace cloud {

class SqliteStore : public SaveStore {
public:
    explicit SqliteStore(const std::string& path, int readers = 4);
    ~SqliteStore() override;

    void Save(const PlayerKey& key, const SaveValues& values) override;
    std::optional<SaveValues> Get(const PlayerKey& key) override;
    void Delete(const PlayerKey& key) override;
    bool Healthy() override;
    std::string EngineName() const override { return "sqlite"; }

private:
    struct Write;
    struct Reader {
        SqliteDb db;
        SqliteStatement select;
    };
    SqliteDb Open();
    void RunWrite(const std::function<void()>& apply);
    void WriterLoop();
    void CommitBatch(std::vector<Write*>& batch);
    Reader* TakeReader();
    void GiveBack(Reader* reader);

    std::string _path;
    SqliteDb _writer;
    SqliteStatement _upsert;
    SqliteStatement _delete;

    std::mutex _queueMutex;
    std::condition_variable _queued;
    std::deque<Write*> _queue;
    bool _stopping = false;
    std::thread _writerThread;

    std::mutex _readMutex;
    std::condition_variable _readerFree;
    std::vector<Reader*> _idleReaders;
    int _readersLeft;  // connections not yet opened
    std::vector<std::unique_ptr<Reader>> _allReaders;
};

// Copies the database into `target` with SQLite's online backup while the service may
// keep writing to it. Throws StoreError, also when `target` is the database or one of
// its files.
void BackupSqlite(const std::string& source, const std::string& target);

}  // namespace cloud
