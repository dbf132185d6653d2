// Layout of the puzzle screen, in the 800 x 1280 reference space (y up, positions from
// the screen's centre), bottom to top: background, the play panel, the end-of-pack
// panel, the store, the reward screens between puzzles, the top bar, the daily-reward
// and idle-coin dialogs, the hint dialog, the tutorial, the side menu, the flying key
// and the flying-coin layer.
#include "game/puzzle/game_scene.h"
#include "game/puzzle/hint_dialog.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/puzzle_layout.h"
#include "game/puzzle/tutorial_panel.h"
#include "game/rewards/reward_screens_layout.h"
#include "game/rewards/rewards_layout.h"
#include "game/rewards/store_panel.h"
#include "game/ui/layout_kit.h"
#include "game/ui/slide_panel.h"

namespace game {

namespace {

// Shown instead of a puzzle once the pack is played out; it covers the play panel.
engine::Node* BuildEndLevelPanel(engine::Node* screen, GameScene& scene) {
    engine::Node* panel = kit::AddNode(screen, "EndLevelPanel", {0, -60}, {800, 1160});
    kit::AddPanelBackdrop(panel, kit::kPuzzleBackground, kit::kPuzzleSky);
    kit::AddLabel(panel, "Emojis", {0, 260}, {700, 160}, "🏆 🎉", 120, kit::kInk, false);
    kit::AddKeyTitle(panel, "Title", {0, 80}, {700, 100}, "congratulations", 68, kit::kInk);
    kit::AddKeyLabel(panel, "Text", {0, -40}, {640, 120}, "pack_complete_text", 36, kit::kSoftText, false)
        ->SetWrap(true);
    kit::AddKeyTextButton(panel, "HomeButton", {0, -220}, {420, 120}, "other_packs",
                          {.face = kit::kGold, .radius = 40, .fontSize = 44, .textColour = kit::kGoldLabel})
        ->OnClick.Add(&scene, [&scene] { scene.ShowWelcomeScene(false); });
    panel->SetActive(false);
    return panel;
}

// Shown instead of a puzzle when the pack's puzzles could not be loaded.
engine::Node* BuildBrokenPackPanel(engine::Node* screen, GameScene& scene) {
    engine::Node* panel = kit::AddNode(screen, "BrokenPackPanel", {0, -60}, {800, 1160});
    kit::AddPanelBackdrop(panel, kit::kPuzzleBackground, kit::kPuzzleSky);
    kit::AddLabel(panel, "Emojis", {0, 260}, {700, 160}, "📦 🔧", 120, kit::kInk, false);
    kit::AddKeyTitle(panel, "Title", {0, 80}, {700, 100}, "pack_broken_title", 56, kit::kInk);
    kit::AddKeyLabel(panel, "Text", {0, -40}, {640, 120}, "pack_broken_text", 36, kit::kSoftText, false)->SetWrap(true);
    kit::AddKeyTextButton(panel, "HomeButton", {0, -220}, {420, 120}, "other_packs",
                          {.face = kit::kGold, .radius = 40, .fontSize = 44, .textColour = kit::kGoldLabel})
        ->OnClick.Add(&scene, [&scene] { scene.ShowWelcomeScene(false); });
    panel->SetActive(false);
    return panel;
}

}  // namespace

void BuildGameSceneLayout(engine::Node* screen, GameScene& scene) {
    screen->Stretch();
    kit::AddBackdrop(screen, kit::kPuzzleBackground, kit::kPuzzleSky);
    scene.PlayPanel = BuildPlayPanelLayout(screen);
    scene.EndLevelPanel = BuildEndLevelPanel(screen, scene);
    scene.BrokenPackPanel = BuildBrokenPackPanel(screen, scene);
    scene.StorePanel = BuildStorePanelLayout(screen);
    // The puzzle view slides aside while the store shows.
    scene.StorePanel->PlayPanel = scene.PlayPanel->GetNode()->AddComponent<Transitionable>();
    scene.LevelUpPanel = BuildLevelUpLayout(screen);
    scene.RollCoinPanel = BuildRollCoinLayout(screen);
    scene.ChestRoomPanel = BuildChestRoomLayout(screen);
    SingleChestPanel* hiddenChest = BuildSingleChestLayout(screen);
    scene.TopPanel = BuildTopPanelLayout(screen, scene);
    DailyRewardDialog* daily = BuildDailyRewardLayout(screen);
    IdleCoinDialog* idle = BuildIdleCoinLayout(screen);
    WireRewardScreens(*scene.PlayPanel, scene.ChestRoomPanel, hiddenChest, daily, idle, scene.RollCoinPanel);
    scene.HintDialog = BuildHintDialogLayout(screen);
    scene.TutorialPanel = BuildTutorialLayout(screen, scene.PlayPanel);
    scene.TutorialPanel->TopPanel = scene.TopPanel;
    scene.SlidePanel = BuildSlidePanelLayout(screen);
    scene.FlyKey = BuildFlyKeyLayout(screen);
    scene.EarnCoinAnimPanel = BuildEarnCoinAnimLayout(screen, scene.TopPanel);
}

}  // namespace game
