#pragma once
// The ad-mediation service the game's advertising manager talks to: rewarded videos,
// interstitials and a banner, shown by placement name.
//
// Only the operations and events the game relies on are here. Each event comes once
// per happening and carries the ad information with it (empty where the service has
// none), so a listener acts once per event. Events are raised on the main thread:
// those that report a show beginning (opened, started, show succeeded, impression)
// from within the show call, all others in a later frame or on the player's input.
#include <string>

#include "engine/event/event.h"

namespace sdk {

// What the service knows of the ad an event is about.
struct AdInfo {
    std::string network;    // "house" for the desktop service
    std::string adUnit;     // "rewarded_video", "interstitial", "banner"
    std::string placement;  // empty when not shown for a placement
    bool Empty() const { return network.empty() && adUnit.empty() && placement.empty(); }
};

// The reward a rewarded video earned at a placement.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

struct AdError {
    int code = 0;
    std::string description;
};

struct ImpressionData {
    std::string summary;  // one line
    std::string allData;  // the full record as JSON text
};

enum class BannerSize { SMART };
enum class BannerPosition { TOP, BOTTOM };

class AdMediation {
public:
    virtual ~AdMediation() = default;

    // Start-up.
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void ValidateIntegration() = 0;
    // OnInitializationCompleted follows in a later frame.
    virtual void Init(const std::string& appKey) = 0;

    // Rewarded video. One load is enough: the service loads the next video itself
    // after each one has been shown.
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    // Interstitial: one load gives one show.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    // Banner.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;

    engine::Event<> OnInitializationCompleted;

    engine::Event<const AdInfo&> OnRewardedVideoAdOpened;
    engine::Event<const AdInfo&> OnRewardedVideoAdClosed;
    engine::Event<const AdInfo&> OnRewardedVideoAdStarted;
    engine::Event<const AdInfo&> OnRewardedVideoAdEnded;
    engine::Event<bool, const AdInfo&> OnRewardedVideoAvailabilityChanged;
    engine::Event<const AdPlacement&, const AdInfo&> OnRewardedVideoAdRewarded;
    engine::Event<const AdError&, const AdInfo&> OnRewardedVideoAdShowFailed;
    engine::Event<const AdPlacement&, const AdInfo&> OnRewardedVideoAdClicked;

    engine::Event<const AdInfo&> OnInterstitialAdReady;
    engine::Event<const AdError&> OnInterstitialAdLoadFailed;
    engine::Event<const AdInfo&> OnInterstitialAdOpened;
    engine::Event<const AdInfo&> OnInterstitialAdShowSucceeded;
    engine::Event<const AdError&, const AdInfo&> OnInterstitialAdShowFailed;
    engine::Event<const AdInfo&> OnInterstitialAdClicked;
    engine::Event<const AdInfo&> OnInterstitialAdClosed;

    engine::Event<const AdInfo&> OnBannerAdLoaded;
    engine::Event<const AdError&> OnBannerAdLoadFailed;
    engine::Event<const AdInfo&> OnBannerAdClicked;
    engine::Event<const AdInfo&> OnBannerAdScreenPresented;
    engine::Event<const AdInfo&> OnBannerAdScreenDismissed;
    engine::Event<const AdInfo&> OnBannerAdLeftApplication;

    engine::Event<const ImpressionData&> OnImpressionSuccess;
    engine::Event<const ImpressionData&> OnImpressionDataReady;

    // Takes away every listener that `owner` added.
    void RemoveListener(const void* owner) {
        OnInitializationCompleted.RemoveAll(owner);
        OnRewardedVideoAdOpened.RemoveAll(owner);
        OnRewardedVideoAdClosed.RemoveAll(owner);
        OnRewardedVideoAdStarted.RemoveAll(owner);
        OnRewardedVideoAdEnded.RemoveAll(owner);
        OnRewardedVideoAvailabilityChanged.RemoveAll(owner);
        OnRewardedVideoAdRewarded.RemoveAll(owner);
        OnRewardedVideoAdShowFailed.RemoveAll(owner);
        OnRewardedVideoAdClicked.RemoveAll(owner);
        OnInterstitialAdReady.RemoveAll(owner);
        OnInterstitialAdLoadFailed.RemoveAll(owner);
        OnInterstitialAdOpened.RemoveAll(owner);
        OnInterstitialAdShowSucceeded.RemoveAll(owner);
        OnInterstitialAdShowFailed.RemoveAll(owner);
        OnInterstitialAdClicked.RemoveAll(owner);
        OnInterstitialAdClosed.RemoveAll(owner);
        OnBannerAdLoaded.RemoveAll(owner);
        OnBannerAdLoadFailed.RemoveAll(owner);
        OnBannerAdClicked.RemoveAll(owner);
        OnBannerAdScreenPresented.RemoveAll(owner);
        OnBannerAdScreenDismissed.RemoveAll(owner);
        OnBannerAdLeftApplication.RemoveAll(owner);
        OnImpressionSuccess.RemoveAll(owner);
        OnImpressionDataReady.RemoveAll(owner);
    }
};

}  // namespace sdk
