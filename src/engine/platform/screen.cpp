/*
 * Keeps one process-wide record of size and insets, and raises a counter when a setter changes it.
 * The safe area is worked out on each request from the current values.
 */
#include "engine/platform/screen.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    int width = 800, height = 1280;
    float left = 0, bottom = 0, right = 0, top = 0;
    unsigned generation = 0;
};
State& Current() {
    static State state;
    return state;
}
}  // namespace

int Screen::Width() { return Current().width; }
int Screen::Height() { return Current().height; }

Rect Screen::SafeArea() {
    const State& s = Current();
    // Insets wider than the screen give an empty area: 800 - 500 - 400 becomes 0, not -100.
    const float w = std::max(0.0f, s.width - s.left - s.right);
    const float h = std::max(0.0f, s.height - s.bottom - s.top);
    return {s.left, s.bottom, w, h};
}

void Screen::SetSize(int width, int height) {
    State& s = Current();
    // Clamped before the comparison, so a repeated 0 counts as one change.
    width = std::max(1, width);
    height = std::max(1, height);
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    ++s.generation;
}

void Screen::SetSafeInsets(float left, float bottom, float right, float top) {
    State& s = Current();
    if (s.left == left && s.bottom == bottom && s.right == right && s.top == top) return;
    s.left = std::max(0.0f, left);
    s.bottom = std::max(0.0f, bottom);
    s.right = std::max(0.0f, right);
    s.top = std::max(0.0f, top);
    ++s.generation;
}

unsigned Screen::Generation() { return Current().generation; }

void Screen::Reset() {
    // The count goes on across a reset, so a caller holding an old value still sees a change.
    const unsigned next = Current().generation + 1;
    Current() = State{};
    Current().generation = next;
}

}  // namespace engine
