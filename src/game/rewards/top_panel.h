#pragma once
// The bar across the top of the puzzle screen: coins, level number and progress, back,
// menu and coin buttons. Overlay, while active, keeps the bar's buttons from reacting.
#include "engine/scene/component.h"

namespace game {

class TopPanel : public engine::Component {
public:
    engine::Node* Overlay = nullptr;

    // Refreshes the coin counter and the level progress; called at every level load.
    void Load();
    // false activates Overlay, true deactivates it.
    void SetInteractive(bool interactive);
};

}  // namespace game
