// A writer process is killed with SIGKILL at random moments while it saves records and
// preference entries in a loop; after every kill the files must hold a whole record,
// the old one or a newer one, and the game must start to its welcome screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "app_services_double.h"
#include "engine/io/atomic_file.h"
#include "engine/io/pref_store.h"
#include "engine/io/record_file.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/services/app_services_manager.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game/state/storage_manager.h"
#include "game_fixture.h"

using namespace game;

namespace {

constexpr int kKills = 200;

// The child: saves ever larger values, each record consistent in itself. After its
// first round of saves it writes one byte to `ready`, so the parent kills a writer that
// is under way however slowly a loaded machine starts it.
[[noreturn]] void WriteForever(int base, int ready) {
    engine::Log::SetSink(nullptr);
    engine::Log::SetQuiet(true);
    Config& config = Config::Instance();
    config.Load();
    config.CurrentLevelType = LevelType::EN;
    engine::Node holder("Writer");
    StorageManager* storage = holder.AddComponent<StorageManager>();
    storage->LoadGameData();
    NativeData prefs;
    for (int v = base;; ++v) {
        config.LocalData->CoinCount = v;
        config.LocalData->UserId = "player-" + std::to_string(v);
        storage->SaveLocalData();
        config.GameData->GameIndex = v;
        for (auto& node : config.GameData->TileList) node = {std::to_string(v), true, false, -1};
        storage->SaveGameData(false);
        prefs.SetKey(PrefKeys::NEXT_KEY, v);
        if (v == base) {
            const char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(3);
        }
    }
}

class CrashTest : public game_test::GameFixture {};

}  // namespace

TEST_F(CrashTest, KilledWritesLeaveOldOrNewRecordsAndTheGameStillStarts) {
    ASSERT_TRUE(StartGame());
    StopGame();
    engine::Random rng(20261222);
    // The latest values seen on disk; the first start left the starting coins.
    int coins = 100, index = 0, key = 0;
    int advanced = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int base = std::max({coins, index, key}) + 1;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) WriteForever(base, ready[1]);
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(rng.Int(0, 6000)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        bool moved = false;
        if (auto bytes = engine::ReadRecordFile(dataDir->File(LocalData::kFileName))) {
            std::string why;
            auto local = DecodeRecord(*bytes, LocalData{}, &why);
            ASSERT_TRUE(local) << why;
            ASSERT_GE(local->CoinCount, coins);
            // Both fields come from the same save.
            ASSERT_EQ(local->UserId, local->CoinCount == 100 ? "" : "player-" + std::to_string(local->CoinCount));
            moved |= local->CoinCount > coins;
            coins = local->CoinCount;
        }
        if (auto bytes = engine::ReadRecordFile(dataDir->File("vyk_x3_data_EN"))) {
            std::string why;
            auto progress = DecodeRecord(*bytes, GameData(LevelType::EN), &why);
            ASSERT_TRUE(progress) << why;
            ASSERT_GE(progress->GameIndex, index);
            for (const auto& node : progress->TileList) ASSERT_EQ(node.Letter, std::to_string(progress->GameIndex));
            index = progress->GameIndex;
        }
        NativeData prefs;
        if (prefs.HasKey(PrefKeys::NEXT_KEY)) {
            int stored = prefs.GetKey<int>(PrefKeys::NEXT_KEY);
            ASSERT_GE(stored, key);
            key = stored;
        }
        advanced += moved;

        ASSERT_TRUE(StartGame());
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, coins);
        StopGame();
        for (const std::string& name : dataDir->Files()) {
            ASSERT_EQ(name.find(".corrupt"), std::string::npos) << name;
            ASSERT_EQ(name.find(".tmp."), std::string::npos) << name;  // swept at start-up
        }
    }
    // Every kill came after the writer's first round, so every run left newer records.
    EXPECT_EQ(advanced, kKills);
}

namespace {

// The real game in a child process that is killed at a random moment.
class GameCrashTest : public game_test::GameFixture {
protected:
    enum class Stage { BEFORE_SOLVE, SOLVED_VIEW };

    // The child: starts the game, opens the puzzle and taps its answer in; reports at
    // `stage` and then runs frames until it is killed (it never takes the continue button).
    [[noreturn]] void PlayUntilKilled(Stage stage, int ready) {
        engine::Log::SetSink(nullptr);
        engine::Log::SetQuiet(true);
        auto report = [ready] {
            const char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(3);
        };
        BuildScene();
        for (int i = 0; i < 120 && !WelcomeShown(); ++i) Frames(1);
        OpenPuzzle();
        GameScene& puzzle = *GameScene::Instance;
        if (stage == Stage::BEFORE_SOLVE) report();
        // A tap a frame, as a player: a wrong tile (from a restored tray) comes out, the
        // first open slot gets its letter.
        for (int frame = 0; frame < 2000 && !puzzle.PlayPanel->InSolvedView(); ++frame) {
            for (HolderTile* slot : puzzle.PlayPanel->AnswerPanel->HolderList()) {
                LetterTile* sitting = slot->GetLetterTile();
                if (sitting && sitting->Letter() == slot->Letter()) continue;
                if (sitting)
                    sitting->OnButtonClick();
                else
                    for (LetterTile* tile : puzzle.PlayPanel->TrayPanel->Tiles())
                        if (!tile->Moved() && tile->Visible() && tile->Letter() == slot->Letter()) {
                            tile->OnButtonClick();
                            break;
                        }
                break;
            }
            Frames(1);
        }
        if (!puzzle.PlayPanel->InSolvedView()) _exit(4);
        if (stage == Stage::SOLVED_VIEW) report();
        for (;;) Frames(1);
    }

