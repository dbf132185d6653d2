// What the player earned survives damaged files, quits and kills: the coins and
// progress of an earlier run, and the reward of a solve.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/pref_store.h"
#include "engine/io/record_file.h"
#include "engine/ui/input.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/analytics_manager.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/json_manager.h"
#include "game/state/record_codec.h"
#include "game/state/storage_manager.h"
#include "game/ui/save_notice.h"
#include "game_fixture.h"
#include "locked_database.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The Stored helpers decode the files on disk at each call, while Config holds the records in
// memory. Tests compare the two to tell what was saved from what the running game merely believes.
class EarnedProgressTest : public game_test::GameFixture {
protected:
    // An earlier run that ended with `coins` and `solved` puzzles of the EN pack.
    void EarlierRun(int coins, int solved) {
        // The game has to run first, because the managers used here belong to it. It is stopped
        // again so that the next start must read everything back from disk, and the log is cleared
        // so that later counts cover only that next run.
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
        // Empty when the file yields no bytes or they do not decode.
        auto bytes = engine::ReadRecordFile(dataDir->File(LocalData::kFileName));
        return bytes ? DecodeRecord(*bytes, LocalData{}) : std::nullopt;
    }
    std::optional<GameData> StoredProgress() {
        auto bytes = engine::ReadRecordFile(dataDir->File("vyk_x3_data_EN"));
        return bytes ? DecodeRecord(*bytes, GameData(LevelType::EN)) : std::nullopt;
    }
    int Events(const std::string& name) {
        const auto& events = AnalyticsManager::LoggedEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    PlayPanel& play() { return *GameScene::Instance->PlayPanel; }
    // Taps the answer's tiles in order and lets them land.
    void Solve() {
        // Taps follow slot order because a tapped tile goes to the first open slot. Skipping moved
        // tiles matters for repeated letters: in STARFISH the second S slot must pass over the
        // tile the first S has just used. No frame runs between taps; the frames afterwards let
        // the tiles land and the solve be noticed.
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

using game_test::LockedDatabase;

}  // namespace

// The first-launch flag lives in the preference store while coins and progress live in record
// files. Losing the store makes a returning player look new, so the start must go by the records
// instead: no new-player event, no reset to the starting coins, and the flag set again.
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
        // The running game is stopped before its folder is replaced. Each case gets a fresh
        // folder, so damage from one cannot carry over into the next.
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        EarlierRun(115, 2);
        // SQLite keeps recent commits in the -wal file beside the database. Left there, it could
        // bring contents back into the damaged store, and the case would no longer test what its
        // name says. Removing a file that does not exist is no error.
        for (const char* side : {"-wal", "-shm"}) fs::remove(dataDir->File(std::string("prefs.sqlite") + side));
        c.damage(dataDir->File("prefs.sqlite"));
        // This case damages nothing beforehand, since the lock has to be held while the game
        // starts and runs. Declared inside the loop body, it is released at the end of the case.
        // The name is a plain character pointer, so it is compared through std::string to compare
        // text rather than addresses.
        std::optional<LockedDatabase> lock;
        if (c.name == std::string("locked by another program")) lock.emplace(dataDir->File("prefs.sqlite"));

        ASSERT_TRUE(StartGame());
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, 115);
        EXPECT_EQ(StoredLocal()->CoinCount, 115);
        EXPECT_EQ(Events("new_player"), 0);
        EXPECT_EQ(LogCount("game records exist"), 1);
        // The fallback passed here is true, so false cannot come from a missing entry.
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
    // Stopped without pressing continue, so the restart shows whether the solve counts on its own.
    // The player begins with 100 coins and a solve pays 3, hence 103 before and after.
    StopGame();

    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    EXPECT_EQ(Config::Instance().LocalData->CoinCount, 103);
    EXPECT_EQ(Config::Instance().GameData->GameIndex, 1);
    EXPECT_FALSE(play().InSolvedView());
    EXPECT_EQ(GameScene::Instance->TopPanel->CoinText->GetText(), "103");
    // Plenty of frames for a late second payment to show up, if there were one.
    Frames(300);
    EXPECT_EQ(StoredLocal()->CoinCount, 103);
}

