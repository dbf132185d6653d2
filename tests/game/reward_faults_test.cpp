// Faults around what the player earned, each with the small fixture that shows it: a
// preference file that takes no writes, a record that cannot be read or is torn, a
// clock moved back and forth, a daily stamp from the far future, a chest-room visit
// resumed with fewer keys. Each case plays a few starts of the real game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/io/atomic_file.h"
#include "engine/io/pref_store.h"
#include "engine/io/record_file.h"
#include "engine/platform/clock.h"
#include "engine/ui/input.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/chest.h"
#include "game/rewards/chest_room_panel.h"
#include "game/rewards/daily_reward_dialog.h"
#include "game/rewards/idle_coin_dialog.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game/state/reward_ledger.h"
#include "game/state/storage_manager.h"
#include "game/state/time_text.h"
#include "game/ui/save_notice.h"
#include "game_fixture.h"
#include "locked_database.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class RewardFaultsTest : public game_test::GameFixture {
protected:
    void Start() {
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
    }
    void Restart() {
        StopGame();
        Start();
    }
    template <class T>
    T* Screen(const char* name) {
        engine::Node* node = GameScene::Instance->GetNode()->FindChild(name);
        return node ? node->GetComponent<T>() : nullptr;
    }
    int Coins() { return Config::Instance().LocalData->CoinCount; }
    bool DailyOffered() { return !NativeData().GetKey(PrefKeys::DAILY_CONSUMED, true); }
    void TakeDaily() {
        auto* daily = Screen<DailyRewardDialog>("DailyRewardDialog");
        daily->Show();
        daily->OnRollClick();
        Frames(400);
    }
    bool NoticeShown() {
        auto* notice = scene->Find("SaveNotice")->GetComponent<SaveNotice>();
        return notice && notice->IsShowing();
    }
};

}  // namespace

TEST_F(RewardFaultsTest, APreferenceFileThatTakesNoWritesNeverPaysAClaimTwice) {
    Start();
    ASSERT_TRUE(DailyOffered());
    StopGame();
    // From here on the preferences never reach their file; the record does.
    game_test::LockedDatabase held(dataDir->File(engine::PrefStore::kFileName));
    Start();
    const int before = Coins();
    TakeDaily();
    const int paid = Coins() - before;
    EXPECT_GE(paid, 10);
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Restart();
        EXPECT_FALSE(DailyOffered()) << "the record holds the claim, whatever the preferences lost";
        EXPECT_EQ(Coins(), before + paid);
    }
}

TEST_F(RewardFaultsTest, ARecordThatCannotBeReadIsKeptAndNeverWrittenOver) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000; the unprivileged run of the suite covers it";
    Start();
    Config::Instance().LocalData->CoinCount = 2141;
    StorageManager::Instance->SaveLocalData();
    StopGame();
    const std::string file = dataDir->File(LocalData::kFileName);
    const std::string bytes = *engine::ReadFile(file);
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    Start();
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(LogContains("exists but can't be read"));
    TakeDaily();  // a reward and a save while the file is held
    StopGame();
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(*engine::ReadFile(file), bytes) << "nothing was written over the player's record";
    EXPECT_FALSE(fs::exists(file + ".corrupt"));
    Start();
    EXPECT_EQ(Coins(), 2141);
}

// A folder where the player's record should be (any user can make one): the record is
// found unreadable while the game is built, before the screens first slide in. The
// notice says so, drawn above the welcome screen and the puzzle screen.
TEST_F(RewardFaultsTest, ARecordFoundUnreadableAtStartIsToldAboveTheScreens) {
    Start();
    StopGame();
    const std::string file = dataDir->File(LocalData::kFileName);
    fs::remove(file);
    fs::create_directory(file);
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(StorageManager::Instance->CurrentFailure(), std::string(StorageManager::kUnreadableReason));
    auto* notice = scene->Find("SaveNotice")->GetComponent<SaveNotice>();
    ASSERT_TRUE(notice);
    const auto drawnAbove = [&](const char* screen) {
        return notice->GetNode()->SiblingIndex() > scene->Find(screen)->SiblingIndex();
    };
    EXPECT_TRUE(notice->IsShowing());
    EXPECT_EQ(notice->Label->GetText(), SaveNotice::TextFor(StorageManager::kUnreadableReason));
    EXPECT_TRUE(drawnAbove("WelcomeScene"));
    OpenPuzzle();
    EXPECT_TRUE(notice->IsShowing());
    EXPECT_TRUE(drawnAbove("GameScene"));
    EXPECT_TRUE(fs::is_directory(file)) << "the folder stays as it is";
}

