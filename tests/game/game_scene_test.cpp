/*
 * Plays the puzzle screen of the fully built game and checks what loading, solving and touching a
 * level change in the stored record, the preferences, the captured log and the view. A test
 * prepares a progress record where it needs one, loads it through OpenPuzzle or LoadLevel, then
 * acts through scene methods or simulated input. Doubles for the ad and achievement services are
 * put in after the game has started and keep a list of what the scene asked for. Records,
 * preferences and event lists carry over between the cases of one test, so the loops reset what a
 * case depends on.
 */
#include "game/puzzle/game_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/io/pref_store.h"
#include "engine/platform/clock.h"
#include "engine/ui/input.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/store_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/gcach_ids.h"
#include "game/services/social_manager.h"
#include "game/state/config.h"
#include "game/state/json_manager.h"
#include "game/state/storage_manager.h"
#include "game/state/time_text.h"
#include "game_fixture.h"

using namespace game;

namespace {

// Notes the placement and then hands the request to the real manager, so the callback still takes
// its usual way.
class CountingAdverts : public AdvertManager {
public:
    void ShowInterstitialAd(const std::string& placement, std::function<void()> callback) override {
        interstitials.push_back(placement);
        AdvertManager::ShowInterstitialAd(placement, std::move(callback));
    }
    std::vector<std::string> interstitials;
};

class RecordingSocial : public SocialManager {
public:
    // The base class is not called: a repeated unlock of the same id is listed again, which lets
    // tests count requests.
    void UnlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    std::vector<std::string> unlocked;
};

using Ids = std::vector<std::string>;

// The real game with test doubles for the ad and achievement services; each test
// writes the EN pack's record it needs and loads it through the welcome screen.
class GameSceneTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame());
        engine::Node* doubles = scene->Root()->AddChild("TestDoubles");
        adverts = doubles->AddChild("Adverts")->AddComponent<CountingAdverts>();
        social = doubles->AddChild("Social")->AddComponent<RecordingSocial>();
        // Unlike the advert double, this one is assigned to the static pointer by hand.
        SocialManager::Instance = social;
        // Nothing above assigns this pointer, so the check proves that adding the component made
        // the double the current advert service.
        ASSERT_EQ(AdvertManager::Instance, adverts);
    }
    GameScene& game() { return *GameScene::Instance; }
    AnswerPanel& answer() { return *game().PlayPanel->AnswerPanel; }
    TrayPanel& tray() { return *game().PlayPanel->TrayPanel; }
    GameData& progress() { return *Config::Instance().GameData; }
    // Reads through the storage manager, while progress() is the record in memory; comparing the
    // two shows whether a change was also saved.
    GameData Stored() { return StorageManager::Instance->ReadGameData(LevelType::EN); }
    NativeData prefs;

    void WriteProgress(int gameIndex, std::optional<TileArray> tray = std::nullopt) {
        GameData data(LevelType::EN);
        data.GameIndex = gameIndex;
        // Updated marks the record as holding a tray to restore. Without a tray the record keeps
        // its defaults and the next load deals a new one.
        if (tray) {
            data.TileList = *tray;
            data.Updated = true;
        }
        StorageManager::Instance->WriteGameData(data);
    }
    // Loads level g of the EN pack with a fresh tray.
    void LoadAt(int g) {
        WriteProgress(g);
        game().LoadLevel();
    }
    void Forget(PrefKeys key) { engine::PrefStore::Main().DeleteKey(prefs.KeyText(key)); }
    // Counts over the whole test, since the list is not cleared between loads.
    int EventCount(const std::string& name) {
        const auto& events = AnalyticsManager::LoggedEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    // A saved tray for the answer: its letters in slots (in `order` of positions) on the
    // first places, fillers in the tray after them.
    TileArray TrayOf(const std::string& text, const std::vector<int>& order) {
        TileArray saved;
        const std::string fillers = "QZXJVKWYUMBP";
        // Fills the whole tray with unplaced fillers first (slot -1); the loop below then
        // overwrites the leading places. For "STARFISH" with order {7, 6, ...}, place 0 holds S in
        // slot 7 and place 1 holds T in slot 6. The text must have at least as many letters as the
        // order has positions.
        for (size_t i = 0; i < saved.size(); ++i)
            saved[i] = {std::string(1, fillers[i % fillers.size()]), true, false, -1};
        for (size_t i = 0; i < order.size(); ++i) saved[i] = {std::string(1, text[i]), true, true, order[i]};
        return saved;
    }

    CountingAdverts* adverts = nullptr;
    RecordingSocial* social = nullptr;
};

}  // namespace

