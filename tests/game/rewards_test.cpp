// The rewards between puzzles and while away, in the real game: the level-up with its
// bonus roll and jackpot, keys and the chest room, the hidden chest, the daily reward
// and idle coins. Rewarded videos come from a stand-in service that is always ready.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/io/pref_store.h"
#include "engine/io/record_file.h"
#include "engine/platform/clock.h"
#include "engine/ui/input.h"
#include "event_doubles.h"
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
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/flying_to.h"
#include "game/rewards/free_coin_panel.h"
#include "game/rewards/gift_panel.h"
#include "game/rewards/idle_coin_dialog.h"
#include "game/rewards/key_panel.h"
#include "game/rewards/level_up_panel.h"
#include "game/rewards/roll_coin_panel.h"
#include "game/rewards/single_chest_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game/state/storage_manager.h"
#include "game/state/time_text.h"
#include "game_fixture.h"

using namespace game;

namespace {

// Rewarded videos that are always ready; a shown one pays when `succeed` says so.
class VideoAds : public AdvertManager {
public:
    // The panels ask HasRewardedVideo; a test sets this to false to play the way without videos.
    bool ready = true;
    bool succeed = true;
    std::vector<std::string> shown;
    bool HasRewardedVideo(const std::string&) override { return ready; }
    void ShowRewardedVideo(const std::string& placement) override {
        // The placement is recorded before the outcome, so a refused video is listed as well.
        // Success is raised inside the call, which means a reward is already paid when the tap
        // that asked for the video returns. Tests raise the event once more to act as a late
        // second success.
        shown.push_back(placement);
        if (succeed) OnRewardedVideoSuccess.Raise();
    }
};

class RewardsTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame());
        ads = scene->Root()->AddChild("VideoAds")->AddComponent<VideoAds>();
        ASSERT_EQ(AdvertManager::Instance, ads);
        OpenPuzzle();
    }

    GameScene& game() { return *GameScene::Instance; }
    PlayPanel& play() { return *game().PlayPanel; }
    template <class T>
    T* Screen(const char* name) {
        // Looked up by name at each call, so the helpers below also work after the game was
        // stopped and started again. They dereference the result and so need the screen to be in
        // the scene.
        engine::Node* node = game().GetNode()->FindChild(name);
        return node ? node->GetComponent<T>() : nullptr;
    }
    SingleChestPanel& hiddenChest() { return *Screen<SingleChestPanel>("SingleChestPanel"); }
    DailyRewardDialog& daily() { return *Screen<DailyRewardDialog>("DailyRewardDialog"); }
    IdleCoinDialog& idle() { return *Screen<IdleCoinDialog>("IdleCoinDialog"); }
    bool CoinsFlying() { return game().EarnCoinAnimPanel->GetNode()->ActiveSelf(); }

    int Balance() const { return Config::Instance().LocalData->CoinCount; }
    // Decodes the record file itself and not the copy in memory, so comparing it with Balance()
    // proves that a reward was saved. A missing or unreadable file gives -1, which no balance in
    // these tests equals.
    int SavedCoins() {
        auto bytes = engine::ReadRecordFile(dataDir->File(LocalData::kFileName));
        auto local = bytes ? DecodeRecord(*bytes, LocalData{}) : std::nullopt;
        return local ? local->CoinCount : -1;
    }
    int GameIndex() const { return Config::Instance().GameData->GameIndex; }
    // `absent` is what comes back when the key is not stored. Callers pass a value other than the
    // expected one, so a missing key cannot pass for a correct one.
    int Pref(PrefKeys key, int absent) { return prefs.GetKey(key, absent); }

    // Level g of the EN pack with a fresh tray.
    void LoadAt(int g) {
        // The level is chosen by writing the saved game and loading it again, the way a resumed
        // game finds its place. Preferences that mark a tile or light the chest must be set before
        // this call.
        GameData data(LevelType::EN);
        data.GameIndex = g;
        StorageManager::Instance->WriteGameData(data);
        game().LoadLevel();
    }
    void Tap(engine::Node* node) {
        // The tap goes through the input system at the middle of the node, so anything covering
        // the node would take it. The asserts end only this helper; the test goes on after a
        // failure.
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->ActiveInHierarchy()) << node->Name();
        engine::Input::Tap(*scene, node->WorldRect().Center());
    }
    // The answer's tiles tapped in order, as a player would; they land and the solved
    // view shows.
    void SolveByTaps() {
        // Each slot takes the first tile with its letter that has not moved yet. Skipping moved
        // tiles is what makes repeated letters work: the second A of an answer finds the second A
        // tile. The break keeps it to one tile per slot.
        for (HolderTile* slot : play().AnswerPanel->HolderList())
            for (LetterTile* tile : play().TrayPanel->Tiles())
                if (!tile->Moved() && tile->Letter() == slot->Letter()) {
                    Tap(tile->GetNode());
                    break;
                }
        Frames(40);
        ASSERT_TRUE(play().InSolvedView());
    }
    // Long enough for the longest flight (40 coins) to land.
    void LetCoinsLand() { Frames(330); }

    NativeData prefs;
    VideoAds* ads = nullptr;
};

