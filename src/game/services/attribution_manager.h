#pragma once
// The attribution channel (mobile attribution SDK).
#include <string>

#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class AttributionManager : public engine::Component {
public:
    static inline AttributionManager* Instance = nullptr;  // the last one wins

    // Starts the attribution service; completes in a later frame.
    engine::Task<> Load();
    void NewPlayerEvent();
    // A puzzle was solved: the milestone event of the solve count, if it is one.
    void PuzzleCompleteEvent();
    // A puzzle of the current pack was solved.
    void PuzzleCompleteLevelTypeEvent();
    // The attribution service's identifier of this install.
    std::string UserId() const;
    // A rewarded video paid its reward at a placement.
    void VideoAdViewEvent(const std::string& location);
    // An interstitial was shown at a placement.
    void InterstitialAdViewEvent(const std::string& location);
    // A hint (0 expose a letter, 1 remove letters, 2 quick solve) was applied ...
    void ApplyHintEvent(int hintInt);
    // ... and paid: `cost` coins, 0 when a rewarded video paid.
    void HintUsedEvent(int hintInt, int cost);
    // The level-up panel showed the player's new level.
    void LevelUpEvent(int levelNumber);
    // The idle-coin dialog opened.
    void IdleCoinsClickedEvent();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
