#pragma once
// Saves in one SQLite file: write-ahead log, every save committed and synced to disk
// before the reply. One writer at a time; gets read in parallel on their own connections.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/save_store.h"

struct sqlite3;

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
    sqlite3* Open();
    sqlite3* TakeReader();
    void GiveBack(sqlite3* db);

    std::string _path;
    std::mutex _writeMutex;
    sqlite3* _writer = nullptr;
    std::mutex _readMutex;
    std::condition_variable _readerFree;
    std::vector<sqlite3*> _idleReaders;
    int _readersLeft;  // connections not yet opened
    std::vector<sqlite3*> _allReaders;
};

// Copies the database into `target` with SQLite's online backup while the service may
// keep writing to it. Throws StoreError.
void BackupSqlite(const std::string& source, const std::string& target);

}  // namespace cloud