// ---- level-up and the gate ---------------------------------------------------------------

TEST_F(RewardsTest, EveryTenthSolveOpensTheLevelUpPanelAndTheOthersGoOn) {
    auto sent = game_test::RecordingAttribution::Install();
    for (int solved : {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 30}) {
        SCOPED_TRACE(solved);
        AnalyticsManager::ClearLoggedEvents();
        sent->events.clear();
        LoadAt(solved);  // as if the puzzle before had just been solved
        game().LevelUpCheck();
        const bool levelUp = solved % 10 == 0;
        EXPECT_EQ(game().LevelUpPanel->IsShowing(), levelUp);
        EXPECT_EQ(game().TopPanel->Overlay->ActiveSelf(), levelUp);
        const auto& events = AnalyticsManager::LoggedEvents();
        EXPECT_EQ(std::count(events.begin(), events.end(), "level_up"), levelUp ? 1 : 0);
        if (levelUp) {
            ASSERT_EQ(sent->events.size(), 1u);
            EXPECT_EQ(sent->events[0].token, "LevelUp");
            EXPECT_EQ(sent->events[0].callbackParameters[0],
                      std::make_pair(std::string("LevelNumber"), std::to_string(solved / 10 + 1)));
            EXPECT_EQ(game().TopPanel->LevelText->GetText(), std::to_string(solved / 10 + 1));
            game().LevelUpPanel->Hide();
        } else {
            EXPECT_FALSE(game().IsPuzzleSolved());  // the next puzzle is in
        }
    }
}

// One solve that completes a level, the third key and a hidden chest leads through every
// reward screen in turn and then to the next puzzle; each pays as it is won.
TEST_F(RewardsTest, ATenthSolveWithTheThirdKeyAndAHiddenChestRunsTheWholeChain) {
    ads->ready = false;  // the plain way: no jackpot video, no more keys, no chest video
    prefs.SetKey(PrefKeys::KEY_CONSUME_COUNTER, 2);
    prefs.SetKey(PrefKeys::NEXT_KEY, 9);
    prefs.SetKey(PrefKeys::NEXT_CHEST, 9);
    LoadAt(9);
    int markers = 0;
    for (HolderTile* slot : play().AnswerPanel->HolderList()) markers += slot->KeyVisible() + slot->ChestVisible();
    ASSERT_EQ(markers, 2);

    const int before = Balance();
    SolveByTaps();
    EXPECT_EQ(KeyPanel::KeyCount(), 3);
    EXPECT_TRUE(play().ChestPanel->Lit());
    Tap(play().ContinueButton->GetNode());

    std::vector<std::string> seen;
    auto note = [&](const std::string& name) {
        if (seen.empty() || seen.back() != name) seen.push_back(name);
    };
    int rollWon = 0;
    int chestsWon = 0;
    for (int frame = 0; frame < 60 * 60 && GameIndex() == 10 && !(seen.size() > 1 && !game().IsPuzzleSolved());
         ++frame) {
        Frames(1);
        if (CoinsFlying()) continue;
        RollCoinPanel* roll = game().RollCoinPanel;
        if (game().LevelUpPanel->IsShowing()) {
            note("level-up");
            Tap(game().LevelUpPanel->RewardedButton);
        } else if (roll->GetNode()->ActiveSelf() && roll->GetState() == RollCoinPanel::State::ROLLING) {
            note("bonus roll");
            rollWon = roll->CoinArray()[static_cast<size_t>(roll->SelectedIndex())];
        } else if (roll->GetNode()->ActiveSelf() && roll->GetState() == RollCoinPanel::State::JACKPOT_OFFER) {
            note("jackpot offer");
            Tap(roll->ContinueButton);
        } else if (game().ChestRoomPanel->IsShowing()) {
            note("chest room");
            ChestRoomPanel& room = *game().ChestRoomPanel;
            if (room.MoreKeysGO->ActiveSelf()) {
                Tap(room.MoreKeysGO->FindChild("LeaveButton"));
            } else {
                for (Chest* chest : room.ChestArray)
                    if (chest->IsInteractable()) {
                        chestsWon += chest->Value();
                        Tap(chest->CloseImage->GetNode());
                        break;
                    }
            }
        } else if (hiddenChest().IsShowing()) {
            note("hidden chest");
            Tap(hiddenChest().GetNode()->FindChild("CloseButton"));
        }
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"level-up", "bonus roll", "jackpot offer", "chest room", "hidden chest"}));
    EXPECT_FALSE(game().IsPuzzleSolved());  // the next puzzle plays
    EXPECT_EQ(GameIndex(), 10);
    EXPECT_GT(rollWon, 0);
    EXPECT_GE(chestsWon, 3 * ChestRoomPanel::kOtherMin);
    EXPECT_EQ(Balance(), before + PlayPanel::kBaseReward + rollWon + chestsWon);
    EXPECT_EQ(SavedCoins(), Balance());
    EXPECT_EQ(KeyPanel::KeyCount(), 0);
    EXPECT_EQ(Pref(PrefKeys::CHEST_CONSUME_COUNTER, -1), 0);
    EXPECT_FALSE(play().ChestPanel->Lit());
    EXPECT_FALSE(game().TopPanel->Overlay->ActiveSelf());
}