TEST_F(EarnedProgressTest, ARestoredTrayThatSolvesKeepsTheBarLockedAndPaysOnce) {
    ASSERT_TRUE(StartGame());
    // The last tile's save reached the disk, the solve did not (a kill in between).
    GameData progress(LevelType::EN);
    progress.Updated = true;
    const std::string answer = "STARFISH";
    // The first eight tiles carry the answer, each with its slot number: S in 0, T in 1, up to H
    // in 7. The rest are unplaced, marked -1, and take filler letters that do not occur in
    // STARFISH; tile 8 gets U, and the remainder by 12 wraps round the twelve fillers.
    for (size_t i = 0; i < progress.TileList.size(); ++i)
        progress.TileList[i] = i < answer.size()
                                   ? LetterNode{std::string(1, answer[i]), true, true, static_cast<int>(i)}
                                   : LetterNode{std::string(1, "QZXJVKWYUMBP"[i % 12]), true, false, -1};
    // Only the file changes, not the record in memory, so opening the puzzle has to load this tray
    // from disk and find it already solved.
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
    EXPECT_EQ(GameScene::Instance->TopPanel->CoinText->GetText(), "103");
}

namespace {

// The disk fills up: no file may grow (a file-size limit of 0 holds for root as well).
class FullDisk {
public:
    FullDisk() {
        // The signal is ignored before the limit drops, because by default SIGXFSZ kills a process
        // that writes past its limit; ignored, the write fails with an error the game can handle.
        // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
        // limit again without special rights.
        getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, _old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        // The reverse order of the constructor: the limit is lifted before the old signal handling
        // returns, so no write meets the limit with the default action in force.
        setrlimit(RLIMIT_FSIZE, &_old);
        signal(SIGXFSZ, _oldHandler);
    }

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

// The data folder and every file in it turn read-only. Whoever may write anyway (root,
// whom no permission stops) gets the same refusal from the engine, as from a file
// system mounted read-only.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path) : _path(std::move(path)) {
        // The files are changed before the folder and remembered, so that the destructor can
        // reopen the same ones. Anything that is not a regular file is left alone.
        for (const auto& entry : fs::directory_iterator(_path))
            if (entry.is_regular_file()) {
                chmod(entry.path().c_str(), 0444);
                _files.push_back(entry.path());
            }
        chmod(_path.c_str(), 0555);
        if (::access(_path.c_str(), W_OK) == 0) engine::InjectWriteFault(EROFS);
    }
    ~ReadOnlyFolder() {
        // Cleared even if it was never set, so that later tests write normally. The modes put back
        // are fixed ones, not those found at the start.
        engine::InjectWriteFault(0);
        chmod(_path.c_str(), 0755);
        for (const fs::path& file : _files) chmod(file.c_str(), 0644);
    }

private:
    std::string _path;
    std::vector<fs::path> _files;
};

}  // namespace

