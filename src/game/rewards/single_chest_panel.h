#pragma once
// The hidden-chest offer, opened by the gate after a solve when a chest was collected:
// 10 coins for watching a rewarded video. The coins are credited when the video has
// paid and then fly to the counter; the panel closes by itself after that. Declining
// closes it without the coins. Either way the gate goes on.
#include "engine/scene/component.h"
#include "game/rewards/video_reward.h"

namespace game {

class SingleChestPanel : public engine::Component {
public:
    static constexpr int kReward = 10;
    static constexpr const char* kPlacement = "Single_Chest";

    // Where the coins take off (the chest picture).
    engine::Node* ChestImage = nullptr;

    void Show();
    // Closes the offer and goes on through the gate.
    void Hide();
    void OnWatchVideoClick();
    bool IsShowing() const { return GetNode()->ActiveSelf(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnVideoSuccess();

    bool _paying = false;  // the reward of this offer is on its way
    VideoReward _video;
};

}  // namespace game
