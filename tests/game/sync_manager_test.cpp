// The cloud save against a real local service that records what it is sent.
#include "game/state/sync_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/platform/settings.h"
#include "engine/scene/node.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"
#include "game_fixture.h"
#include "support/local_http_server.h"

using namespace game;
using test_support::Answer;

namespace {

// Set as cloud_credential and expected unchanged after "Basic " in the Authorization header. The
// log checks search for this same text.
constexpr const char* kCredential = "cXZtEqAbZFWug3M2tv01RUCkMJ3aZIBjMC7aUI3wrQ6wdLevTWFdRX==";

// The server keeps each request it gets, so the tests compare paths, bodies and headers as they
// really arrived. Requests add up over a test and are not reset between cases.
class SyncTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The address and credential are in place before the game starts; a test that changes them
        // stops the game first and starts it again.
        engine::Settings::Main().Set("cloud_url", server.Url());
        engine::Settings::Main().Set("cloud_credential", kCredential);
        ASSERT_TRUE(StartGame());  // no account yet: the start-up asks nothing
        ASSERT_TRUE(server.Requests().empty());
        SignIn("10155", "fb");
    }
    // Changes the record in memory and saves nothing, so loading the local data from disk can undo
    // it.
    void SignIn(const std::string& user, const std::string& platform) {
        local().UserId = user;
        local().AuthPlatform = platform;
    }
    // Looks the record up on each call instead of keeping a reference, because loading may put
    // another one in its place.
    LocalData& local() { return *Config::Instance().LocalData; }
    StorageManager& storage() { return *StorageManager::Instance; }
    SyncManager& sync() { return *SyncManager::Instance; }
    // Writes the pack's file directly. A pack in progress gets the letter A on its first tile,
    // which later shows whether a merge kept the tray.
    void SetPack(LevelType type, int index, bool inProgress) {
        GameData d(type);
        d.GameIndex = index;
        d.Updated = inProgress;
        if (inProgress) d.TileList[0] = {"A", true, true, 0};
        storage().WriteGameData(d);
    }
    // Runs a read to its end, stepping frames as the game does. Whether the overlay
    // showed on the way is returned.
    bool RunRead(double seconds = 5) {
        engine::Task<> task = sync().Read();
        bool overlaySeen = false;
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!task.IsDone() && std::chrono::steady_clock::now() < end) {
            overlaySeen |= sync()._progressOverlay->ActiveSelf();
            Frames(1);
        }
        EXPECT_TRUE(task.IsDone()) << "the read did not end";
        EXPECT_FALSE(sync()._progressOverlay->ActiveSelf());
        EXPECT_FALSE(sync().IsBusy());
        return overlaySeen;
    }
    // Steps frames (which move the requests on) until done() holds or real time runs out.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) Frames(1);
        // Asked once more, so the result is right whether the loop ended by success or by time.
        return done();
    }
    bool StepUntilRequests(size_t n) {
        return StepUntil([&] { return server.Requests().size() >= n; });
    }
    // Looks for the word Basic as well as the credential, so a logged header is noticed even if
    // its value was shortened.
    void ExpectNoCredentialLogged() {
        for (const std::string& line : log) {
            EXPECT_EQ(line.find(kCredential), std::string::npos) << line;
            EXPECT_EQ(line.find("Basic"), std::string::npos) << line;
        }
    }
    // Made together with the fixture, so its address is already known when SetUp writes the
    // settings.
    test_support::LocalHttpServer server;
};

TEST_F(SyncTest, SaveSendsEveryValueInOrderWithTheHeaders) {
    local().CoinCount = 120;
    local().StopAd = 1;
    SetPack(LevelType::EN, 33, true);
    SetPack(LevelType::DE, 7, false);
    SetPack(LevelType::BEST_OF_2018, 2, false);  // no French file: 0
    sync().Write();
    // Write starts a request without making the manager busy, unlike a read; the request goes out
    // as frames are stepped.
    EXPECT_FALSE(sync().IsBusy());
    Frames(1);
    ASSERT_TRUE(StepUntilRequests(1));
    for (int i = 0; i < 5; ++i) Frames(1);  // the reply is handled and ignored

    auto sent = server.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, "/saveData");
    // Compared as text, so the order of the members is fixed too. EN is sent as plain pos, the
    // others with a suffix, and packs without a file send 0.
    EXPECT_EQ(sent[0].body,
              R"({"appID":"quibbo","authP":"fb","usrID":"10155","coins":120,"no_ad":1,"pos":33,"pos_de":7,)"
              R"("pos_es":0,"pos_fr":0,"pos_it":0,"pos_best_of_2016":0,"pos_best_of_2017":0,"pos_best_of_2018":2,)"
              R"("pos_best_of_2019":0})");
    EXPECT_EQ(sent[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].Header("Authorization"), std::string("Basic ") + kCredential);
    EXPECT_TRUE(LogContains(R"(/saveData {"appID":"quibbo")"));  // the body is logged, the header is not
    ExpectNoCredentialLogged();

    sync().Delete();
    Frames(1);
    ASSERT_TRUE(StepUntilRequests(2));
    // Fetched again because sent is a copy from before the delete; index 0 is still the save.
    sent = server.Requests();
    EXPECT_EQ(sent[1].path, "/deleteData");
    EXPECT_EQ(sent[1].body, R"({"appID":"quibbo","authP":"fb","usrID":"10155"})");
    EXPECT_EQ(sent[1].Header("Authorization"), std::string("Basic ") + kCredential);
}

