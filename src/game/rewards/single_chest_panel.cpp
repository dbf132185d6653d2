#include "game/rewards/single_chest_panel.h"

#include "game/rewards/reward_ledger.h"
#include "game/rewards/reward_screen.h"

namespace game {

void SingleChestPanel::OnEnable() {
    _video.Listen([this] { OnVideoSuccess(); });
}
void SingleChestPanel::OnDisable() { _video.Stop(); }

void SingleChestPanel::Show() {
    _paying = false;
    reward::CoverTopBar(true);
    GetNode()->SetActive(true);
}

void SingleChestPanel::OnWatchVideoClick() {
    if (_paying) return;
    VideoReward::Play(kPlacement);
}

void SingleChestPanel::OnVideoSuccess() {
    if (_paying) return;  // one chest pays once
    _paying = true;
    ledger::Pay(kReward, {{ledger::kHiddenChest, 0}}, "hidden chest");
    reward::FlyCoins(kReward, reward::WorldOf(ChestImage), [this] { Hide(); });
}

void SingleChestPanel::Hide() {
    if (!GetNode()->ActiveSelf()) return;
    // Declined (or paid already, which changed the claim with the coins).
    if (ledger::Get(ledger::kHiddenChest, 0) != 0) ledger::Mark({{ledger::kHiddenChest, 0}}, "a declined hidden chest");
    reward::CoverTopBar(false);
    GetNode()->SetActive(false);
    reward::BeforeNextLevel();
}

}  // namespace game