// With saves failing, memory is the only correct copy. The game must go on from it, never reload
// the older file and pay the same puzzle again, and write everything once the disk accepts it.
TEST_F(EarnedProgressTest, AFailedSaveIsNeverUndoneNorPaidTwiceAndThePlayerIsToldOnce) {
    struct Case {
        const char* name;
        const char* notice;
    };
    const Case cases[] = {
        {"disk full", "Progress can't be saved: disk full"},
        {"read-only folder", "Progress can't be saved: the data folder is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool readOnly = c.name == std::string("read-only folder");
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        const std::string first = Config::Instance().CurrentLevel().answer;
        // Optionals, so that the trouble can be ended part-way through the case with reset.
        // Leaving the case early also undoes it, which keeps the limit or the permissions from
        // reaching the next test.
        std::optional<FullDisk> full;
        std::optional<ReadOnlyFolder> locked;
        if (readOnly)
            locked.emplace(dataDir->Path());
        else
            full.emplace();
        log.clear();

        Solve();
        // 100 and 3 for the solve, held in memory only; the second solve below brings it to 106.
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, 103);
        EXPECT_TRUE(StorageManager::Instance->HasUnsavedRecords());
        auto* notice = scene->Find("SaveNotice")->GetComponent<SaveNotice>();
        EXPECT_TRUE(notice->IsShowing());
        EXPECT_EQ(notice->Label->GetText(), c.notice);
        // The notice lets touches through to the screen beneath.
        EXPECT_NE(engine::Input::HitTest(*scene, notice->Strip->WorldRect().Center()), notice->Strip);

        play().OnContinueClick();
        Frames(300);
        EXPECT_FALSE(notice->IsShowing());
        // The next puzzle, not the one just paid for from the older file.
        EXPECT_EQ(Config::Instance().GameData->GameIndex, 1);
        EXPECT_NE(Config::Instance().CurrentLevel().answer, first);
        Solve();
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, 106);
        EXPECT_FALSE(notice->IsShowing()) << "told once";
        EXPECT_EQ(LogCount("progress can't be saved"), 1);

        // Lifted before continue is pressed, so the save that the next tray causes is the first
        // one able to succeed.
        full.reset();
        locked.reset();
        play().OnContinueClick();
        Frames(300);  // the next puzzle's fresh tray is the next change: everything is written
        EXPECT_FALSE(StorageManager::Instance->HasUnsavedRecords());
        EXPECT_EQ(StoredLocal()->CoinCount, 106);
        EXPECT_EQ(StoredProgress()->GameIndex, 2);
        StopGame();
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, 106);
    }
}

