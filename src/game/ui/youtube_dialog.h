#pragma once
// The game's video channel: an invitation after the 7th, 14th and 21st solved puzzle of
// a pack, and a one-time reward of 100 coins for visiting it (from the invitation or the
// side menu). The reward is credited, saved and marked as collected before its coins
// fly, so it pays once even when the player taps again during the flight or quits.
#include "engine/event/event.h"
#include "game/ui/dialog.h"

namespace game {

class YoutubeDialog : public Dialog {
public:
    static constexpr int kReward = 100;
    // Raised once the reward is credited, saved and marked: the puzzle screen flies its
    // coins to the counter on it.
    static inline engine::Event<> OnRewardPaid;

    // Called after every solved puzzle; opens the invitation when it is due.
    void ShowIfConditionMeets();
    void OnSubsClicked();
    // Closes with the closing sound.
    void Hide(std::function<void()> callback = {}) override;
};

// Opens the channel's page (setting "youtube_url") in the system's browser.
void OpenChannelPage();
// The channel visit's reward: the analytics and attribution events, 100 coins credited
// and saved, the cloud save written, the reward marked as collected, and the coins
// flown to the counter. Once collected it pays nothing.
void PayChannelReward();

}  // namespace game
