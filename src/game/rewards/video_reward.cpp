/*
 * Connects one callback to the advert service's success event and starts videos on request; a
 * success is not matched to the placement given to Play, so a listening callback hears them all.
 */
#include "game/rewards/video_reward.h"

#include "engine/platform/log.h"
#include "game/services/advert_manager.h"

namespace game {

void VideoReward::Listen(std::function<void()> onSuccess) {
    // Dropping the earlier subscription first makes a second Listen replace the callback;
    // otherwise one video would run both.
    Stop();
    _ads = AdvertManager::Instance;
    if (!_ads) return;
    _adsAlive = _ads->GetNode()->LifeToken();
    _ads->OnRewardedVideoSuccess.Add(this, std::move(onSuccess));
}

void VideoReward::Stop() {
    // The service may have gone first when the whole scene is torn down.
    if (_ads && !_adsAlive.expired()) _ads->OnRewardedVideoSuccess.RemoveAll(this);
    _ads = nullptr;
}

bool VideoReward::Available(const std::string& placement) {
    return AdvertManager::Instance && AdvertManager::Instance->HasRewardedVideo(placement);
}

bool VideoReward::Play(const std::string& placement) {
    if (!Available(placement)) {
        engine::Log::Message("rewarded video " + placement + ": none is ready");
        return false;
    }
    AdvertManager::Instance->ShowRewardedVideo(placement);
    return true;
}

}  // namespace game
