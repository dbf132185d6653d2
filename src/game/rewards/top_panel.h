#pragma once
// The bar across the top of the puzzle screen: the coin counter, the level number with
// the progress through the level, and the back, menu and coin buttons.
//
// The counter is only a display of CoinCount in the local record. While coins fly it is
// counted up coin by coin (IncreaseCoinValue) and may run behind or ahead of the record
// until the reward is credited; Load and UpdateCoinValue write the record's balance.
//
// Ten solved puzzles make one level: 0-9 solved is level 1, 10-19 level 2, and the bar
// fills a tenth per solved puzzle of the current level (0.0 to 0.9).
//
// Overlay, while active, lies over the bar and keeps its buttons from reacting.
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class TopPanel : public engine::Component {
public:
    static constexpr int kPuzzlesPerLevel = 10;

    engine::Text* CoinText = nullptr;      // the counter, a decimal integer
    engine::Text* LevelText = nullptr;     // the level number
    engine::Image* ProgressBar = nullptr;  // filled horizontally, 0.0 to 0.9
    engine::Node* Overlay = nullptr;

    // false activates Overlay, true deactivates it.
    void SetInteractive(bool interactive);

    // The balance into the counter, then UpdateLevelProgress; at every level load.
    void Load();
    // Level number and progress fill from GameIndex of the current pack's record.
    void UpdateLevelProgress();
    // The balance into the counter (after a spend).
    void UpdateCoinValue();
    // Adds `value` to the number the counter shows; the balance itself is not touched.
    // Used by the flying coins.
    void IncreaseCoinValue(int value);

    // Closes the store when it is showing, otherwise goes back to the welcome screen
    // (an interstitial may show on the way).
    void BackButtonClicked();
    // Opens the side menu.
    void MenuButtonClicked();
    // Opens the store unless it is already showing.
    void CoinButtonClicked();
};

}  // namespace game
