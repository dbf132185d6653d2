// Import of coins and progress left by the earlier version of the app.
#include "game/state/config.h"

namespace game {

// Stand-in: the legacy preference import is built by a later piece of work; nothing to copy yet.
void Config::RetriveForAndroid() {}

// Stand-in: the legacy coin import is built by a later piece of work; nothing to merge yet.
void Config::RetrieveCoinForAndroid() {}

}  // namespace game
