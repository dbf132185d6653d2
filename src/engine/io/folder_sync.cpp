/*
 * Numbers each folder's syncs so that a writer can tell whether another's sync covers its change.
 * The mutex guards the table but is released during the fsync, so syncs can overlap.
 */
#include "engine/io/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace engine {

namespace {

// Per folder: how many syncs have begun, and the highest number among those finished.
struct Syncs {
    uint64_t begun = 0;
    uint64_t finishedHighest = 0;
};
std::mutex syncsMutex;
std::map<std::string, Syncs> syncs;

}  // namespace

bool SyncFolder(const std::string& folder) {
    uint64_t number;
    {
        std::lock_guard<std::mutex> lock(syncsMutex);
        number = ++syncs[folder].begun;
    }
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (ok) {
        std::lock_guard<std::mutex> lock(syncsMutex);
        Syncs& s = syncs[folder];
        // Syncs may finish out of order, so a late lower number must not pull the value back.
        s.finishedHighest = std::max(s.finishedHighest, number);
    }
    return ok;
}

uint64_t FolderSyncMark(const std::string& folder) {
    std::lock_guard<std::mutex> lock(syncsMutex);
    return syncs[folder].begun;
}

bool FolderSyncedSince(const std::string& folder, uint64_t mark) {
    std::lock_guard<std::mutex> lock(syncsMutex);
    auto it = syncs.find(folder);
    // With mark 3, sync 3 may have begun before the caller's rename, so only 4 or later counts.
    return it != syncs.end() && it->second.finishedHighest > mark;
}

}  // namespace engine
