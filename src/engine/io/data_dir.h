#pragma once
// The persistent data directory: records, preferences, event logs, the debug log.
#include <string>

namespace engine {

// Sets the folder (created if missing). Returns false when it cannot be created.
bool SetDataDir(const std::string& path);
const std::string& DataDir();
// DataDir() joined with a file name.
std::string DataPath(const std::string& fileName);

// An exclusive lock on the lock file in a data directory, held while the object lives:
// one game per data directory, so a second one cannot overwrite the first one's
// saves or sweep its temporary files. The lock goes with the process, even a killed one.
// When the lock cannot be taken, Held() is false and `why`, when given, says why in
// words fit for the player.
class DataDirLock {
public:
    static constexpr const char* kFileName = "quibbo.lock";
    explicit DataDirLock(const std::string& dir, std::string* why = nullptr);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    // Also true for a read-only folder that has no lock file to take.
    bool Held() const { return _fd >= 0 || _readOnly; }

private:
    int _fd = -1;
    bool _readOnly = false;
};

}  // namespace engine
