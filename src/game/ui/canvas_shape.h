#pragma once
// Chooses how the canvas follows the screen, on the canvas scaler of its own object: a
// screen wider than the portrait reference (width / height above 0.625) matches the
// height, so the canvas is 1280 high and wider than 800; a narrower one matches the
// width, so the canvas is 800 wide and taller than 1280. The whole reference layout
// thus always fits. Decided when first activated and again when the screen changes
// (a desktop window can be resized to any shape).
#include "engine/math/vector.h"
#include "game/ui/screen_adapter.h"

namespace game {

class CanvasAspectRatio : public ScreenAdapter {
public:
    static constexpr float kReferenceRatio = 800.0f / 1280.0f;
    // The match value for a screen of this many pixels.
    static float MatchFor(engine::Vector2 screen);

protected:
    void Adapt() override;
};

}  // namespace game
