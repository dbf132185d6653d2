#pragma once
// Scales the reference canvas (800 x 1280) to a screen. `match` 0 follows the
// width, 1 the height, values between blend the two in log space. The canvas then
// spans screen / ScaleFactor reference units.
#include "engine/math/vector.h"

namespace engine {

struct CanvasScaler {
    Vector2 referenceResolution{800, 1280};
    float match = 0.5f;

    float ScaleFactor(Vector2 screen) const;
    Vector2 CanvasSize(Vector2 screen) const { return screen / ScaleFactor(screen); }
    // Uniform scale that fits the whole reference into the screen (letterboxing).
    float FitScale(Vector2 screen) const;
};

}  // namespace engine