// Quitting the game on a reward screen: the level-up bonus was paid when the panel
// opened, and the keys a chest room had left come back at the next gate.
TEST_F(RewardsTest, QuittingOnTheLevelUpPanelOrInTheChestRoomLosesNothing) {
    LoadAt(9);
    game().PuzzleSolved();
    // Taken after PuzzleSolved, so whatever the solve itself pays stays out of the bonus computed
    // below.
    const int before = Balance();
    game().LevelUpCheck();
    ASSERT_TRUE(game().LevelUpPanel->IsShowing());
    const int bonus = Balance() - before;
    EXPECT_TRUE(bonus == 5 || bonus == 10 || bonus == 15 || bonus == 20) << bonus;
    EXPECT_EQ(SavedCoins(), Balance());

    // Played on instead, the roll lands on the bonus already paid.
    Tap(game().LevelUpPanel->RewardedButton);
    RollCoinPanel& roll = *game().RollCoinPanel;
    // The winner is already fixed when the roll starts, so the box it will stop at can be compared
    // with the amount paid earlier.
    EXPECT_EQ(roll.CoinArray()[static_cast<size_t>(roll.SelectedIndex())], bonus);
    // 600 frames of 0.02 seconds are 12 seconds, enough for the roll and the flight of the coins.
    Frames(600, 0.02f);
    EXPECT_EQ(roll.GetState(), RollCoinPanel::State::JACKPOT_OFFER);
    // Unchanged since the panel opened: the roll only shows the bonus and does not pay it a second
    // time.
    EXPECT_EQ(Balance(), before + bonus);
    Tap(roll.ContinueButton);

    // A chest room left after its first chest.
    ChestRoomPanel& room = *game().ChestRoomPanel;
    game().PuzzleSolved();
    room.Show();
    Tap(room.ChestArray[0]->CloseImage->GetNode());
    // One of the three keys is spent at this point, so two must survive the restart.
    const int afterChest = Balance();
    // `room` and `roll` refer to objects of the game being stopped. After the restart the screens
    // are looked up again through game().
    StopGame();
    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    EXPECT_EQ(Balance(), afterChest);
    game().PuzzleSolved();
    game().BeforeNextLevel();
    ASSERT_TRUE(game().ChestRoomPanel->IsShowing());
    EXPECT_EQ(game().ChestRoomPanel->KeysLeft(), 2);
    // Closing the room gives up the remaining keys, so they do not come back at yet another gate.
    game().ChestRoomPanel->Hide();
    EXPECT_EQ(ChestRoomPanel::KeysLeftOver(), 0);
}

TEST_F(RewardsTest, WithNothingDueTheGateLoadsTheNextPuzzleAtOnce) {
    LoadAt(4);
    game().PuzzleSolved();
    // Calls the gate directly, without the level-up check. No key set and no hidden chest is due,
    // so the next puzzle has to be in when the call returns, without a frame in between.
    game().BeforeNextLevel();
    EXPECT_FALSE(game().IsPuzzleSolved());
    EXPECT_FALSE(game().ChestRoomPanel->IsShowing());
    EXPECT_FALSE(hiddenChest().IsShowing());
    EXPECT_EQ(GameIndex(), 5);
}

// ---- keys ------------------------------------------------------------------------------