TEST_F(GameSceneTest, KeyAndChestLevelsAreDrawnFromLevelThirtyOnMultiplesOfTheInterval) {
    struct Case {
        int g;
        int keyInterval, chestInterval;
        int keyLow, keyEnd;  // the draw's range, or -1: the earlier value stays
        int chestLow, chestEnd;
    };
    // At level 35 with intervals 5 and 10, 35 is a multiple of 5, so the key is drawn from 35 to
    // 39; it is no multiple of 10, so the chest keeps its earlier value. At level 40 with interval
    // 1 the key can only be 40.
    const Case cases[] = {
        {29, 5, 10, -1, 0, -1, 0},   {30, 5, 10, 30, 35, 30, 40}, {31, 5, 10, -1, 0, -1, 0},
        {35, 5, 10, 35, 40, -1, 0},  {30, 0, 0, -1, 0, -1, 0},  // 0 schedules nothing
        {30, -1, -5, -1, 0, -1, 0},                             // neither does a negative interval
        {40, 1, 20, 40, 41, 40, 60},
    };
    OpenPuzzle();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "g " << c.g << " K " << c.keyInterval << " C " << c.chestInterval);
        Config::Instance().RemoteData->KeyInterval = c.keyInterval;
        Config::Instance().RemoteData->ChestInterval = c.chestInterval;
        std::set<int> keys, chests;
        // Repeated loads show the spread of the draw. If five values are equally likely, twelve
        // equal draws have a chance of 1 in 5^11, about 1 in 49 million.
        for (int load = 0; load < 12; ++load) {
            // Written again before each load, so a 7 or 8 found afterwards means that no draw took
            // place. Both lie below the lowest possible draw, 30.
            prefs.SetKey(PrefKeys::NEXT_KEY, 7);
            prefs.SetKey(PrefKeys::NEXT_CHEST, 8);
            LoadAt(c.g);
            const int key = prefs.GetKey(PrefKeys::NEXT_KEY, -99), chest = prefs.GetKey(PrefKeys::NEXT_CHEST, -99);
            keys.insert(key);
            chests.insert(chest);
            // A draw can fall on the level being loaded, which then shows the marker.
            int keySlots = 0, chestSlots = 0;
            for (HolderTile* slot : answer().HolderList()) {
                keySlots += slot->KeyVisible();
                chestSlots += slot->ChestVisible();
            }
            EXPECT_EQ(keySlots, key == c.g ? 1 : 0);
            EXPECT_EQ(chestSlots, chest == c.g ? 1 : 0);
        }
        auto check = [](const std::set<int>& drawn, int low, int end, int earlier) {
            if (low < 0) {
                EXPECT_EQ(drawn, std::set<int>{earlier});
                return;
            }
            // The set is sorted, so its first and last elements are the smallest and largest
            // draws; the upper bound is exclusive.
            EXPECT_GE(*drawn.begin(), low);
            EXPECT_LT(*drawn.rbegin(), end);
            // Every load draws again.
            if (end - low > 1) {
                // A range of one value, such as 40 to 41, cannot vary and is left out of this
                // check.
                EXPECT_GT(drawn.size(), 1u);
            }
        };
        check(keys, c.keyLow, c.keyEnd, 7);
        check(chests, c.chestLow, c.chestEnd, 8);
    }
}

