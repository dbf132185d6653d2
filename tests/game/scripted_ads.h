/*
 * Turns each ad command into one line of text in calls, the method name followed by its arguments
 * where it keeps them, so that a test can look for a single call or compare a whole sequence. The
 * two readiness queries answer from the flags and leave no line. Loading or showing an ad raises
 * nothing by itself: a test calls Reward or CloseInterstitial afterwards to play the ad network's
 * part.
 */
#pragma once
// A scripted ad service: it records every call in order and raises events only when a
// test says so; availability and readiness are plain flags.
#include <string>
#include <vector>

#include "sdk/ads/ad_mediation.h"

namespace game_test {

class ScriptedAds : public sdk::AdMediation {
public:
    bool videoAvailable = false;
    bool interstitialReady = false;
    std::vector<std::string> calls;

    void SetMetaData(const std::string& key, const std::string& value) override {
        calls.push_back("SetMetaData " + key + "=" + value);
    }
    void SetConsent(bool consent) override {
        calls.push_back(std::string("SetConsent ") + (consent ? "true" : "false"));
    }
    void SetUserId(const std::string& id) override { calls.push_back("SetUserId " + id); }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void Init(const std::string& key) override { calls.push_back("Init " + key); }
    void LoadRewardedVideo() override { calls.push_back("LoadRewardedVideo"); }
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
    void ShowRewardedVideo(const std::string& placement) override { calls.push_back("ShowRewardedVideo " + placement); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement) override {
        calls.push_back("ShowInterstitial " + placement);
        // Showing uses up the ad, so a second one needs the flag set again; videoAvailable stays
        // as it was after a video.
        interstitialReady = false;
    }
    // Size and position are dropped, so calls can't tell which banner was asked for.
    void LoadBanner(sdk::BannerSize, sdk::BannerPosition) override { calls.push_back("LoadBanner"); }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void OnApplicationPause(bool paused) override {
        calls.push_back(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
    }

    void Reward(const std::string& placement) {
        // The placement goes into both arguments, so a handler may read it from either.
        OnRewardedVideoAdRewarded.Raise({placement, "coins", 1}, {"scripted", "rewarded_video", placement});
    }
    void CloseInterstitial() { OnInterstitialAdClosed.Raise({"scripted", "interstitial", ""}); }
};

}  // namespace game_test
