/*
 * Turns the window's remembered place into JSON and back, and adjusts it to the screens present.
 * Parsing checks form and range only; FitWindowState, which takes the minimum size and the
 * screens, decides whether the values suit them. Position is optional throughout and travels as a
 * pair.
 */
#include "engine/backend/sdl/window_state.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/log.h"

namespace engine {

using nlohmann::json;

std::optional<WindowState> ParseWindowState(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    // The bound of 100000 either way keeps later sums such as x + width far inside an int.
    auto whole = [&](const char* key) -> std::optional<int> {
        if (!j.contains(key) || !j[key].is_number_integer()) return std::nullopt;
        auto v = j[key].get<int64_t>();
        if (v < -100000 || v > 100000) return std::nullopt;
        return static_cast<int>(v);
    };
    // Unparsable text also ends here: with exceptions off, parse returns a discarded value, which
    // is not an object.
    if (!j.is_object()) {
        Log::Error("window state is not a JSON object; the window opens at its default place");
        return std::nullopt;
    }
    WindowState s;
    auto w = whole("width"), h = whole("height");
    if (!w || !h || *w <= 0 || *h <= 0) {
        Log::Error("window state has no usable size; the window opens at its default place");
        return std::nullopt;
    }
    s.width = *w;
    s.height = *h;
    auto x = whole("x"), y = whole("y");
    if (x && y) {
        s.x = x;
        s.y = y;
    }
    s.fullscreen = j.contains("fullscreen") && j["fullscreen"].is_boolean() && j["fullscreen"].get<bool>();
    return s;
}

std::string WindowStateJson(const WindowState& s) {
    json j = {{"width", s.width}, {"height", s.height}, {"fullscreen", s.fullscreen}};
    if (s.x && s.y) {
        j["x"] = *s.x;
        j["y"] = *s.y;
    }
    return j.dump() + "\n";
}

WindowState FitWindowState(WindowState s, const std::vector<ScreenRect>& screens, int minWidth, int minHeight) {
    int maxW = 0, maxH = 0;
    for (const ScreenRect& r : screens) {
        maxW = std::max(maxW, r.w);
        maxH = std::max(maxH, r.h);
    }
    // With no screens the size is not capped. The minimum is applied last, so it wins over a
    // smaller screen.
    if (maxW > 0 && maxH > 0) {
        s.width = std::min(s.width, std::max(maxW, minWidth));
        s.height = std::min(s.height, std::max(maxH, minHeight));
    }
    s.width = std::max(s.width, minWidth);
    s.height = std::max(s.height, minHeight);
    if (s.x && s.y) {
        // The strip a player grabs to move the window: its top 32 points.
        const int strip = std::min(32, s.height);
        bool reachable = false;
        for (const ScreenRect& r : screens) {
            // Overlap is negative when the two lie apart. An 800 wide window at x 1500 on a screen
            // spanning 0 to 1920 overlaps by 420, at least 400, and stays; at 1600 it overlaps by
            // 320 and loses its position.
            int overlapW = std::min(*s.x + s.width, r.x + r.w) - std::max(*s.x, r.x);
            int overlapH = std::min(*s.y + strip, r.y + r.h) - std::max(*s.y, r.y);
            if (overlapW >= std::min(s.width, r.w) / 2 && overlapH >= strip / 2) reachable = true;
        }
        if (!reachable) s.x = s.y = std::nullopt;
    }
    return s;
}

}  // namespace engine
