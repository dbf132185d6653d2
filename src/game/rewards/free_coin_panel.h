#pragma once
// The free-coin button of the daily reward.
#include "engine/scene/component.h"

namespace game {

class FreeCoinPanel : public engine::Component {
public:
    // Refreshes the panel for the level being loaded.
    void Load();
};

}  // namespace game
