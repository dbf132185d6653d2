#pragma once
// Scripts drive the game the way a player would, one command a line:
//   wait SECONDS        run frames for that long (1/60 s each)
//   waitfor NODE-PATH   run frames until that node is active (fails after 30 s)
//   tap NODE-PATH       press and release at the centre of that node, through hit-testing
//   key NAME            a key press ("Escape" is the back key; "F11", "Alt+Return" and
//                       "Ctrl+Q" are the window's own keys)
//   type TEXT           text input, one character at a time
//   screenshot FILE.png draw a frame off-screen and save it
//   dump                print the game state as one JSON line
//   nodes               print every active node: its path (as tap takes it), its rect
//                       on the screen (x y width height, reference units, y up) and
//                       "tap" when a tap at its centre reaches it, "-" otherwise
//   window              print the window's size, place and full-screen state as one
//                       JSON line
//   quit                stop, exit status 0
// Blank lines and lines starting with # are ignored. Node paths are names joined by
// "/" from the top-level screens, with [i] for the i-th child of that name. A tap on a
// node that is missing, inactive or off the screen fails the script at that line.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    enum Kind { Wait, WaitFor, Tap, Key, Type, Screenshot, Dump, Nodes, Window, Quit } kind;
    std::string arg;
    double seconds = 0;
    int line = 0;
};

// The largest script file read (a long screenshot script is a few kilobytes).
inline constexpr size_t kMaxScriptBytes = 1u << 20;

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "script line N: ..." on the first bad line
};

ScriptParse ParseScript(const std::string& text);

}  // namespace app
