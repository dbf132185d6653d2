// The advertising manager over a scripted ad service: start-up, the rewarded success
// event, interstitial callbacks and pacing, the banner and ad removal.
#include "game/services/advert_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/pref_store.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/settings.h"
#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/services/consent_manager.h"
#include "game/state/config.h"
#include "game_fixture.h"
#include "scripted_ads.h"

using namespace game;
using Calls = std::vector<std::string>;

namespace {

// StartGame brings up the game's own services, and each test then adds a second AdvertManager on a
// node of its own. Only that one is wired to the scripted service, so the call log holds nothing
// from the manager that the game built.
class AdvertManagerTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame());
    }

    // A manager of our own over the scripted service; `removed` sets StopAd first.
    AdvertManager& Manager(bool removed = false) {
        // StopAd has to be set before Load runs, because the start-up sequence already depends on
        // it: with ads removed, only the video is loaded.
        Config::Instance().LocalData->StopAd = removed ? 1 : 0;
        manager = scene->Root()->AddChild("TestAdverts")->AddComponent<AdvertManager>();
        // This has to come before Load, which makes its first calls on the service at once and
        // would otherwise miss the log.
        manager->SetMediation(&ads);
        return *manager;
    }
    // Load and the initialisation report, with the call log cleared after it.
    void Start(bool removed = false, bool clear = true) {
        auto task = Manager(removed).Load();
        Frames(2);
        // A fatal assertion in a helper leaves only the helper, so after a failure here the test
        // body still runs on, without the initialisation report.
        ASSERT_TRUE(task.IsDone());
        // The manager asks for the ad formats inside this call, so clearing the log on the next
        // line drops those load calls as well.
        ads.OnInitializationCompleted.Raise();
        if (clear) ads.calls.clear();
    }
    // The first day behind us with enough solves, so that pacing lets ads through.
    void PastFirstDay() { engine::Clock::Main().SetNow(now + 2 * 24 * 3600); }
    // Counts entries equal to the bare event name; the placement is not part of an entry. Clearing
    // ads.calls does not reset this count.
    int Analytics(const std::string& name) const {
        const auto& events = AnalyticsManager::LoggedEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    game_test::ScriptedAds ads;
    // The scene node owns the component. Each call of Manager() adds another node and points this
    // at the new one, so a test that restarts the game must call Start again before using it.
    AdvertManager* manager = nullptr;
};

TEST_F(AdvertManagerTest, LoadSetsThePrivacyFlagsConsentAndKeyThenInitialisationLoadsTheFormats) {
    // The key and the consent are both set before Start, since Load passes them on and later
    // changes would not show in the expected calls.
    engine::Settings::Main().Set("ads_app_key", "1a2b3c4d");
    ConsentManager::Instance->SetAdTermsGranted(true);
    Start(false, false);
    // The order matters: flags, consent and user id come before Init, and the formats load only
    // after the initialisation report. The banner is hidden as soon as it is loaded, so it stays
    // out of sight until a toggle asks for it.
    EXPECT_EQ(ads.calls,
              (Calls{"SetMetaData do_not_sell=true", "SetMetaData is_child_directed=false", "SetConsent true",
                     "SetUserId " + AttributionManager::Instance->UserId(), "ValidateIntegration", "Init 1a2b3c4d",
                     "LoadRewardedVideo", "LoadInterstitial", "LoadBanner", "HideBanner"}));
    EXPECT_FALSE(LogContains("1a2b3c4d"));  // the key never reaches the log
}

TEST_F(AdvertManagerTest, AdsRemovedFromTheStartLoadOnlyTheVideoAndShowNothingElse) {
    Start(true, false);
    const auto init = std::find(ads.calls.begin(), ads.calls.end(), "Init ");
    // Without this stop, a missing Init call would make init + 1 below step past the end of the
    // log.
    ASSERT_NE(init, ads.calls.end());
    EXPECT_EQ(Calls(init + 1, ads.calls.end()), Calls{"LoadRewardedVideo"});
    ads.calls.clear();

    // With the first day over and an interstitial ready, the removal of ads is the only thing left
    // that can hold them back.
    PastFirstDay();
    ads.interstitialReady = true;
    int called = 0;
    manager->ToggleBannerAd(true);
    manager->ShowInterstitialAd(AdPlacement::PUZZLE_COMPLETE, [&] { ++called; });
    manager->ShowInterstitialAd(AdPlacement::PUZZLE_EXIT, nullptr);
    EXPECT_EQ(ads.calls, Calls{});
    // With ads removed the callback is dropped, not run. Before initialisation it runs at once, so
    // callers cannot count on it in both cases.
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Analytics("interstitial_ad_view"), 0);

    ads.videoAvailable = true;  // rewarded videos stay
    manager->ShowRewardedVideo(AdPlacement::ROLL_COIN);
    EXPECT_EQ(ads.calls, Calls{"ShowRewardedVideo Roll_Coin"});
}

