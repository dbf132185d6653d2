/*
 * Opens, writes and closes the file on each append, so no descriptor is held between calls. The
 * size check and rename come before the open, so a line that would cross the cap begins the new
 * file. Failed opens, type checks and writes share one flag in Fail, which a complete write
 * clears.
 */
#include "engine/io/rotating_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/io/data_dir.h"
#include "engine/platform/log.h"

namespace engine {

bool RotatingFile::Fail(const std::string& why) {
    if (!_failing) Log::Error("cannot append to " + _fileName + ": " + why + " (said once until it works again)");
    _failing = true;
    return false;
}

bool RotatingFile::AppendLine(std::string_view line) {
    if (line.size() > kMaxLineBytes) {
        Log::Error(_fileName + ": a line of " + std::to_string(line.size()) + " bytes is too long; left out");
        return false;
    }
    const std::string path = DataPath(_fileName);
    struct stat st {};
    // The newline counts too: with a cap of 100 and 60 bytes on disk, a 39-byte line still fits
    // and a 40-byte one rotates first. An empty file is never rotated.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<size_t>(st.st_size) + line.size() + 1 > _maxBytes) {
        if (std::rename(path.c_str(), (path + ".1").c_str()) != 0)
            Log::Error("cannot rotate " + _fileName + ": " + std::strerror(errno));
    }
    // Non-blocking, so a FIFO put in the file's place is never waited on.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(std::strerror(errno));
    // Checks the opened descriptor, since the path may have changed after the stat above.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail("it is not a regular file");
    }
    std::string text(line);
    text += '\n';
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) return Fail(std::strerror(err));
    _failing = false;
    return true;
}

}  // namespace engine
