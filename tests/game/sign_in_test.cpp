// Achievements over the game-services platform, the social login of the side menu and
// the account dialog, in the running game with the desktop's local services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/io/assets_dir.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/clock.h"
#include "engine/platform/settings.h"
#include "engine/ui/text.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/game_scene.h"
#include "game/services/analytics_manager.h"
#include "game/services/gcach_ids.h"
#include "game/services/signout_dialog.h"
#include "game/services/social_login_manager.h"
#include "game/services/social_manager.h"
#include "game/state/config.h"
#include "game/state/sync_manager.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/slide_panel.h"
#include "game_fixture.h"
#include "sdk/game_services/local_game_services.h"

using namespace game;

namespace {

// Takes the place of the game-services platform and answers each callback before the call returns.
// signInWorks decides both the sign-in and the result of each report, and an id is noted even when
// its report fails.
class RecordingServices : public sdk::game_services::IGameServices {
public:
    bool signInWorks = true;
    std::vector<std::string> reported;
    void Activate() override {}
    void Authenticate(std::function<void(bool)> callback) override { callback(signInWorks); }
    void LoadAchievements(std::function<void(const std::vector<sdk::game_services::Achievement>&)> callback) override {
        // An empty list: the platform knows of no achievement, unlocked or not.
        callback({});
    }
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> callback) override {
        EXPECT_EQ(percent, 100.0);
        reported.push_back(id);
        callback(signInWorks);
    }
};

// Notes the account fields the deletion request goes out with.
class RecordingSync : public SyncManager {
public:
    std::vector<std::string> deletedFor;
    // Reads the record at the moment of the call. With the fields already cleared by a logout the
    // entry would be "-" and not "fb-player-42", which is how the order of the two steps shows.
    void Delete() override {
        const auto& local = Config::Instance().LocalData;
        deletedFor.push_back(local->AuthPlatform + "-" + local->UserId);
    }
};

// Doesn't start the game in SetUp, because the tests first choose settings such as account_id that
// count at the start. Settings are cleared before and after each test, so an account set in one
// can't log the next one in.
class SignInTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
        engine::Settings::Main().Clear();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::Settings::Main().Clear();
    }
    SocialLoginManager& login() { return *SocialLoginManager::Instance; }
    LocalData& local() { return *Config::Instance().LocalData; }
};

}  // namespace

TEST_F(SignInTest, StreakAchievementsAreReportedOnEveryQualifyingSolveWhateverTheSignIn) {
    // The achievement's own identifier serves as the setting's key, and the value set here is what
    // must reach the platform in its place.
    engine::Settings::Main().Set(GCACHIds::achievement_loves_emojis, "CgkIconfigured0003");
    for (bool signInWorks : {true, false}) {
        SCOPED_TRACE(signInWorks ? "signed in" : "sign-in failed");
        // Shared between the test and SocialManager, so the list of reports stays readable
        // whatever the manager does with its copy. A new one for each pass starts with an empty
        // list.
        auto services = std::make_shared<RecordingServices>();
        services->signInWorks = signInWorks;
        BuildScene();
        // Put in after the scene is built but before any of the frames below run, so that the
        // sign-in logged there goes to this object.
        SocialManager::Instance->Services = services;
        Frames(40);
        EXPECT_EQ(LogCount(signInWorks ? "Authenticated, checking achievements" : "Failed to authenticate"), 1);
        ASSERT_TRUE(WelcomeShown());
        OpenPuzzle();
        for (int i = 0; i < 2; ++i) {
            // Set back to 4 before each solve, so both solves start from the same streak and both
            // must report.
            Prefs().SetKey(PrefKeys::SOLVE_STREAK_NO_HINT, 4);
            GameScene::Instance->LoadLevel();
            GameScene::Instance->PuzzleSolved();
        }
        // Two equal entries: the game doesn't hold back a repeated report, nor one after a failed
        // sign-in.
        EXPECT_EQ(services->reported, (std::vector<std::string>{"CgkIconfigured0003", "CgkIconfigured0003"}));
        SocialManager::Instance->UnlockAchievement(GCACHIds::achievement_dedicated);
        EXPECT_EQ(services->reported.back(), "QBOACH000000000002");  // the game's own identifier
        // Two reports from the solves and one from the direct unlock above.
        EXPECT_EQ(LogCount(signInWorks ? "Successfully reported achievement progress" : "Failed to report achievement"),
                  3);
        StopGame();
        log.clear();
    }
}

