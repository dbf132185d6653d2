/*
 * Shows an amount and lets one claim per opening send it through the flying-coin layer; the same
 * closing step runs after the flight, or at once when there is nothing to fly.
 */
#include "game/rewards/claim_coin_dialog.h"

#include <string>

#include "engine/platform/log.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/ui/audio_manager.h"

namespace game {

void ClaimCoinDialog::Show(int value) {
    coinValue = value;
    _claimed = false;
    if (CoinValueTxt) CoinValueTxt->SetText(std::to_string(value));
    if (ClaimBtn) ClaimBtn->SetInteractable(true);
    Dialog::Show();
    PlaySound(AudioManager::Names::BuyItem);
}

void ClaimCoinDialog::Update(float deltaTime) {
    if (FlareImage) FlareImage->SetRotationZ(FlareImage->RotationZ() + kFlareDegreesPerSecond * deltaTime);
}

void ClaimCoinDialog::ClaimButton() {
    if (_claimed || !IsOpen()) return;
    // The dialog stays open while the coins fly, so this flag blocks a second flight until Show
    // resets it.
    _claimed = true;
    if (ClaimBtn) ClaimBtn->SetInteractable(false);
    auto close = [this] {
        PlaySound(AudioManager::Names::WindowDisappear);
        Hide();
    };
    EarnCoinAnimPanel* coins = GameScene::Instance ? GameScene::Instance->EarnCoinAnimPanel : nullptr;
    if (!coins || !CoinImage) {
        engine::Log::Error("claim dialog: no flying-coin layer; the dialog just closes");
        close();
        return;
    }
    const engine::Vector2 from = CoinImage->WorldPosition();
    // For 120 coins, 40 land one by one, the last after about 5.05 seconds; the other 80 are then
    // added together and close runs.
    coins->Show(coinValue, {from.x, from.y, 0}, nullptr, close);
}

}  // namespace game
