/*
 * Computes a background size that covers the canvas at a fixed shape.
 */
#include "game/ui/rect_resize.h"

#include "engine/platform/screen.h"
#include "game/ui/canvas_shape.h"

namespace game {

engine::Vector2 RectResize::SizeFor(float ratio) {
    constexpr float kReference = CanvasAspectRatio::kReferenceRatio;
    if (ratio <= 0) return {800, 1280};
    // Ratio 0.75 gives 960 x 1536.
    if (ratio > kReference) return {ratio * 1280, ratio * 1280 / kReference};
    // Ratio 0.5 gives 1600 high and 1000 wide, so the sides overhang.
    return {800 / ratio * kReference, 800 / ratio};
}

void RectResize::Adapt() {
    const engine::Vector2 screen = engine::Screen::Size();
    GetNode()->SetSize(SizeFor(screen.y > 0 ? screen.x / screen.y : 0));
}

}  // namespace game
