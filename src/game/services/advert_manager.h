#pragma once
// Advertising: interstitials, rewarded videos and the banner.
#include <functional>
#include <string>

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class AdvertManager : public engine::Component {
public:
    static inline AdvertManager* Instance = nullptr;  // the last one wins

    // Starts the ad service with the ad-terms grant.
    engine::Task<> Load();
    void ToggleBannerAd(bool show);
    // Asks for an interstitial at a placement ("PUZZLE_COMPLETE", "PUZZLE_EXIT"); the
    // callback is kept for when the advertisement closes.
    virtual void ShowInterstitialAd(const std::string& placement, std::function<void()> callback);
    // Whether a rewarded video can be shown now at a placement ("MORE_COINS", "Hint", ...).
    virtual bool HasRewardedVideo(const std::string& placement);
    // Plays a rewarded video; OnRewardedVideoSuccess is raised when it was watched to the end.
    virtual void ShowRewardedVideo(const std::string& placement);
    engine::Event<> OnRewardedVideoSuccess;
    bool IsBannerShown() const { return _bannerShown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _bannerShown = false;
    std::function<void()> _interstitialCallback;
};

}  // namespace game
