/*
 * Ties the button to one preference: Load reads DAILY_CONSUMED and either shows both images and
 * starts the pulse, or hides them and ends it. A change of that preference shows only after the
 * next Load. OnClick goes by what is on screen, not by the preference.
 */
#include "game/rewards/free_coin_panel.h"

#include "engine/tween/tweens.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/daily_reward_dialog.h"
#include "game/rewards/reward_screen.h"
#include "game/state/native_data.h"

namespace game {

using reward::SetShown;

bool FreeCoinPanel::IsShown() const { return BgImage && BgImage->GetNode()->ActiveInHierarchy(); }

void FreeCoinPanel::Load() {
    if (!NativeData().GetKey(PrefKeys::DAILY_CONSUMED, true)) {
        SetShown(BgImage, true);
        SetShown(CoinImage, true);
        // The sequence is kept between loads, so loading again while the reward still waits does
        // not put a second pulse on the same coin.
        if (!_sequence && CoinImage) {
            engine::Node* coin = CoinImage->GetNode();
            _sequence = engine::Tweens::NewSequence()
                            ->Append(engine::Tweens::Punch([coin] { return coin->LocalScale(); },
                                                           [coin](engine::Vector3 s) { coin->SetLocalScale(s); },
                                                           engine::Vector3(0.2f, 0.2f, 0.2f), 1, 5, 0.5f))
                            ->AppendInterval(10)
                            ->SetLoops(-1)
                            ->SetTarget(coin);
        }
        return;
    }
    SetShown(BgImage, false);
    SetShown(CoinImage, false);
    if (_sequence) {
        // The kill can land in the middle of a punch, so the scale is put back to 1 afterwards.
        _sequence->Kill(false);
        _sequence.reset();
        if (CoinImage) CoinImage->GetNode()->SetLocalScale({1, 1, 1});
    }
}

void FreeCoinPanel::OnClick() {
    if (!IsShown() || !DailyRewardDialog) return;
    // Over a solved view the roll would hand the top bar back before the solve's own
    // reward screens have run.
    if (GameScene::Instance && GameScene::Instance->IsPuzzleSolved()) return;
    DailyRewardDialog->Show();
}

}  // namespace game
