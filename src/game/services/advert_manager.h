#pragma once
// Advertising: the one owner of the ad service. It starts the service once consent is
// settled, keeps a rewarded video, an interstitial and the banner loaded, shows them on
// request by placement name, tells the screens when a rewarded video has earned its
// reward (OnRewardedVideoSuccess, to every listener: the screen on show grants the
// reward) and reports every shown ad to attribution and analytics.
//
// With ads removed (StopAd of the local record) no interstitial or banner is loaded,
// shown or asked for; rewarded videos stay. Interstitials also keep to the pacing rules
// of InterstitialPacing. Every event of the service writes one line to the debug log.
#include <functional>
#include <string>

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "game/services/interstitial_pacing.h"
#include "sdk/ads/ad_mediation.h"

namespace game {

// Placement names, as the ad service and the analytics reports know them.
namespace AdPlacement {
inline constexpr const char* PUZZLE_COMPLETE = "PUZZLE_COMPLETE";
inline constexpr const char* PUZZLE_EXIT = "PUZZLE_EXIT";
inline constexpr const char* EXPOSE_A_LETTER = "Expose_A_Letter";
inline constexpr const char* REMOVE_LETTERS = "Remove_Letters";
inline constexpr const char* QUICK_SOLVE = "Quick_Solve";
inline constexpr const char* IDLE_COINS = "Idle_Coins";
inline constexpr const char* CHEST_ROOM = "Chest_Room";
inline constexpr const char* SINGLE_CHEST = "Single_Chest";
inline constexpr const char* ROLL_COIN = "Roll_Coin";
// The solved view's video: both its offer and its button.
inline constexpr const char* PUZZLE_COMPLETE_MORE_COINS = "Puzzle_Complete_More_Coins";
inline constexpr const char* HINT = "Hint";  // availability check of the hint offer
}  // namespace AdPlacement

class AdvertManager : public engine::Component {
public:
    static inline AdvertManager* Instance = nullptr;  // the last one wins

    // The ad service, given by the scene assembly (or a test) before Load. Its events
    // are listened to from then on, until the manager goes or the service is replaced.
    void SetMediation(sdk::AdMediation* mediation);
    sdk::AdMediation* Mediation() const { return _mediation; }

    // Starts the ad service: the fixed privacy flags, the ad-terms grant, the
    // attribution id, the application key ("ads_app_key" setting).
    engine::Task<> Load();
    // Whether a rewarded video can be shown now; the same answer for every placement.
    virtual bool HasRewardedVideo(const std::string& placement);
    // Plays a rewarded video when one is available; OnRewardedVideoSuccess is raised
    // when it was watched to the end.
    virtual void ShowRewardedVideo(const std::string& placement);
    // Shows an interstitial when one is ready (and ads are not removed, and the pacing
    // allows). The callback runs when it closes, or at once when none shows (never when
    // ads are removed); it runs once.
    virtual void ShowInterstitialAd(const std::string& placement, std::function<void()> callback);
    void ToggleBannerAd(bool show);
    // Destroys the banner, after the ad-removal purchase.
    void StopShowingAd();
    // A puzzle was solved (the pacing of the first day counts them).
    void CountSolve();

    engine::Event<> OnRewardedVideoSuccess;

    // What was last asked of the banner (shown or hidden).
    bool IsBannerShown() const { return _bannerShown; }
    int InterstitialsShown() const { return _interstitialsShown; }
    // An interstitial or a rewarded video covers the screen (from its opening to its close).
    bool IsShowingFullScreenAd() const { return _fullScreenAds > 0; }
    InterstitialPacing& Pacing() { return _pacing; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool AdsRemoved();
    void Listen();
    void OnInitializationCompleted();
    void OnRewarded(const sdk::AdPlacement& placement, const sdk::AdInfo& info);
    void OnInterstitialClosed(const sdk::AdInfo& info);
    void RunInterstitialCallback();

    sdk::AdMediation* _mediation = nullptr;
    bool _bannerShown = false;
    int _interstitialsShown = 0;
    int _fullScreenAds = 0;
    std::function<void()> _interstitialCallback;
    InterstitialPacing _pacing;
};

}  // namespace game
