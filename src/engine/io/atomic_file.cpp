#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

#include "engine/io/crash_point.h"
#include "engine/io/data_sync.h"
#include "engine/io/folder_sync.h"
#include "engine/platform/log.h"

namespace engine {

namespace fs = std::filesystem;

static bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A file that keeps failing the same way (a full disk, a read-only folder) is logged
// once, until a write of it succeeds again. Saves may come from the save writer's
// thread.
namespace {
std::mutex failuresMutex;
std::set<std::pair<std::string, int>> failuresTold;

void TellFailure(const std::string& path, int err, const std::string& line) {
    {
        std::lock_guard<std::mutex> lock(failuresMutex);
        if (!failuresTold.insert({path, err}).second) return;
    }
    Log::Error(line + " (said once until it works again)");
}

void ForgetFailures(const std::string& path) {
    std::lock_guard<std::mutex> lock(failuresMutex);
    for (auto it = failuresTold.lower_bound({path, INT_MIN}); it != failuresTold.end() && it->first == path;)
        it = failuresTold.erase(it);
}
}  // namespace

namespace {
std::atomic<int> injectedFault{0};
}  // namespace

void InjectWriteFault(int err) { injectedFault.store(err); }
int InjectedWriteFault() { return injectedFault.load(); }

namespace {

// Writes a temporary file next to `path` and renames it over it: readers see the old
// bytes or the new, never a part. `durable`: the bytes and the new name are synced
// before this returns.
bool WriteViaTemporary(const std::string& path, std::string_view bytes, bool durable, int& err) {
    err = 0;
    std::string tmp = path + ".tmp." + std::to_string(::getpid());
    const int fault = InjectedWriteFault();
    int fd = fault ? (errno = fault, -1) : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        TellFailure(path, err, "cannot create " + tmp + ": " + std::strerror(err));
        return false;
    }
    bool ok = WriteAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
    if (!ok) err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        TellFailure(path, err, "cannot write " + tmp + ": " + std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        TellFailure(path, err, "cannot replace " + path + ": " + std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    if (durable) SyncFolder(fs::path(path).parent_path().string());
    SyncDataDir();
    ForgetFailures(path);
    return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, int* error) {
    crash_point::BeforeWrite();
    int ignored = 0;
    return WriteViaTemporary(path, bytes, true, error ? *error : ignored);
}

bool WriteFileUnsynced(const std::string& path, std::string_view bytes) {
    int ignored = 0;
    return WriteViaTemporary(path, bytes, false, ignored);
}

bool WriteFileSynced(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    auto notRegular = [](mode_t mode) {
        if (S_ISDIR(mode)) return "it is a folder, not a file";
        if (S_ISFIFO(mode)) return "it is a pipe, not a file";
        if (S_ISSOCK(mode)) return "it is a socket, not a file";
        return "it is a device, not a file";
    };
    // Looked at before it is opened, so that no device is ever opened.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse(notRegular(st.st_mode));
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    auto tooBig = [&](uint64_t size) {
        return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
               " a file of its kind may";
    };
    // Swapped for something else since the look: checked again on what was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(notRegular(st.st_mode));
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return refuse(tooBig(static_cast<uint64_t>(st.st_size)));
    }
    // Read into a string of the size seen; a file still growing (one that reads past
    // that size) goes on through a small side buffer, up to the limit, so the string
    // never holds twice a file's size.
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    auto readSome = [fd](char* into, size_t room) {
        for (;;) {
            ssize_t n = ::read(fd, into, room);
            if (n >= 0 || errno != EINTR) return n;
        }
    };
    while (got < bytes.size()) {
        ssize_t n = readSome(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return refuse(std::strerror(err));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);  // a file that shrank since the look
    if (got == static_cast<size_t>(st.st_size)) {
        char more[4096];
        for (;;) {
            ssize_t n = readSome(more, sizeof more);
            if (n < 0) {
                int err = errno;
                ::close(fd);
                return refuse(std::strerror(err));
            }
            if (n == 0) break;
            if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
                ::close(fd);
                return refuse(tooBig(bytes.size() + static_cast<size_t>(n)));
            }
            bytes.append(more, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return bytes;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix) {
    std::string target = path + "." + suffix;
    for (int n = 1; FileExists(target); ++n) target = path + "." + suffix + "." + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        Log::Error("cannot move " + path + " aside: " + ec.message());
        return std::nullopt;
    }
    return target;
}

}  // namespace engine
