#pragma once
// Scales the reference canvas (800 x 1280) to the screen. `match` 0 follows the
// width, 1 the height, values between blend the two in log space. The canvas then
// spans screen / ScaleFactor reference units.
//
// On a scene's root it sizes the root to the canvas for the current engine::Screen,
// when it wakes and whenever the screen changes; the renderer maps that rectangle onto
// the whole output. A full-width view parked a whole canvas width aside (a screen
// waiting off the edge to slide in) stays a whole width aside when the width changes.
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{800, 1280};
    float match = 0.5f;

    float ScaleFactor(Vector2 screen) const;
    Vector2 CanvasSize(Vector2 screen) const { return screen / ScaleFactor(screen); }
    // Uniform scale that fits the whole reference into the screen (letterboxing).
    float FitScale(Vector2 screen) const;

    // Sizes the node to the canvas of the current screen now.
    void Apply();

protected:
    void Awake() override { Apply(); }
    void Update(float /*deltaTime*/) override;

private:
    unsigned _screenGeneration = 0;
    float _appliedMatch = -1;
};

}  // namespace engine
