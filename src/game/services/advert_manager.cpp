#include "game/services/advert_manager.h"

#include "engine/platform/log.h"
#include "game/instance.h"

namespace game {

void AdvertManager::Awake() { RegisterInstance(Instance, this, InstanceRule::LAST_WINS); }
void AdvertManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> AdvertManager::Load() {
    // Stand-in until the ad service is started here (later piece of work).
    return engine::Completed();
}

void AdvertManager::ToggleBannerAd(bool show) {
    // Stand-in until the house banner is drawn (later piece of work): only the wish is kept.
    _bannerShown = show;
    engine::Log::Message(show ? "adverts: banner on" : "adverts: banner off");
}

void AdvertManager::ShowInterstitialAd(const std::string& placement, std::function<void()> callback) {
    // Stand-in until the house interstitial is drawn (later piece of work): the request is logged, no ad shows.
    _interstitialCallback = std::move(callback);
    engine::Log::Message("adverts: interstitial " + placement + " requested");
}

bool AdvertManager::HasRewardedVideo(const std::string& /*placement*/) {
    // Stand-in until the house videos are drawn (later piece of work): no video is ever ready.
    return false;
}

void AdvertManager::ShowRewardedVideo(const std::string& placement) {
    // Stand-in until the house videos are drawn (later piece of work): nothing plays, nothing is paid.
    engine::Log::Message("adverts: rewarded video " + placement + " requested; none is ready");
}

}  // namespace game
