// What the player earned survives damaged files, quits and kills: the coins and
// progress of an earlier run, and the reward of a solve.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/pref_store.h"
#include "engine/ui/input.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/analytics_manager.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game/state/storage_manager.h"
#include "game_fixture.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class EarnedProgressTest : public game_test::GameFixture {
protected:
    // An earlier run that ended with `coins` and `solved` puzzles of the EN pack.
    void EarlierRun(int coins, int solved) {
        ASSERT_TRUE(StartGame());
        Config::Instance().LocalData->CoinCount = coins;
        StorageManager::Instance->SaveLocalData();
        GameData progress(LevelType::EN);
        progress.GameIndex = solved;
        StorageManager::Instance->WriteGameData(progress);
        StopGame();
        log.clear();
    }
    std::optional<LocalData> StoredLocal() {
        auto bytes = engine::ReadFile(dataDir->File(LocalData::kFileName));
        return bytes ? DecodeRecord(*bytes, LocalData{}) : std::nullopt;
    }
    std::optional<GameData> StoredProgress() {
        auto bytes = engine::ReadFile(dataDir->File("vyk_x3_data_EN"));
        return bytes ? DecodeRecord(*bytes, GameData(LevelType::EN)) : std::nullopt;
    }
    int Events(const std::string& name) {
        const auto& events = AnalyticsManager::LoggedEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    PlayPanel& play() { return *GameScene::Instance->PlayPanel; }
    // Taps the answer's tiles in order and lets them land.
    void Solve() {
        for (HolderTile* slot : play().AnswerPanel->HolderList())
            for (LetterTile* tile : play().TrayPanel->Tiles())
                if (!tile->Moved() && tile->Letter() == slot->Letter()) {
                    tile->OnButtonClick();
                    break;
                }
        Frames(40);
        ASSERT_TRUE(play().InSolvedView());
    }
};

// Another program holding the preference database with an exclusive lock.
class LockedDatabase {
public:
    explicit LockedDatabase(const std::string& path) {
        sqlite3_open(path.c_str(), &_db);
        sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS other (x)",
                     nullptr, nullptr, nullptr);
    }
    ~LockedDatabase() {
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }

private:
    sqlite3* _db = nullptr;
};

}  // namespace

TEST_F(EarnedProgressTest, ADamagedPreferenceStoreCostsOnlyPreferences) {
    struct Case {
        const char* name;
        std::function<void(const std::string& prefs)> damage;
    };
    const Case cases[] = {
        {"missing", [](const std::string& p) { fs::remove(p); }},
        {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
        {"not a database", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << std::string(5000, 'z'); }},
        {"a folder in its place",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         }},
        {"locked by another program", [](const std::string&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        EarlierRun(115, 2);
        for (const char* side : {"-wal", "-shm"}) fs::remove(dataDir->File(std::string("prefs.sqlite") + side));
        c.damage(dataDir->File("prefs.sqlite"));
        std::optional<LockedDatabase> lock;
        if (c.name == std::string("locked by another program")) lock.emplace(dataDir->File("prefs.sqlite"));

        ASSERT_TRUE(StartGame());
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, 115);
        EXPECT_EQ(StoredLocal()->CoinCount, 115);
        EXPECT_EQ(Events("new_player"), 0);
        EXPECT_EQ(LogCount("game records exist"), 1);
        EXPECT_FALSE(Prefs().GetKey(PrefKeys::FIRST_LAUNCH, true));
        OpenPuzzle();
        EXPECT_EQ(Config::Instance().GameData->GameIndex, 2);
        // Only a damaged file is moved aside.
        EXPECT_EQ(engine::FileExists(dataDir->File("prefs.sqlite.corrupt")), c.name == std::string("not a database"));
    }
}

TEST_F(EarnedProgressTest, QuittingInTheSolvedViewKeepsTheRewardPaidOnce) {
    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    Solve();
    // Saved before the view shows: a quit or kill here loses nothing.
    EXPECT_EQ(StoredLocal()->CoinCount, 103);
    EXPECT_EQ(StoredProgress()->GameIndex, 1);
    StopGame();

    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    EXPECT_EQ(Config::Instance().LocalData->CoinCount, 103);
    EXPECT_EQ(Config::Instance().GameData->GameIndex, 1);
    EXPECT_FALSE(play().InSolvedView());
    EXPECT_EQ(GameScene::Instance->TopPanel->CoinText->text(), "103");
    Frames(300);
    EXPECT_EQ(StoredLocal()->CoinCount, 103);
}

TEST_F(EarnedProgressTest, ARestoredTrayThatSolvesKeepsTheBarLockedAndPaysOnce) {
    ASSERT_TRUE(StartGame());
    // The last tile's save reached the disk, the solve did not (a kill in between).
    GameData progress(LevelType::EN);
    progress.Updated = true;
    const std::string answer = "STARFISH";
    for (size_t i = 0; i < progress.TileList.size(); ++i)
        progress.TileList[i] = i < answer.size() ? LetterNode{std::string(1, answer[i]), true, true, static_cast<int>(i)}
                                                 : LetterNode{std::string(1, "QZXJVKWYUMBP"[i % 12]), true, false, -1};
    StorageManager::Instance->WriteGameData(progress);
    OpenPuzzle();
    ASSERT_TRUE(play().InSolvedView());
    EXPECT_TRUE(GameScene::Instance->TopPanel->Overlay->ActiveSelf());
    EXPECT_EQ(StoredLocal()->CoinCount, 103);

    engine::Input::KeyDown("Escape");  // the back key does nothing in the solved view
    Frames(30);
    EXPECT_TRUE(play().InSolvedView());
    EXPECT_TRUE(GameScene::Instance->GetNode()->ActiveInHierarchy());

    play().OnContinueClick();
    Frames(300);
    EXPECT_EQ(Config::Instance().LocalData->CoinCount, 103);
    EXPECT_EQ(Config::Instance().GameData->GameIndex, 1);
    EXPECT_EQ(GameScene::Instance->TopPanel->CoinText->text(), "103");
}
