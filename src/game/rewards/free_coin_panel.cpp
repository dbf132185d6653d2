#include "game/rewards/free_coin_panel.h"

namespace game {

void FreeCoinPanel::Load() {
    // Stand-in until this panel is built (later piece of work): nothing to refresh.
}

}  // namespace game
