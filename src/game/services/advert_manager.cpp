/*
 * Passes the game's ad requests to one sdk::AdMediation and turns the service's events into
 * callbacks, rewards and reports. SetMediation hooks this object to the events and has to come
 * before Load, which hands over the privacy settings and calls Init; the first ads are requested
 * in OnInitializationCompleted. An interstitial request passes AdsRemoved, the pacing and the
 * service's readiness in that order, while a rewarded video needs only the readiness. The state
 * shared between requests and events is the one waiting interstitial callback, the count of open
 * full-screen ads and the last banner request.
 */
#include "game/services/advert_manager.h"

#include <cctype>

#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "game/instance.h"
#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/consent_manager.h"
#include "game/state/config.h"

namespace game {

namespace {

// Empty info gives an empty string, so the log lines can append the result without a check. The
// leading space belongs to the text for the same reason.
std::string Describe(const sdk::AdInfo& info) {
    if (info.Empty()) return "";
    std::string text = " (" + info.network + " " + info.adUnit;
    if (!info.placement.empty()) text += " at " + info.placement;
    return text + ")";
}

std::string Describe(const sdk::AdError& error) {
    return " error " + std::to_string(error.code) + ": " + error.description;
}

void Line(const std::string& text) { engine::Log::Message("adverts: " + text); }

int64_t Now() { return engine::Clock::Main().NowSeconds(); }
double GameSeconds() { return engine::Clock::Main().UnscaledTime(); }

// Exactly eight characters, each 0-9 or a-f; an uppercase "A" fails. Load uses the answer only to
// choose a log line.
bool IsAppKey(const std::string& key) {
    if (key.size() != 8) return false;
    for (char c : key)
        if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
    return true;
}

}  // namespace

void AdvertManager::Awake() {
    RegisterInstance(Instance, this, InstanceRule::LAST_WINS);
    _pacing.SetRules(InterstitialPacing::RulesFromSettings());
}

void AdvertManager::OnEnable() {
    // Registered under this object as owner, which is what lets OnDisable take it off again. While
    // the component is disabled, the service hears nothing of pauses from here.
    engine::Application::OnPause().Add(this, [this](bool paused) {
        if (_mediation) _mediation->OnApplicationPause(paused);
    });
}

void AdvertManager::OnDisable() { engine::Application::OnPause().RemoveAll(this); }

void AdvertManager::OnDestroy() {
    UnregisterInstance(Instance, this);
    // The handlers added in Listen capture this object, so they have to be gone before it is; a
    // later event would otherwise call into a destroyed manager.
    if (_mediation) _mediation->RemoveListener(this);
}

bool AdvertManager::AdsRemoved() {
    const auto& local = Config::Instance().LocalData;
    // Without a local record the ads count as not removed. Any non-zero StopAd removes them.
    return local && local->StopAd != 0;
}

void AdvertManager::SetMediation(sdk::AdMediation* mediation) {
    // Setting the same service again must not reach Listen, which would add every handler a second
    // time, so that one reward would be raised twice.
    if (_mediation == mediation) return;
    if (_mediation) _mediation->RemoveListener(this);
    _mediation = mediation;
    if (_mediation) Listen();
}

// ---- start-up --------------------------------------------------------------------------

engine::Task<> AdvertManager::Load() {
    if (!_mediation) {
        engine::Log::Error("adverts: no ad service; no ad will show in this run");
        co_return;
    }
    _pacing.Begin(Now());
    // The privacy flags, the consent and the user id are all handed over before Init, so that they
    // are in place when the service starts.
    _mediation->SetMetaData("do_not_sell", "true");
    _mediation->SetMetaData("is_child_directed", "false");
    // Without a consent manager the consent goes out as false; likewise a missing attribution
    // manager gives an empty user id.
    _mediation->SetConsent(ConsentManager::Instance && ConsentManager::Instance->AdTermsGranted());
    _mediation->SetUserId(AttributionManager::Instance ? AttributionManager::Instance->UserId() : "");
    _mediation->ValidateIntegration();
    const std::string key = engine::Settings::Main().GetString("ads_app_key");
    if (key.empty())
        engine::Log::Message("adverts: the setting ads_app_key is not set; the ad service starts without a key");
    else if (!IsAppKey(key))
        engine::Log::Error("adverts: \"ads_app_key\" is not 8 lowercase hexadecimal digits");
    // Called with an empty or malformed key too; the checks above only log.
    _mediation->Init(key);
    // Load ends one frame later and does not wait for the initialisation, which is reported by its
    // own event.
    co_await engine::NextFrame{};
}

void AdvertManager::OnInitializationCompleted() {
    Line("initialisation completed");
    // Requested before the check for removed ads, because rewarded videos are kept for players who
    // have removed them.
    _mediation->LoadRewardedVideo();
    if (AdsRemoved()) return;  // no interstitial and no banner in this run
    _mediation->LoadInterstitial();
    _mediation->LoadBanner(sdk::BannerSize::SMART, sdk::BannerPosition::BOTTOM);
    // Follows LoadBanner directly, so the banner is asked to stay hidden while it loads and
    // _bannerShown starts out as false.
    ToggleBannerAd(false);  // shown when play begins
}

// ---- rewarded video --------------------------------------------------------------------

bool AdvertManager::HasRewardedVideo(const std::string& /*placement*/) {
    // The service is asked about rewarded videos in general, so the placement plays no part.
    // Without a service the answer is false, which also protects the call in ShowRewardedVideo.
    return _mediation && _mediation->IsRewardedVideoAvailable();
}

void AdvertManager::ShowRewardedVideo(const std::string& placement) {
    if (!HasRewardedVideo(placement)) {
        Line("no rewarded video for " + placement);
        return;
    }
    _mediation->ShowRewardedVideo(placement);
}

void AdvertManager::OnRewarded(const sdk::AdPlacement& placement, const sdk::AdInfo& info) {
    Line("rewarded video rewarded " + std::to_string(placement.rewardAmount) + " " + placement.rewardName + " at " +
         placement.placementName + Describe(info));
    // The listeners grant the reward before the view is reported to attribution and analytics.
    if (OnRewardedVideoSuccess) OnRewardedVideoSuccess.Raise();
    if (AttributionManager::Instance) AttributionManager::Instance->VideoAdViewEvent(placement.placementName);
    AnalyticsManager::LogEvent("video_ad_view", {{"placement", placement.placementName}});
}

// ---- interstitial ----------------------------------------------------------------------

void AdvertManager::ShowInterstitialAd(const std::string& placement, std::function<void()> callback) {
    // There is a single slot, so a new request replaces a callback still waiting. It is filled
    // before ShowInterstitial is called, so that the close event finds it.
    _interstitialCallback = std::move(callback);
    if (AdsRemoved()) return;
    if (auto reason = _pacing.HoldBack(Now(), GameSeconds())) {
        Line("interstitial " + placement + " held back: " + *reason);
        // Runs before ShowInterstitialAd returns, so a caller has to be ready for its callback
        // during the call itself. The same holds below, when no interstitial is ready.
        RunInterstitialCallback();
        return;
    }
    if (_mediation && _mediation->IsInterstitialReady()) {
        _mediation->ShowInterstitial(placement);
        ++_interstitialsShown;
        // Pacing hears of the ad when it is asked to show, not when it closes. It gets the
        // unscaled game clock, the second of the two times given to HoldBack.
        _pacing.Shown(GameSeconds());
        if (AttributionManager::Instance) AttributionManager::Instance->InterstitialAdViewEvent(placement);
        AnalyticsManager::LogEvent("interstitial_ad_view", {{"placement", placement}});
        return;  // the callback waits for the close
    }
    RunInterstitialCallback();
}

void AdvertManager::RunInterstitialCallback() {
    // Taken out first, so that it runs once even if it asks for another interstitial.
    auto callback = std::move(_interstitialCallback);
    _interstitialCallback = nullptr;
    if (callback) callback();
}

void AdvertManager::OnInterstitialClosed(const sdk::AdInfo& info) {
    Line("interstitial closed" + Describe(info));
    RunInterstitialCallback();
    // The next interstitial is requested after the callback has run, and StopAd is read afresh, so
    // ads removed by then stop the loading.
    if (!AdsRemoved()) _mediation->LoadInterstitial();
}

// ---- banner ----------------------------------------------------------------------------

void AdvertManager::ToggleBannerAd(bool show) {
    // Leaves _bannerShown as it was, so with ads removed or no service it does not record the
    // request.
    if (AdsRemoved() || !_mediation) return;
    _bannerShown = show;
    if (show)
        _mediation->DisplayBanner();
    else
        _mediation->HideBanner();
}

void AdvertManager::StopShowingAd() {
    // Cleared here directly, because ToggleBannerAd returns early once StopAd is set and would
    // leave the flag standing.
    _bannerShown = false;
    if (_mediation) _mediation->DestroyBanner();
}

void AdvertManager::CountSolve() { _pacing.CountSolve(Now()); }

// ---- events of the ad service ----------------------------------------------------------

void AdvertManager::Listen() {
    sdk::AdMediation& m = *_mediation;
    using Info = const sdk::AdInfo&;
    using Error = const sdk::AdError&;
    using Reward = const sdk::AdPlacement&;
    using Impression = const sdk::ImpressionData&;
    // Makes a handler that logs a fixed text. It keeps the pointer and not a copy, so the text has
    // to be a string literal or live as long as the handler.
    auto line = [](const char* what) { return [what](Info info) { Line(what + Describe(info)); }; };

    m.OnInitializationCompleted.Add(this, [this] { OnInitializationCompleted(); });

    // Makes a handler that counts a full-screen ad as open and then logs it. It is shared by
    // rewarded videos and interstitials, so IsShowingFullScreenAd covers both.
    auto opened = [this, line](const char* what) {
        return [this, log = line(what)](Info info) {
            ++_fullScreenAds;
            log(info);
        };
    };
    // Stops at zero: a close that comes without an opening leaves the count at 0 rather than -1,
    // which would swallow the next opening.
    auto closed = [this](Info) {
        if (_fullScreenAds > 0) --_fullScreenAds;
    };

    m.OnRewardedVideoAdOpened.Add(this, opened("rewarded video opened"));
    m.OnRewardedVideoAdClosed.Add(this, line("rewarded video closed"));
    // The second handler on this event: the one above logs, this one lowers the count.
    m.OnRewardedVideoAdClosed.Add(this, closed);
    m.OnRewardedVideoAdStarted.Add(this, line("rewarded video started"));
    m.OnRewardedVideoAdEnded.Add(this, line("rewarded video ended"));
    m.OnRewardedVideoAvailabilityChanged.Add(this, [](bool available, Info info) {
        Line(std::string("rewarded video available: ") + (available ? "yes" : "no") + Describe(info));
    });
    m.OnRewardedVideoAdRewarded.Add(this, [this](Reward placement, Info info) { OnRewarded(placement, info); });
    m.OnRewardedVideoAdShowFailed.Add(
        this, [](Error error, Info info) { Line("rewarded video show failed" + Describe(error) + Describe(info)); });
    m.OnRewardedVideoAdClicked.Add(this, [](Reward placement, Info info) {
        Line("rewarded video clicked at " + placement.placementName + Describe(info));
    });

    m.OnInterstitialAdReady.Add(this, line("interstitial ready"));
    m.OnInterstitialAdLoadFailed.Add(this, [](Error error) { Line("interstitial load failed" + Describe(error)); });
    m.OnInterstitialAdOpened.Add(this, opened("interstitial opened"));
    m.OnInterstitialAdShowSucceeded.Add(this, line("interstitial show succeeded"));
    m.OnInterstitialAdShowFailed.Add(
        this, [](Error error, Info info) { Line("interstitial show failed" + Describe(error) + Describe(info)); });
    m.OnInterstitialAdClicked.Add(this, line("interstitial clicked"));
    m.OnInterstitialAdClosed.Add(this, [this, closed](Info info) {
        // Lowered first, so that the callback run by OnInterstitialClosed no longer sees this ad
        // as covering the screen.
        closed(info);
        OnInterstitialClosed(info);
    });

    m.OnBannerAdLoaded.Add(this, line("banner loaded"));
    m.OnBannerAdLoadFailed.Add(this, [](Error error) { Line("banner load failed" + Describe(error)); });
    m.OnBannerAdClicked.Add(this, line("banner clicked"));
    m.OnBannerAdScreenPresented.Add(this, line("banner screen presented"));
    m.OnBannerAdScreenDismissed.Add(this, line("banner screen dismissed"));
    m.OnBannerAdLeftApplication.Add(this, line("banner left the application"));

    // Two lines for each impression, the summary and then the full data, so the short one stays
    // readable in the log.
    m.OnImpressionSuccess.Add(this, [](Impression impression) {
        Line("impression " + impression.summary);
        Line("impression data " + impression.allData);
    });
    m.OnImpressionDataReady.Add(this, [](Impression impression) {
        Line("impression data ready " + impression.summary);
        Line("impression data ready " + impression.allData);
    });
}

}  // namespace game