TEST_F(RewardsTest, KeysFlyToTheBarUntilItIsFullAndTheGateSpendsThemAll) {
    struct Case {
        int stored;
        bool flies;
        int shownAfter;
    } cases[] = {{0, true, 1}, {2, true, 3}, {3, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs.SetKey(PrefKeys::KEY_CONSUME_COUNTER, c.stored);
        prefs.SetKey(PrefKeys::NEXT_KEY, 7);
        LoadAt(7);
        HolderTile* marked = nullptr;
        for (HolderTile* slot : play().AnswerPanel->HolderList())
            if (slot->KeyVisible()) marked = slot;
        ASSERT_NE(marked, nullptr);
        marked->Consume();
        EXPECT_EQ(KeyPanel::KeyCount(), c.stored + 1);
        EXPECT_EQ(Pref(PrefKeys::NEXT_KEY, 0), -1);
        EXPECT_EQ(game().FlyKey->GetNode()->ActiveSelf(), c.flies);
        Frames(40);  // the flight lands
        int shown = 0;
        for (engine::Image* key : play().KeyPanel->Keys) shown += key->GetColor().a > 0.5f;
        EXPECT_EQ(shown, c.shownAfter);
    }
    // Four keys: the gate opens the room once and drops the fourth.
    game().PuzzleSolved();
    game().BeforeNextLevel();
    EXPECT_TRUE(game().ChestRoomPanel->IsShowing());
    EXPECT_EQ(KeyPanel::KeyCount(), 0);
    for (engine::Image* key : play().KeyPanel->Keys) EXPECT_LT(key->GetColor().a, 0.5f);
}

// ---- chest room --------------------------------------------------------------------------

TEST_F(RewardsTest, ARoomHasOneBestChestOf50To100AndEightOf5To10) {
    ChestRoomPanel& room = *game().ChestRoomPanel;
    for (int visit = 0; visit < 30; ++visit) {
        room.Init();
        int best = 0;
        for (Chest* chest : room.ChestArray) {
            const int v = chest->Value();
            if (v >= ChestRoomPanel::kBestMin) {
                ++best;
                EXPECT_LE(v, ChestRoomPanel::kBestMax);
                EXPECT_EQ(room.BestRewardCoinValueText->GetText(), std::to_string(v));
            } else {
                EXPECT_GE(v, ChestRoomPanel::kOtherMin);
                EXPECT_LE(v, ChestRoomPanel::kOtherMax);
            }
        }
        ASSERT_EQ(best, 1);
        ASSERT_EQ(room.ChestArray.size(), 9u);
    }
}

TEST_F(RewardsTest, EachChestPaysAtTheTapThreePerSetOfKeysAndTheNinthClosesTheRoom) {
    ChestRoomPanel& room = *game().ChestRoomPanel;
    game().PuzzleSolved();
    room.Show();
    for (int i = 0; i < ChestRoomPanel::kChests; ++i) {
        SCOPED_TRACE(i);
        Chest* chest = room.ChestArray[static_cast<size_t>(i)];
        const int before = Balance();
        Tap(chest->CloseImage->GetNode());
        EXPECT_EQ(Balance(), before + chest->Value());  // credited and saved before the coins fly
        EXPECT_EQ(SavedCoins(), Balance());
        EXPECT_TRUE(CoinsFlying());
        const bool lastOfSet = (i + 1) % 3 == 0;
        // With the set's last key spent no other chest takes a tap, even in flight.
        for (Chest* other : room.ChestArray)
            if (!other->IsOpen()) {
                EXPECT_EQ(other->IsInteractable(), !lastOfSet);
            }
        chest->OnClick();  // an open chest does not pay again
        EXPECT_EQ(Balance(), before + chest->Value());
        LetCoinsLand();
        EXPECT_TRUE(chest->IsDisabled());
        // Paid, it keeps showing what it held.
        EXPECT_TRUE(chest->PrizeText->GetNode()->ActiveSelf());
        EXPECT_EQ(chest->PrizeText->GetText(), "+" + std::to_string(chest->Value()));
        if (i == 8) break;
        EXPECT_TRUE(room.IsShowing());
        EXPECT_EQ(room.MoreKeysGO->ActiveSelf(), lastOfSet);
        EXPECT_EQ(room.ChooseChestGO->ActiveSelf(), !lastOfSet);
        if (lastOfSet) {
            Tap(room.MoreKeysGO->FindChild("WatchButton"));
            EXPECT_EQ(ads->shown.back(), ChestRoomPanel::kPlacement);
            EXPECT_EQ(room.KeysLeft(), 3);
            EXPECT_TRUE(room.ChooseChestGO->ActiveSelf());
        }
    }
    EXPECT_FALSE(room.IsShowing());
    EXPECT_FALSE(game().IsPuzzleSolved());  // the gate went on to the next puzzle
}

// The next chest tapped while the last one's coins still fly opens and pays at once;
// with the set's keys spent, the closed chests show that they take no more taps.
TEST_F(RewardsTest, AChestTappedWhileCoinsFlyOpensAtOnceAndTheFourthIsVisiblyRefused) {
    ChestRoomPanel& room = *game().ChestRoomPanel;
    game().PuzzleSolved();
    room.Show();
    const int before = Balance();
    const int counted = std::stoi(game().TopPanel->CoinText->GetText());
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Chest* chest = room.ChestArray[static_cast<size_t>(i)];
        Tap(chest->CloseImage->GetNode());
        Frames(5);  // the coins of the chests before are on their way
        ASSERT_TRUE(CoinsFlying());
        EXPECT_TRUE(chest->IsOpen()) << "the tap went through the flying coins";
        paid += chest->Value();
        EXPECT_EQ(Balance(), before + paid);
        EXPECT_EQ(SavedCoins(), Balance());
        EXPECT_FALSE(chest->IsDisabled());  // its coins are still flying
    }
    // The keys are spent: the other chests are shown untappable, and a tap opens none.
    Chest* fourth = room.ChestArray[3];
    EXPECT_FALSE(fourth->IsInteractable());
    Tap(fourth->CloseImage->GetNode());
    EXPECT_FALSE(fourth->IsOpen());
    EXPECT_EQ(Balance(), before + paid);
    EXPECT_FALSE(room.MoreKeysGO->ActiveSelf()) << "not before the coins have landed";
    LetCoinsLand();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(room.ChestArray[static_cast<size_t>(i)]->IsDisabled());
    EXPECT_TRUE(room.MoreKeysGO->ActiveSelf());
    EXPECT_EQ(game().TopPanel->CoinText->GetText(), std::to_string(counted + paid)) << "every coin of the three landed";
}