TEST_F(SyncTest, ReadMergesTheLargerValuesAndKeepsAdRemoval) {
    struct Case {
        const char* name;
        std::string reply;
        int frBefore, coinsBefore, noAdBefore;
        int frAfter;
        bool frTilesKept;
        int coinsAfter, noAdAfter;
        bool localSaved;
    };
    // With 15 stored, a cloud position of 20 wins and the tray is dropped, as it belongs to the
    // earlier puzzle; 12 loses and the tray stays. Members are judged one by one: in the
    // out-of-range case -1, 99999999 and -5 are ignored while no_ad 1 is still taken.
    const Case cases[] = {
        {"cloud ahead in French", R"({"pos_fr":20})", 15, 120, 0, 20, false, 120, 0, false},
        {"cloud behind in French", R"({"pos_fr":12})", 15, 120, 0, 15, true, 120, 0, false},
        {"more coins in the cloud", R"({"coins":500})", 15, 120, 0, 15, true, 500, 0, true},
        {"fewer coins in the cloud", R"({"coins":80})", 15, 120, 0, 15, true, 120, 0, false},
        {"ad removal from the cloud", R"({"no_ad":1})", 15, 120, 0, 15, true, 120, 1, true},
        {"cloud never takes ad removal back", R"({"no_ad":0})", 15, 120, 1, 15, true, 120, 1, false},
        {"no positions", R"({"coins":500,"no_ad":1,"extra":"x"})", 15, 120, 0, 15, true, 500, 1, true},
        {"whole numbers written as decimals", R"({"pos_fr":16.0,"coins":121.0})", 15, 120, 0, 16, false, 121, 0, true},
        // What cannot be right is not merged; the rest still is.
        {"values out of range", R"({"pos_fr":-1,"pos":99999999,"coins":-5,"no_ad":1})", 15, 120, 0, 15, true, 120, 1,
         true},
        {"members of the wrong kind", R"({"pos_fr":"20","coins":[500],"no_ad":true})", 15, 120, 0, 15, true, 120, 0,
         false},
        {"coins past the limit", R"({"coins":1e12})", 15, 120, 0, 15, true, 120, 0, false},
        {"not an object", R"([{"coins":500}])", 15, 120, 0, 15, true, 120, 0, false},
        {"not JSON", "<html>gateway</html>", 15, 120, 0, 15, true, 120, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Respond("/getData", {200, c.reply});
        // Both records are written afresh for each case, so no merge result carries over into the
        // next one.
        SetPack(LevelType::FR, c.frBefore, true);
        local().CoinCount = c.coinsBefore;
        local().StopAd = c.noAdBefore;
        storage().SaveLocalData();
        auto savedBefore = *Config::Instance().LocalData;
        local().UserId = "10155";  // held in memory only: a merge that saves writes it too
        size_t requestsBefore = server.Requests().size();

        // The overlay must show even when the reply turns out to be useless, since that is known
        // only after waiting for it.
        EXPECT_TRUE(RunRead());

        auto sent = server.Requests();
        ASSERT_EQ(sent.size(), requestsBefore + 1);
        EXPECT_EQ(sent.back().path, "/getData");
        EXPECT_EQ(sent.back().body, R"({"appID":"quibbo","authP":"fb","usrID":"10155"})");
        GameData fr = storage().ReadGameData(LevelType::FR);
        EXPECT_EQ(fr.GameIndex, c.frAfter);
        EXPECT_EQ(fr.Updated, c.frTilesKept);
        EXPECT_EQ(fr.TileList[0].Letter, c.frTilesKept ? "A" : "");
        EXPECT_EQ(local().CoinCount, c.coinsAfter);
        EXPECT_EQ(local().StopAd, c.noAdAfter);
        // Saved exactly when something was merged.
        storage().LoadLocalData();
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, c.coinsAfter);
        EXPECT_EQ(Config::Instance().LocalData->StopAd, c.noAdAfter);
        EXPECT_EQ(*Config::Instance().LocalData == savedBefore, !c.localSaved);
        // The load above may have changed the account in memory, so the next case signs in again.
        SignIn("10155", "fb");
    }
    ExpectNoCredentialLogged();
}

