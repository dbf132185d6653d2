/*
 * Turns the safe area's pixels into anchor fractions.
 */
#include "game/ui/safe_area.h"

#include "engine/platform/screen.h"

namespace game {

void SafeArea::Adapt() {
    const engine::Rect safe = engine::Screen::SafeArea();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // Without a size the division is meaningless, so the old anchors stay. On a 2000 high screen,
    // y 100 and height 1800 give 0.05 and 0.95.
    if (w <= 0 || h <= 0) return;
    GetNode()->SetAnchorMin({safe.x / w, safe.y / h});
    GetNode()->SetAnchorMax({(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

}  // namespace game
