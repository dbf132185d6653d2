// Every reward flow, stopped at each of its durable writes in turn: a child process
// plays the flow and ends exactly before its K-th write (a record save, a whole-file
// write or a commit of the preferences), then the game starts again on what is on disk.
// Whatever K, the state found must be one the uninterrupted flow passes through: the
// reward still offered and nothing paid, or paid once and no longer offered. Run once
// with every save made at once (headless) and once through the background writer (the
// window), where the stop falls in the writer's thread.
#include "engine/io/crash_point.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/io/pref_store.h"
#include "engine/io/save_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "engine/ui/input.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/chest.h"
#include "game/rewards/chest_panel.h"
#include "game/rewards/chest_room_panel.h"
#include "game/rewards/daily_reward_dialog.h"
#include "game/rewards/iap_manager.h"
#include "game/rewards/idle_coin_dialog.h"
#include "game/rewards/key_panel.h"
#include "game/rewards/level_up_panel.h"
#include "game/rewards/single_chest_panel.h"
#include "game/services/advert_manager.h"
#include "game/state/config.h"
#include "game/state/reward_ledger.h"
#include "game/state/storage_manager.h"
#include "game/state/time_text.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/youtube_dialog.h"
#include "game_fixture.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Rewarded videos that are always ready and always watched to the end.
class WatchedVideos : public AdvertManager {
public:
    bool HasRewardedVideo(const std::string&) override { return true; }
    void ShowRewardedVideo(const std::string&) override { OnRewardedVideoSuccess.Raise(); }
};

constexpr uint64_t kSeed = 20270102;

class CrashPointTest : public game_test::GameFixture, public ::testing::WithParamInterface<bool> {
public:
    // The flows below drive the game through these.
    using GameFixture::Frames;
    using GameFixture::scene;
    using GameFixture::StartGame;
    bool Background() const { return GetParam(); }

    // What a restart finds.
    struct Look {
        int coins = 0;
        bool offered = false;  // the reward can still be taken
        int keys = 0;          // keys held, on the bar or in a visit under way
    };
    struct Flow {
        const char* name;
        bool firstStart = false;                       // the flow is the first start itself
        std::function<void(CrashPointTest&)> prepare;  // in the child, the puzzle screen open
        std::function<void(CrashPointTest&)> act;      // the reward, whole
        std::function<Look(CrashPointTest&)> look;     // after a restart
        std::set<int> paid;                            // what one payment may be
    };

    void Clear() {
        StopGame();
        for (const auto& e : fs::directory_iterator(dataDir->Path())) fs::remove_all(e.path());
    }
    void Start(const Flow& flow) {
        ASSERT_TRUE(StartGame());
        if (!flow.firstStart) OpenPuzzle();
    }
    void AddVideos() { scene->Root()->AddChild("Videos")->AddComponent<WatchedVideos>(); }
    GameScene& game() { return *GameScene::Instance; }
    template <class T>
    T* Screen(const char* name) {
        engine::Node* node = game().GetNode()->FindChild(name);
        return node ? node->GetComponent<T>() : nullptr;
    }
    int Coins() { return Config::Instance().LocalData->CoinCount; }
    void SolveByTaps() {
        PlayPanel& play = *game().PlayPanel;
        for (HolderTile* slot : play.AnswerPanel->HolderList())
            for (LetterTile* tile : play.TrayPanel->Tiles())
                if (!tile->Moved() && tile->Letter() == slot->Letter()) {
                    engine::Input::Tap(*scene, tile->GetNode()->WorldRect().Center());
                    break;
                }
        Frames(40);
    }