TEST_F(GameSceneTest, DailyRewardIsOfferedAgainADayAfterItWasTaken) {
    struct Case {
        const char* name;
        std::optional<int64_t> takenSecondsAgo;  // none: NEXT_DAILY absent
        bool consumed;
        int counter;
    };
    // The limit itself belongs to the next day: at exactly 86400 seconds the reward is offered
    // again, at 82800 it is not. Only a missing time puts the counter back to 1; an old one keeps
    // the 3.
    const Case cases[] = {
        {"absent", std::nullopt, false, 1},
        {"23 hours", 23 * 3600, true, 3},
        {"24 hours", 24 * 3600, false, 3},
        {"3 days", 72 * 3600, false, 3},
    };
    OpenPuzzle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out as consumed, so a false read below must come from the load.
        prefs.SetKey(PrefKeys::DAILY_CONSUMED, true);
        prefs.SetKey(PrefKeys::DAILY_CONSUME_COUNTER, 3);
        if (c.takenSecondsAgo)
            prefs.SetKey(PrefKeys::NEXT_DAILY, TimeText(engine::Clock::Main().NowSeconds() - *c.takenSecondsAgo));
        else
            Forget(PrefKeys::NEXT_DAILY);
        game().LoadLevel();
        // The defaults differ from the values that matter: a missing flag would read as consumed
        // and a missing counter as 0, which no case expects.
        EXPECT_EQ(prefs.GetKey(PrefKeys::DAILY_CONSUMED, true), c.consumed);
        EXPECT_EQ(prefs.GetKey(PrefKeys::DAILY_CONSUME_COUNTER, 0), c.counter);
    }
}

TEST_F(GameSceneTest, SolvingTwiceRecordsOneSolveAndClearsTheSavedTray) {
    OpenPuzzle();
    ASSERT_TRUE(Stored().Updated);  // the fresh deal was saved
    game().PuzzleSolved();
    // Were this call credited too, the index below would be 2, the streak 2 and the event count 2.
    game().PuzzleSolved();
    EXPECT_TRUE(game().IsPuzzleSolved());
    EXPECT_EQ(progress().GameIndex, 1);
    const GameData stored = Stored();
    EXPECT_EQ(stored.GameIndex, 1);
    EXPECT_FALSE(stored.Updated);
    EXPECT_EQ(stored.TileList, TileArray{});
    EXPECT_EQ(EventCount("question_completed"), 1);
    EXPECT_EQ(prefs.GetKey(PrefKeys::SOLVE_STREAK_NO_HINT, 0), 1);
    EXPECT_TRUE(game().TopPanel->Overlay->ActiveSelf());

    game().LoadLevel();  // the next puzzle plays again
    EXPECT_FALSE(game().IsPuzzleSolved());
    EXPECT_FALSE(game().TopPanel->Overlay->ActiveSelf());
    // Loading deals and saves a new tray but does not move the progress; only the solve did that.
    EXPECT_EQ(Stored().GameIndex, 1);
    EXPECT_TRUE(Stored().Updated);
}

TEST_F(GameSceneTest, TheNextLevelRequestsAnInterstitialFromTheThirdSolveOn) {
    OpenPuzzle();
    // The index equals the number of puzzles solved so far, so loading index 3 stands for the
    // state right after the third solve.
    for (int g : {1, 2, 3, 4}) {
        SCOPED_TRACE(g);
        LoadAt(g);
        // Cleared after the load, so only requests made by LoadNextLevel are compared.
        adverts->interstitials.clear();
        game().LoadNextLevel();
        EXPECT_EQ(adverts->interstitials, g >= 3 ? Ids{"PUZZLE_COMPLETE"} : Ids{});
        EXPECT_EQ(progress().GameIndex, g);  // the level was loaded at once
    }
}

TEST_F(GameSceneTest, SolvesUnlockStreakAndProgressAchievements) {
    using namespace GCACHIds;
    struct Case {
        std::optional<int> streak;  // SOLVE_STREAK_NO_HINT before the solve; none: absent
        int g;
        Ids unlocked;
        int streakAfter;
    };
    // An unlock comes only when a count lands exactly on its mark: a streak going from 4 to 5
    // unlocks, from 15 to 16 does not. The same holds for progress, where solving index 9 makes
    // ten solved puzzles and index 10 makes eleven. The last row reaches two marks at once and
    // also fixes their order, streak before progress.
    const Case cases[] = {
        {std::nullopt, 0, {}, 1},
        {3, 0, {}, 4},
        {4, 0, {achievement_loves_emojis}, 5},
        {9, 0, {achievement_emoji_connoisseur}, 10},
        {14, 0, {achievement_emoji_guru}, 15},
        {15, 0, {}, 16},
        {-1, 0, {}, 0},  // a hint in this puzzle: the solve starts the count again
        {0, 9, {achievement_newbie}, 1},
        {0, 10, {}, 1},
        {0, 49, {achievement_dedicated}, 1},
        {4, 9, {achievement_loves_emojis, achievement_newbie}, 5},
    };
    OpenPuzzle();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "streak " << c.streak.value_or(-99) << " g " << c.g);
        // The load comes before the streak is set, so nothing it does to the preferences can alter
        // the starting value.
        LoadAt(c.g);
        if (c.streak)
            prefs.SetKey(PrefKeys::SOLVE_STREAK_NO_HINT, *c.streak);
        else
            Forget(PrefKeys::SOLVE_STREAK_NO_HINT);
        social->unlocked.clear();
        game().PuzzleSolved();
        EXPECT_EQ(social->unlocked, c.unlocked);
        EXPECT_EQ(prefs.GetKey(PrefKeys::SOLVE_STREAK_NO_HINT, -99), c.streakAfter);
    }
}

