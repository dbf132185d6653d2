/*
 * Drives a one-time offer whose endings, declined or paid, all pass through Hide, which makes sure
 * the chest claim is cleared and then calls the gate.
 */
#include "game/rewards/single_chest_panel.h"

#include "engine/ui/input.h"
#include "game/rewards/reward_screen.h"
#include "game/state/reward_ledger.h"

namespace game {

using reward::SetShown;

void SingleChestPanel::OnEnable() {
    _video.Listen([this] { OnVideoSuccess(); });
    // Back declines, as NO THANKS does; not once the chest pays.
    engine::Input::OnBack().Add(this, [this] {
        if (IsShowing() && !_paying && !reward::AdCovers()) Hide();
    });
}

void SingleChestPanel::OnDisable() {
    _video.Stop();
    engine::Input::OnBack().RemoveAll(this);
}

void SingleChestPanel::ShowOffer(bool offer) {
    SetShown(ChestImage, offer);
    SetShown(OfferGO, offer);
    SetShown(WatchButton, offer);
    SetShown(CloseButton, offer);
    SetShown(OpenedGO, !offer);
}

void SingleChestPanel::Show() {
    // Hide leaves the flag set after a payout, so each new offer has to clear it.
    _paying = false;
    ShowOffer(true);
    reward::CoverTopBar(true);
    GetNode()->SetActive(true);
}

void SingleChestPanel::OnWatchVideoClick() {
    if (_paying) return;
    VideoReward::Play(kPlacement);
}

void SingleChestPanel::OnVideoSuccess() {
    if (_paying) return;  // one chest pays once
    // Set before the payment and the flight; until the next Show it blocks a second success,
    // further watch clicks and the back key.
    _paying = true;
    ledger::Pay(kReward, {{ledger::kHiddenChest, 0}}, "hidden chest");
    const engine::Vector2 from = reward::WorldOf(OpenedGO ? OpenedGO : ChestImage);
    ShowOffer(false);
    reward::FlyCoins(kReward, from, [this] { Hide(); });
}

void SingleChestPanel::Hide() {
    // The active node marks an open offer, so a repeated call ends here and the gate is entered
    // once per showing.
    if (!GetNode()->ActiveSelf()) return;
    // Declined (or paid already, which changed the claim with the coins).
    if (ledger::Get(ledger::kHiddenChest, 0) != 0) ledger::Mark({{ledger::kHiddenChest, 0}}, "a declined hidden chest");
    reward::CoverTopBar(false);
    GetNode()->SetActive(false);
    reward::BeforeNextLevel();
}

}  // namespace game
