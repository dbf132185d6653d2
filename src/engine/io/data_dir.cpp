#include "engine/io/data_dir.h"

#include "engine/io/atomic_file.h"
#include "engine/platform/log.h"

namespace engine {

static std::string& Dir() {
    static std::string dir = ".";
    return dir;
}

bool SetDataDir(const std::string& path) {
    if (!MakeDirectories(path)) {
        Log::Error("cannot create data directory " + path);
        return false;
    }
    Dir() = path;
    while (Dir().size() > 1 && Dir().back() == '/') Dir().pop_back();
    return true;
}

const std::string& DataDir() { return Dir(); }

std::string DataPath(const std::string& fileName) { return Dir() + "/" + fileName; }

}  // namespace engine
