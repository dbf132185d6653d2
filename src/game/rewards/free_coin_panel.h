#pragma once
// The free-coin button of the play screen: shown, with a pulse every ten seconds, while
// the daily reward waits (DAILY_CONSUMED false); hidden once it is claimed. It opens the
// daily-reward dialog, but only while a puzzle is being played (not over a solved view).
#include "engine/scene/component.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"

namespace game {

class DailyRewardDialog;

class FreeCoinPanel : public engine::Component {
public:
    engine::Image* BgImage = nullptr;
    engine::Image* CoinImage = nullptr;
    game::DailyRewardDialog* DailyRewardDialog = nullptr;

    // Shows or hides the button from the preferences (at every level load and after a claim).
    void Load();
    void OnClick();
    bool IsShown() const;

private:
    engine::SequencePtr _sequence;
};

}  // namespace game
