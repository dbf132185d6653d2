#pragma once
// Layout of the top bar, the flying-coin layer and the marker that flies off answer
// slots, in the 800 x 1280 reference space (y up, positions from the
// screen's centre).
#include "engine/scene/node.h"

namespace game {

class GameScene;
class TopPanel;
class EarnCoinAnimPanel;
class FlyingTo;

// Node names inside the top bar.
inline constexpr const char* kTopPanelCoinIcon = "CoinButton/Icon";

// "TopPanel": the bar across the top (800 x 120 at y = +580) with "BackButton" on the
// left, the coin counter "CoinButton" with its coin icon, the level badge with the
// progress bar in the middle, "MenuButton" on the right, and the inactive "Overlay"
// over all of it.
TopPanel* BuildTopPanelLayout(engine::Node* screen, GameScene& scene);
// "EarnCoinAnimPanel": the full-screen flying-coin layer (inactive, catches touches
// while shown), its coin template and the take-off burst "CoinRewardParticle". The
// coins land on the coin icon of `top`.
EarnCoinAnimPanel* BuildEarnCoinAnimLayout(engine::Node* screen, TopPanel* top);
// "FlyKey": the key picture that flies off an answer slot (inactive).
FlyingTo* BuildFlyKeyLayout(engine::Node* screen);

}  // namespace game
