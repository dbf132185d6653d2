#include "game/puzzle/game_scene.h"

#include <climits>
#include <cmath>

#include "engine/platform/clock.h"
#include "engine/platform/free_memory.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/text/utf8.h"
#include "engine/ui/input.h"
#include "game/boot/welcome_scene.h"
#include "game/instance.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/letter_case.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/puzzle/tutorial_panel.h"
#include "game/rewards/chest_panel.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/key_panel.h"
#include "game/rewards/level_up_panel.h"
#include "game/rewards/store_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/gcach_ids.h"
#include "game/services/social_login_manager.h"
#include "game/services/social_manager.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/json_manager.h"
#include "game/state/native_data.h"
#include "game/state/reward_ledger.h"
#include "game/state/storage_manager.h"
#include "game/state/sync_manager.h"
#include "game/state/time_text.h"
#include "game/ui/dialog.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/language_dialog.h"
#include "game/ui/slide_panel.h"
#include "game/ui/transition_manager.h"
#include "game/ui/youtube_dialog.h"

namespace game {

namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

void SetOverlay(TopPanel* top, bool active) {
    if (top && top->Overlay) top->Overlay->SetActive(active);
}

// Searches the descendants of `node`, not `node` itself. An inactive child is skipped with
// everything under it, so a dialog left open inside a hidden screen does not count.
bool AnyDialogOpen(const engine::Node* node) {
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const engine::Node* child = node->Child(i);
        if (!child->ActiveInHierarchy()) continue;
        const Dialog* dialog = child->GetComponent<Dialog>();
        if ((dialog && dialog->IsOpen()) || AnyDialogOpen(child)) return true;
    }
    return false;
}

}  // namespace

void GameScene::Awake() {
    RegisterInstance(Instance, this, InstanceRule::FIRST_WINS);
    // The screen that holds the slot answers what reaches "the puzzle screen".
    if (Instance != this) return;
    SocialLoginManager::OnLoggedIn.Add(this, [this] { ShowWelcomeScene(false); });
    LanguageDialog::OnChosen.Add(this, [this] {
        LoadLevel();
        if (SlidePanel) SlidePanel->Hide();
    });
    YoutubeDialog::OnRewardPaid.Add(this, [this] {
        if (EarnCoinAnimPanel)
            EarnCoinAnimPanel->Show(YoutubeDialog::kReward, {0, 0, 0}, nullptr,
                                    [] { NativeData().SetKey(PrefKeys::YOUTUBE_SUBSCRIBED, true); });
        else if (TopPanel)
            TopPanel->UpdateCoinValue();
    });
}
void GameScene::OnDestroy() {
    SocialLoginManager::OnLoggedIn.RemoveAll(this);
    LanguageDialog::OnChosen.RemoveAll(this);
    YoutubeDialog::OnRewardPaid.RemoveAll(this);
    UnregisterInstance(Instance, this);
}

// Every handler is registered under `this`, which is how OnDisable finds the lambdas again. A
// subscription added here needs its RemoveAll there, or the event keeps calling a scene that is
// disabled or gone.
void GameScene::OnEnable() {
    LetterTile::OnClick.Add(this, &GameScene::OnTileClick);
    LetterTile::OnMoveHolderIndex.Add(this, &GameScene::OnMoveHolderIndex);
    engine::Input::OnTextInput().Add(this, [this](const std::string& text) { OnTextTyped(text); });
    engine::Input::OnKeyDown().Add(this, [this](const std::string& name) { OnKeyPressed(name); });
    engine::Input::OnBack().Add(this, [this] { OnBackKey(); });
}

void GameScene::OnDisable() {
    LetterTile::OnClick.RemoveAll(this);
    LetterTile::OnMoveHolderIndex.RemoveAll(this);
    engine::Input::OnTextInput().RemoveAll(this);
    engine::Input::OnKeyDown().RemoveAll(this);
    engine::Input::OnBack().RemoveAll(this);
}

// ---- loading --------------------------------------------------------------------------

