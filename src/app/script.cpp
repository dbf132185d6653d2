/*
 * Turns the text of a script into a list of commands, reading line by line and running nothing.
 * Each line is trimmed, split into a command word and the rest, matched to a kind, and then
 * checked for an argument that is missing or not wanted. The first line that fails ends the parse,
 * with an error that quotes it.
 */
#include "app/script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

constexpr size_t kMaxKeyNameBytes = 64;
constexpr size_t kMaxQuotedBytes = 200;  // of a refused line, in its error

}  // namespace

ScriptParse ParseScript(const std::string& text) {
    ScriptParse out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows, starting at 1.
        ++lineNo;
        // getline removes only the newline; in a file with CRLF endings "quit" would otherwise
        // arrive as "quit\r" and be unknown.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') continue;
        std::string line = raw.substr(start);
        size_t sp = line.find_first_of(" \t");
        std::string cmd = line.substr(0, sp);
        std::string arg;
        if (sp != std::string::npos) {
            size_t a = line.find_first_not_of(" \t", sp);
            // Blanks inside the argument stay: "tap  Main Menu/Play " gives "Main Menu/Play".
            if (a != std::string::npos) arg = line.substr(a);
            while (!arg.empty() && (arg.back() == ' ' || arg.back() == '\t')) arg.pop_back();
        }
        auto fail = [&](const std::string& why) {
            out.error = "script line " + std::to_string(lineNo) + ": " + why + ": " +
                        (raw.size() > kMaxQuotedBytes ? raw.substr(0, kMaxQuotedBytes) + "..." : raw);
            // Commands already parsed are dropped, so a caller never gets half a script beside an
            // error. The lambda does not leave the function; each use returns out itself.
            out.commands.clear();
        };
        ScriptCommand c{ScriptCommand::Quit, arg, 0, lineNo};
        bool needsArg = true;
        if (cmd == "wait") {
            c.kind = ScriptCommand::Wait;
            char* end = nullptr;
            c.seconds = std::strtod(arg.c_str(), &end);
            // strtod reads nothing from an empty text and stops at its end, which would pass as 0,
            // hence the first test. "5s" stops at the "s", and "1e999" overflows to infinity.
            if (arg.empty() || *end != '\0' || !std::isfinite(c.seconds) || c.seconds < 0) {
                fail("wait needs a number of seconds");
                return out;
            }
        } else if (cmd == "waitfor")
            c.kind = ScriptCommand::WaitFor;
        else if (cmd == "tap")
            c.kind = ScriptCommand::Tap;
        else if (cmd == "key")
            c.kind = ScriptCommand::Key;
        else if (cmd == "type")
            c.kind = ScriptCommand::Type;
        else if (cmd == "screenshot")
            c.kind = ScriptCommand::Screenshot;
        else if (cmd == "dump") {
            c.kind = ScriptCommand::Dump;
            needsArg = false;
        } else if (cmd == "nodes") {
            c.kind = ScriptCommand::Nodes;
            needsArg = false;
        } else if (cmd == "window") {
            c.kind = ScriptCommand::Window;
            needsArg = false;
        } else if (cmd == "quit") {
            c.kind = ScriptCommand::Quit;
            needsArg = false;
        } else {
            fail("unknown command \"" + cmd + "\"");
            return out;
        }
        if (needsArg && arg.empty()) {
            fail(cmd + " needs an argument");
            return out;
        }
        // A key's name is a word or two ("Escape", "Keypad Enter"); a longer one names
        // no key and is refused before anything looks it up.
        if (c.kind == ScriptCommand::Key && arg.size() > kMaxKeyNameBytes) {
            fail("key names no key (" + std::to_string(arg.size()) + " bytes, more than " +
                 std::to_string(kMaxKeyNameBytes) + ")");
            return out;
        }
        if (!needsArg && !arg.empty()) {
            fail(cmd + " takes no argument");
            return out;
        }
        out.commands.push_back(c);
    }
    return out;
}

}  // namespace app
