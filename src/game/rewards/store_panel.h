#pragma once
// The coin store over the puzzle screen. For now it only knows whether it is showing:
// the store's content (coin packs, prices, the sale and the purchases) comes later, and
// until then Show and Hide just switch the panel's node on and off.
#include "engine/scene/component.h"

namespace game {

class StorePanel : public engine::Component {
public:
    bool IsShowing() const;
    void Show();
    void Hide();
};

}  // namespace game