TEST_F(GameSceneTest, AnExhaustedPackShowsTheEndPanelAtEveryLoad) {
    // Valid indexes run from 0 to size - 1, so a record at size has no puzzle left. Taking the
    // count from the pack keeps the test right when puzzles are added.
    const int size = JsonManager::Instance->Count(static_cast<int>(LevelType::EN));
    ASSERT_GT(size, 0);
    WriteProgress(size);
    OpenPuzzle();
    EXPECT_TRUE(game().EndLevelPanel->ActiveSelf());
    EXPECT_FALSE(game().TopPanel->Overlay->ActiveSelf());
    EXPECT_EQ(EventCount("game_completed"), 1);
    EXPECT_EQ(social->unlocked, Ids{GCACHIds::achievement_game_completed});
    EXPECT_FALSE(Stored().Updated);  // no tray was dealt

    game().LoadLevel();
    // The end is reported anew at each load, and the unlock is requested again as well.
    EXPECT_EQ(EventCount("game_completed"), 2);
    EXPECT_EQ(social->unlocked.size(), 2u);

    WriteProgress(size - 1);  // the last puzzle plays
    game().LoadLevel();
    EXPECT_FALSE(game().EndLevelPanel->ActiveSelf());
    EXPECT_EQ(EventCount("game_completed"), 2);
}

TEST_F(GameSceneTest, ARestoredTrayThatSpellsTheAnswerIsSolvedDuringTheLoad) {
    WriteProgress(0, TrayOf("STARFISH", {0, 1, 2, 3, 4, 5, 6, 7}));
    OpenPuzzle();
    // The saved tray was written for this word. Should the first puzzle of the pack change, the
    // test stops here with a clear reason.
    ASSERT_EQ(answer().OriginalAnswer(), "STARFISH");
    EXPECT_TRUE(game().IsPuzzleSolved());
    // A correct tray must not pass through the wrong-answer reaction on its way to being solved.
    EXPECT_EQ(LogCount("sound: Incorrect"), 0);
    const GameData stored = Stored();
    EXPECT_EQ(stored.GameIndex, 1);
    EXPECT_FALSE(stored.Updated);
    // The solved view: the seated tiles gave way to the gold slots, the rest folded away.
    for (LetterTile* t : tray().Tiles()) {
        SCOPED_TRACE(t->Letter());
        if (t->Moved())
            EXPECT_FALSE(t->Visible());
        else
            EXPECT_EQ(t->GetNode()->LocalScale().y, 0);
    }
}

TEST_F(GameSceneTest, ARestoredFullWrongTrayFlashesDuringTheLoad) {
    // The reversed order fills the slots with the right letters as HSIFRATS: full, but not the
    // answer.
    WriteProgress(0, TrayOf("STARFISH", {7, 6, 5, 4, 3, 2, 1, 0}));
    OpenPuzzle();
    EXPECT_FALSE(game().IsPuzzleSolved());
    EXPECT_EQ(LogCount("sound: Incorrect"), 1);
    EXPECT_EQ(Stored().GameIndex, 0);
    // A wrong answer stays seated; the flash does not send the tiles home.
    for (HolderTile* slot : answer().HolderList()) EXPECT_TRUE(slot->Filled());
}

