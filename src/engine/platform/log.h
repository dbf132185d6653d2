#pragma once
// The debug log: free text lines (message, error, exception) to stderr and, once a
// file is opened, to that file as well. Tests can capture the lines.
//
// The log never grows without bound, whatever the game is fed: a line longer than
// kMaxLineBytes is cut there (with a note of how much was left out); the same line
// coming again and again is written kRepeatsShown times, then counted, and the count
// is written when another line comes; the file is rotated at kMaxFileBytes, the
// previous one kept as "<file>.1" (so at most two). The sink gets every line whole.
// Lines may come from any thread.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    static constexpr size_t kMaxLineBytes = 1000;
    static constexpr int kRepeatsShown = 3;
    static constexpr size_t kMaxFileBytes = 1 << 20;

    static void Message(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(const std::exception& e, std::string_view where = {});

    // Appends every later line to this file too ("" closes it). maxBytes is the cap
    // at which it rotates.
    static void OpenFile(const std::string& path, size_t maxBytes = kMaxFileBytes);
    // Every line also goes to the sink while it is set (tests).
    static void SetSink(std::function<void(const std::string&)> sink);
    // Quiet mode keeps lines out of stderr (file and sink still get them).
    static void SetQuiet(bool quiet);
    // No file, no sink, not quiet, no line remembered for the repeat count (a fresh
    // process).
    static void Reset();
};

}  // namespace engine
