// The three hints of the puzzle screen.
#include <algorithm>

#include "engine/platform/log.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/hints.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/gcach_ids.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/native_data.h"
#include "game/state/storage_manager.h"
#include "game/ui/audio_manager.h"

namespace game {

namespace {

void BreakStreak() { NativeData().SetKey(PrefKeys::SOLVE_STREAK_NO_HINT, -1); }

}  // namespace

bool GameScene::CanApplyHint() const {
    if (_solved || !PlayPanel || !PlayPanel->AnswerPanel || !PlayPanel->TrayPanel || !Config::Instance().LocalData) {
        engine::Log::Error("hint: no puzzle in play; nothing is applied");
        return false;
    }
    return true;
}

bool GameScene::HasCoinsFor(int hint, bool usedRewardedVideoAd) {
    if (usedRewardedVideoAd || Config::Instance().LocalData->CoinCount >= HintPrice(hint)) return true;
    if (TopPanel) TopPanel->CoinButtonClicked();
    return false;
}

void GameScene::PayForHint(int hint, bool usedRewardedVideoAd, std::optional<int32_t> gameIndex) {
    const int price = usedRewardedVideoAd ? 0 : HintPrice(hint);
    if (!usedRewardedVideoAd) {
        LocalData& local = *Config::Instance().LocalData;
        local.CoinCount = AddCoins(local.CoinCount, -int64_t{price});
        if (StorageManager::Instance) StorageManager::Instance->SaveLocalData();
        // A quick solve's own reward is credited already and its coins fly to the counter
        // later: the counter drops by the price rather than jumping to the balance, or
        // those coins would be counted twice.
        if (TopPanel) {
            if (hint == QUICK_SOLVE)
                TopPanel->IncreaseCoinValue(-price);
            else
                TopPanel->UpdateCoinValue();
        }
    }
    if (AttributionManager::Instance) {
        AttributionManager::Instance->ApplyHintEvent(hint, gameIndex);
        AttributionManager::Instance->HintUsedEvent(hint, price, gameIndex);
    }
    if (!usedRewardedVideoAd)
        AnalyticsManager::LogEvent("hint_used", {{"hint_type", std::string(HintInfoOf(hint).analyticsName)},
                                                 {"coin_cost", static_cast<int64_t>(price)}});
}

void GameScene::ApplyExposeLetter(bool usedRewardedVideoAd) {
    if (!CanApplyHint() || !HasCoinsFor(EXPOSE_A_LETTER, usedRewardedVideoAd)) return;
    // Every slot right (the last tile still in flight): nothing to expose, nothing to pay.
    const auto& slots = PlayPanel->AnswerPanel->HolderList();
    if (std::all_of(slots.begin(), slots.end(), [](const HolderTile* slot) {
            return slot->Filled() && slot->GetLetterTile()->Letter() == slot->Letter();
        }))
        return;
    const std::string letter = PlayPanel->AnswerPanel->GetMisplacedOriginalLetter();
    if (letter.empty()) {
        engine::Log::Error("expose a letter: no slot needs a letter; nothing is charged");
        return;
    }
    BreakStreak();
    UnlockAchievement(GCACHIds::achievement_exposed);
    PlayPanel->TrayPanel->FindLetterAndClick(letter);
    PayForHint(EXPOSE_A_LETTER, usedRewardedVideoAd);
    PlaySound(AudioManager::Names::PowerExposeLetter);
}

void GameScene::ApplyRemoveLetters(bool usedRewardedVideoAd) {
    if (!CanApplyHint() || !HasCoinsFor(REMOVE_LETTERS, usedRewardedVideoAd)) return;
    if (!PlayPanel->TrayPanel->RemoveWrongTileByPercent(0.5f)) return;  // no filler left: refused
    BreakStreak();
    UnlockAchievement(GCACHIds::achievement_removed);
    PayForHint(REMOVE_LETTERS, usedRewardedVideoAd);
    PlaySound(AudioManager::Names::PowerRemoveLetters);
}

void GameScene::ApplyQuickSolve(bool usedRewardedVideoAd) {
    if (!CanApplyHint() || !HasCoinsFor(QUICK_SOLVE, usedRewardedVideoAd)) return;
    BreakStreak();
    UnlockAchievement(GCACHIds::achievement_i_give_up);
    // The last placement completes the answer: the solve is recorded before the payment,
    // which still names the puzzle it solved.
    std::optional<int32_t> solved;
    if (const auto& progress = Config::Instance().GameData) solved = progress->GameIndex;
    PlayPanel->TrayPanel->PlaceAllTiles();
    PayForHint(QUICK_SOLVE, usedRewardedVideoAd, solved);
}

}  // namespace game
