#include "game/rewards/chest_panel.h"

namespace game {

void ChestPanel::Load() {
    // Stand-in until this panel is built (later piece of work): nothing to refresh.
}

}  // namespace game
