/*
 * Sets the canvas scaler's match value from the screen's proportions.
 */
#include "game/ui/canvas_shape.h"

#include "engine/platform/screen.h"
#include "engine/ui/canvas_scaler.h"

namespace game {

float CanvasAspectRatio::MatchFor(engine::Vector2 screen) {
    // Avoids dividing by zero; otherwise 1920 x 1080 gives about 1.78, hence 1.
    if (screen.y <= 0) return 0;
    return screen.x / screen.y > kReferenceRatio ? 1.0f : 0.0f;
}

void CanvasAspectRatio::Adapt() {
    if (auto* scaler = GetNode()->GetComponent<engine::CanvasScaler>()) {
        scaler->match = MatchFor(engine::Screen::Size());
        scaler->Apply();
    }
}

}  // namespace game
