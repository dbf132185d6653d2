#pragma once
// The player's data folder when no --data-dir names one: $XDG_DATA_HOME/quibbo, else
// ~/.local/share/quibbo. Earlier builds kept it one level deeper (quibbo/quibbo); such
// a folder is moved up once, by renames, and only while the new place holds nothing
// of its own; a move that fails leaves the earlier folder in use.
#include <string>
#include <vector>

namespace app {

struct DataFolder {
    std::string dir;
    // What was done or found, one line each, for the log.
    std::vector<std::string> notes;
};

// xdgDataHome and home as the environment gives them (null: unset); cwd is the working
// folder, the last resort (its .quibbo), which a note then names.
DataFolder ChooseDataFolder(const char* xdgDataHome, const char* home, const std::string& cwd);

}  // namespace app
