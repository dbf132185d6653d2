#pragma once
// The screen the game is shown on, in pixels: its size and the safe area, the part no
// notch, rounded corner or system bar covers (origin bottom-left, y up). The backend
// sets them: the window's drawable size, or the headless screenshot size. The safe area
// is the whole screen unless insets are given.
#include "engine/math/vector.h"

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    static Vector2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    static Rect SafeArea();

    // A new size (at least 1 x 1).
    static void SetSize(int width, int height);
    // Pixels lost at each edge; the safe area is what remains.
    static void SetSafeInsets(float left, float bottom, float right, float top);
    // Counts the changes of size or safe area: whoever adapts to the screen compares
    // it with the value it last saw.
    static unsigned Generation();
    // Back to 800 x 1280 with no insets (tests).
    static void Reset();
};

}  // namespace engine
