#include "engine/io/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

DataDirLock::DataDirLock(const std::string& dir) {
    const std::string path = dir + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        _error = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        _error = errno == EWOULDBLOCK ? "another quibbo is running on the data directory " + dir
                                      : "cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    _fd = fd;
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

}  // namespace engine
