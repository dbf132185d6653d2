/*
 * Turns each message into one text line and carries it through the sink, the length cap, the
 * repeat count and the outputs, in that order. Message, Error and Exception differ only in the
 * prefix they give Write, which does the work under one recursive lock. The state sits in a single
 * static LogState; Out, Rotate and FlushRepeats take it by reference and rely on their caller
 * holding the lock.
 */
#include "engine/platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {

struct LogState {
    std::recursive_mutex mutex;  // recursive: a sink may log
    std::FILE* file = nullptr;
    std::string path;
    size_t fileBytes = 0;
    size_t maxBytes = Log::kMaxFileBytes;
    std::function<void(const std::string&)> sink;
    bool quiet = false;
    std::string last;  // the last line written out
    long repeats = 0;  // how often it came again
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    static LogState s;
    return s;
}

// A line cut at the cap, on a letter's boundary.
std::string Bounded(std::string line) {
    if (line.size() <= Log::kMaxLineBytes) return line;
    // A continuation byte at the cut means a letter would be split, so the cut moves back to the
    // letter's first byte. In a 1500-byte line with a three-byte letter at 999, the cut goes from
    // 1000 to 999 and 501 bytes are reported as dropped.
    size_t cut = Log::kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    const size_t dropped = line.size() - cut;
    line.resize(cut);
    line += " ... (" + std::to_string(dropped) + " more bytes)";
    return line;
}

// The file for appending, when it is a regular file (or none yet): a FIFO or a device
// put in its place is never written to or waited on.
std::FILE* OpenForAppend(const std::string& path, size_t& size) {
    // O_NONBLOCK makes opening a FIFO without a reader fail at once instead of waiting. The type
    // is then checked on the open descriptor, not on the path, so it is the very file that will be
    // written.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    size = static_cast<size_t>(st.st_size);
    std::FILE* f = ::fdopen(fd, "a");
    // On success the stream owns the descriptor and fclose closes it; only a failed fdopen leaves
    // it to be closed here.
    if (!f) ::close(fd);
    return f;
}

void Rotate(LogState& s) {
    std::fclose(s.file);
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.file = OpenForAppend(s.path, s.fileBytes);
}

void Out(LogState& s, const std::string& line) {
    if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (!s.file) return;
    // The extra byte is the newline: with a cap of 100 and 95 bytes written, a line of 4 still
    // fits and a line of 5 rotates. An empty file is not rotated, so a line larger than the cap is
    // still written.
    if (s.fileBytes > 0 && s.fileBytes + line.size() + 1 > s.maxBytes) Rotate(s);
    // Rotate leaves no file when the new one cannot be opened.
    if (!s.file) return;
    std::fprintf(s.file, "%s\n", line.c_str());
    std::fflush(s.file);
    s.fileBytes += line.size() + 1;
}

void FlushRepeats(LogState& s) {
    // repeats does not count the first appearance. Ten equal lines give 9 repeats, of which 2 were
    // shown, so the note says 7 more.
    if (s.repeats > Log::kRepeatsShown - 1)
        Out(s, "(the line above came " + std::to_string(s.repeats - (Log::kRepeatsShown - 1)) + " more times)");
    s.repeats = 0;
}

void Write(std::string_view kind, std::string_view text) {
    std::string line;
    line.reserve(kind.size() + text.size());
    line.append(kind).append(text);
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // Runs with the lock held and before the line is compared or written, so lines the sink logs
    // itself come out ahead of this one.
    if (s.sink) s.sink(line);
    line = Bounded(std::move(line));
    if (line == s.last) {
        if (++s.repeats < Log::kRepeatsShown) Out(s, line);
        return;
    }
    FlushRepeats(s);
    s.last = line;
    Out(s, line);
}

}  // namespace

void Log::Message(std::string_view text) { Write("", text); }
void Log::Error(std::string_view text) { Write("error: ", text); }
void Log::Exception(const std::exception& e, std::string_view where) {
    std::string text = where.empty() ? std::string(e.what()) : std::string(where) + ": " + e.what();
    Write("exception: ", text);
}

void Log::OpenFile(const std::string& path, size_t maxBytes) {
    auto& s = State();
    {
        std::lock_guard<std::recursive_mutex> lock(s.mutex);
        // The pending count belongs to the old file and must be written before that closes.
        // Forgetting the last line makes the new file begin with a full line, not a silent repeat.
        FlushRepeats(s);
        s.last.clear();
        if (s.file) std::fclose(s.file);
        s.fileBytes = 0;
        s.file = path.empty() ? nullptr : OpenForAppend(path, s.fileBytes);
        s.path = path;
        s.maxBytes = maxBytes;
    }
    if (!path.empty() && !s.file) Error("cannot open log file " + path + " (it must be a regular file)");
}

void Log::SetSink(std::function<void(const std::string&)> sink) {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

void Log::SetQuiet(bool quiet) {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.quiet = quiet;
}

void Log::Reset() {
    // Comes first so that a pending repeat count is still written under the old quiet setting.
    OpenFile("");
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sink = nullptr;
    s.quiet = false;
    s.last.clear();
    s.repeats = 0;
}

}  // namespace engine
