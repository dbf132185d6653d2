/*
 * Keeps one process-wide data folder path, from which file names are built, and guards a folder
 * against a second game with flock on a file inside it. The two are independent: the lock takes
 * its folder as an argument and does not read the stored path.
 */
#include "engine/io/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/io/atomic_file.h"
#include "engine/platform/log.h"

namespace engine {

// A static inside a function is built at first use, so even code running before main gets a valid
// path.
static std::string& Dir() {
    static std::string dir = ".";
    return dir;
}

bool SetDataDir(const std::string& path) {
    if (!MakeDirectories(path)) {
        Log::Error("cannot create data directory " + path);
        return false;
    }
    // Trailing slashes go, as DataPath adds its own: "saves/" becomes "saves", while "/" stays
    // whole.
    Dir() = path;
    while (Dir().size() > 1 && Dir().back() == '/') Dir().pop_back();
    return true;
}

const std::string& DataDir() { return Dir(); }

std::string DataPath(const std::string& fileName) { return Dir() + "/" + fileName; }

DataDirLock::DataDirLock(const std::string& dir, std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
    };
    const std::string path = dir + "/" + kFileName;
    // O_CLOEXEC keeps a program started from the game from inheriting the descriptor, which would
    // hold the lock after the game ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // A read-only folder: the lock is taken on the file as it is, for reading; a
        // folder without one takes no saves from anybody, so there is nothing to guard.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            Log::Error("the data directory " + dir + " is read-only and has no lock file; going on without the lock");
            _readOnly = true;
            return;
        }
    }
    if (fd < 0) {
        // Saved first, since the folder check below may change errno.
        const int err = errno;
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            refuse("the lock file " + path + " is a folder; remove it (while no quibbo runs on " + dir +
                   ") and start again");
        else if (err == EACCES || err == EPERM)
            refuse("cannot open the lock file " + path + " (" + std::strerror(err) +
                   "); the game must be able to read and write it: fix its permissions or remove it (while no "
                   "quibbo runs on " +
                   dir + ")");
        else
            refuse("cannot open the lock file " + path + ": " + std::strerror(err));
        return;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other game to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        refuse(errno == EWOULDBLOCK ? "another quibbo is running on the data directory " + dir
                                    : "cannot lock " + path + ": " + std::strerror(errno));
        ::close(fd);
        return;
    }
    _fd = fd;
}

DataDirLock::~DataDirLock() {
    // The file itself stays behind; its presence alone locks nothing.
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

}  // namespace engine