// Each run builds a new services object over the same data folder, as a restart would. "A" is
// reported twice in each run: the first report of run 0 shows a toast, its repeat doesn't, and run
// 1 shows none because the unlock was read back from the file.
TEST_F(SignInTest, TheDesktopServicesKeepUnlockedAchievementsAndToastOnlyTheFirstTime) {
    engine::Node root("Root");
    for (int run = 0; run < 2; ++run) {
        sdk::game_services::LocalGameServices services(
            {"A", "B"}, &root, [](const std::string& id) { return "Erfolg freigeschaltet: " + id; });
        services.Activate();
        for (int i = 0; i < 2; ++i) services.ReportProgress("A", 100.0, [](bool ok) { EXPECT_TRUE(ok); });
        size_t toasts = 0;
        // Adds one for each child named "Toast", so two toasts for one unlock would be noticed.
        for (size_t i = 0; i < root.ChildCount(); ++i) toasts += root.Child(i)->Name() == "Toast";
        EXPECT_EQ(toasts, run == 0 ? 1u : 0u);
        if (engine::Node* toast = root.FindChild("Toast")) {  // it names the achievement
            EXPECT_EQ(toast->FindChild("Text")->GetComponent<engine::Text>()->GetText(), "Erfolg freigeschaltet: A");
        }
        while (root.ChildCount()) root.Child(0)->Destroy();
        std::vector<sdk::game_services::Achievement> got;
        services.LoadAchievements([&](const auto& list) { got = list; });
        // Both known ids come back in the order given, also the one never unlocked. An ASSERT,
        // since the next lines index the list.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].completed);
        EXPECT_FALSE(got[1].completed);
    }
    // A broken file starts again with nothing unlocked.
    ASSERT_TRUE(engine::WriteFileAtomic(dataDir->File(sdk::game_services::LocalGameServices::kFileName), "{oops"));
    // Needs neither a node for toasts nor a text for them, as nothing is reported here.
    sdk::game_services::LocalGameServices fresh({"A"}, nullptr, nullptr);
    fresh.Activate();
    EXPECT_TRUE(fresh.Completed().empty());
    EXPECT_EQ(LogCount("is not a list"), 1);
}