TEST_F(SyncTest, FailedReadsMergeNothingAndEnd) {
    SetPack(LevelType::EN, 4, true);
    struct Case {
        const char* name;
        Answer answer;
    };
    // The replies carry larger values than the stored 100 coins and position 4, so merging one
    // despite the failure would show. The third Answer field holds the reply back.
    const Case cases[] = {
        {"server error", {500, R"({"coins":900,"pos":40})"}},
        {"refused credential", {401, R"({"coins":900})"}},
        {"no answer until the time-out", {200, R"({"coins":900})", true}},
    };
    // Far below the five seconds RunRead allows, so the held reply ends by the manager's own
    // time-out and not by the test's limit.
    sync().TimeoutSeconds = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Respond("/getData", c.answer);
        EXPECT_TRUE(RunRead());
        EXPECT_EQ(local().CoinCount, 100);
        EXPECT_EQ(storage().ReadGameData(LevelType::EN).GameIndex, 4);
        EXPECT_TRUE(storage().ReadGameData(LevelType::EN).Updated);
    }
}

TEST_F(SyncTest, NobodySignedInOrNoUsableServiceMeansNoRequest) {
    struct Case {
        const char* name;
        std::string user, url, credential;
    };
    const Case cases[] = {
        {"signed out", "", server.Url(), kCredential},
        {"no address", "10155", "", kCredential},
        {"plain http to another machine", "10155", "http://cloud.example.org", kCredential},
        {"no credential", "10155", server.Url(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopGame();
        engine::Settings::Main().Set("cloud_url", c.url);
        engine::Settings::Main().Set("cloud_credential", c.credential);
        ASSERT_TRUE(StartGame());
        // Signing in after the start keeps the start-up read out of the picture; the three calls
        // below are the ones under test.
        SignIn(c.user, "fb");
        log.clear();
        engine::Task<> read = sync().Read();
        EXPECT_TRUE(read.IsDone());  // at once, without the overlay
        EXPECT_FALSE(sync()._progressOverlay->ActiveSelf());
        sync().Write();
        sync().Delete();
        Frames(3);
        // Read, Write and Delete each meet the missing setting, yet at most one line may appear.
        // None is fine too, as for a signed-out player.
        EXPECT_LE(LogCount("cloud save:"), 1);  // a missing setting is said once
    }
    // Checked after the loop, so it covers the starts as well as the calls of all four cases.
    EXPECT_TRUE(server.Requests().empty());
}

// The start-up waits for the cloud read with frames going on, the overlay up and the
// gears turning; a configured account takes part from the first start.
TEST_F(SyncTest, StartUpReadsOnceAndMergesBeforeTheWelcomeScreen) {
    StopGame();
    // Set while the game is stopped, so the account is known from the start and the start-up read
    // is sent without SignIn.
    engine::Settings::Main().Set("account_id", "2041");
    server.Respond("/getData", {200, R"({"pos":40,"coins":900})", true});
    // The scene is built without StartGame because this start cannot finish: its reply is held,
    // and the welcome screen must stay away.
    BuildScene();
    Frames(10);
    ASSERT_TRUE(StepUntilRequests(1));
    EXPECT_FALSE(WelcomeShown());
    EXPECT_TRUE(SyncManager::Instance->_progressOverlay->ActiveInHierarchy());
    server.Respond("/getData", {200, R"({"pos":40,"coins":900})"});
    StopGame();  // the held reply is dropped with the game; start again with the answer

    BuildScene();
    ASSERT_TRUE(StepUntil([&] { return WelcomeShown(); }));
    auto sent = server.Requests();
    // Two starts, two requests: each start reads exactly once.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].body, R"({"appID":"quibbo","authP":"fb","usrID":"2041"})");
    EXPECT_EQ(local().CoinCount, 900);
    // Coins and position are already merged when the welcome screen appears, with no further
    // frames stepped.
    EXPECT_EQ(storage().ReadGameData(LevelType::EN).GameIndex, 40);
    EXPECT_FALSE(SyncManager::Instance->_progressOverlay->ActiveInHierarchy());
}

}  // namespace
