#pragma once
// Syncing a folder makes the names of the files created or renamed in it durable.
// Several writers can share one such sync: a writer that needs the folder synced after
// some moment takes a mark then, and later asks whether a sync that began after the
// mark has finished (a record save's, say) before it syncs the folder itself.
// Safe to call from any thread (the save writer syncs from its own).
#include <cstdint>
#include <string>

namespace engine {

// fsync of the folder ("" is the working folder); false when it could not be done.
bool SyncFolder(const std::string& folder);
// A mark of this moment for FolderSyncedSince.
uint64_t FolderSyncMark(const std::string& folder);
// True once a sync of the folder that began after `mark` was taken has finished.
bool FolderSyncedSince(const std::string& folder, uint64_t mark);

}  // namespace engine
