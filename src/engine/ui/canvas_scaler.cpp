#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(Vector2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    float m = std::clamp(match, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m);
}

float CanvasScaler::FitScale(Vector2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

}  // namespace engine