void GameScene::LoadLevel() {
    _solved = false;
    if (!StorageManager::Instance) {
        engine::Log::Error("LoadLevel: no StorageManager; nothing is loaded");
        return;
    }
    StorageManager::Instance->LoadGameData();
    Config& config = Config::Instance();
    const int g = config.GameData->GameIndex;
    if (EndLevelPanel) EndLevelPanel->SetActive(false);
    if (BrokenPackPanel) BrokenPackPanel->SetActive(false);

    // A pack with no puzzle to play did not load: that is not the end of the pack, and
    // the progress kept in its record waits for a pack that loads.
    const std::string problem =
        JsonManager::Instance ? JsonManager::Instance->LoadProblem(config.GameData->LevelType) : "no level catalogue";
    if (!problem.empty()) {
        engine::Log::Error("the puzzle screen cannot show " + LevelTypeName(config.GameData->LevelType) + ": " +
                           problem);
        SetOverlay(TopPanel, false);
        if (TopPanel) TopPanel->Load();
        if (BrokenPackPanel) BrokenPackPanel->SetActive(true);
        return;
    }
    if (!config.IsCurrentLevelValid()) {
        SetOverlay(TopPanel, false);
        if (TopPanel) TopPanel->Load();
        if (EndLevelPanel) EndLevelPanel->SetActive(true);
        AnalyticsManager::LogEvent("game_completed");
        UnlockAchievement(GCACHIds::achievement_game_completed);
        return;
    }

    // The last puzzle's screens are gone: what they freed goes back to the system.
    engine::ReturnFreeMemory();
    ScheduleMarkers(g);
    ResetDailyReward();
    if (TopPanel) TopPanel->Load();
    if (PlayPanel) PlayPanel->Load();
    if (TutorialPanel) TutorialPanel->Show(0);
    // A level-up reached before the last stop whose bonus was never paid (a quit in the
    // tenth puzzle's solved view) is offered now.
    if (LevelUpPanel && !LevelUpPanel->IsShowing() &&
        ledger::LevelUpDue(static_cast<int>(config.GameData->LevelType), g)) {
        engine::Log::Message("a level-up reached before the last stop was not paid; it is offered now");
        LevelUpPanel->Show();
    }
    // A restored tray can solve the puzzle inside PlayPanel->Load: the bar stays locked
    // for that solved view as for any other, and for the tutorial.
    SetOverlay(TopPanel, _solved || (TutorialPanel && TutorialPanel->GetNode()->ActiveSelf()));
}

void GameScene::ScheduleMarkers(int g) {
    if (g < kFirstMarkerLevel) return;
    Config& config = Config::Instance();
    const RemoteData defaults;
    const RemoteData& remote = config.RemoteData ? *config.RemoteData : defaults;
    NativeData prefs;
    auto schedule = [&](int interval, PrefKeys key) {
        // 0 would divide by zero and a negative interval names no level range: neither
        // schedules anything.
        if (interval <= 0 || g % interval != 0) return;
        int end = g > INT_MAX - interval ? INT_MAX : g + interval;
        const int at = engine::Random::Main().IntExclusive(g, end);
        // On record first: the preference entry follows the record at every start.
        ledger::Mark({{key == PrefKeys::NEXT_KEY ? ledger::kNextKey : ledger::kNextChest, at}},
                     "a key or chest placed");
        prefs.SetKey(key, at);
    };
    schedule(remote.KeyInterval, PrefKeys::NEXT_KEY);
    schedule(remote.ChestInterval, PrefKeys::NEXT_CHEST);
}

void GameScene::ResetDailyReward() {
    NativeData prefs;
    if (!prefs.HasKey(PrefKeys::NEXT_DAILY)) {
        prefs.SetKey(PrefKeys::DAILY_CONSUME_COUNTER, 1);
        prefs.SetKey(PrefKeys::DAILY_CONSUMED, false);
        return;
    }
    std::string text = prefs.GetKey<std::string>(PrefKeys::NEXT_DAILY);
    auto taken = ParseTimeText(text);
    // A stamp more than a year ahead of the clock no play can have made (a clock set
    // far ahead once, a damaged entry): it would hide the reward for good.
    constexpr int64_t kYear = 366 * kSecondsPerDay;
    if (taken && *taken > engine::Clock::Main().NowSeconds() + kYear) {
        engine::Log::Error("NEXT_DAILY \"" + text + "\" lies more than a year ahead; it counts as unreadable");
        taken.reset();
    }
    if (!taken) {
        // Without a readable time the reward is offered again; taking it writes a new one.
        engine::Log::Error("NEXT_DAILY \"" + text + "\" is not a time; the daily reward is offered again");
        prefs.SetKey(PrefKeys::DAILY_CONSUMED, false);
        return;
    }
    if ((engine::Clock::Main().NowSeconds() - *taken) / kSecondsPerDay >= 1)
        prefs.SetKey(PrefKeys::DAILY_CONSUMED, false);
}

void GameScene::LoadNextLevel() {
    const auto& progress = Config::Instance().GameData;
    // GameIndex already includes the puzzle just solved, so 3 here means three solved puzzles in
    // this pack.
    if (progress && progress->GameIndex > 2 && AdvertManager::Instance)
        AdvertManager::Instance->ShowInterstitialAd(AdPlacement::PUZZLE_COMPLETE, nullptr);
    LoadLevel();
}

void GameScene::LevelUpCheck() {
    const auto& progress = Config::Instance().GameData;
    // The index after the solve equals the number of puzzles solved, so the tenth solve arrives
    // here as 10. Without the panel the flow goes straight on instead of stopping.
    const int solved = progress ? progress->GameIndex : 0;
    if (solved % TopPanel::kPuzzlesPerLevel != 0 || !LevelUpPanel) {
        BeforeNextLevel();
        return;
    }
    LevelUpPanel->Show();
}

