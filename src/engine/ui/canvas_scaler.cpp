/*
 * Computes the scale between screen and reference resolution and resizes the node to match. Update
 * compares the screen generation and match with those last applied and calls Apply when either
 * differs; Apply then also shifts parked views by the new width.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/screen.h"

namespace engine {

namespace {

// Views that span their parent's width and sit a whole old width to one side move to a
// whole new width aside.
void KeepParked(Node* node, float oldWidth, float newWidth) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Node* child = node->Child(i);
        const float x = child->AnchoredPosition().x;
        const bool fullWidth = child->AnchorMin().x == 0 && child->AnchorMax().x == 1 && child->SizeDelta().x == 0;
        // When the width goes from 800 to 900, a view at x = -800 moves to -900, while one at 400
        // stays.
        if (fullWidth && x != 0 && std::fabs(std::fabs(x) - oldWidth) < 0.5f)
            child->SetAnchoredPosition({x > 0 ? newWidth : -newWidth, child->AnchoredPosition().y});
        // The canvas widths are passed down unchanged, so deeper views are compared with the
        // canvas and not with their own parent.
        KeepParked(child, oldWidth, newWidth);
    }
}

}  // namespace

float CanvasScaler::ScaleFactor(Vector2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    float m = std::clamp(match, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // For a 1600 x 1280 screen, an 800 x 1280 reference and match 0.5, the logs are 1 and 0, so
    // the scale is 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

float CanvasScaler::FitScale(Vector2 screen) const {
    if (screen.x <= 0 || screen.y <= 0) return 1;
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

void CanvasScaler::Apply() {
    // Recorded before the early returns, or Update would call Apply again every frame.
    _screenGeneration = Screen::Generation();
    _appliedMatch = match;
    Node* node = GetNode();
    if (!node) return;
    const Vector2 size = CanvasSize(Screen::Size());
    const Vector2 old = node->Size();
    if (std::fabs(size.x - old.x) < 1e-3f && std::fabs(size.y - old.y) < 1e-3f) return;
    node->SetSize(size);
    KeepParked(node, old.x, size.x);
}

void CanvasScaler::Update(float /*deltaTime*/) {
    if (_screenGeneration != Screen::Generation() || _appliedMatch != match) Apply();
}

}  // namespace engine