// ---- hidden chest --------------------------------------------------------------------------

TEST_F(RewardsTest, TheHiddenChestPaysTenOnceForAVideoAndNothingWhenDeclined) {
    enum class Way { WATCH, NO_THANKS, BACK_KEY };
    for (Way way : {Way::WATCH, Way::NO_THANKS, Way::BACK_KEY}) {
        SCOPED_TRACE(static_cast<int>(way));
        prefs.SetKey(PrefKeys::CHEST_CONSUME_COUNTER, 1);
        LoadAt(3);
        EXPECT_TRUE(play().ChestPanel->Lit());
        game().PuzzleSolved();
        const int before = Balance();
        game().BeforeNextLevel();
        SingleChestPanel& chest = hiddenChest();
        ASSERT_TRUE(chest.IsShowing());
        EXPECT_EQ(Pref(PrefKeys::CHEST_CONSUME_COUNTER, -1), 0);
        EXPECT_FALSE(play().ChestPanel->Lit());
        EXPECT_TRUE(chest.WatchButton->ActiveSelf());
        EXPECT_FALSE(chest.OpenedGO->ActiveSelf());
        if (way == Way::WATCH) {
            Tap(chest.WatchButton);
            ads->OnRewardedVideoSuccess.Raise();  // a late second success
            EXPECT_EQ(Balance(), before + SingleChestPanel::kReward);
            EXPECT_EQ(SavedCoins(), Balance());
            // Opened, with its prize; the offer's buttons are gone while the coins fly.
            EXPECT_TRUE(CoinsFlying());
            EXPECT_TRUE(chest.OpenedGO->ActiveInHierarchy());
            EXPECT_EQ(chest.OpenedGO->FindChild("PrizeText")->GetComponent<engine::Text>()->GetText(),
                      "+" + std::to_string(SingleChestPanel::kReward));
            EXPECT_FALSE(chest.WatchButton->ActiveSelf());
            EXPECT_FALSE(chest.CloseButton->ActiveSelf());
            engine::Input::OnBack().Raise();  // the coins fly on: nothing to decline
            EXPECT_TRUE(chest.IsShowing());
            LetCoinsLand();
        } else if (way == Way::NO_THANKS) {
            Tap(chest.CloseButton);
        } else {
            engine::Input::OnBack().Raise();
        }
        EXPECT_FALSE(chest.IsShowing());
        EXPECT_EQ(Balance(), before + (way == Way::WATCH ? SingleChestPanel::kReward : 0));
        EXPECT_EQ(GameIndex(), 4);
        EXPECT_FALSE(game().IsPuzzleSolved());
    }
}

// ---- the roll -------------------------------------------------------------------------------