void GameScene::BeforeNextLevel() {
    // A true result means the panel has taken over and this pass ends, so at most one reward
    // screen opens per call. The chest panel is asked only after the key panel declines.
    if (PlayPanel && PlayPanel->KeyPanel && PlayPanel->KeyPanel->ActiveInvoke()) return;
    if (PlayPanel && PlayPanel->ChestPanel && PlayPanel->ChestPanel->ActiveInvoke()) return;
    LoadNextLevel();
}

// ---- taps -----------------------------------------------------------------------------

void GameScene::OnTileClick(LetterTile* lTile) {
    if (!PlayPanel || !PlayPanel->AnswerPanel || !PlayPanel->TrayPanel || !lTile) return;
    // Can be null for a tile that is already in the answer: that one is on its way back and needs
    // no empty slot.
    HolderTile* slot = PlayPanel->AnswerPanel->GetEmptyHolderTile();
    // Every slot is filled: a tile from the tray has nowhere to go.
    if (!lTile->Moved() && !slot) return;
    PlayPanel->TrayPanel->MoveTileToHolder(lTile, slot, false, [this] { OnTileLanded(); });
    PlayPanel->TrayPanel->UpdateLetterTileGameData();
}

// Places a tile in a given slot, where OnTileClick picks the first empty one. Unlike a tap it does
// not call UpdateLetterTileGameData afterwards.
void GameScene::OnMoveHolderIndex(LetterTile* lTile, int index) {
    if (!PlayPanel || !PlayPanel->AnswerPanel || !PlayPanel->TrayPanel || !lTile) return;
    HolderTile* slot = PlayPanel->AnswerPanel->GetHolderTileByIndex(index);
    if (!slot) return;  // logged; the tile stays where it is
    // The same tile already sitting in the slot is let through; only a different one blocks the
    // move.
    if (slot->Filled() && slot->GetLetterTile() != lTile) {
        engine::Log::Error("slot " + std::to_string(index) + " already holds a tile; tile " +
                           std::to_string(lTile->Index()) + " stays in the tray");
        return;
    }
    PlayPanel->TrayPanel->MoveTileToHolder(lTile, slot, true, [this] { OnTileLanded(); });
}

// Runs for each tile that lands, so a full but wrong answer gets its red flash from the IsComplete
// call here.
void GameScene::OnTileLanded() {
    if (PlayPanel && PlayPanel->AnswerPanel && PlayPanel->AnswerPanel->IsComplete()) PuzzleSolved();
}

// ---- solving ----------------------------------------------------------------------------

void GameScene::UnlockAchievement(const char* id) {
    if (SocialManager::Instance) SocialManager::Instance->UnlockAchievement(id);
}

void GameScene::PuzzleSolved() {
    if (_solved) return;
    _solved = true;
    Config& config = Config::Instance();
    if (!config.GameData) {
        engine::Log::Error("PuzzleSolved without a progress record; nothing is recorded");
        return;
    }
    // The solve and its reward are saved before anything is shown: whatever happens
    // to the solved view (a quit, a kill), the player has both. The coins go first, in
    // one write with a mark of the paid solve, so a stop before the progress save
    // neither loses them nor pays the puzzle again (the next load recovers the solve).
    config.GameData->GameIndex += 1;
    const int index = config.GameData->GameIndex;
    const LevelType pack = config.GameData->LevelType;
    if (config.LocalData) config.LocalData->PaidAhead[pack] = index;
    // A tenth solve owes a level-up: it is due from this same save until its bonus is
    // paid, so a quit in the solved view offers it at the next start.
    if (index % TopPanel::kPuzzlesPerLevel == 0)
        ledger::Pay(PlayPanel::kBaseReward,
                    {{ledger::kLevelUpPack, static_cast<int64_t>(pack)}, {ledger::kLevelUpAt, index}},
                    "the solve reward");
    else
        ledger::Pay(PlayPanel::kBaseReward, {}, "the solve reward");
    if (StorageManager* storage = StorageManager::Instance) {
        storage->SaveGameData(true);
        // The mark goes once the solve is on disk (at once, or when the background
        // writer has it there).
        storage->DropPaidMarksOnDisk();
    }
    if (SyncManager::Instance) SyncManager::Instance->Write();

    SetOverlay(TopPanel, true);
    if (PlayPanel) PlayPanel->ShowAsSolved();

    NativeData prefs;
    const int streak = prefs.GetKey(PrefKeys::SOLVE_STREAK_NO_HINT, 0);
    prefs.SetKey(PrefKeys::SOLVE_STREAK_NO_HINT, streak + 1);
    if (streak == 14)
        UnlockAchievement(GCACHIds::achievement_emoji_guru);
    else if (streak == 9)
        UnlockAchievement(GCACHIds::achievement_emoji_connoisseur);
    else if (streak == 4)
        UnlockAchievement(GCACHIds::achievement_loves_emojis);

    if (index == 50)
        UnlockAchievement(GCACHIds::achievement_dedicated);
    else if (index == 10)
        UnlockAchievement(GCACHIds::achievement_newbie);

    if (AttributionManager::Instance) {
        AttributionManager::Instance->PuzzleCompleteEvent();
        AttributionManager::Instance->PuzzleCompleteLevelTypeEvent();
    }
    AnalyticsManager::LogEvent("question_completed");
    if (AdvertManager::Instance) AdvertManager::Instance->CountSolve();
    if (DialogManager::Instance && DialogManager::Instance->YoutubeDialog)
        DialogManager::Instance->YoutubeDialog->ShowIfConditionMeets();
}

