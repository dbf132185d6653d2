#pragma once
// Whole-file writes that survive a crash or power cut: the bytes go to a temporary
// file in the same folder, are flushed and fsync'ed, the temporary is renamed over the
// target and the folder is fsync'ed. Afterwards the target holds either the old or the
// new content, never a mix.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Returns false (and logs why) when the file could not be written; the old content
// is then untouched. `error`, when given, gets the failing call's errno (0 on success),
// so the caller can tell a full disk from a read-only folder.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, int* error = nullptr);
// The same without any sync, for a value the game makes again whenever its file is
// missing or fails the reader's check (a random identifier): a reader sees the old or
// the new bytes, but after a power cut the file may be gone or empty.
bool WriteFileUnsynced(const std::string& path, std::string_view bytes);
// Tests: from now on every write of these functions and of the record files fails
// with `err` as its open would (0 stops it), the way a read-only file system fails
// them for every user, root included, whom no file's permissions stop.
void InjectWriteFault(int err);
// The fault injected, or 0; the record files look at it before they open to write.
int InjectedWriteFault();
// Plain write followed by fsync (no rename); for comparison in benchmarks.
bool WriteFileSynced(const std::string& path, std::string_view bytes);
// A size limit that fits most files the game reads; callers name a tighter one where
// the kind of file allows.
inline constexpr size_t kDefaultReadLimit = 16u << 20;
// Whole file, or nullopt when it does not exist or cannot be read. Only a regular file
// is read: a folder, a FIFO or a device in its place is refused without being read or
// waited on, and so is a file larger than maxBytes. `why`, when given, says why not.
std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = kDefaultReadLimit,
                                    std::string* why = nullptr);
bool FileExists(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);
// Renames `path` to "<path>.<suffix>[.N]" so that nothing earlier is overwritten;
// returns the new name, or nullopt (and logs why) when it could not be moved.
std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix);

}  // namespace engine
