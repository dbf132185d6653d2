#include "engine/io/rotating_file.h"

#include <cstdio>
#include <filesystem>

#include "engine/io/data_dir.h"
#include "engine/platform/log.h"

namespace engine {

bool RotatingFile::AppendLine(std::string_view line) {
    namespace fs = std::filesystem;
    const std::string path = DataPath(_fileName);
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (!ec && size + line.size() + 1 > _maxBytes && size > 0) {
        fs::rename(path, path + ".1", ec);
        if (ec) Log::Error("cannot rotate " + _fileName + ": " + ec.message());
    }
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        Log::Error("cannot append to " + _fileName);
        return false;
    }
    bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Log::Error("cannot append to " + _fileName);
    return ok;
}

}  // namespace engine
