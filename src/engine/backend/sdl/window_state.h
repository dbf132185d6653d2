#pragma once
// The game window's place between starts: its size and position while windowed and
// whether it was full screen. Kept as a small JSON file in the data directory,
// written whole and atomically. Nothing here needs SDL, so it is tested on its own.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowState {
    int width = 0, height = 0;  // window points while windowed
    std::optional<int> x, y;    // none: centred
    bool fullscreen = false;

    bool operator==(const WindowState&) const = default;
};

// The state in a file's text; nullopt (with a log line) when it is not a usable one.
std::optional<WindowState> ParseWindowState(const std::string& json);
std::string WindowStateJson(const WindowState& state);

// Brings a remembered window onto today's screens: the size stays within the minimum
// and the largest screen's usable area, and a position is kept only when the top
// strip of the window (where its title bar is) lies mostly on one of the screens.
WindowState FitWindowState(WindowState state, const std::vector<ScreenRect>& screens, int minWidth, int minHeight);

}  // namespace engine