TEST(RollTables, DailyGiftsAtEveryBoundAndTheJackpotChances) {
    struct Case {
        int day, r, winner;
        std::array<int, 4> amounts;
    } cases[] = {
        {1, 0, 0, {10, 20, 30, 40}},    {1, 24, 0, {10, 20, 30, 40}},   {1, 25, 1, {10, 20, 30, 40}},
        {1, 74, 2, {10, 20, 30, 40}},   {1, 75, 3, {10, 20, 30, 40}},   {2, 49, 1, {20, 30, 40, 50}},
        {2, 50, 2, {20, 30, 40, 50}},   {3, 29, 0, {30, 40, 50, 60}},   {3, 30, 1, {30, 40, 50, 60}},
        {3, 89, 2, {30, 40, 50, 60}},   {3, 90, 3, {30, 40, 50, 60}},   {4, 39, 0, {40, 50, 70, 80}},
        {4, 40, 1, {40, 50, 70, 80}},   {4, 80, 2, {40, 50, 70, 80}},   {4, 99, 3, {40, 50, 70, 80}},
        {5, 79, 1, {50, 80, 100, 150}}, {5, 89, 2, {50, 80, 100, 150}}, {5, 90, 3, {50, 80, 100, 150}},
        {0, 50, 0, {0, 0, 0, 0}},       {6, 99, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day) + " r " + std::to_string(c.r));
        const auto gift = DailyRewardDialog::DailyGift(c.day, c.r);
        EXPECT_EQ(gift.winner, c.winner);
        EXPECT_EQ(gift.amounts, c.amounts);
    }
    // Over every draw the gifts win with the table's chances, in percent.
    const std::array<int, 4> chances[] = {
        {25, 25, 25, 25}, {25, 25, 25, 25}, {30, 30, 30, 10}, {40, 40, 10, 10}, {40, 40, 10, 10}};
    for (int day = 1; day <= DailyRewardDialog::kDays; ++day) {
        std::array<int, 4> wins{};
        for (int r = 0; r < 100; ++r) ++wins[static_cast<size_t>(DailyRewardDialog::DailyGift(day, r).winner)];
        EXPECT_EQ(wins, chances[day - 1]) << "day " << day;
    }
    std::array<int, 4> wins{};
    for (int r = 0; r < 100; ++r) ++wins[static_cast<size_t>(RollCoinPanel::JackpotWinner(r))];
    EXPECT_EQ(wins, (std::array<int, 4>{40, 30, 20, 10}));

    // Remote bonus amounts that are not four: the first four, the defaults after them.
    EXPECT_EQ(RollCoinPanel::BonusAmounts({1, 2, 3, 4, 5}), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(RollCoinPanel::BonusAmounts({7}), (std::array<int, 4>{7, 10, 15, 20}));
    EXPECT_EQ(RollCoinPanel::BonusAmounts({}), RollCoinPanel::kDefaultBonus);
}

TEST_F(RewardsTest, TheRollPaysAtTheEndOfItsSequenceAndOnlyTheBonusLeadsToTheJackpot) {
    struct Case {
        int winner;
        float seconds;  // rounds 2.8, the sweep past the boxes before, the winner's light
    } cases[] = {{0, 2.8f + 0.15f}, {3, 2.8f + 0.3f + 0.37f + 0.44f + 0.255f}};
    RollCoinPanel& roll = *game().RollCoinPanel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        const int before = Balance();
        roll.ShowAsBonus(true, std::array<int, 4>{10, 20, 30, 40}, c.winner);
        EXPECT_NEAR(roll.RollSeconds(), c.seconds, 1e-3);
        EXPECT_EQ(Balance(), before + 10 * (c.winner + 1));  // the outcome is fixed: paid
        EXPECT_EQ(SavedCoins(), Balance());
        Frames(static_cast<int>(std::floor((c.seconds - 0.05f) * 100)), 0.01f);
        EXPECT_FALSE(CoinsFlying());
        EXPECT_FALSE(roll.WinText->GetNode()->ActiveSelf());
        Frames(10, 0.01f);
        EXPECT_TRUE(CoinsFlying());
        EXPECT_FLOAT_EQ(roll.GiftPanels[static_cast<size_t>(c.winner)]->SelectionAlpha(), 1);
        // The win is named while its coins fly.
        EXPECT_TRUE(roll.WinText->GetNode()->ActiveInHierarchy());
        EXPECT_EQ(roll.WinText->GetText(), "+" + std::to_string(10 * (c.winner + 1)));
        LetCoinsLand();
        EXPECT_EQ(roll.GetState(), RollCoinPanel::State::CLOSED);  // the daily roll ends there
        EXPECT_FALSE(roll.GetNode()->ActiveSelf());
        EXPECT_EQ(Balance(), before + 10 * (c.winner + 1));
    }

    // The bonus: one of the bonus amounts, then the jackpot offer; continue pays nothing more.
    game().PuzzleSolved();
    const int before = Balance();
    roll.ShowAsBonus(false, std::nullopt, 0);
    const int bonus = roll.CoinArray()[static_cast<size_t>(roll.SelectedIndex())];
    EXPECT_EQ(roll.CoinArray(), RollCoinPanel::kDefaultBonus);
    Frames(600, 0.02f);
    ASSERT_EQ(roll.GetState(), RollCoinPanel::State::JACKPOT_OFFER);
    EXPECT_TRUE(roll.WatchButton->ActiveSelf());
    EXPECT_FALSE(roll.WinText->GetNode()->ActiveSelf()) << "the offer names no win yet";
    EXPECT_EQ(roll.TitleText->GetText(), "THE JACKPOT");
    const auto jackpot = roll.CoinArray();
    EXPECT_TRUE(jackpot[0] >= 20 && jackpot[0] <= 29 && jackpot[3] >= 90 && jackpot[3] <= 134);
    Tap(roll.ContinueButton);
    EXPECT_EQ(Balance(), before + bonus);
    EXPECT_FALSE(game().IsPuzzleSolved());  // on through the gate
}

