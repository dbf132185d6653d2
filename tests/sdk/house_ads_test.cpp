// The desktop house-ad service on its own: loads take their time, a rewarded video
// pays only when its countdown has run out, the close buttons end the cards.
#include "sdk/ads/house_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

using sdk::HouseAds;

namespace {

// Runs the service in a bare scene and gathers its callbacks as short texts in one list, so a test
// can check both which events came and in what order.
class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::Main().Reset();
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        // Destroys the scene, and with it the ad component, while the fixture that its handlers
        // point to still exists.
        scene.reset();
        engine::Settings::Main().Clear();
        engine::Log::SetQuiet(false);
    }

    // Builds a new scene with one ad component and connects the recording handlers before the test
    // makes its first call, so no event is missed. The returned reference is good as long as the
    // scene lives.
    HouseAds& Make(HouseAds::Options options) {
        scene = std::make_unique<engine::Scene>();
        ads = scene->Root()->AddChild("HouseAds")->AddComponent<HouseAds>(options);
        ads->OnRewardedVideoAdRewarded.Add(this, [this](const sdk::AdPlacement& p, const sdk::AdInfo&) {
            events.push_back("rewarded " + p.placementName);
        });
        ads->OnRewardedVideoAdClosed.Add(this, [this](const sdk::AdInfo&) { events.push_back("video closed"); });
        ads->OnInterstitialAdClosed.Add(this, [this](const sdk::AdInfo&) { events.push_back("interstitial closed"); });
        ads->OnInitializationCompleted.Add(this, [this] { events.push_back("initialised"); });
        return *ads;
    }
    // Advances the scene in steps of 0.1. The small margin keeps float rounding from adding a
    // step: 0.5 gives five steps, as the sixth would need t below 0.4999. A length between steps
    // is rounded up, so 0.25 runs three.
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += 0.1f) scene->Step(0.1f);
    }
    // Raises the click on the button directly, without a tap on the screen, so the check that the
    // button is active in the hierarchy stands in for the card being visible.
    void Close(const char* card) {
        engine::Node* button = scene->Root()->Find(std::string("HouseAds/") + card + "/Card/CloseButton");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->ActiveInHierarchy());
        button->GetComponent<engine::Button>()->OnClick.Raise();
    }

    std::unique_ptr<engine::Scene> scene;
    // Owned by its node in the scene; it dangles once the scene is reset.
    HouseAds* ads = nullptr;
    std::vector<std::string> events;
};

// The first row sets nothing and shows the defaults of true, 1 and 5. The last gives a word that
// is no boolean, a negative time and a text for a number, and each must come back as its default.
TEST_F(HouseAdsTest, OptionsComeFromTheSettingsAndBadValuesFallBack) {
    struct Case {
        const char* fill;
        const char* load;
        const char* video;
        bool wantFill;
        double wantLoad, wantVideo;
    } cases[] = {
        {nullptr, nullptr, nullptr, true, 1, 5},
        {"false", "0.25", "2", false, 0.25, 2},
        {"maybe", "-1", "soon", true, 1, 5},
    };
    for (const Case& c : cases) {
        // Clears the last row's values, since a nullptr in the table means that the key is not set
        // at all.
        engine::Settings::Main().Clear();
        if (c.fill) engine::Settings::Main().Set("ads_fill", c.fill);
        if (c.load) engine::Settings::Main().Set("ads_load_seconds", c.load);
        if (c.video) engine::Settings::Main().Set("ads_video_seconds", c.video);
        HouseAds::Options o = HouseAds::OptionsFromSettings();
        EXPECT_EQ(o.fill, c.wantFill);
        EXPECT_DOUBLE_EQ(o.loadSeconds, c.wantLoad);
        EXPECT_DOUBLE_EQ(o.videoSeconds, c.wantVideo);
    }
}

TEST_F(HouseAdsTest, AVideoWatchedToTheEndPaysOnceAndTheNextOneLoadsByItself) {
    HouseAds& a = Make({true, 1, 5});
    a.Init("");
    a.LoadRewardedVideo();
    Seconds(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"initialised"});
    EXPECT_FALSE(a.IsRewardedVideoAvailable());
    // Brings the total to 1.1 seconds, past the load time of 1, where 0.5 was still too short.
    Seconds(0.6f);
    ASSERT_TRUE(a.IsRewardedVideoAvailable());

    a.ShowRewardedVideo("Quick_Solve");
    EXPECT_TRUE(a.RewardedVideoShowing());
    EXPECT_FALSE(a.IsRewardedVideoAvailable());
    // Stops at 4.8 of the 5 seconds; the 0.3 that follow carry the countdown over its end. The
    // reward must come before the close event.
    Seconds(4.8f);
    EXPECT_EQ(events.size(), 1u) << "nothing is paid before the countdown ends";
    Seconds(0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"initialised", "rewarded Quick_Solve", "video closed"}));
    EXPECT_FALSE(a.RewardedVideoShowing());
    // No load is asked for here: the next video must load by itself within its 1 second.
    Seconds(1.1f);
    EXPECT_TRUE(a.IsRewardedVideoAvailable());
}

