#pragma once
// Sizes its element to cover the canvas while keeping the reference's shape
// (800 x 1280): on a screen wider than 0.625 it is ratio x 1280 wide, on a narrower
// one 800 / ratio high, the other side following at 0.625. Meant for backgrounds that
// must reach every edge. Set when first activated and again when the screen changes.
#include "engine/math/vector.h"
#include "game/ui/screen_adapter.h"

namespace game {

class RectResize : public ScreenAdapter {
public:
    // The size for a screen of width / height `ratio`.
    static engine::Vector2 SizeFor(float ratio);

protected:
    void Adapt() override;
};

}  // namespace game