    // Runs the flow in a child; with stopAt > 0 the child ends before that write.
    // Returns the writes the flow made when it ran whole, -1 when it was stopped.
    int RunChild(const Flow& flow, int stopAt, std::vector<int>* values = nullptr) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(out[0]);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);  // the stop's own line
            engine::Log::SetSink(nullptr);
            engine::Log::SetQuiet(true);
            if (flow.firstStart) {
                flow.prepare(*this);
            } else {
                Start(flow);
                AddVideos();
                flow.prepare(*this);
            }
            engine::SaveWriter::Main().SetBackground(Background());
            engine::Random::Main().Seed(kSeed);
            const int64_t before = engine::crash_point::Writes();
            engine::crash_point::Arm(stopAt);
            flow.act(*this);
            Frames(400);  // the coins fly, the screens close
            engine::SaveWriter::Main().Flush();
            const int writes = static_cast<int>(engine::crash_point::Writes() - before);
            std::vector<int> report{writes};
            for (Chest* chest : flow.firstStart ? std::vector<Chest*>{} : game().ChestRoomPanel->ChestArray)
                report.push_back(chest->IsOpen() || chest->IsDisabled() ? chest->Value() : 0);
            if (write(out[1], report.data(), report.size() * sizeof(int)) < 0) _exit(3);
            _exit(0);
        }
        close(out[1]);
        std::vector<int> report(16, 0);
        const ssize_t got = read(out[0], report.data(), report.size() * sizeof(int));
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (stopAt > 0 && got <= 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == engine::crash_point::kExitStatus)
                << "the child did not stop at write " << stopAt;
            return -1;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (values) values->assign(report.begin() + 1, report.begin() + std::max<ssize_t>(1, got / sizeof(int)));
        return report[0];
    }

    // Starts again on what the child left and says what it finds.
    Look Restart(const Flow& flow) {
        Start(flow);
        AddVideos();
        engine::Random::Main().Seed(kSeed + 1);
        return flow.look(*this);
    }

    void Check(const Flow& flow) {
        SCOPED_TRACE(flow.name);
        // The balance before the reward: a run that stops at its first write.
        Clear();
        RunChild(flow, 1);
        const Look before = Restart(flow);
        ASSERT_TRUE(before.offered) << "the reward is not offered before it was taken";

        Clear();
        std::vector<int> values;
        const int writes = RunChild(flow, 0, &values);
        ASSERT_GT(writes, 0);
        const Look whole = Restart(flow);
        EXPECT_FALSE(whole.offered) << "the reward is still offered after it was paid";
        const bool room = flow.name == std::string("chest room");
        if (room)
            EXPECT_EQ(whole.coins - before.coins, std::accumulate(values.begin(), values.end(), 0));
        else
            EXPECT_EQ(flow.paid.count(whole.coins - before.coins), 1u) << whole.coins - before.coins;

        for (int k = 1; k <= writes; ++k) {
            SCOPED_TRACE("stopped before write " + std::to_string(k) + " of " + std::to_string(writes));
            Clear();
            RunChild(flow, k);
            const Look found = Restart(flow);
            const int paid = found.coins - before.coins;
            if (room) {
                // Keys are never lost, and the coins are those of the chests they opened.
                const int spent = before.keys - found.keys;
                ASSERT_GE(spent, 0);
                int sum = 0;
                for (int i = 0, opened = 0; i < static_cast<int>(values.size()) && opened < spent; ++i)
                    if (values[static_cast<size_t>(i)] > 0) sum += values[static_cast<size_t>(i)], ++opened;
                EXPECT_EQ(paid, sum) << spent << " keys spent";
            } else if (found.offered) {
                EXPECT_EQ(paid, 0) << "paid, and offered again";
            } else {
                EXPECT_EQ(flow.paid.count(paid), 1u) << "no longer offered, but paid " << paid;
            }
        }
    }
};