TEST_F(RewardFaultsTest, ARecordWithOneWholeCopyIsReadFromIt) {
    Start();
    // Two saves: both copies of the file hold a record; the newer has 777 coins.
    Config::Instance().LocalData->CoinCount = 555;
    StorageManager::Instance->SaveLocalData();
    Config::Instance().LocalData->CoinCount = 777;
    StorageManager::Instance->SaveLocalData();
    StopGame();
    const std::string file = dataDir->File(LocalData::kFileName);
    std::string bytes = *engine::ReadFile(file);
    const size_t half = bytes.size() / 2;
    struct Case {
        const char* name;
        std::function<std::string(std::string)> tear;
        int coins;
    } cases[] = {
        // Which copy is newer depends on the file's history: the other one is damaged.
        {"a byte of the newer copy changed",
         [&](std::string b) {
             const bool secondNewer = engine::RecordFromFileBytes(b.substr(0, half) + std::string(half, '\0')) !=
                                      engine::RecordFromFileBytes(b);
             b[(secondNewer ? half : 0) + 40] ^= 0x5a;
             return b;
         },
         555},
        {"the file cut short inside its second copy", [&](std::string b) { return b.substr(0, half + 30); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopGame();
        ASSERT_TRUE(engine::WriteFileAtomic(file, c.tear(bytes)));
        Start();
        if (c.coins > 0)
            EXPECT_EQ(Coins(), c.coins);
        else
            EXPECT_TRUE(Coins() == 555 || Coins() == 777) << Coins();
        EXPECT_FALSE(fs::exists(file + ".corrupt")) << "a file with a whole copy is not damaged";
        StopGame();
        ASSERT_TRUE(engine::WriteFileAtomic(file, bytes));
    }
}

TEST_F(RewardFaultsTest, ClocksMovedBackAndForthEarnNoIdleCoinsAndAFarStampIsUnreadable) {
    Start();
    auto* idle = Screen<IdleCoinDialog>("IdleCoinDialog");
    const int64_t t = engine::Clock::Main().NowSeconds();
    ledger::Mark({{ledger::kIdleSince, t}}, "test");
    NativeData().SetKey(PrefKeys::IDLE_TIME, TimeText(t));
    // Back an hour, then forward to 70 seconds after the collection: 70 seconds earn
    // one coin, not the hour and more that the clock travelled.
    engine::Clock::Main().SetNow(t - 3600);
    idle->Show();
    EXPECT_EQ(idle->CoinsEarned(), 0);
    idle->Hide();
    Frames(10);
    engine::Clock::Main().SetNow(t + 70);
    idle->Show();
    EXPECT_EQ(idle->CoinsEarned(), 1);
    idle->Hide();
    Frames(10);

    // A daily stamp in the year 9999, far beyond any clock: unreadable, so the reward
    // is offered rather than hidden for good.
    NativeData().SetKey(PrefKeys::NEXT_DAILY, "9999-12-31 23:00:00");
    NativeData().SetKey(PrefKeys::DAILY_CONSUMED, true);
    GameScene::Instance->LoadLevel();
    EXPECT_TRUE(DailyOffered());
    EXPECT_TRUE(LogContains("lies more than a year ahead"));
}

TEST_F(RewardFaultsTest, AChestRoomVisitResumedWithFewerKeysAlwaysHasAWayOut) {
    Start();
    for (int keys : {1, 2}) {
        SCOPED_TRACE(std::to_string(keys) + " keys left");
        ledger::Mark({{ledger::kRoomKeys, keys}}, "test");
        Restart();
        ChestRoomPanel& resumed = *GameScene::Instance->ChestRoomPanel;
        ASSERT_EQ(ChestRoomPanel::KeysLeftOver(), keys);
        resumed.Show(keys);
        const int before = Coins();
        for (int opened = 0; opened < keys; ++opened) {
            for (Chest* chest : resumed.ChestArray)
                if (chest->IsInteractable()) {
                    engine::Input::Tap(*scene, chest->CloseImage->GetNode()->WorldRect().Center());
                    break;
                }
            Frames(400);
        }
        EXPECT_GT(Coins(), before);
        EXPECT_EQ(resumed.KeysLeft(), 0);
        EXPECT_TRUE(resumed.MoreKeysGO->ActiveInHierarchy()) << "the more-keys view is the way out";
        engine::Input::OnBack().Raise();
        Frames(5);
        EXPECT_FALSE(resumed.IsShowing()) << "Back leaves the room";
        EXPECT_EQ(ChestRoomPanel::KeysLeftOver(), 0);
    }
}