    void KillAt(Stage stage, engine::Random& rng, int maxDelayMicros) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) PlayUntilKilled(stage, ready[1]);
        close(ready[1]);
        char byte = 0;
        const bool reported = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (!reported) waitpid(pid, nullptr, 0);
        ASSERT_TRUE(reported) << "the game in the child did not reach the solved view";
        usleep(static_cast<useconds_t>(rng.Int(0, maxDelayMicros)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    std::pair<int, int> StoredCoinsAndIndex() {
        auto local = engine::ReadRecordFile(dataDir->File(LocalData::kFileName));
        auto progress = engine::ReadRecordFile(dataDir->File("vyk_x3_data_EN"));
        auto l = local ? DecodeRecord(*local, LocalData{}) : std::nullopt;
        auto p = progress ? DecodeRecord(*progress, GameData(LevelType::EN)) : std::nullopt;
        int index = p ? p->GameIndex : 0;
        // A solve paid but not yet recorded counts as recorded: the next load recovers it.
        if (l && l->PaidAhead.count(LevelType::EN)) index = std::max(index, l->PaidAhead.at(LevelType::EN));
        return {l ? l->CoinCount : -1, index};
    }
};

}  // namespace

TEST_F(GameCrashTest, KillsAroundASolveAndInTheSolvedViewLoseNoReward) {
    ASSERT_TRUE(StartGame());
    StopGame();
    engine::Random rng(20261223);
    auto [coins, index] = StoredCoinsAndIndex();
    ASSERT_EQ(coins, 100);
    std::set<int> levelsPaid;
    for (int kill = 0; kill < 40; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const Stage stage = kill % 2 ? Stage::SOLVED_VIEW : Stage::BEFORE_SOLVE;
        KillAt(stage, rng, stage == Stage::SOLVED_VIEW ? 3000 : 1500);
        auto [nowCoins, nowIndex] = StoredCoinsAndIndex();
        ASSERT_GE(nowIndex, index);
        ASSERT_LE(nowIndex, index + 1);
        // Every solve on record is paid, once; a level-up reached by a solve pays its
        // bonus (5 to 20) once, when its panel opens, now or after the next start.
        const int bonus = nowCoins - coins - 3 * (nowIndex - index);
        ASSERT_TRUE(bonus == 0 || bonus == 5 || bonus == 10 || bonus == 15 || bonus == 20)
            << nowCoins << " " << nowIndex;
        if (bonus > 0) {
            const int level = std::max(index, nowIndex) / 10;
            ASSERT_TRUE(levelsPaid.insert(level).second) << "level " << level << " paid twice";
        }
        if (stage == Stage::SOLVED_VIEW) {
            ASSERT_EQ(nowIndex, index + 1) << "the solve was saved before the view";
        }
        coins = nowCoins;
        index = nowIndex;
    }
    EXPECT_GE(index, 20);
    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    // A level-up left unpaid by the last kill is offered, and paid, now.
    const int bonus = Config::Instance().LocalData->CoinCount - coins;
    EXPECT_TRUE(bonus == 0 || (index % 10 == 0 && !levelsPaid.count(index / 10) && bonus >= 5 && bonus <= 20)) << bonus;
    EXPECT_EQ(Config::Instance().GameData->GameIndex, index);
}

TEST_F(GameCrashTest, KillsDuringTheFirstStartNeverLoseTheStartingCoins) {
    engine::Random rng(20261224);
    for (int kill = 0; kill < 30; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        for (const std::string& name : dataDir->Files()) std::filesystem::remove_all(dataDir->File(name));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::Log::SetSink(nullptr);
            engine::Log::SetQuiet(true);
            BuildScene();
            RemoteData fetched;
            fetched.StartingCoinAmount = 250;  // unlike the record's default of 100
            game_test::ServeRemoteRecord(fetched);
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            for (;;) Frames(1);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(rng.Int(0, 4000)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);

        // Once the flag says the first start is over, the starting coins are on disk.
        const bool granted = !Prefs().GetKey(PrefKeys::FIRST_LAUNCH, true);
        const int stored = StoredCoinsAndIndex().first;
        if (granted) {
            ASSERT_EQ(stored, 250);
        }
        StopGame();
        ASSERT_TRUE(StartGame());
        // Coins that reached the disk stay; a start that saved nothing begins afresh.
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, stored == 250 ? 250 : 100);
        StopGame();
    }
}
