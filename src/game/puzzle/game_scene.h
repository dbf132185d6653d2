#pragma once
// The puzzle screen and the controller of play: loads the current level of the chosen
// pack (or the end-of-pack panel), schedules the levels that carry a key or a hidden
// chest, resets the daily-reward flag, reacts to taps on letter tiles, records a solve
// and moves on to the next level, and slides back to the welcome screen.
//
// Desktop keys, through the same tap path as the pointer while the screen is in view:
// typing a letter taps the first tile in the tray with that letter (any case),
// Backspace taps the tile of the last filled slot, and the back key (Escape) goes back
// to the welcome screen like the back button.
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "game/ui/transitionable.h"

namespace game {

class TopPanel;
class PlayPanel;
class TutorialPanel;
class LetterTile;
class LevelUpPanel;
class RollCoinPanel;
class ChestRoomPanel;
class SlidePanel;
class StorePanel;
class EarnCoinAnimPanel;
class HintDialog;
class FlyingTo;

class GameScene : public Transitionable {
public:
    static inline GameScene* Instance = nullptr;  // the first one wins
    static constexpr float kSlideSeconds = 0.25f;
    // Key and chest levels are drawn from this level index on.
    static constexpr int kFirstMarkerLevel = 30;

    game::TopPanel* TopPanel = nullptr;
    game::PlayPanel* PlayPanel = nullptr;
    game::SlidePanel* SlidePanel = nullptr;
    game::StorePanel* StorePanel = nullptr;
    game::EarnCoinAnimPanel* EarnCoinAnimPanel = nullptr;
    game::LevelUpPanel* LevelUpPanel = nullptr;
    game::RollCoinPanel* RollCoinPanel = nullptr;
    game::ChestRoomPanel* ChestRoomPanel = nullptr;
    game::TutorialPanel* TutorialPanel = nullptr;
    game::HintDialog* HintDialog = nullptr;
    game::FlyingTo* FlyKey = nullptr;
    engine::Node* EndLevelPanel = nullptr;    // shown instead of a puzzle once the pack is played out
    engine::Node* BrokenPackPanel = nullptr;  // shown instead of a puzzle when the pack did not load

    // Loads the current level of Config.CurrentLevelType from its saved record.
    void LoadLevel();
    // Asks for the "PUZZLE_COMPLETE" interstitial from the third solve on, then loads
    // the next level at once.
    void LoadNextLevel();
    // Records a solve; once per loaded level.
    void PuzzleSolved();
    // After a solve's coins have landed: every tenth solved puzzle opens the level-up
    // panel (and its bonus roll and jackpot offer), which returns to BeforeNextLevel;
    // any other solve goes there at once.
    void LevelUpCheck();
    // The gate between a solved puzzle and the next one, run again each time a reward
    // screen closes: the chest room when three keys are held, then the hidden chest when
    // one was collected, then the next level.
    void BeforeNextLevel();
    // Slides back to the welcome screen; the puzzle in progress stays saved as it is.
    void ShowWelcomeScene(bool showInterstitial);
    bool IsPuzzleSolved() const { return _solved; }

    // The hints. usedRewardedVideoAd: a video has paid, no coins are taken. Without the
    // coins the store opens instead. Each breaks the no-hint streak.
    // The right letter into the leftmost empty or wrong slot.
    void ApplyExposeLetter(bool usedRewardedVideoAd);
    // About half of the filler tiles in the tray fade out; refused (nothing charged)
    // when there is none.
    void ApplyRemoveLetters(bool usedRewardedVideoAd);
    // The whole answer is placed and the puzzle solved.
    void ApplyQuickSolve(bool usedRewardedVideoAd);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnTileClick(LetterTile* lTile);
    void OnMoveHolderIndex(LetterTile* lTile, int index);
    void OnTileLanded();
    void ScheduleMarkers(int gameIndex);
    void ResetDailyReward();
    void UnlockAchievement(const char* id);
    bool CanApplyHint() const;
    bool HasCoinsFor(int hint, bool usedRewardedVideoAd);
    // `gameIndex`: the position of the puzzle the hint was used on, when the pack has
    // moved on since (a quick solve).
    void PayForHint(int hint, bool usedRewardedVideoAd, std::optional<int32_t> gameIndex = std::nullopt);

    // Keys reach the screen only while it is in view, settled and not covered.
    bool InView() const;
    bool TakesLetters() const;
    void OnTextTyped(const std::string& text);
    void OnKeyPressed(const std::string& name);
    void OnBackKey();

    bool _solved = false;
};

// Builds the puzzle screen's nodes under `screen` and sets the scene's fields.
void BuildGameSceneLayout(engine::Node* screen, GameScene& scene);

}  // namespace game