std::vector<CrashPointTest::Flow> Flows(const std::string& legacyFile) {
    using T = CrashPointTest;
    auto idle = [](T& t) { return t.Screen<IdleCoinDialog>("IdleCoinDialog"); };
    return {
        {"solve",
         false,
         [](T&) {},
         [](T& t) { t.SolveByTaps(); },
         [](T& t) {
             return T::Look{t.Coins(), Config::Instance().GameData->GameIndex == 0, 0};
         },
         {3}},
        {"level-up",
         false,
         [](T& t) {
             // A bonus of 1000 whichever gift wins, kept for the start after the stop.
             Config::Instance().RemoteData->RollForCoinsAmount = {1000, 1000, 1000, 1000};
             StorageManager::Instance->SaveRemoteData();
             GameData at(LevelType::EN);
             at.GameIndex = 9;
             StorageManager::Instance->WriteGameData(at);
             t.game().LoadLevel();
         },
         [](T& t) {
             t.SolveByTaps();
             t.game().PlayPanel->OnContinueClick();
         },
         [](T& t) {
             // Opening the puzzle screen offers a level-up left unpaid: it pays then.
             // A tray that was whole at the stop solves as it loads: the player goes on.
             if (t.game().PlayPanel->InSolvedView()) {
                 t.game().PlayPanel->OnContinueClick();
                 t.Frames(400);  // the coins fly, then the level-up opens
             }
             return T::Look{t.Coins(), Config::Instance().GameData->GameIndex == 9, 0};
         },
         {1003}},
        {"purchase",
         false,
         [](T&) {},
         [](T&) {
             const ProductInfo& info = ProductOf(ProductNames::HUGE_PACK);
             IAPManager::instance->ProcessPurchase({{info.sku, info.type, info.title, info.price}, true, "crash-1"});
         },
         [](T& t) {
             // The store delivers a purchase it was not told is complete again.
             const int before = t.Coins();
             const ProductInfo& info = ProductOf(ProductNames::HUGE_PACK);
             IAPManager::instance->ProcessPurchase({{info.sku, info.type, info.title, info.price}, true, "crash-1"});
             t.Frames(400);
             return T::Look{before, t.Coins() != before, 0};
         },
         {ProductOf(ProductNames::HUGE_PACK).coins}},
        {"daily reward",
         false,
         [](T&) {},
         [](T& t) {
             auto* daily = t.Screen<DailyRewardDialog>("DailyRewardDialog");
             daily->Show();
             daily->OnRollClick();
         },
         [](T& t) {
             return T::Look{t.Coins(), !NativeData().GetKey(PrefKeys::DAILY_CONSUMED, true), 0};
         },
         {10, 20, 30, 40}},
        {"idle coins",
         false,
         [](T&) {
             const int64_t since = engine::Clock::Main().NowSeconds() - 600;
             ledger::Mark({{ledger::kIdleSince, since}}, "test");
             NativeData().SetKey(PrefKeys::IDLE_TIME, TimeText(since));
         },
         [idle](T& t) {
             idle(t)->Show();
             idle(t)->OnWatchVideoClick();
         },
         [idle](T& t) {
             idle(t)->Show();
             const bool offered = idle(t)->CoinsEarned() >= 10;
             idle(t)->Hide();
             return T::Look{t.Coins(), offered, 0};
         },
         {13, 14}},
        {"hidden chest",
         false,
         [](T&) {
             ledger::Mark({{ledger::kHiddenChest, 1}}, "test");
             NativeData().SetKey(PrefKeys::CHEST_CONSUME_COUNTER, 1);
         },
         [](T& t) {
             ASSERT_TRUE(t.game().PlayPanel->ChestPanel->ActiveInvoke());
             t.Screen<SingleChestPanel>("SingleChestPanel")->OnWatchVideoClick();
         },
         [](T& t) {
             return T::Look{t.Coins(), NativeData().GetKey(PrefKeys::CHEST_CONSUME_COUNTER, 0) == 1, 0};
         },
         {10}},
        {"chest room",
         false,
         [](T&) {
             ledger::Mark({{ledger::kKeys, 3}}, "test");
             NativeData().SetKey(PrefKeys::KEY_CONSUME_COUNTER, 3);
         },
         [](T& t) {
             ASSERT_TRUE(t.game().PlayPanel->KeyPanel->ActiveInvoke());
             ChestRoomPanel& room = *t.game().ChestRoomPanel;
             for (int opened = 0; opened < 3; ++opened) {
                 for (Chest* chest : room.ChestArray)
                     if (chest->IsInteractable()) {
                         engine::Input::Tap(*t.scene, chest->CloseImage->GetNode()->WorldRect().Center());
                         break;
                     }
                 t.Frames(400);
             }
             ASSERT_TRUE(room.MoreKeysGO->ActiveSelf()) << "the way out shows once the keys are spent";
             room.Hide();
         },
         [](T& t) {
             const int keys = KeyPanel::KeyCount() + ChestRoomPanel::KeysLeftOver();
             return T::Look{t.Coins(), keys > 0, keys};
         },
         {}},
        {"video channel",
         false,
         [](T&) {},
         [](T&) { DialogManager::Instance->YoutubeDialog->OnSubsClicked(); },
         [](T& t) {
             return T::Look{t.Coins(), !NativeData().GetKey(PrefKeys::YOUTUBE_SUBSCRIBED, false), 0};
         },
         {100}},
        {"legacy import",
         true,
         [legacyFile](T&) { engine::Settings::Main().Set("legacy_prefs_file", legacyFile); },
         [](T& t) { ASSERT_TRUE(t.StartGame()); },
         [](T& t) {
             // The start after the stop finishes a first launch cut short; the earlier
             // coins are in by the welcome screen, once.
             return T::Look{t.Coins(), false, 0};
         },
         {500}},
    };
}