TEST_F(GameSceneTest, ATouchOnATileVibratesAndMovesItBetweenTrayAndSlot) {
    OpenPuzzle();
    LetterTile* tile = tray().Tiles()[0];
    // Drops the lines from the start, so the pulse found below belongs to this tap.
    log.clear();
    engine::Input::Tap(*scene, tile->GetNode()->WorldRect().Center());
    EXPECT_TRUE(LogContains("haptic: soft pulse"));
    EXPECT_EQ(tile->GetHolderTile(), answer().HolderList()[0]);
    // Already saved although no frame has run since the tap. The list index is the tile's place in
    // the tray, the value its slot.
    EXPECT_EQ(Stored().TileList[0].HolderIndex, 0);
    // Lets the tile finish its way, 20 frames of 0.02 s, so that its rectangle is read at the slot
    // for the second tap.
    Frames(20, 0.02f);
    engine::Input::Tap(*scene, tile->GetNode()->WorldRect().Center());  // on its slot now
    EXPECT_FALSE(tile->Moved());
    EXPECT_EQ(Stored().TileList[0].HolderIndex, -1);
}

TEST_F(GameSceneTest, TypingTapsTheFirstTrayTileOfThatLetterAndBackspaceTheLastSlot) {
    OpenPuzzle();
    // Skips seated and hidden tiles, as typing does, so the test predicts the very tile a letter
    // should pick when the tray holds it twice.
    auto firstInTray = [&](const std::string& letter) -> LetterTile* {
        for (LetterTile* t : tray().Tiles())
            if (!t->Moved() && t->Visible() && t->Letter() == letter) return t;
        return nullptr;
    };
    LetterTile* s = firstInTray("S");
    ASSERT_NE(s, nullptr);
    engine::Input::TextInput("s");  // any case
    EXPECT_EQ(s->GetHolderTile(), answer().HolderList()[0]);
    // Looked up only after the S was placed, so the search sees the tray as the key press will.
    LetterTile* t = firstInTray("T");
    engine::Input::TextInput("T");
    EXPECT_EQ(t->GetHolderTile(), answer().HolderList()[1]);
    Frames(20, 0.02f);
    // The same path as a tap: saved at once.
    size_t place =
        static_cast<size_t>(std::find(tray().Tiles().begin(), tray().Tiles().end(), t) - tray().Tiles().begin());
    EXPECT_EQ(Stored().TileList[place].HolderIndex, 1);

    // T sits in slot 1 and S in slot 0, so the later slot is emptied and S stays.
    engine::Input::KeyDown("Backspace");
    EXPECT_FALSE(t->Moved());
    EXPECT_EQ(s->GetHolderTile(), answer().HolderList()[0]);
    EXPECT_EQ(Stored().TileList[place].HolderIndex, -1);

    // Off screen the keys do nothing.
    game().ShowWelcomeScene(false);
    Frames(20, 0.02f);
    engine::Input::KeyDown("Backspace");
    // Had the key been handled, S, the only seated tile, would have gone back to the tray.
    EXPECT_TRUE(s->Moved());
    engine::Input::TextInput("T");
    EXPECT_FALSE(t->Moved());
}

TEST_F(GameSceneTest, TheBackKeyClosesTheStoreFirstAndLettersDoNotReachTilesUnderIt) {
    OpenPuzzle();
    StorePanel* store = game().StorePanel;
    ASSERT_NE(store, nullptr);
    store->Show();
    // The letter of the first slot certainly has a tile in the tray, so if the key got through,
    // slot 0 would be filled.
    engine::Input::TextInput(answer().HolderList()[0]->Letter());
    EXPECT_EQ(answer().GetEmptyHolderTile(), answer().HolderList()[0]) << "typed under the store";

    engine::Input::KeyDown("Escape");
    EXPECT_FALSE(store->IsShowing());
    Frames(20, 0.02f);
    // Position 0 means on screen. The second Escape, with the store closed, brings the welcome
    // screen to that position instead.
    EXPECT_FLOAT_EQ(game().GetNode()->AnchoredPosition().x, 0) << "only the store closes";

    engine::Input::KeyDown("Escape");
    Frames(20, 0.02f);
    EXPECT_FLOAT_EQ(WelcomeScene::Instance->GetNode()->AnchoredPosition().x, 0);
}
