#pragma once
// The persistent data directory: records, preferences, event logs, the debug log.
#include <string>

namespace engine {

// Sets the folder (created if missing). Returns false when it cannot be created.
bool SetDataDir(const std::string& path);
const std::string& DataDir();
// DataDir() joined with a file name.
std::string DataPath(const std::string& fileName);

}  // namespace engine
