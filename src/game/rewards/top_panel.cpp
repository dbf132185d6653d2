#include "game/rewards/top_panel.h"

namespace game {

void TopPanel::Load() {
    // Stand-in until the coin counter and the level progress are drawn (later piece of work): nothing to refresh.
}

void TopPanel::SetInteractive(bool interactive) {
    if (Overlay) Overlay->SetActive(!interactive);
}

}  // namespace game