TEST_F(RewardsTest, AWatchedJackpotPaysTheWinnerFixedWhenItWasOfferedOnce) {
    RollCoinPanel& roll = *game().RollCoinPanel;
    game().PuzzleSolved();
    roll.ShowAsJackpot();
    const int won = roll.CoinArray()[static_cast<size_t>(roll.SelectedIndex())];
    const int before = Balance();
    Tap(roll.WatchButton);
    EXPECT_EQ(ads->shown, std::vector<std::string>{RollCoinPanel::kPlacement});
    ads->OnRewardedVideoSuccess.Raise();  // a second success while it rolls
    EXPECT_EQ(Balance(), before + won);
    EXPECT_FALSE(roll.ContinueButton->ActiveSelf());
    Frames(600, 0.02f);  // the roll and up to 40 coins
    EXPECT_EQ(roll.GetState(), RollCoinPanel::State::JACKPOT_PAID);
    EXPECT_TRUE(roll.ContinueButton->ActiveSelf());
    EXPECT_TRUE(roll.WinText->GetNode()->ActiveInHierarchy());  // the win stays named
    EXPECT_EQ(roll.WinText->GetText(), "+" + std::to_string(won));
    EXPECT_EQ(Balance(), before + won);
}

// ---- the daily reward -------------------------------------------------------------------------

TEST_F(RewardsTest, TheDailyClaimPaysTheDaysRollMovesTheCycleAndHidesTheButton) {
    // The first and the last day of the cycle: day 1 moves on to 2, and day 5 goes back to 1.
    for (int day : {1, 5}) {
        SCOPED_TRACE(day);
        prefs.SetKey(PrefKeys::DAILY_CONSUME_COUNTER, day);
        // Marks the reward as not yet claimed, which makes the button appear when the level loads.
        prefs.SetKey(PrefKeys::DAILY_CONSUMED, false);
        LoadAt(2);
        ASSERT_TRUE(play().FreeCoinPanel->IsShown());
        const int before = Balance();
        Tap(play().FreeCoinPanel->GetNode());
        // Gives the dialog time to finish opening, as IsOpen is checked next.
        Frames(30);
        ASSERT_TRUE(daily().IsOpen());
        int ticks = 0;
        for (engine::Node* tick : daily().Ticks) ticks += tick->ActiveSelf();
        // Only the days already claimed carry a tick: none on day 1, four on day 5.
        EXPECT_EQ(ticks, day - 1);
        Tap(daily().GetNode()->Find("Body/RollButton"));

        RollCoinPanel& roll = *game().RollCoinPanel;
        EXPECT_TRUE(roll.IsDaily());
        // The amounts depend on the day alone and the draw decides only the winner, so any draw
        // gives the array to compare with.
        EXPECT_EQ(roll.CoinArray(), DailyRewardDialog::DailyGift(day, 0).amounts);
        EXPECT_EQ(Balance(), before + roll.CoinArray()[static_cast<size_t>(roll.SelectedIndex())]);
        EXPECT_EQ(Pref(PrefKeys::DAILY_CONSUME_COUNTER, 0), day == 5 ? 1 : day + 1);
        EXPECT_TRUE(prefs.GetKey(PrefKeys::DAILY_CONSUMED, false));
        // Despite its name the key holds the time of the claim, not of the next reward. The wait
        // of a day is counted from it, so code that reads it has to add the day itself.
        EXPECT_EQ(ParseTimeText(prefs.GetKey(PrefKeys::NEXT_DAILY, "")), engine::Clock::Main().NowSeconds());
        EXPECT_FALSE(play().FreeCoinPanel->IsShown());
        Frames(600, 0.02f);
        EXPECT_FALSE(roll.GetNode()->ActiveSelf());  // back to the puzzle, no jackpot
        EXPECT_FALSE(game().TopPanel->Overlay->ActiveSelf());
    }
    // The next one comes a whole day after the claim.
    engine::Clock::Main().AdvanceNow(23 * 3600);
    game().LoadLevel();
    EXPECT_FALSE(play().FreeCoinPanel->IsShown());
    engine::Clock::Main().AdvanceNow(3600);
    game().LoadLevel();
    EXPECT_TRUE(play().FreeCoinPanel->IsShown());
}

TEST_F(RewardsTest, TheBackKeyClosesTheDailyAndIdleDialogsAndNothingElse) {
    prefs.SetKey(PrefKeys::DAILY_CONSUMED, false);
    LoadAt(2);
    // The element type is spelled out because pointers to two different dialog classes do not
    // deduce to one list type.
    for (Dialog* dialog : std::initializer_list<Dialog*>{&daily(), &idle()}) {
        dialog->Show();
        Frames(30);
        ASSERT_TRUE(dialog->IsOpen());
        // Raises the event that the back key triggers, so the test needs no key press.
        engine::Input::OnBack().Raise();
        Frames(30);
        EXPECT_FALSE(dialog->GetNode()->ActiveSelf());
        EXPECT_TRUE(game().GetNode()->ActiveInHierarchy());  // still on the puzzle screen
        // A screen being left would slide sideways, so a position near zero shows that the back
        // key did not also reach the puzzle screen.
        EXPECT_LT(std::fabs(game().GetNode()->AnchoredPosition().x), 0.5f);
    }
    EXPECT_TRUE(play().FreeCoinPanel->IsShown());  // closing claims nothing
    // The fallback is true, so a false result can only be the stored value.
    EXPECT_FALSE(prefs.GetKey(PrefKeys::DAILY_CONSUMED, true));
}

