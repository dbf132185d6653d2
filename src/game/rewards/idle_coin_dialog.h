#pragma once
// Idle coins: one coin per ProgressInterval seconds (45) since the idle clock last
// restarted (IDLE_TIME), up to the remote cap (IdleCoinCap, 50). The dialog shows the
// coins so far and keeps counting while it is open: the ring steps down once a second
// and a coin is added on the step after it has emptied. Watching a rewarded video
// collects them: the coins are credited and the idle clock restarts at that moment,
// then they fly to the counter and the dialog closes.
//
// The back key closes the dialog like its close button.
//
// An IDLE_TIME that does not read as a time, or that lies in the future (the clock was
// set back), restarts the idle clock now, with no coins.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/video_reward.h"
#include "game/ui/dialog.h"

namespace game {

class IdleCoinDialog : public Dialog {
public:
    static constexpr const char* kPlacement = "Idle_Coins";
    static constexpr float kFlareDegreesPerSecond = -100;

    engine::Text* EarnedCoinValueText = nullptr;
    engine::Image* SmilyImage = nullptr;  // the ring towards the next coin; the coins fly from here
    engine::Image* FlareImage = nullptr;
    float ProgressInterval = 45;
    engine::Button* WatchVideoButton = nullptr;

    void Show() override;
    void Hide(std::function<void()> callback = {}) override;
    void OnWatchVideoClick();

    int CoinsEarned() const { return _coinEarned; }
    bool Counting() const { return _playProgress; }
    float RingFill() const;

protected:
    void Update(float deltaTime) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartProgress();
    void EarnCoinUpdate();
    void StopRing();
    void SetRing(float fill);
    void OnVideoSuccess();

    int _coinEarned = 0;
    float _timer = 0;
    bool _playProgress = false;
    float _progressDiffValue = 0;
    bool _paying = false;
    VideoReward _video;
};

}  // namespace game
