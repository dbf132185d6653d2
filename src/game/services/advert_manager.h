#pragma once
// Advertising: interstitials, rewarded videos and the banner.
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class AdvertManager : public engine::Component {
public:
    static inline AdvertManager* Instance = nullptr;  // the last one wins

    // Starts the ad service with the ad-terms grant.
    engine::Task<> Load();
    void ToggleBannerAd(bool show);
    bool IsBannerShown() const { return _bannerShown; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _bannerShown = false;
};

}  // namespace game
