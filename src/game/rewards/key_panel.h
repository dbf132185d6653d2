#pragma once
// The key bar above the clue: keys collected towards the chest room.
#include "engine/scene/component.h"

namespace game {

class KeyPanel : public engine::Component {
public:
    // Refreshes the panel for the level being loaded.
    void Load();
};

}  // namespace game
