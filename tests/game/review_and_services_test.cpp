/*
 * Checks that store reviews and engine services which are slow, failing or not set up leave the
 * game running and the log quiet. The review tests drive a lone AppReviewManager frame by frame,
 * from Show() through the request to the launch. The services tests install a double that throws
 * and await ServicesInitManager's Load(), then start the whole game over it. The last test takes
 * the menu's path to the same review. Settings, opened addresses and the installed services are
 * process-wide, so they are set before the code that reads them runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "engine/scene/scene.h"
#include "engine/task/scheduler.h"
#include "game/puzzle/game_scene.h"
#include "game/services/analytics_manager.h"
#include "game/services/app_review_manager.h"
#include "game/services/services_init_manager.h"
#include "game/ui/slide_panel.h"
#include "game_fixture.h"
#include "sdk/review/store_page_review.h"
#include "sdk/services/local_services.h"

using namespace game;
using sdk::review::ReviewErrorCode;

namespace {

// A review service whose request and launch each finish after a number of frames.
class SlowReview : public sdk::review::IReviewManager {
public:
    ReviewErrorCode requestError = ReviewErrorCode::NO_ERROR;
    int frames = 2;
    std::shared_ptr<sdk::review::RequestOperation> request;
    std::shared_ptr<sdk::review::LaunchOperation> launch;
    int requests = 0, launches = 0;

    // The operation stays pending until the test calls Complete on it through the request member.
    // A second call replaces that member, so it refers to the latest request only.
    std::shared_ptr<sdk::review::RequestOperation> RequestReviewFlow() override {
        ++requests;
        request = std::make_shared<sdk::review::RequestOperation>();
        return request;
    }
    std::shared_ptr<sdk::review::LaunchOperation> LaunchReviewFlow(const sdk::review::ReviewInfo&) override {
        ++launches;
        launch = std::make_shared<sdk::review::LaunchOperation>();
        return launch;
    }
};

class ReviewTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene = std::make_unique<engine::Scene>();
        review = scene->Root()->AddChild("AppReviewManager")->AddComponent<AppReviewManager>();
        Frames(1);
    }
    // Owned by the scene, so it dangles once scene.reset() has run.
    AppReviewManager* review = nullptr;
};

}  // namespace

TEST_F(ReviewTest, DesktopOpensTheStorePageOnlyWhenOneIsSet) {
    for (const char* page : {"", "https://store.example.com/quibbo"}) {
        engine::System::Reset();
        log.clear();
        engine::Settings::Main().Set("store_page", page);
        review->Show();
        Frames(3);
        if (*page) {
            EXPECT_EQ(engine::System::OpenedURLs(), std::vector<std::string>{page});
        } else {
            // An empty page makes the request fail, so the launch that would open an address is
            // not reached.
            EXPECT_TRUE(engine::System::OpenedURLs().empty());
            EXPECT_TRUE(log.empty());  // a failed request says nothing
        }
    }
}

TEST_F(ReviewTest, LaunchWaitsForTheRequestAndAFailedRequestEndsTheRoutine) {
    auto slow = std::make_shared<SlowReview>();
    review->_reviewManager = slow;
    review->Show();
    Frames(3);
    EXPECT_EQ(slow->launches, 0);  // the request is still running
    slow->request->Complete(ReviewErrorCode::NO_ERROR, {"page"});
    Frames(1);
    EXPECT_EQ(slow->launches, 1);
    slow->launch->Complete(ReviewErrorCode::NO_ERROR);
    Frames(1);

    review->Show();
    // Relies on Show() having asked the service before it returned; otherwise request would still
    // be the first, already completed operation. The failure leaves two requests but still one
    // launch.
    slow->request->Complete(ReviewErrorCode::PLAY_STORE_NOT_FOUND);
    Frames(3);
    EXPECT_EQ(slow->requests, 2);
    EXPECT_EQ(slow->launches, 1);

    review->Show();  // a routine still waiting when the manager goes away ends quietly
    scene.reset();
    // The test's own pointer keeps the service and its pending operation alive after the scene is
    // gone, so a late completion can be tried.
    slow->request->Complete(ReviewErrorCode::NO_ERROR, {"page"});
    engine::Scheduler::Main().RunDue(0);
    EXPECT_EQ(slow->launches, 1);
}

namespace {

class ThrowingServices : public sdk::services::IEngineServices {
public:
    bool later = false;
    std::string environment;
    engine::Task<> Initialize(sdk::services::InitializationOptions options) override {
        environment = options.EnvironmentName();
        // Chooses between a throw at the start and one after a suspension, since a caller may
        // handle only one of them properly.
        if (later) co_await engine::NextFrame{};
        throw std::runtime_error("no services");
    }
};

class ServicesInitTest : public game_test::GameFixture {
protected:
    void TearDown() override {
        // The installed services outlive a test, so the throwing double is removed before the next
        // one.
        sdk::services::SetEngineServices(nullptr);
        GameFixture::TearDown();
    }
};

}  // namespace

TEST_F(ServicesInitTest, LoadCompletesWhateverTheServicesDo) {
    for (bool later : {false, true}) {
        auto services = std::make_shared<ThrowingServices>();
        services->later = later;
        sdk::services::SetEngineServices(services);
        scene = std::make_unique<engine::Scene>();
        auto* manager = scene->Root()->AddChild("ServicesInitManager")->AddComponent<ServicesInitManager>();
        engine::Task<> load = manager->Load();
        // Enough for both passes: with later set, the throw comes only after a frame has gone by.
        Frames(2);
        ASSERT_TRUE(load.IsDone()) << later;
        EXPECT_FALSE(load.IsFaulted()) << later;
        EXPECT_EQ(services->environment, "production");
        scene.reset();
    }
    // The game still reaches the consent form and the welcome screen.
    sdk::services::SetEngineServices(std::make_shared<ThrowingServices>());
    ASSERT_TRUE(StartGame());
    EXPECT_FALSE(LogContains("no services"));  // dropped without a word
}

namespace {
class RateTheAppTest : public game_test::GameFixture {};
}  // namespace

TEST_F(RateTheAppTest, MenuEntrySendsItsEventsWhateverTheReviewService) {
    for (const char* page : {"", "https://store.example.com/quibbo"}) {
        engine::System::Reset();
        engine::Settings::Main().Set("store_page", page);
        ASSERT_TRUE(StartGame());
        // Drops the start-up lines, so that the search for "review" sees only what the click
        // wrote.
        log.clear();
        GameScene::Instance->SlidePanel->OnRateTheAppClick();
        Frames(3);
        const auto& events = AnalyticsManager::LoggedEvents();
        // Exactly one in the second pass too, so the first game's events must not carry over.
        EXPECT_EQ(std::count(events.begin(), events.end(), "rate_the_app"), 1) << page;
        EXPECT_EQ(engine::System::OpenedURLs().size(), *page ? 1u : 0u) << page;
        if (!*page) {
            EXPECT_FALSE(LogContains("review")) << "a failed request says nothing";
        }
        StopGame();
    }
    engine::System::Reset();
}
