#pragma once
// The hidden-chest icon: lights up on the level that hides a chest.
#include "engine/scene/component.h"

namespace game {

class ChestPanel : public engine::Component {
public:
    // Refreshes the panel for the level being loaded.
    void Load();
};

}  // namespace game
