/*
 * Runs the level-up screen from its appearance to the hand-over to the bonus roll. Show covers the
 * top bar, works out the new level, has the roll panel prepare the bonus, and only then activates
 * the node and starts the burst, pulse, sound and events. A tap on the reward button stops the
 * pulse, hides the panel and passes control to the roll. Hide uncovers the top bar again, so a
 * Show needs its Hide.
 */
#include "game/rewards/level_up_panel.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/tween/tweens.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/reward_screen.h"
#include "game/rewards/roll_coin_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/state/config.h"
#include "game/ui/audio_manager.h"

namespace game {

namespace {
constexpr int kBurstParticles = 80;
}  // namespace

void LevelUpPanel::Show() {
    reward::CoverTopBar(true);
    GameScene* scene = GameScene::Instance;
    if (scene && scene->TopPanel) scene->TopPanel->UpdateLevelProgress();
    // The level the player has just reached, as the top bar now shows it.
    const auto& progress = Config::Instance().GameData;
    // Integer division: with ten puzzles to a level, a GameIndex of 20 gives 20 / 10 + 1 = 3.
    // Without game data the level is 1.
    const int level = (progress ? progress->GameIndex : 0) / TopPanel::kPuzzlesPerLevel + 1;
    if (LevelText) LevelText->SetText(std::to_string(level));

    // The bonus behind the reward button is the player's from now on.
    if (scene && scene->RollCoinPanel) scene->RollCoinPanel->PrepareBonus();

    GetNode()->SetActive(true);
    if (LevelCompleteParticle) LevelCompleteParticle->Emit(kBurstParticles);
    // A pulse left from an earlier Show would write the same scale as the new one, so it ends
    // first.
    if (_pulse && _pulse->IsActive()) _pulse->Kill(false);
    if (RewardedButton) {
        engine::Node* button = RewardedButton;
        button->SetLocalScale({1, 1, 1});
        _pulse = engine::Tweens::Punch([button] { return button->LocalScale(); },
                                       [button](engine::Vector3 s) { button->SetLocalScale(s); },
                                       engine::Vector3(0.2f, 0.2f, 0.2f), 10, 5, 0)
                     ->SetDelay(2)
                     ->SetTarget(button);
    }
    PlaySound(AudioManager::Names::GotAward);
    if (AttributionManager::Instance) AttributionManager::Instance->LevelUpEvent(level);
    AnalyticsManager::LogEvent("level_up");
}

void LevelUpPanel::Hide() {
    reward::CoverTopBar(false);
    GetNode()->SetActive(false);
}

void LevelUpPanel::OnRewardClick() {
    // Once Hide has run, another tap stops here, so one level-up starts one bonus roll.
    if (!GetNode()->ActiveSelf()) return;
    if (_pulse && _pulse->IsActive()) _pulse->Kill(false);
    // The killed pulse may have stopped in mid-swing; this restores the button's normal size.
    if (RewardedButton) RewardedButton->SetLocalScale({1, 1, 1});
    Hide();
    RollCoinPanel* roll = GameScene::Instance ? GameScene::Instance->RollCoinPanel : nullptr;
    if (!roll) {
        engine::Log::Error("level-up: there is no coin roll; the game goes on");
        reward::BeforeNextLevel();
        return;
    }
    roll->ShowAsBonus(false, std::nullopt, 0);
}

}  // namespace game