TEST_F(AdvertManagerTest, RewardedSuccessReachesEveryListenerAndIsReportedEvenWithNone) {
    Start();
    int first = 0, second = 0;
    manager->OnRewardedVideoSuccess.Add(this, [&] { ++first; });
    manager->OnRewardedVideoSuccess.Add(&ads, [&] { ++second; });
    ads.Reward(AdPlacement::EXPOSE_A_LETTER);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    manager->OnRewardedVideoSuccess.Clear();
    ads.Reward(AdPlacement::CHEST_ROOM);
    // One report for each reward, 1 + 1 = 2, although the second came with no listener left.
    // Reporting therefore does not hang on the listeners.
    EXPECT_EQ(Analytics("video_ad_view"), 2);
    EXPECT_TRUE(LogContains("VideoAdView Location=Chest_Room"));
    EXPECT_TRUE(LogContains("video_ad_view placement=Chest_Room"));
    // Closed early: nothing is paid or reported.
    ads.OnRewardedVideoAdClosed.Raise({});
    EXPECT_EQ(Analytics("video_ad_view"), 2);
}

TEST_F(AdvertManagerTest, HasRewardedVideoGivesOneAnswerForEveryPlacement) {
    Start();
    // The placement plays no part in the answer: an unknown name and an empty one follow the
    // service's availability just as the known ones do.
    for (bool available : {false, true}) {
        ads.videoAvailable = available;
        for (const char* placement : {"MORE_COINS", AdPlacement::HINT, AdPlacement::IDLE_COINS, ""})
            EXPECT_EQ(manager->HasRewardedVideo(placement), available) << placement;
    }
}

TEST_F(AdvertManagerTest, InterstitialBeforeInitialisationCallsBackAtOnceAndReportsNothing) {
    // Load is started but the initialisation report is never raised, so the manager counts as not
    // ready for the whole test.
    auto task = Manager().Load();
    PastFirstDay();
    int called = 0;
    manager->ShowInterstitialAd(AdPlacement::PUZZLE_EXIT, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Analytics("interstitial_ad_view"), 0);
    // A later close does not run it again.
    ads.CloseInterstitial();
    EXPECT_EQ(called, 1);
}

TEST_F(AdvertManagerTest, AShownInterstitialCallsBackOnItsCloseOnceAndTheNextOneLoads) {
    Start();
    PastFirstDay();
    ads.interstitialReady = true;
    int called = 0;
    manager->ShowInterstitialAd(AdPlacement::PUZZLE_COMPLETE, [&] { ++called; });
    EXPECT_EQ(ads.calls, Calls{"ShowInterstitial PUZZLE_COMPLETE"});
    EXPECT_EQ(called, 0);
    // The view is reported when the ad is shown, before anyone has closed it.
    EXPECT_EQ(Analytics("interstitial_ad_view"), 1);
    ads.CloseInterstitial();
    // The second close finds the callback already used up, so called stays at 1, yet each close
    // still asks for the next ad, hence two LoadInterstitial entries below.
    ads.CloseInterstitial();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ads.calls, (Calls{"ShowInterstitial PUZZLE_COMPLETE", "LoadInterstitial", "LoadInterstitial"}));
}

