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
// Plain write followed by fsync (no rename); for comparison in benchmarks.
bool WriteFileSynced(const std::string& path, std::string_view bytes);
// Whole file, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirectories(const std::string& path);
// Renames `path` to "<path>.<suffix>[.N]" so that nothing earlier is overwritten;
// returns the new name, or "" on failure.
std::string MoveAside(const std::string& path, const std::string& suffix);

}  // namespace engine