TEST_P(CrashPointTest, EveryRewardSurvivesAStopAtEachOfItsWrites) {
    const std::string legacy = dataDir->Path() + "-legacy.xml";
    std::ofstream(legacy) << "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
                             "<int name=\"coins\" value=\"500\" />\n</map>\n";
    for (const Flow& flow : Flows(legacy)) {
        if (flow.firstStart) {
            // The first start itself: before it nothing is on disk; after it, the
            // starting coins and the earlier app's, once, whatever write it stopped at.
            SCOPED_TRACE(flow.name);
            Clear();
            engine::Settings::Main().Set("legacy_prefs_file", legacy);
            const int writes = RunChild(flow, 0);
            ASSERT_GT(writes, 0);
            for (int k = 1; k <= writes; ++k) {
                SCOPED_TRACE("stopped before write " + std::to_string(k));
                Clear();
                RunChild(flow, k);
                ASSERT_TRUE(StartGame());
                EXPECT_EQ(Coins(), 500);
                // Even with the preferences lost, the coins are not merged again.
                StopGame();
                for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
                    fs::remove(dataDir->File(f));
                ASSERT_TRUE(StartGame());
                EXPECT_EQ(Coins(), 500);
            }
            engine::Settings::Main().Clear();
            continue;
        }
        Check(flow);
    }
    fs::remove(legacy);
}

// The consent answers are committed when they are given: a stop at any later write of
// the first start never asks again.
TEST_P(CrashPointTest, ConsentGivenIsNeverAskedAgain) {
    askConsent = true;
    auto tap = [this](const char* path) {
        engine::Node* node = scene->Find(path);
        ASSERT_TRUE(node && node->ActiveInHierarchy()) << path;
        engine::Input::Tap(*scene, node->WorldRect().Center());
        Frames(2);
    };
    auto panelsShown = [this] { return scene->Find("PreloadScene/TermPanel")->ActiveInHierarchy(); };
    // In the child: the first start, both panels accepted, on to the welcome screen.
    // Reports the writes made by the time the answers were given, and in all.
    auto child = [&](int stopAt) -> std::pair<int, int> {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 2);
            engine::Log::SetSink(nullptr);
            engine::SaveWriter::Main().SetBackground(Background());
            const int64_t before = engine::crash_point::Writes();
            engine::crash_point::Arm(stopAt);
            BuildScene();
            for (int i = 0; i < 60 && !panelsShown(); ++i) Frames(1);
            tap("PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton");
            tap("PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton");
            const int answered = static_cast<int>(engine::crash_point::Writes() - before);
            for (int i = 0; i < 120 && !WelcomeShown(); ++i) Frames(1);
            engine::SaveWriter::Main().Flush();
            const int report[2] = {answered, static_cast<int>(engine::crash_point::Writes() - before)};
            if (write(out[1], report, sizeof report) < 0) _exit(3);
            _exit(0);
        }
        close(out[1]);
        int report[2] = {-1, -1};
        const bool whole = read(out[0], report, sizeof report) == static_cast<ssize_t>(sizeof report);
        close(out[0]);
        waitpid(pid, nullptr, 0);
        return whole ? std::make_pair(report[0], report[1]) : std::make_pair(-1, -1);
    };
    Clear();
    const auto [answered, writes] = child(0);
    ASSERT_GT(writes, answered);
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE("stopped before write " + std::to_string(k) + " of " + std::to_string(writes) +
                     ", the answers given by write " + std::to_string(answered));
        Clear();
        child(k);
        BuildScene();
        Frames(10);
        // Asked again only when the stop came before the answers' commit.
        if (k > answered) {
            EXPECT_FALSE(panelsShown());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, CrashPointTest, ::testing::Values(false, true),
                         [](const auto& writer) { return writer.param ? "BackgroundWriter" : "SavesAtOnce"; });

}  // namespace