// Plants the account "old" on "fb" before each login, so the three outcomes can be told apart: a
// login replaces it, a cancel empties it, and a login that isn't set up leaves it alone.
TEST_F(SignInTest, TheMenuLoginSignsInReadsTheCloudAndGoesHomeOrClearsTheFieldsWhenCancelled) {
    struct Case {
        const char* name;
        const char* accountId;  // setting; "" for none
        bool cancel;
        const char* userId;
        const char* platform;
        bool home;
    };
    const Case cases[] = {
        {"logged in", "player-42", false, "player-42", "fb", true},
        {"cancelled", "player-42", true, "", "", false},
        {"not initialised", "", false, "old", "fb", false},  // nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Settings::Main().Clear();
        // Tests the first character: for "" the setting stays absent, which makes the "not
        // initialised" case.
        if (*c.accountId) engine::Settings::Main().Set("account_id", c.accountId);
        if (c.cancel) engine::Settings::Main().Set("account_cancel", "true");
        // A fresh folder for each case, so no saved account or progress carries over. The new path
        // must be set before StartGame, because the folder before it goes away with this
        // assignment.
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        login().Logout();  // a configured account starts logged in
        local().UserId = "old";
        local().AuthPlatform = "fb";
        SlidePanel& menu = *GameScene::Instance->SlidePanel;
        menu.Show();
        Frames(20);
        EXPECT_TRUE(menu.FacebookLogin->ActiveSelf());
        menu.OnFacebookLogin();
        Frames(30);
        EXPECT_EQ(local().UserId, c.userId);
        EXPECT_EQ(local().AuthPlatform, c.platform);
        // A puzzle scene more than half a unit off centre has slid away to the welcome screen.
        const bool home = std::abs(GameScene::Instance->GetNode()->AnchoredPosition().x) > 0.5f;
        EXPECT_EQ(home, c.home);
        // Whichever way the login ends, game time must run at normal speed again.
        EXPECT_EQ(engine::Clock::Main().TimeScale(), 1.0f);
        const auto& events = AnalyticsManager::LoggedEvents();
        // Only a completed login is logged. The first case logs one and the next expects none, so
        // the count has to begin anew with each start.
        EXPECT_EQ(std::count(events.begin(), events.end(), "facebook_login"), c.home ? 1 : 0);
        EXPECT_EQ(LogCount("User cancelled login"), c.cancel ? 1 : 0);
        StopGame();
        log.clear();
    }
    // A configured account starts logged in; a logout and a login both last into the
    // next start, and the menu offers what fits.
    engine::Settings::Main().Clear();
    engine::Settings::Main().Set("account_id", "player-42");
    // Each pass checks what the pass before left behind and then flips it. The configured account
    // starts logged in and is logged out; the second start must stay logged out despite the
    // setting and logs in; the third must find that login.
    for (bool loggedIn : {true, false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        ASSERT_TRUE(StartGame());
        Frames(2);
        EXPECT_EQ(login().LoggedIn(), loggedIn);
        EXPECT_EQ(local().UserId, loggedIn ? "player-42" : "");
        EXPECT_EQ(local().AuthPlatform, loggedIn ? "fb" : "");
        OpenPuzzle();
        GameScene::Instance->SlidePanel->Show();
        // Exactly one of the two buttons shows, the one that fits the current state.
        EXPECT_EQ(GameScene::Instance->SlidePanel->FacebookLogout->ActiveSelf(), loggedIn);
        EXPECT_EQ(GameScene::Instance->SlidePanel->FacebookLogin->ActiveSelf(), !loggedIn);
        if (loggedIn)
            login().Logout();
        else
            login().Login();
        StopGame();
    }
}

TEST_F(SignInTest, DeletingTheCloudProgressConfirmsInTheSameDialogAndDeletesBeforeTheLogout) {
    engine::Settings::Main().Set("account_id", "player-42");
    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    // The recorder hangs in the scene like any other component, and Instance is pointed at it so
    // that the dialog's deletion reaches it.
    auto* sync = scene->Root()->AddChild("TestSync")->AddComponent<RecordingSync>();
    SyncManager::Instance = sync;
    SignoutDialog& dialog = *DialogManager::Instance->SignoutDialog;
    SlidePanel& menu = *GameScene::Instance->SlidePanel;
    // The first round ends on the second panel; the second round shows that opening the dialog
    // again brings back the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Needed in each round, since the deletion ends with a logout.
        login().Login();
        menu.Show();
        menu.OnFacebookLogout();
        Frames(30);
        ASSERT_TRUE(dialog.IsOpen());
        EXPECT_TRUE(dialog.Panel1->ActiveSelf());  // again after a deletion
        EXPECT_FALSE(dialog.Panel2->ActiveSelf());

        dialog.OnDeleteCloudProgressClick();
        EXPECT_TRUE(dialog.Panel1->ActiveSelf());  // the first panel shrinks away first
        Frames(3);
        EXPECT_TRUE(dialog.Panel1->ActiveSelf());
        // The panels change over somewhere between the 3rd and the 33rd frame after the click,
        // while the dialog itself stays open.
        Frames(30);
        EXPECT_FALSE(dialog.Panel1->ActiveSelf());
        EXPECT_TRUE(dialog.Panel2->ActiveSelf());
        EXPECT_TRUE(dialog.IsOpen());

        dialog.OnProceedClick();
        // No frame runs between the click and these checks, so the deletion, the logout and the
        // clearing of both fields have all happened within OnProceedClick.
        EXPECT_EQ(sync->deletedFor.back(), "fb-player-42");
        EXPECT_EQ(local().UserId, "");
        EXPECT_EQ(local().AuthPlatform, "");
        EXPECT_FALSE(login().LoggedIn());
        Frames(30);
        EXPECT_FALSE(dialog.GetNode()->ActiveSelf());
    }
    // Logged out, the buttons only close the dialog.
    dialog.Show(0);
    dialog.OnSignoutClick();
    dialog.Show(1);
    dialog.OnProceedClick();
    // Still one entry for each round: proceeding while logged out asks for no deletion.
    EXPECT_EQ(sync->deletedFor.size(), 2u);
    // The recorder belongs to the scene, so Instance mustn't go on pointing at it after the test.
    SyncManager::Instance = nullptr;
}
