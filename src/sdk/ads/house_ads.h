#pragma once
// The desktop ad service: house ads for the game's own packs and features, drawn by
// the game itself on a layer above everything else, so that every ad flow can be
// played and checked on a desktop.
//
//   interstitial    a full-screen card with a close button ("Interstitial/Card/CloseButton");
//                   its "PLAY NOW" counts as a click and closes it too
//   rewarded video  a full-screen card with a visible countdown; when it runs out the
//                   video has been watched: ended, rewarded and closed follow. The
//                   close button ("RewardedVideo/Card/CloseButton") ends it early, unrewarded.
//                   The next video loads by itself after each one.
//   banner          a strip across the bottom of the screen ("Banner"), kBannerHeight tall
// (node paths below the "HouseAds" layer node this component sits on).
//
// Settings (deployment configuration): "ads_fill" (true: every load fills; false: no ad
// is ever available), "ads_load_seconds" (time a load takes, default 1) and
// "ads_video_seconds" (length of a rewarded video, default 5). Time runs on the
// unscaled frame clock and stands still while the application is paused.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "sdk/ads/ad_mediation.h"

namespace sdk {

class HouseAds : public engine::Component, public AdMediation {
public:
    static constexpr float kBannerHeight = 100;  // reference units at the bottom of the screen
    // A video closed early says so in a toast this far below the safe area's top.
    static constexpr float kNoticeTop = 136;

    struct Options {
        bool fill = true;
        double loadSeconds = 1;
        double videoSeconds = 5;
    };
    // The options from the deployment settings; a value out of range is logged and the
    // default is used.
    static Options OptionsFromSettings();

    explicit HouseAds(Options options = OptionsFromSettings()) : _options(options) {}

    // The ads' texts in the player's language: called with an interface key ("ad_tag",
    // "ad_reward_in", ...); the English text stands when it is not set.
    std::function<std::string(const std::string& key)> Texts;
    // Says the banner's texts again (after a language change).
    void RefreshTexts();

    void SetMetaData(const std::string& key, const std::string& value) override;
    void SetConsent(bool consent) override;
    void SetUserId(const std::string& userId) override;
    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;

    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() override { return _videoAvailable; }
    void ShowRewardedVideo(const std::string& placement) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return _interstitialReady; }
    void ShowInterstitial(const std::string& placement) override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    void OnApplicationPause(bool paused) override { _paused = paused; }

    // What shows now.
    bool InterstitialShowing() const { return _interstitialPlacement.has_value(); }
    bool RewardedVideoShowing() const { return _videoPlacement.has_value(); }
    bool BannerShowing() const;
    // Seconds until the rewarded video showing now is watched to the end.
    double VideoSecondsLeft() const { return _videoLeft; }
    // Interstitials and rewarded videos shown so far in this run.
    int InterstitialsShown() const { return _interstitialsShown; }
    int RewardedVideosShown() const { return _videosShown; }
    const Options& GetOptions() const { return _options; }
    bool Consent() const { return _consent; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    struct Pending {
        double left;
        std::function<void()> run;
    };
    struct Creative {
        const char* picture;
        const char* headlineKey;
        const char* headline;  // English
        const char* lineKey;
        const char* line;
    };
    std::string Say(const char* key, const char* english) const;
    // Runs `run` after `seconds` of unpaused time, at the earliest in the next frame.
    void After(double seconds, std::function<void()> run);
    AdInfo Info(const std::string& unit, const std::string& placement = "") const;
    void Impression(const std::string& unit, const std::string& placement);
    const Creative& NextCreative();

    void BuildLayer();
    void ShowCard(engine::Node* card, const Creative& creative);
    void CloseInterstitial();
    void CloseVideo(bool watched);
    void RefreshBanner();
    void RefreshCountdown();
    void BringToFront();

    Options _options;
    bool _initialised = false;
    bool _consent = false;
    bool _paused = false;
    std::string _userId;
    std::vector<Pending> _pending;
    int _creative = 0;
    const Creative* _bannerCreative = nullptr;

    bool _videoLoading = false;
    bool _videoAvailable = false;
    std::optional<std::string> _videoPlacement;
    double _videoLeft = 0;
    int _videosShown = 0;

    bool _interstitialLoading = false;
    bool _interstitialReady = false;
    std::optional<std::string> _interstitialPlacement;
    int _interstitialsShown = 0;

    bool _bannerLoading = false;
    bool _bannerLoaded = false;
    bool _bannerWanted = false;

    engine::Node* _banner = nullptr;
    engine::Text* _bannerText = nullptr;
    engine::Text* _bannerTag = nullptr;
    engine::Image* _bannerPicture = nullptr;
    engine::Node* _interstitial = nullptr;
    engine::Node* _video = nullptr;
    engine::Text* _countdown = nullptr;
    engine::Image* _progress = nullptr;
};

}  // namespace sdk
