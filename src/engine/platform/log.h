#pragma once
// The debug log: free text lines (message, error, exception) to stderr and, once a
// file is opened, to that file as well. Tests can capture the lines.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    static void Message(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(const std::exception& e, std::string_view where = {});

    // Appends every later line to this file too ("" closes it).
    static void OpenFile(const std::string& path);
    // Every line also goes to the sink while it is set (tests).
    static void SetSink(std::function<void(const std::string&)> sink);
    // Quiet mode keeps lines out of stderr (file and sink still get them).
    static void SetQuiet(bool quiet);
};

}  // namespace engine