TEST_F(AdvertManagerTest, ByDefaultEveryRequestShowsAnInterstitialFromTheFirstSolveOn) {
    Start();
    for (int solve = 1; solve <= 4; ++solve) {
        SCOPED_TRACE(solve);
        ads.calls.clear();
        ads.interstitialReady = true;
        manager->CountSolve();
        // One frame of one second, far below a gap such as 90 seconds, so a default gap of that
        // size would hold back the second request.
        Frames(1, 1);
        manager->ShowInterstitialAd(solve % 2 ? AdPlacement::PUZZLE_COMPLETE : AdPlacement::PUZZLE_EXIT, nullptr);
        EXPECT_EQ(ads.calls, Calls{std::string("ShowInterstitial ") +
                                   (solve % 2 ? AdPlacement::PUZZLE_COMPLETE : AdPlacement::PUZZLE_EXIT)});
        ads.CloseInterstitial();
    }
}

TEST_F(AdvertManagerTest, InterstitialPacingHoldsBackTheFirstDayAndKeeps90SecondsBetweenTwo) {
    // The clock is not moved in this test, so the first-day rule applies until the third solve.
    engine::Settings::Main().Set("ads_first_day_solves", "3");
    engine::Settings::Main().Set("ads_interstitial_gap_seconds", "90");
    Start();
    ads.interstitialReady = true;
    auto shows = [&] {
        return static_cast<int>(std::count_if(ads.calls.begin(), ads.calls.end(),
                                              [](const std::string& c) { return c.starts_with("ShowInterstitial"); }));
    };
    // First day: none before the third solve, whatever the placement.
    for (int solve = 0; solve < 2; ++solve) {
        manager->CountSolve();
        manager->ShowInterstitialAd(AdPlacement::PUZZLE_EXIT, nullptr);
    }
    EXPECT_EQ(shows(), 0);
    // The third solve reaches the limit of 3, so the request after it goes through; the two before
    // it came at counts 1 and 2.
    manager->CountSolve();
    manager->ShowInterstitialAd(AdPlacement::PUZZLE_COMPLETE, nullptr);
    EXPECT_EQ(shows(), 1);

    // Then 90 seconds of play between two.
    ads.interstitialReady = true;
    // The gap runs from the last ad shown, not from the last request. At 89 s the request is
    // refused, 1 s more makes 90 and shows the second; then 30 s is refused and 30 + 60 = 90 shows
    // the third. Exactly 90 is enough.
    struct Step {
        float seconds;
        int shown;
    } steps[] = {{89, 1}, {1, 2}, {30, 2}, {60, 3}};
    for (const Step& step : steps) {
        Frames(1, step.seconds);
        manager->ShowInterstitialAd(AdPlacement::PUZZLE_COMPLETE, nullptr);
        ads.interstitialReady = true;
        EXPECT_EQ(shows(), step.shown) << "after " << step.seconds << " s more";
    }
}

TEST_F(AdvertManagerTest, TheFirstDayCountSurvivesARestartAndEndsAfter24Hours) {
    engine::Settings::Main().Set("ads_first_day_solves", "3");
    Start();
    ads.interstitialReady = true;
    manager->CountSolve();
    manager->CountSolve();
    StopGame();
    ASSERT_TRUE(StartGame());
    Start();
    ads.interstitialReady = true;
    manager->ShowInterstitialAd(AdPlacement::PUZZLE_EXIT, nullptr);
    EXPECT_EQ(ads.calls, Calls{});  // two solves so far
    // No solve is added here, so the count is still below 3 and the elapsed time alone lifts the
    // hold, at exactly 24 hours.
    engine::Clock::Main().SetNow(now + 24 * 3600);
    manager->ShowInterstitialAd(AdPlacement::PUZZLE_EXIT, nullptr);
    EXPECT_EQ(ads.calls, Calls{"ShowInterstitial PUZZLE_EXIT"});
}

TEST_F(AdvertManagerTest, BannerFollowsTheTogglesUntilAdsAreRemoved) {
    Start();
    manager->ToggleBannerAd(true);
    manager->ToggleBannerAd(false);
    Config::Instance().LocalData->StopAd = 1;
    manager->StopShowingAd();
    manager->ToggleBannerAd(true);
    // Four calls on the manager give three on the service: the last toggle adds nothing because
    // ads are removed by then.
    EXPECT_EQ(ads.calls, (Calls{"DisplayBanner", "HideBanner", "DestroyBanner"}));
}

TEST_F(AdvertManagerTest, PauseAndResumeReachTheService) {
    Start();
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(ads.calls, (Calls{"OnApplicationPause true", "OnApplicationPause false"}));
}

}  // namespace
