/*
 * Runs the start-up chain from an empty or prepared data directory to the welcome screen and
 * checks the configuration, preferences, record files, analytics events and log it leaves behind.
 * A test either calls StartGame(), or calls BuildScene(), sets a fetch result or breaks a manager,
 * and then steps frames until WelcomeShown(). Stopping and starting again on the same dataDir acts
 * as a relaunch, while swapping in a new TempDataDir acts as a fresh install. Other tests go on to
 * the buttons of the welcome screen, the state dump, the gears, and the frame in which each stage
 * or preference write happens.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app_services_double.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/pref_store.h"
#include "engine/io/record_file.h"
#include "engine/platform/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "game/boot/dump.h"
#include "game/boot/main.h"
#include "game/boot/preload_scene.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/game_scene.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/app_services_manager.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game/state/reward_ledger.h"
#include "game/state/storage_manager.h"
#include "game/state/time_text.h"
#include "game/ui/localization_manager.h"
#include "game_fixture.h"

using namespace game;
using Events = std::vector<std::string>;

namespace {

// Helpers over the game's global state. events() and local() return references to live data, so
// local() needs a loaded record, and a change made through it alters the running game. Take a copy
// where the state must stay untouched.
class StartupTest : public game_test::GameFixture {
protected:
    const Events& events() { return AnalyticsManager::LoggedEvents(); }
    int Count(const std::string& event) {
        return static_cast<int>(std::count(events().begin(), events().end(), event));
    }
    LocalData& local() { return *Config::Instance().LocalData; }
    std::optional<std::string> FileBytes(const char* name) { return engine::ReadRecordFile(dataDir->File(name)); }
    // Writes the encoded record straight to the file it names, without StorageManager, so the next
    // start finds it as if an earlier run had saved it.
    void WriteRecord(const LocalData& d) { engine::WriteFileAtomic(dataDir->File(d.FileName()), EncodeRecord(d)); }
    void WriteRecord(const RemoteData& d) { engine::WriteFileAtomic(dataDir->File(d.FileName()), EncodeRecord(d)); }
    // A start after an earlier one (its preference entries and records are in place).
    void StartOnce() {
        ASSERT_TRUE(StartGame());
        StopGame();
    }
    // Sets a second field besides the coins, so comparing whole records covers more than the
    // starting amount.
    static RemoteData Fetched(int startingCoins) {
        RemoteData r;
        r.StartingCoinAmount = startingCoins;
        r.QuickSolveCost = 99;
        return r;
    }
    // A touch on the node's centre, as a player's tap or a script's "tap PATH".
    void Tap(const std::string& path) {
        // The tap goes in as input at the node's position and does not call the button directly,
        // so where the button sits in the scene matters too. The path and the component are
        // checked first so that a wrong path is named in the failure.
        engine::Node* node = scene->Find(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_NE(node->GetComponent<engine::Button>(), nullptr) << path;
        engine::Input::Tap(*scene, node->WorldRect().Center());
    }
};

}  // namespace

TEST_F(StartupTest, FirstLaunchOnAnEmptyDataDirReachesWelcomeWithStartingCoins) {
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(local().CoinCount, 100);
    // The second argument is the fallback for a missing entry. Here and in the checks below it is
    // the opposite of the expected value, so an entry that was never written fails the check.
    EXPECT_FALSE(Prefs().GetKey(PrefKeys::FIRST_LAUNCH, true));
    EXPECT_TRUE(Prefs().GetKey(PrefKeys::ORVEL_COIN_RETRIEVE, false));
    EXPECT_EQ(events(), (Events{"session_start", "new_player", "game_started"}));
    EXPECT_TRUE(Prefs().GetKey(PrefKeys::CONSENT_SHOWN, false));
    EXPECT_TRUE(Prefs().GetKey(PrefKeys::AD_TERMS_GRANTED, false));
    // A first launch stores the same time in both entries. On later starts the started time moves
    // on while the idle time keeps its old value.
    EXPECT_EQ(Prefs().GetKey<std::string>(PrefKeys::GAME_STARTED_TIME),
              Prefs().GetKey<std::string>(PrefKeys::IDLE_TIME));
    EXPECT_TRUE(LogContains("~~~~> All task done"));
    // No fetch came back, so only the player's record is written.
    EXPECT_EQ(FileBytes("vyk_local_data_5.dat"), EncodeRecord(local()));
    EXPECT_FALSE(FileBytes("vyk_fire_remote_data_3.dat"));
    // The chain removed its handler at its end.
    EXPECT_EQ(PreloadScene::OnConsentComplete.Count(), 0u);
    EXPECT_EQ(Main::TargetFrameRate(), 60);

    // Spend some coins; the next start keeps them and grants nothing, even with a
    // fetched starting amount.
    local().CoinCount = 40;
    // Saved explicitly so that the 40 coins are on disk before the game is stopped; the next start
    // has only the files to go by.
    StorageManager::Instance->SaveLocalData();
    StopGame();
    BuildScene();
    // The fetch result is set after the scene is built and before its first frame, so it is in
    // place before the app services stage can ask for it.
    game_test::ServeRemoteRecord(Fetched(250));
    // At most 60 frames, so a chain that never finishes fails at the following assertion instead
    // of looping forever.
    for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);
    ASSERT_TRUE(WelcomeShown());
    EXPECT_EQ(local().CoinCount, 40);
    // The list holds only this run's events, and new_player is missing because the first launch is
    // already over.
    EXPECT_EQ(events(), (Events{"session_start", "game_started"}));
}

TEST_F(StartupTest, FetchedStartingAmountIsGrantedAndTheRemoteRecordStored) {
    BuildScene();
    game_test::ServeRemoteRecord(Fetched(250));
    for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);
    ASSERT_TRUE(WelcomeShown());
    // The fetched amount takes the place of the default 100 and is not added to it, which would
    // give 350.
    EXPECT_EQ(local().CoinCount, 250);
    EXPECT_EQ(Count("new_player"), 1);
    EXPECT_EQ(FileBytes("vyk_fire_remote_data_3.dat"), EncodeRecord(Fetched(250)));
    EXPECT_EQ(FileBytes("vyk_local_data_5.dat"), EncodeRecord(local()));
}

TEST_F(StartupTest, RemoteRecordIsRewrittenOnlyAfterAFetchInThisRun) {
    // An earlier complete start clears the first-launch flag, so the three starts below are
    // ordinary later starts.
    StartOnce();
    RemoteData stored = Fetched(300);
    WriteRecord(stored);
    // These bytes are the reference for both starts that must leave the file alone.
    auto before = FileBytes("vyk_fire_remote_data_3.dat");

    ASSERT_TRUE(StartGame());  // no fetch: the stored record is used and left alone
    EXPECT_EQ(*Config::Instance().RemoteData, stored);
    EXPECT_EQ(FileBytes("vyk_fire_remote_data_3.dat"), before);
    StopGame();

    BuildScene();  // a fetch that fails: still left alone
    game_test::FailRemoteFetch();
    for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);
    ASSERT_TRUE(WelcomeShown());
    EXPECT_EQ(FileBytes("vyk_fire_remote_data_3.dat"), before);
    StopGame();

    BuildScene();  // a fetch that comes back replaces it
    game_test::ServeRemoteRecord(Fetched(500));
    for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);
    ASSERT_TRUE(WelcomeShown());
    // Only this third start had a successful fetch, so only here does the file change, from the
    // record with 300 to the one with 500.
    EXPECT_EQ(FileBytes("vyk_fire_remote_data_3.dat"), EncodeRecord(Fetched(500)));
}

TEST_F(StartupTest, LaterStartWithTheLocalRecordDeletedDoesNotGrantAgain) {
    StartOnce();
    // Only the record goes; the preference that marks the first launch as done survives. The grant
    // must depend on that preference, so a missing record gives the default 100 and not the
    // fetched 250.
    std::filesystem::remove(dataDir->File("vyk_local_data_5.dat"));
    BuildScene();
    game_test::ServeRemoteRecord(Fetched(250));
    for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);
    ASSERT_TRUE(WelcomeShown());
    EXPECT_EQ(local().CoinCount, 100);  // the record's default, not the starting amount
    EXPECT_EQ(Count("new_player"), 0);
}

TEST_F(StartupTest, ReturnAfterThreeDays) {
    struct Case {
        const char* name;
        std::optional<std::string> previousStart;
        bool returned;
    };
    // Times are in seconds and the limit of three days is inclusive: 3 * 86400 = 259200 s counts
    // as a return, while 2 days 23 hours, 255600 s, does not. A missing, unreadable or future
    // start never counts.
    const int64_t hour = 3600, day = 24 * hour;
    const Case cases[] = {
        {"no previous start", std::nullopt, false},
        {"3 days 1 hour", TimeText(now - 3 * day - hour), true},
        {"exactly 3 days", TimeText(now - 3 * day), true},
        {"2 days 23 hours", TimeText(now - 2 * day - 23 * hour), false},
        {"an older culture's form", "6/11/2026 11:00:00 AM", true},
        {"unparsable text", std::string("someday"), false},
        {"a start in the future", TimeText(now + 5 * day), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is its own install: the game stops before its directory is swapped, and the
        // previous start is stored only after SetDataDir points the preferences at the new one.
        // The clock is set back to now because the frames of the preceding start moved it on.
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        engine::Clock::Main().SetNow(now);
        if (c.previousStart) Prefs().SetKey(PrefKeys::GAME_STARTED_TIME, *c.previousStart);
        log.clear();
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(Count("day_three_returned"), c.returned ? 1 : 0);
        // The entry now holds this start, within the frames the start took.
        auto stored = ParseTimeText(Prefs().GetKey<std::string>(PrefKeys::GAME_STARTED_TIME));
        ASSERT_TRUE(stored);
        EXPECT_NEAR(static_cast<double>(*stored), static_cast<double>(now), 2.0);
        // An empty optional compares unequal to a string, so the case without a previous start
        // simply skips this check.
        if (c.previousStart == std::string("someday")) {
            EXPECT_TRUE(LogContains("\"someday\" is not a time"));
        }
    }
}

TEST_F(StartupTest, IdleTimeKeepsItsValue) {
    Prefs().SetKey(PrefKeys::IDLE_TIME, "2020-01-01 08:00:00");
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Prefs().GetKey<std::string>(PrefKeys::IDLE_TIME), "2020-01-01 08:00:00");
}

TEST_F(StartupTest, StagesRunInOrderAndTheChainBeginsInsideTheConsentGate) {
    ASSERT_TRUE(StartGame());
    const char* stages[] = {"attribution",     "app services",  "adverts",      "level packs",
                            "interface texts", "first launch",  "legacy coins", "game started event",
                            "return test",     "start time",    "idle time",    "remote record",
                            "cloud read",      "welcome screen"};
    // Starting at -1 lets the first stage be found at index 0. Each later stage must then come
    // strictly after the one before it.
    int last = -1;
    for (const char* stage : stages) {
        int at = LogIndex(std::string("start-up: ") + stage);
        EXPECT_GT(at, last) << stage;
        last = at;
    }
    // Consent was not required, so the first stage had begun before "session_start".
    EXPECT_LT(LogIndex("start-up: attribution"), LogIndex("analytics: session_start"));
    EXPECT_LT(LogIndex("analytics: session_start"), LogIndex("start-up: app services"));
    // The welcome screen is logged like a stage but comes after the line that reports the chain as
    // done.
    EXPECT_LT(LogIndex("~~~~> All task done"), LogIndex("start-up: welcome screen"));
}

TEST_F(StartupTest, AFailingStageIsLoggedByNameAndTheChainGoesOn) {
    // breakIt runs on the built scene before its first frame, when the managers exist but no stage
    // has used them yet.
    struct Case {
        const char* name;
        const char* stage;
        std::function<void(engine::Scene&)> breakIt;
    };
    // One case throws inside the fetch and the other three remove the manager a stage depends on.
    // Both kinds of failure must be reported under the stage's name without ending the chain.
    const Case cases[] = {
        {"app services throw", "app services",
         [](engine::Scene&) { game_test::ThrowInRemoteFetch("remote config exploded"); }},
        {"catalogue missing", "level packs", [](engine::Scene& s) { s.Find("Managers/JsonManager")->Destroy(); }},
        {"texts missing", "interface texts",
         [](engine::Scene& s) { s.Find("Managers/LocalizationManager")->Destroy(); }},
        {"cloud missing", "cloud read", [](engine::Scene& s) { s.Find("Managers/SyncManager")->Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        log.clear();
        BuildScene();
        c.breakIt(*scene);
        for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);
        EXPECT_TRUE(WelcomeShown());
        EXPECT_TRUE(LogContains(std::string("start-up stage \"") + c.stage + "\"")) << testing::PrintToString(log);
        // Everything after the failed stage still ran.
        EXPECT_EQ(events(), (Events{"session_start", "new_player", "game_started"}));
        // None of the cases delivers a fetched record, so the first-launch grant is the default
        // amount.
        EXPECT_EQ(local().CoinCount, 100);
        EXPECT_TRUE(LogContains("~~~~> All task done"));
    }
}

TEST_F(StartupTest, CorruptRecordsAtStartGiveDefaultsAndStillReachWelcome) {
    // A complete earlier start puts the preferences in place, so only the two record files are
    // damaged and the claims can be recovered.
    StartOnce();
    for (const char* name : {"vyk_local_data_5.dat", "vyk_fire_remote_data_3.dat"})
        std::ofstream(dataDir->File(name), std::ios::binary) << "not a record at all";
    ASSERT_TRUE(StartGame());
    // The defaults, with the reward claims taken from the preferences that survived.
    LocalData read = local();
    // The claims are checked and then cleared on the copy, because a default record has none and
    // the comparison of whole records would fail. The live record is not touched.
    EXPECT_EQ(read.Claims.count(ledger::kLedger), 1u);
    read.Claims.clear();
    EXPECT_EQ(read, LocalData{});
    EXPECT_EQ(*Config::Instance().RemoteData, RemoteData{});
    // The unreadable files are kept under a .corrupt name, so their bytes are not lost when new
    // records are saved.
    EXPECT_TRUE(engine::FileExists(dataDir->File("vyk_local_data_5.dat.corrupt")));
    EXPECT_TRUE(engine::FileExists(dataDir->File("vyk_fire_remote_data_3.dat.corrupt")));
}

TEST_F(StartupTest, PlayButtonsChooseThePackClickAndSlideTheBannerAfter) {
    struct Case {
        const char* button;
        LangType language;
        LevelType pack;
    };
    // The language differs between cases because it decides only the play button's pack: DE opens
    // DE and EN opens EN. A yearly button opens its own pack whatever the language, as with FR and
    // 2017.
    const Case cases[] = {
        {"WelcomeScene/PlayButton", LangType::DE, LevelType::DE},
        {"WelcomeScene/PlayButton", LangType::EN, LevelType::EN},
        {"WelcomeScene/BestOf2016Button", LangType::DE, LevelType::BEST_OF_2016},
        {"WelcomeScene/BestOf2017Button", LangType::FR, LevelType::BEST_OF_2017},
        {"WelcomeScene/BestOf2019Button", LangType::EN, LevelType::BEST_OF_2019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        LocalData player;
        player.Language = c.language;
        WriteRecord(player);
        GameData progress(c.pack);
        // A pack without a record starts at index 0, so finding 12 after the tap shows that this
        // file was read.
        progress.GameIndex = 12;
        engine::WriteFileAtomic(dataDir->File(progress.FileName()), EncodeRecord(progress));
        ASSERT_TRUE(StartGame());
        // Cleared after the start, so index 0 below means that the click is the first thing the
        // tap logs.
        log.clear();

        Tap(c.button);
        EXPECT_EQ(Config::Instance().CurrentLevelType, c.pack);
        ASSERT_TRUE(Config::Instance().GameData);
        EXPECT_EQ(Config::Instance().GameData->GameIndex, 12);  // the pack's record is loaded before the slide
        EXPECT_EQ(LogIndex("sound: Click"), 0);
        EXPECT_FALSE(AdvertManager::Instance->IsBannerShown());

        // The slide is still under way at 12 * 0.02 = 0.24 s and must be over by 15 * 0.02 = 0.30
        // s. The banner may appear only after it, so a change to the slide's duration needs new
        // frame counts here.
        Frames(12, 0.02f);  // 0.24 s
        EXPECT_FALSE(AdvertManager::Instance->IsBannerShown());
        Frames(3, 0.02f);
        EXPECT_TRUE(AdvertManager::Instance->IsBannerShown());
        engine::Node* welcome = WelcomeScene::Instance->GetNode();
        engine::Node* puzzle = GameScene::Instance->GetNode();
        EXPECT_TRUE(welcome->ActiveSelf());  // slid out, still active
        EXPECT_FLOAT_EQ(welcome->AnchoredPosition().x, -800);
        EXPECT_FLOAT_EQ(puzzle->AnchoredPosition().x, 0);
    }
}

TEST_F(StartupTest, DumpShowsScreenStateAndPreferences) {
    BuildScene();
    // The dump is taken before any frame has run, so it must already give valid JSON at this
    // point.
    auto before = nlohmann::json::parse(DumpGameState());
    EXPECT_EQ(before["screen"], "preload");
    for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);

    auto state = nlohmann::json::parse(DumpGameState());
    EXPECT_EQ(state["screen"], "welcome");
    EXPECT_EQ(state["coins"], 100);
    EXPECT_EQ(state["language"], "EN");
    EXPECT_EQ(state["stopAd"], 0);
    EXPECT_EQ(state["pack"], "EN");
    // A pack is already named from the language, but no pack record is loaded until a play button
    // is tapped, so the index is null. After the tap below it is 0.
    EXPECT_TRUE(state["gameIndex"].is_null());
    EXPECT_EQ(state["prefs"]["qbo_first_install4"], "False");
    EXPECT_EQ(state["prefs"]["qbo_orvel_coin_retrive4"], "True");
    // The dump must list the whole preference store, with no entry left out or added.
    EXPECT_EQ(state["prefs"].size(), engine::PrefStore::Main().Entries().size());

    Tap("WelcomeScene/BestOf2018Button");
    // 20 * 0.02 = 0.4 s, longer than the slide, so the puzzle screen has taken over.
    Frames(20, 0.02f);
    state = nlohmann::json::parse(DumpGameState());
    EXPECT_EQ(state["screen"], "puzzle");
    EXPECT_EQ(state["pack"], "BEST_OF_2018");
    EXPECT_EQ(state["gameIndex"], 0);
}

TEST_F(StartupTest, GearsTurnTwentyDegreesPerSecondTheSameWay) {
    BuildScene();
    PreloadScene* preload = PreloadScene::Instance;
    ASSERT_TRUE(preload->SmallGear && preload->BigGear);
    Frames(1, 0.5f);  // the first frame runs Start, then Update
    // The angles are read after the first frame, so whatever that frame did is left out and only
    // the second one is measured.
    float small0 = preload->SmallGear->RotationZ(), big0 = preload->BigGear->RotationZ();
    Frames(1, 0.5f);
    // 20 degrees per second over 0.5 s is 10 degrees. Both differences are negative, so the gears
    // turn in the same direction.
    EXPECT_FLOAT_EQ(preload->SmallGear->RotationZ() - small0, -10);
    EXPECT_FLOAT_EQ(preload->BigGear->RotationZ() - big0, -10);
}

// A stage that ends lets the next one start in that same frame: the stages that wait
// one frame of their own follow each other frame by frame, and the welcome screen
// shows in the frame the last of them ends.
TEST_F(StartupTest, EachStageStartsInTheFrameThePreviousOneEnds) {
    BuildScene();
    std::map<std::string, int> startedIn;  // stage -> frame its "start-up:" line was logged in
    for (int frame = 1; frame <= 60 && !WelcomeShown(); ++frame) {
        // Remembers the log's length before the frame, so only the lines added during it are given
        // its number. The prefix "start-up: " has 10 characters, hence substr(10), and emplace
        // keeps the first frame if a stage is logged again.
        size_t seen = log.size();
        Frames(1);
        for (size_t i = seen; i < log.size(); ++i)
            if (log[i].rfind("start-up: ", 0) == 0) startedIn.emplace(log[i].substr(10), frame);
    }
    ASSERT_TRUE(WelcomeShown());
    // Presence is checked first, because operator[] would quietly insert frame 0 for a stage that
    // was never logged.
    for (const char* stage : {"attribution", "adverts", "level packs", "welcome screen"})
        ASSERT_TRUE(startedIn.count(stage)) << stage;
    // Attribution, adverts and the level packs each take exactly one frame.
    EXPECT_EQ(startedIn["adverts"] + 1, startedIn["level packs"]);
    // If the adverts start in frame 5, the level packs start in 6 and the welcome screen in 7. The
    // stages between the level packs and the welcome screen must therefore not use up a frame of
    // their own.
    EXPECT_EQ(startedIn["level packs"] + 1, startedIn["welcome screen"]);
    EXPECT_EQ(startedIn["attribution"] + 1, startedIn["app services"]);
}

namespace {

// The keys in the preference file, as another program reading it sees them.
std::set<std::string> KeysOnDisk(const std::string& path) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    // Each call opens its own read-only connection, so it sees what has been committed to the file
    // and not what PrefStore still holds in memory. A file or table that isn't there gives an
    // empty set.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // SQLite accepts a null statement here, so this is also right after a failed prepare.
        sqlite3_finalize(stmt);
    }
    // Closed after a failed open too, since SQLite usually hands back a handle even then, and
    // closing a null one does nothing.
    sqlite3_close(db);
    return keys;
}

}  // namespace

// A first start writes its preferences in several frames (adverts, first launch, start
// times); they reach the file together, in the frame the chain's last writing stage
// ends, when the starting coins are already on disk. Only the consent answers go
// first, when they are given.
TEST_F(StartupTest, TheStartUpsPreferencesReachTheFileTogetherAfterTheStartingCoins) {
    const std::string path = dataDir->File(engine::PrefStore::kFileName);
    BuildScene();
    // Keys already on disk once the scene is built are not part of what the chain writes, so they
    // are left out below.
    const std::set<std::string> before = KeysOnDisk(path);
    std::map<std::string, int> arrivedIn;
    for (int frame = 1; frame <= 60 && !WelcomeShown(); ++frame) {
        Frames(1);
        // The file is read once after each frame, so an arrival is known to the frame but not to
        // the order within it.
        const std::set<std::string> onDisk = KeysOnDisk(path);
        for (const std::string& key : onDisk) {
            // Only a key's first appearance counts; later rewrites of its value do not change the
            // recorded frame.
            if (before.count(key) || arrivedIn.count(key)) continue;
            arrivedIn[key] = frame;
            // With the flag on disk but no coins saved, a run that ended there would never get its
            // grant, because the next start no longer counts as a first launch.
            if (key == "qbo_first_install4") {
                EXPECT_TRUE(FileBytes("vyk_local_data_5.dat")) << "the flag is cleared before the coins are saved";
            }
        }
    }
    ASSERT_TRUE(WelcomeShown());
    ASSERT_TRUE(arrivedIn.count("qbo_first_install4"));
    // Several keys must have arrived, or the comparison below would say little about them arriving
    // together.
    ASSERT_GE(arrivedIn.size(), 3u);
    for (const auto& [key, frame] : arrivedIn) {
        // The consent answers may reach the file earlier or in the same frame; every other key
        // must arrive in exactly the flag's frame.
        const bool answer =
            key == "qbo_privacy_terms_granted4" || key == "qbo_ad_terms_granted4" || key == "qbo_consent_shown4";
        if (answer)
            EXPECT_LE(frame, arrivedIn["qbo_first_install4"]) << key;
        else
            EXPECT_EQ(frame, arrivedIn["qbo_first_install4"]) << key;
    }
    // At the welcome screen no entry may be waiting in memory alone, so the file and the store
    // hold the same number of keys.
    EXPECT_EQ(KeysOnDisk(path).size(), engine::PrefStore::Main().Entries().size());
}