TEST_F(EarnedProgressTest, RecordValuesNoPlayCanReachAreClampedOnRead) {
    // Counted from the pack itself, so the test follows the pack as it grows. A position equal to
    // this size is valid and means that every puzzle is solved, which is why the clamp stops there
    // and not one below.
    const int packSize =
        static_cast<int>(JsonManager::ParsePack(*engine::ReadFile(QUIBBO_ASSETS_DIR "/levels/EN.json"), "EN").size());
    struct Case {
        const char* name;
        int32_t coins, index;
        int32_t wantCoins, wantIndex;
    };
    // Each case puts just one of the two values out of range, which is why exactly one "outside"
    // line is expected in the log.
    const Case cases[] = {
        {"negative coins", -40, 3, 0, 3},
        {"coins at the integer limit", INT32_MAX, 3, kMaxCoins, 3},
        {"negative position", 100, -3, 100, 0},
        {"position past the pack", 100, 1000000, 100, packSize},
        {"position at the integer limit", 100, INT32_MAX, 100, packSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        LocalData local;
        local.CoinCount = c.coins;
        // Written straight to the files while no game runs. The fresh folder has no preference
        // store either, so this start too must recognise the player by the records.
        engine::WriteFileAtomic(dataDir->File(LocalData::kFileName), EncodeRecord(local));
        GameData progress(LevelType::EN);
        progress.GameIndex = c.index;
        engine::WriteFileAtomic(dataDir->File(progress.FileName()), EncodeRecord(progress));
        log.clear();

        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        EXPECT_EQ(Config::Instance().LocalData->CoinCount, c.wantCoins);
        EXPECT_EQ(Config::Instance().GameData->GameIndex, c.wantIndex);
        EXPECT_EQ(LogCount("outside"), 1) << testing::PrintToString(log);
        GameScene& puzzle = *GameScene::Instance;
        EXPECT_EQ(puzzle.EndLevelPanel->ActiveSelf(), c.wantIndex == packSize);
        if (c.wantIndex < packSize) {
            Solve();  // the reward on a capped balance stops at the cap
            // From 0 coins this gives 3; from the cap it stays at the cap.
            EXPECT_EQ(Config::Instance().LocalData->CoinCount, std::min(c.wantCoins + 3, kMaxCoins));
            EXPECT_EQ(Config::Instance().GameData->GameIndex, c.wantIndex + 1);
        }
    }
}

// An unusable pack looks much like a finished one, since neither has a next puzzle. The game must
// tell them apart: its own panel, no completion event, and the stored position left as it was.
TEST_F(EarnedProgressTest, ABrokenPackSaysSoAndIsNotTheEndOfThePack) {
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"empty", "[]", "has no puzzles"},
        {"not JSON", "[{\"answer\": \"DOG\",", "is not valid JSON"},
        {"nothing to place", R"([{"answer": " ^ ", "category": "C", "images": []}])",
         "has no puzzle that can be played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        EarlierRun(115, 12);
        std::ofstream(dataDir->File("EN.json"), std::ios::binary) << c.text;
        // The scene is built by hand instead of through StartGame, because the pack's source has
        // to be swapped after the manager exists and before the frames that load it. The loop then
        // waits up to 60 frames for the welcome screen.
        BuildScene();
        for (JSONFile& file : JsonManager::Instance->JSONFiles)
            if (file.Id == static_cast<int>(LevelType::EN)) file.Source = {dataDir->File("EN.json")};
        for (int i = 0; i < 60 && !WelcomeShown(); ++i) Frames(1);
        ASSERT_TRUE(WelcomeShown());
        OpenPuzzle();

        GameScene& puzzle = *GameScene::Instance;
        EXPECT_TRUE(puzzle.BrokenPackPanel->ActiveInHierarchy());
        EXPECT_FALSE(puzzle.EndLevelPanel->ActiveSelf());
        EXPECT_EQ(Events("game_completed"), 0);
        EXPECT_TRUE(LogContains(c.logged));
        EXPECT_TRUE(LogContains("the puzzle screen cannot show EN"));
        EXPECT_EQ(puzzle.TopPanel->CoinText->GetText(), "115");
        // Ten puzzles make a level, so 12 solved puts the player in the second.
        EXPECT_EQ(puzzle.TopPanel->LevelText->GetText(), "2");
        // Clamping to the size of an empty pack would turn 12 into 0 and wipe out the progress.
        EXPECT_EQ(StoredProgress()->GameIndex, 12);  // kept for a pack that loads

        engine::Node* home = scene->Find("GameScene/BrokenPackPanel/HomeButton");
        ASSERT_NE(home, nullptr);
        engine::Input::Tap(*scene, home->WorldRect().Center());
        Frames(20, 0.02f);
        EXPECT_TRUE(WelcomeShown() || WelcomeScene::Instance->GetNode()->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(WelcomeScene::Instance->GetNode()->AnchoredPosition().x, 0);
    }
}

TEST_F(EarnedProgressTest, ASolvePaidButNotRecordedIsRecoveredNotPaidAgain) {
    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    // Copied by value, so the solve that follows does not alter it.
    const GameData beforeSolve = *Config::Instance().GameData;
    Solve();
    EXPECT_TRUE(Config::Instance().LocalData->PaidAhead.empty()) << "the mark goes once the solve is on record";
    // What a stop between the reward's save and the solve's leaves on disk.
    Config::Instance().LocalData->PaidAhead[LevelType::EN] = 1;
    // The disk now holds 103 coins with a mark that the first solve is paid, next to progress that
    // still says 0. Opening must take the position from the mark, 0 to 1, without adding coins,
    // and save it; the next solve then pays as usual, giving 106.
    StorageManager::Instance->SaveLocalData();
    StorageManager::Instance->WriteGameData(beforeSolve);
    StopGame();

    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    EXPECT_EQ(Config::Instance().GameData->GameIndex, 1);
    EXPECT_EQ(Config::Instance().LocalData->CoinCount, 103);
    EXPECT_FALSE(play().InSolvedView());
    EXPECT_EQ(LogCount("were paid; the pack goes on from there"), 1);
    EXPECT_EQ(StoredProgress()->GameIndex, 1);
    Solve();
    EXPECT_EQ(Config::Instance().LocalData->CoinCount, 106);
    EXPECT_EQ(StoredProgress()->GameIndex, 2);
}
