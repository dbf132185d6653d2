#pragma once
// An append-only text file in the data directory that never grows without bound: once
// it passes its cap it is renamed to "<name>.1" (replacing the older one) and a new
// file begins, so at most two files are kept. A line longer than kMaxLineBytes is left
// out (with a log line); a file that cannot be written is logged once until it can.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class RotatingFile {
public:
    static constexpr size_t kMaxLineBytes = 64u << 10;

    RotatingFile(std::string fileName, size_t maxBytes) : _fileName(std::move(fileName)), _maxBytes(maxBytes) {}

    // Appends one line (a newline is added). The file is found in the data directory
    // at each call. False, with a log line, when it cannot be written.
    bool AppendLine(std::string_view line);
    const std::string& FileName() const { return _fileName; }

private:
    bool Fail(const std::string& why);

    std::string _fileName;
    size_t _maxBytes;
    bool _failing = false;
};

}  // namespace engine
