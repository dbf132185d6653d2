#include "game/rewards/key_panel.h"

namespace game {

void KeyPanel::Load() {
    // Stand-in until this panel is built (later piece of work): nothing to refresh.
}

}  // namespace game