// ---- idle coins -------------------------------------------------------------------------------

TEST_F(RewardsTest, IdleCoinsAccrueOnePer45SecondsUpToTheCap) {
    struct Case {
        const char* name;
        int64_t ago;       // IDLE_TIME this long before now ...
        const char* text;  // ... or this text
        int coins;
        float ring;
        bool counting;
        bool restarted;  // the idle clock was started again now
    };
    const Case cases[] = {
        {"10 minutes", 600, nullptr, 13, 30.0f / 45, true, false},
        {"2 hours", 7200, nullptr, 50, 0, false, false},
        {"just now", 0, nullptr, 0, 1, true, false},
        // The clock was put back: the later of the two times stays the clock's start.
        {"in the future", -3600, nullptr, 0, 1, true, false},
        {"not a time", 0, "yesterday-ish", 0, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t t = engine::Clock::Main().NowSeconds();
        const std::string stored = c.text ? c.text : TimeText(t - c.ago);
        prefs.SetKey(PrefKeys::IDLE_TIME, stored);
        idle().Show();
        EXPECT_EQ(idle().CoinsEarned(), c.coins);
        EXPECT_NEAR(idle().RingFill(), c.ring, 1e-3);
        EXPECT_EQ(idle().Counting(), c.counting);
        EXPECT_EQ(idle().EarnedCoinValueText->GetText(), std::to_string(c.coins));
        EXPECT_EQ(prefs.GetKey(PrefKeys::IDLE_TIME, ""), c.restarted ? TimeText(t) : stored);
        idle().Hide();
        Frames(10);
    }
}

TEST_F(RewardsTest, TheOpenIdleDialogCountsOnAndStopsAtTheCap) {
    const int64_t t = engine::Clock::Main().NowSeconds();
    // 49 * 45 + 43 = 2248 seconds, which leaves 2 seconds until the fiftieth coin.
    prefs.SetKey(PrefKeys::IDLE_TIME, TimeText(t - (49 * 45 + 43)));  // 49 coins, two ring steps to go
    idle().Show();
    EXPECT_EQ(idle().CoinsEarned(), 49);
    // 50 frames of 0.1 seconds are 5 seconds, more than the 2 still needed.
    Frames(5 * 10, 0.1f);
    EXPECT_EQ(idle().CoinsEarned(), 50);
    EXPECT_FALSE(idle().Counting());
    EXPECT_EQ(idle().RingFill(), 0);
    // A further minute is longer than one coin takes, so a count that went past the cap would show
    // 51 here.
    Frames(60 * 10, 0.1f);
    EXPECT_EQ(idle().CoinsEarned(), 50);
}

TEST_F(RewardsTest, CollectingIdleCoinsPaysAtTheVideoAndRestartsTheClock) {
    const int64_t t = engine::Clock::Main().NowSeconds();
    prefs.SetKey(PrefKeys::IDLE_TIME, TimeText(t - 600));
    Tap(play().IdleCoinButton);
    Frames(30);
    ASSERT_TRUE(idle().IsOpen());
    EXPECT_TRUE(idle().WatchVideoButton->GetInteractable());
    const int before = Balance();
    Tap(idle().WatchVideoButton->GetNode());
    ads->OnRewardedVideoSuccess.Raise();  // a late second success
    EXPECT_EQ(ads->shown, std::vector<std::string>{IdleCoinDialog::kPlacement});
    EXPECT_EQ(Balance(), before + 13);
    EXPECT_EQ(SavedCoins(), Balance());
    EXPECT_EQ(ParseTimeText(prefs.GetKey(PrefKeys::IDLE_TIME, "")), engine::Clock::Main().NowSeconds());
    EXPECT_FALSE(idle().WatchVideoButton->GetNode()->ActiveSelf());  // no COLLECT while the coins fly
    LetCoinsLand();
    EXPECT_FALSE(idle().GetNode()->ActiveSelf());
    EXPECT_EQ(Balance(), before + 13);
    EXPECT_EQ(game().TopPanel->CoinText->GetText(), std::to_string(Balance()));

    // Nothing accrued yet: the video is not even asked for.
    idle().Show();
    EXPECT_TRUE(idle().WatchVideoButton->GetNode()->ActiveSelf());
    Tap(idle().WatchVideoButton->GetNode());
    EXPECT_EQ(ads->shown.size(), 1u);
}

}  // namespace