// ---- leaving ----------------------------------------------------------------------------

void GameScene::ShowWelcomeScene(bool showInterstitial) {
    TransitionManager* transitions = TransitionManager::Instance;
    WelcomeScene* welcome = WelcomeScene::Instance;
    // Both are checked before either slide starts; otherwise the puzzle could slide out with no
    // screen coming in.
    if (!transitions || !welcome) {
        engine::Log::Error("ShowWelcomeScene: the transition manager or the welcome screen is missing");
        return;
    }
    transitions->Transition(this, TransitionType::CENTER_TO_RIGHT, kSlideSeconds);
    transitions->Transition(welcome, TransitionType::LEFT_TO_CENTER, kSlideSeconds, {}, [showInterstitial] {
        // The advert manager is looked up when the callback runs, and the lambda captures just the
        // flag, so it does not depend on this scene still existing.
        if (!AdvertManager::Instance) return;
        AdvertManager::Instance->ToggleBannerAd(false);
        if (showInterstitial) AdvertManager::Instance->ShowInterstitialAd(AdPlacement::PUZZLE_EXIT, nullptr);
    });
}

// ---- keys -------------------------------------------------------------------------------

bool GameScene::InView() const {
    const engine::Node* node = GetNode();
    // A dialog anywhere in the scene, or a full-screen ad, covers the screen.
    return node->ActiveInHierarchy() && std::fabs(node->AnchoredPosition().x) < 0.5f && !AnyDialogOpen(node->Root()) &&
           !(AdvertManager::Instance && AdvertManager::Instance->IsShowingFullScreenAd());
}

bool GameScene::TakesLetters() const {
    return InView() && !_solved && !(SlidePanel && SlidePanel->IsOpen()) &&
           !(EndLevelPanel && EndLevelPanel->ActiveInHierarchy()) &&
           !(BrokenPackPanel && BrokenPackPanel->ActiveInHierarchy()) &&
           !(TutorialPanel && TutorialPanel->GetNode()->ActiveInHierarchy()) &&
           !(StorePanel && StorePanel->IsShowing()) && PlayPanel && PlayPanel->AnswerPanel && PlayPanel->TrayPanel;
}

void GameScene::OnTextTyped(const std::string& text) {
    for (const std::string& typed : engine::SplitCodePoints(text)) {
        // Asked again for each letter, because the tap for the previous one can solve the puzzle
        // or bring up something that covers the screen.
        if (!TakesLetters()) return;
        for (LetterTile* tile : PlayPanel->TrayPanel->Tiles()) {
            // Tiles already moved are passed over, so typing a letter twice can reach a second
            // tile with the same letter. A letter with no match in the tray is ignored.
            if (!tile->Moved() && tile->Visible() && SameLetter(tile->Letter(), typed)) {
                tile->OnButtonClick();
                break;
            }
        }
    }
}

void GameScene::OnKeyPressed(const std::string& name) {
    if (name != "Backspace" || !TakesLetters()) return;
    // Goes by position, not by the order of placing: with slots 0 and 2 filled, the tile in slot 2
    // goes back even if slot 0 was filled later.
    const auto& slots = PlayPanel->AnswerPanel->HolderList();
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        if ((*it)->Filled()) {
            (*it)->GetLetterTile()->OnButtonClick();
            return;
        }
    }
}

void GameScene::OnBackKey() {
    // Like the top bar's back button, which does not react during the solved view.
    if (!InView()) return;
    if (SlidePanel && SlidePanel->HandleBack()) return;  // the side menu or its more-apps page closes first
    if (TopPanel && TopPanel->Overlay && TopPanel->Overlay->ActiveInHierarchy()) return;
    if (TopPanel)
        TopPanel->BackButtonClicked();  // closes the store first when it shows
    else
        ShowWelcomeScene(true);
}

}  // namespace game
