/*
 * Offers a fixed coin reward for a video: OnVideoSuccess credits it, flies the coins and lets the
 * end of the flight call Hide, which moves on through the gate. The _paying flag, reset by Show,
 * limits each offer to one payment.
 */
#include "game/rewards/single_chest_panel.h"

#include "game/rewards/coin_balance.h"
#include "game/rewards/reward_screen.h"

namespace game {

void SingleChestPanel::OnEnable() { _video.Listen([this] { OnVideoSuccess(); }); }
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
    CreditCoins(kReward, "hidden chest");
    reward::FlyCoins(kReward, reward::WorldOf(ChestImage), [this] { Hide(); });
}

void SingleChestPanel::Hide() {
    // The offer can be closed by hand while the coins fly, and the flight then calls Hide again.
    // This check keeps BeforeNextLevel from running twice for one offer.
    if (!GetNode()->ActiveSelf()) return;
    reward::CoverTopBar(false);
    GetNode()->SetActive(false);
    reward::BeforeNextLevel();
}

}  // namespace game
