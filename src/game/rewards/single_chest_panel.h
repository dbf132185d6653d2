#pragma once
// The hidden-chest offer, opened by the gate after a solve when a chest was collected:
// 10 coins for watching a rewarded video. The coins are credited when the video has
// paid; the chest then shows opened with its prize ("+10"), the offer and its buttons go,
// and the coins fly to the counter; the panel closes by itself after that. Declining
// (NO THANKS, or the back key) closes it without the coins. Either way the gate goes on.
#include "engine/scene/component.h"
#include "game/rewards/video_reward.h"

namespace game {

class SingleChestPanel : public engine::Component {
public:
    static constexpr int kReward = 10;
    static constexpr const char* kPlacement = "Single_Chest";

    engine::Node* ChestImage = nullptr;  // the closed chest; the coins take off here
    engine::Node* OpenedGO = nullptr;    // the opened chest with its prize
    engine::Node* OfferGO = nullptr;     // the offer's line, with the two buttons below
    engine::Node* WatchButton = nullptr;
    engine::Node* CloseButton = nullptr;

    void Show();
    // Closes the offer and goes on through the gate.
    void Hide();
    void OnWatchVideoClick();
    bool IsShowing() const { return GetNode()->ActiveSelf(); }
    bool IsPaying() const { return _paying; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnVideoSuccess();
    // The offer with its buttons (false: the opened chest instead).
    void ShowOffer(bool offer);

    bool _paying = false;  // the reward of this offer is on its way
    VideoReward _video;
};

}  // namespace game
