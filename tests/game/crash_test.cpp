// A writer process is killed with SIGKILL at random moments while it saves records and
// preference entries in a loop; after every kill the files must hold a whole record,
// the old one or a newer one, and the game must start to its welcome screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/record_file.h"
#include "engine/io/pref_store.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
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