TEST_F(HouseAdsTest, ClosingAVideoEarlyPaysNothingAndPauseStopsTheCountdown) {
    // Even with a load time of 0 the test runs one step before it shows the video.
    HouseAds& a = Make({true, 0, 5});
    a.LoadRewardedVideo();
    Seconds(0.1f);
    a.ShowRewardedVideo("Hint");
    a.OnApplicationPause(true);
    // Twice the length of the video passes while paused, and the full 5 seconds must still be
    // left.
    Seconds(10);
    EXPECT_TRUE(a.RewardedVideoShowing());
    EXPECT_DOUBLE_EQ(a.VideoSecondsLeft(), 5);
    a.OnApplicationPause(false);
    Seconds(2);
    Close("RewardedVideo");
    // It says why nothing came.
    engine::Node* toast = scene->Root()->Find("HouseAds/Toast");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->FindChild("Text")->GetComponent<engine::Text>()->GetText(), "Closed early: no reward");
    // The card was closed with about 3 seconds left, so 5 more would bring out a reward if the
    // countdown still ran.
    Seconds(5);
    // There is no initialised entry because this test does not call Init.
    EXPECT_EQ(events, std::vector<std::string>{"video closed"});
}

// One counter serves three handlers, and the total of 3 is for the interstitial load, the banner
// load and the attempt to show a video. The video's own load has no handler here, so it is not
// counted.
TEST_F(HouseAdsTest, WithoutFillNothingIsEverAvailable) {
    HouseAds& a = Make({false, 0.2, 5});
    int failures = 0;
    a.OnInterstitialAdLoadFailed.Add(this, [&](const sdk::AdError&) { ++failures; });
    a.OnBannerAdLoadFailed.Add(this, [&](const sdk::AdError&) { ++failures; });
    a.OnRewardedVideoAdShowFailed.Add(this, [&](const sdk::AdError&, const sdk::AdInfo&) { ++failures; });
    a.LoadRewardedVideo();
    a.LoadInterstitial();
    a.LoadBanner(sdk::BannerSize::SMART, sdk::BannerPosition::BOTTOM);
    a.DisplayBanner();
    Seconds(1);
    a.ShowRewardedVideo("Roll_Coin");
    Seconds(0.2f);
    EXPECT_FALSE(a.IsRewardedVideoAvailable());
    EXPECT_FALSE(a.IsInterstitialReady());
    EXPECT_FALSE(a.BannerShowing());
    EXPECT_FALSE(a.RewardedVideoShowing());
    EXPECT_EQ(failures, 3);
}

TEST_F(HouseAdsTest, InterstitialClosesByItsButtonAndTheBannerShowsOnlyWhenLoadedAndWanted) {
    HouseAds& a = Make({true, 0.5, 5});
    a.LoadInterstitial();
    a.LoadBanner(sdk::BannerSize::SMART, sdk::BannerPosition::BOTTOM);
    a.DisplayBanner();
    // The banner is wanted but its load takes 0.5 seconds; it must then appear without a second
    // DisplayBanner call.
    EXPECT_FALSE(a.BannerShowing());
    Seconds(0.6f);
    EXPECT_TRUE(a.BannerShowing());
    a.HideBanner();
    EXPECT_FALSE(a.BannerShowing());

    ASSERT_TRUE(a.IsInterstitialReady());
    a.ShowInterstitial("PUZZLE_EXIT");
    EXPECT_TRUE(a.InterstitialShowing());
    EXPECT_FALSE(a.IsInterstitialReady());  // one load, one show
    Close("Interstitial");
    EXPECT_EQ(events, std::vector<std::string>{"interstitial closed"});
    EXPECT_FALSE(a.InterstitialShowing());

    // Destroying drops the loaded banner, so asking for it again shows nothing until another load.
    a.DisplayBanner();
    a.DestroyBanner();
    a.DisplayBanner();
    EXPECT_FALSE(a.BannerShowing());
}

}  // namespace
