#include "engine/platform/log.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {
struct LogState {
    std::FILE* file = nullptr;
    std::function<void(const std::string&)> sink;
    bool quiet = false;
    ~LogState() { if (file) std::fclose(file); }
};
LogState& State() {
    static LogState s;
    return s;
}
void Write(std::string_view kind, std::string_view text) {
    std::string line;
    line.reserve(kind.size() + text.size() + 2);
    line.append(kind).append(text);
    auto& s = State();
    if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        std::fflush(s.file);
    }
    if (s.sink) s.sink(line);
}
}  // namespace

void Log::Message(std::string_view text) { Write("", text); }
void Log::Error(std::string_view text) { Write("error: ", text); }
void Log::Exception(const std::exception& e, std::string_view where) {
    std::string text = where.empty() ? std::string(e.what()) : std::string(where) + ": " + e.what();
    Write("exception: ", text);
}

void Log::OpenFile(const std::string& path) {
    auto& s = State();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !s.file) Error("cannot open log file " + path);
}

void Log::SetSink(std::function<void(const std::string&)> sink) { State().sink = std::move(sink); }
void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

}  // namespace engine
