// The three hints through the hint dialog of the real puzzle screen, paid with coins
// or with a video from a scripted ad service.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/record_file.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "event_doubles.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/hint_dialog.h"
#include "game/puzzle/hints.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/chest_room_panel.h"
#include "game/rewards/store_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/advert_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/gcach_ids.h"
#include "game/services/social_manager.h"
#include "game/state/config.h"
#include "game/state/native_data.h"
#include "game/state/record_codec.h"
#include "game/state/storage_manager.h"
#include "game_fixture.h"
#include "scripted_ads.h"

using namespace game;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

// Lists requested ids without calling the base class. The unnamed namespace keeps it apart from
// the class of the same name in game_scene_test.cpp when both are linked together.
class RecordingSocial : public SocialManager {
public:
    void UnlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    std::vector<std::string> unlocked;
};

// Starts the game, swaps in the doubles and only then opens the puzzle, so the puzzle load already
// sees them. The helpers use the same handlers as the screen's buttons and run frames after each
// action, because tiles and dialogs need time to move.
class HintTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame());
        engine::Node* doubles = scene->Root()->AddChild("TestDoubles");
        adverts = doubles->AddChild("Adverts")->AddComponent<AdvertManager>();
        // The manager keeps a pointer to a fixture member. TearDown destroys the scene, and the
        // manager with it, before that member goes.
        adverts->SetMediation(&ads);
        social = doubles->AddChild("Social")->AddComponent<RecordingSocial>();
        SocialManager::Instance = social;
        OpenPuzzle();
        dialog = GameScene::Instance->HintDialog;
        ASSERT_NE(dialog, nullptr);
    }

    PlayPanel& play() { return *GameScene::Instance->PlayPanel; }
    AnswerPanel& answer() { return *play().AnswerPanel; }
    TrayPanel& tray() { return *play().TrayPanel; }
    // A reference to the live balance: assigning to it changes neither the saved file nor the coin
    // counter on the screen, so tests that look at those must save or refresh first.
    int& Coins() { return Config::Instance().LocalData->CoinCount; }
    int StoredCoins() {
        // Reads the file itself and not the running game's copy. A missing or unreadable record
        // gives -1, which matches no real balance.
        auto bytes = engine::ReadRecordFile(dataDir->File(LocalData::kFileName));
        auto stored = bytes ? DecodeRecord(*bytes, LocalData{}) : std::nullopt;
        return stored ? stored->CoinCount : -1;
    }

    void Deal(const std::string& text) {
        // Slots and tray must get the same word, or the tiles could not fill the slots. The level
        // index is not set here.
        answer().LoadAnswer(text);
        tray().LoadAnswer(text);
    }
    // Taps a tray tile: an answer tile with `letter`, or any filler for "?".
    void Tap(const std::string& letter) {
        // A filler can carry the same letter as an answer tile, so a named letter matches only
        // tiles marked as part of the answer. If none is free the test is marked as failed, but
        // FAIL leaves only this helper and the caller runs on.
        for (LetterTile* tile : tray().Tiles())
            if (!tile->Moved() && tile->Visible() &&
                (letter == "?" ? !tile->Original() : tile->Original() && tile->Letter() == letter)) {
                tile->OnButtonClick();
                Frames(30);
                return;
            }
        FAIL() << "no tile for " << letter;
    }
    // The letters in the slots, "_" for an empty one.
    std::string Slots() {
        std::string out;
        for (HolderTile* slot : answer().HolderList())
            out += slot->GetLetterTile() ? slot->GetLetterTile()->Letter() : "_";
        return out;
    }
    // Taps the missing answer tiles in order.
    void FinishByTaps() {
        const auto& slots = answer().HolderList();
        // A tapped tile goes to the first empty slot, so walking from left to right puts each
        // letter where it belongs, also around slots a hint has filled.
        for (size_t i = 0; i < slots.size(); ++i)
            if (!slots[i]->Filled()) Tap(slots[i]->Letter());
        Frames(30);
    }
    // The hint through its button and the dialog's coin button.
    void BuyWithCoins(int hint) {
        Open(hint);
        dialog->OnUseCoinClick();
        Frames(30);
    }
    void Open(int hint) {
        if (hint == EXPOSE_A_LETTER)
            play().OnExposeLetterClick();
        else if (hint == REMOVE_LETTERS)
            play().OnRemoveLetterClick();
        else
            play().OnQuickSolveClick();
        Frames(20);
        // Leaves only this helper on failure; the calling test goes on.
        ASSERT_TRUE(dialog->IsOpen());
    }
    int EventIndex(const std::string& name) {
        const auto& events = AnalyticsManager::LoggedEvents();
        auto it = std::find(events.begin(), events.end(), name);
        // The position of the first such event, or -1, so two results can be compared to check an
        // order.
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
    bool Unlocked(const char* id) {
        return std::find(social->unlocked.begin(), social->unlocked.end(), id) != social->unlocked.end();
    }
    // Leaves the remove-letters hint nothing to work on. Fillers already seated in a slot are not
    // touched.
    void HideAllFillers() {
        for (LetterTile* tile : tray().Tiles())
            if (!tile->Original() && !tile->Moved()) tile->Hide(true);
    }

    game_test::ScriptedAds ads;
    AdvertManager* adverts = nullptr;
    RecordingSocial* social = nullptr;
    HintDialog* dialog = nullptr;
};

TEST_F(HintTest, ExposeWithTheExactPriceLeavesNothingAndOneCoinLessOpensTheStore) {
    struct Case {
        int coins;
        const char* answer;
        int left;
        bool storeOpen;
        // The price is 25: 25 coins pay it and leave 0, while 24 stay untouched and the store
        // opens with no letter exposed.
        std::string slots;
    } cases[] = {{25, "CAT", 0, false, "C__"}, {24, "DOG", 24, true, "___"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The store opened by an earlier case would otherwise still be showing.
        GameScene::Instance->StorePanel->Hide();
        Deal(c.answer);
        Coins() = c.coins;
        // Puts the assigned balance into the file, so the refused case can also be compared with
        // the stored value.
        StorageManager::Instance->SaveLocalData();
        BuyWithCoins(EXPOSE_A_LETTER);
        EXPECT_FALSE(dialog->IsOpen());
        EXPECT_EQ(Coins(), c.left);
        EXPECT_EQ(StoredCoins(), c.left);
        EXPECT_EQ(GameScene::Instance->StorePanel->IsShowing(), c.storeOpen);
        EXPECT_EQ(Slots(), c.slots);
    }
    // Counts over both cases, so the refused one has sent no event.
    EXPECT_EQ(LogCount("hint_used hint_type=ExposeALetter coin_cost=25"), 1);
    EXPECT_TRUE(Unlocked(GCACHIds::achievement_exposed));
}

TEST_F(HintTest, ExposeSendsAWrongTileBackAndFillsThatSlot) {
    Deal("CAT");
    Tap("C");
    // C is right in slot 0 and the filler lands in slot 1, where A belongs. The hint must pass
    // over the correct slot and repair the wrong one.
    Tap("?");
    ASSERT_EQ(Slots().substr(0, 1), "C");
    BuyWithCoins(EXPOSE_A_LETTER);
    EXPECT_EQ(Slots(), "CA_");
    // No filler may remain seated; the one from slot 1 has to be back in the tray.
    EXPECT_EQ(std::count_if(tray().Tiles().begin(), tray().Tiles().end(),
                            [](LetterTile* t) { return t->Moved() && !t->Original(); }),
              0);
    EXPECT_TRUE(LogContains("sound: PowerExposeLetter"));
}

TEST_F(HintTest, ExposeTakesTheNeededTileOutOfALaterSlot) {
    // A lands in slot 0 and C in slot 1; sending A home then leaves the slots as _C_. The answer's
    // only C tile is therefore seated when slot 0 needs it, and the hint has to move it instead of
    // looking only in the tray.
    Deal("CAT");
    Tap("A");
    Tap("C");
    answer().HolderList()[0]->GetLetterTile()->OnButtonClick();  // A goes home
    Frames(30);
    ASSERT_EQ(Slots(), "_C_");
    BuyWithCoins(EXPOSE_A_LETTER);
    EXPECT_EQ(Slots(), "C__");
}

TEST_F(HintTest, QuickSolveRecordsTheSolveBeforeItsPayment) {
    auto sent = game_test::RecordingAttribution::Install();
    const int before = Coins();
    // Kept from before the purchase, since the solve moves the index on.
    const int index = Config::Instance().GameData->GameIndex;
    BuyWithCoins(QUICK_SOLVE);
    // The payment's events name the puzzle that was solved, not the one after it.
    const Pairs solvedPuzzle{{"PuzzleNumber", std::to_string(index + 1)}};
    int hintEvents = 0;
    for (const auto& event : sent->events)
        if (event.token == "ApplyHintQuickSolve" || event.token == "HintUsed") {
            ++hintEvents;
            ASSERT_FALSE(event.callbackParameters.empty()) << event.token;
            EXPECT_EQ(event.callbackParameters.front(), solvedPuzzle.front()) << event.token;
        }
    // Guards the loop above, which checks nothing when neither event was sent.
    EXPECT_EQ(hintEvents, 2);
    EXPECT_TRUE(GameScene::Instance->IsPuzzleSolved());
    EXPECT_TRUE(play().InSolvedView());
    EXPECT_EQ(Config::Instance().GameData->GameIndex, index + 1);
    EXPECT_EQ(Coins(), StoredCoins());
    // An upper bound: with the full reward credited and no price taken, the balance would lie
    // above it.
    EXPECT_LE(Coins(), before - HintPrice(QUICK_SOLVE) + PlayPanel::kBaseReward);
    // A missing event has index -1 and would pass the comparison below, so its presence is checked
    // first.
    ASSERT_GE(EventIndex("question_completed"), 0);
    EXPECT_LT(EventIndex("question_completed"), EventIndex("hint_used"));
    EXPECT_LT(LogIndex("analytics: question_completed"), LogIndex("attribution: ApplyHintQuickSolve"));
}

TEST_F(HintTest, AnyHintMakesTheNextSolveCountForNoStreak) {
    for (int hint : {EXPOSE_A_LETTER, REMOVE_LETTERS, QUICK_SOLVE}) {
        SCOPED_TRACE(hint);
        social->unlocked.clear();
        // The round before ended with a solve, so this brings up a new unsolved puzzle.
        GameScene::Instance->LoadLevel();
        Frames(10);
        Coins() = 100;
        // One short of the mark: a solve without a hint would make 5 and unlock the achievement
        // checked below.
        Prefs().SetKey(PrefKeys::SOLVE_STREAK_NO_HINT, 4);
        BuyWithCoins(hint);
        // The quick solve ends the puzzle by itself; after the other hints the open slots still
        // have to be tapped.
        if (hint != QUICK_SOLVE) FinishByTaps();
        ASSERT_TRUE(GameScene::Instance->IsPuzzleSolved());
        // The hint discards the 4 and the solve leaves 0, not 1, so this puzzle does not start a
        // new streak either.
        EXPECT_EQ(Prefs().GetKey(PrefKeys::SOLVE_STREAK_NO_HINT, 99), 0);
        EXPECT_FALSE(Unlocked(GCACHIds::achievement_loves_emojis));
    }
}

TEST_F(HintTest, RemoveLettersWithNoFillerLeftIsRefusedAndNotOffered) {
    Deal("CAT");
    HideAllFillers();
    Prefs().SetKey(PrefKeys::SOLVE_STREAK_NO_HINT, 3);
    ads.videoAvailable = true;
    const int coins = Coins();
    // Calls the hint directly, past the dialog, so its own refusal is tested for both ways of
    // paying.
    for (bool video : {false, true}) GameScene::Instance->ApplyRemoveLetters(video);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(EventIndex("hint_used"), -1);
    EXPECT_FALSE(LogContains("ApplyHint"));
    EXPECT_FALSE(LogContains("sound: PowerRemoveLetters"));
    EXPECT_FALSE(Unlocked(GCACHIds::achievement_removed));
    // A refused hint does not cost the player the streak.
    EXPECT_EQ(Prefs().GetKey(PrefKeys::SOLVE_STREAK_NO_HINT, 99), 3);

    Open(REMOVE_LETTERS);
    // Both buttons are off although coins and a video are at hand; the reason is the empty tray,
    // and the note is shown with it.
    EXPECT_FALSE(dialog->UseCoinButton->IsInteractable());
    EXPECT_FALSE(dialog->VideoButton->IsInteractable());
    EXPECT_TRUE(dialog->Note->GetNode()->ActiveSelf());
    // The keyboard does not go through a click on the button, so it has to respect the disabled
    // state as well.
    engine::Input::KeyDown("Return");
    Frames(20);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(Coins(), coins);
}

TEST_F(HintTest, AWatchedVideoPaysTheHintOnceAndOnlyWhileTheDialogIsOpen) {
    Deal("CAT");
    ads.videoAvailable = true;
    const int coins = Coins();
    Open(REMOVE_LETTERS);
    ASSERT_TRUE(dialog->VideoButton->IsInteractable());
    dialog->OnWatchVideoClick();
    EXPECT_EQ(ads.calls.back(), "ShowRewardedVideo Remove_Letters");
    EXPECT_TRUE(dialog->IsOpen());  // open behind the video
    // The hint is applied when the reward is reported, not when the video starts.
    ads.Reward(AdPlacement::REMOVE_LETTERS);
    Frames(30);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(EventIndex("hint_used"), -1);  // video payments send no coin event
    EXPECT_EQ(LogCount("attribution: ApplyHintRemoveLetters"), 1);
    EXPECT_EQ(LogCount("attribution: HintUsed PuzzleNumber=1 HintName=RemoveLetters"), 1);
    EXPECT_TRUE(LogContains("sound: PowerRemoveLetters"));

    // A video watched elsewhere later pays no hint.
    ads.Reward(AdPlacement::ROLL_COIN);
    Frames(30);
    // The text matches the apply event of any hint, so the count still being 1 shows that no
    // further hint was applied.
    EXPECT_EQ(LogCount("attribution: ApplyHint"), 1);

    // No video available: the button is off and faded whole (label and icon too), coins
    // still work; the next opening with a video brings it back.
    auto faded = [](engine::Button* button) {
        // Looks for the group on the button's own node; a button without one counts as not faded.
        auto* group = button->GetNode()->GetComponent<engine::CanvasGroup>();
        return group && group->GetAlpha() < 1;
    };
    ads.videoAvailable = false;
    Open(QUICK_SOLVE);
    EXPECT_FALSE(dialog->VideoButton->IsInteractable());
    EXPECT_TRUE(faded(dialog->VideoButton));
    EXPECT_TRUE(dialog->UseCoinButton->IsInteractable());
    EXPECT_FALSE(faded(dialog->UseCoinButton));
    dialog->Hide();
    Frames(30);
    // Set while the dialog is closed: the button takes up the new state at the next opening.
    ads.videoAvailable = true;
    Open(QUICK_SOLVE);
    EXPECT_FALSE(faded(dialog->VideoButton));
}

TEST_F(HintTest, EnterTakesTheCoinButtonAndEscapeClosesWithoutLeavingThePuzzle) {
    Deal("CAT");
    const int coins = Coins();
    Open(EXPOSE_A_LETTER);
    engine::Input::KeyDown("Escape");
    Frames(30);
    EXPECT_FALSE(dialog->GetNode()->ActiveSelf());
    EXPECT_EQ(Coins(), coins);
    // Were Escape also handled by the puzzle screen behind the dialog, that screen would have slid
    // away by now.
    EXPECT_LT(std::abs(GameScene::Instance->GetNode()->AnchoredPosition().x), 0.5f);  // still on the puzzle

    Open(EXPOSE_A_LETTER);
    engine::Input::KeyDown("Return");
    Frames(30);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(Coins(), coins - HintPrice(EXPOSE_A_LETTER));
    EXPECT_EQ(Slots(), "C__");
    // With the dialog closed, Enter does nothing more.
    engine::Input::KeyDown("Return");
    Frames(30);
    EXPECT_EQ(Coins(), coins - HintPrice(EXPOSE_A_LETTER));
}

}  // namespace

// What a hint reports: the apply-hint and hint-used attribution events with the puzzle's
// number, then, only when coins paid, the analytics event with its cost.
TEST_F(HintTest, AHintOnTheFirstPuzzleReportsItsNumberNameAndCost) {
    // Installed after the start, so events from loading the game are not in the lists and the
    // exact counts below hold.
    auto sent = game_test::RecordingAttribution::Install();
    auto logged = game_test::RecordingAnalytics::Install();
    ASSERT_EQ(Config::Instance().GameData->GameIndex, 0);
    const Pairs applied{{"PuzzleNumber", "1"}};
    // Index 0 is reported as number 1. The second event repeats the number and adds the name of
    // the hint.
    const Pairs used{{"PuzzleNumber", "1"}, {"HintName", "ExposeALetter"}};
    const int price = HintPrice(EXPOSE_A_LETTER);
    Coins() = 500;

    BuyWithCoins(EXPOSE_A_LETTER);
    // An assert, because the lines below index into the list.
    ASSERT_EQ(sent->events.size(), 2u);
    EXPECT_EQ(sent->events[0].token, "ApplyHintExposeALetter");
    EXPECT_EQ(sent->events[0].callbackParameters, applied);
    EXPECT_EQ(sent->events[0].partnerParameters, applied);
    EXPECT_EQ(sent->events[1].token, "HintUsed");
    EXPECT_EQ(sent->events[1].callbackParameters, used);
    EXPECT_EQ(sent->events[1].partnerParameters, used);
    ASSERT_EQ(logged->size(), 1u);
    EXPECT_EQ(logged->at(0).name, "hint_used");
    ASSERT_EQ(logged->at(0).parameters.size(), 2u);
    EXPECT_EQ(logged->at(0).parameters[0].name, "hint_type");
    // std::get throws when the value has another type, so this also checks that the name is sent
    // as text and, below, the cost as an integer.
    EXPECT_EQ(std::get<std::string>(logged->at(0).parameters[0].value), "ExposeALetter");
    EXPECT_EQ(logged->at(0).parameters[1].name, "coin_cost");
    EXPECT_EQ(std::get<int64_t>(logged->at(0).parameters[1].value), price);
    EXPECT_LT(LogIndex("attribution: HintUsed"), LogIndex("analytics: hint_used"));

    // The same hint paid with a video: the two attribution events only.
    sent->events.clear();
    logged->clear();
    ads.videoAvailable = true;
    Open(EXPOSE_A_LETTER);
    dialog->OnWatchVideoClick();
    ads.Reward(AdPlacement::EXPOSE_A_LETTER);
    Frames(30);
    std::vector<std::string> tokens;
    // Watching the video adds an event of its own, which is left out of the comparison.
    for (const auto& e : sent->events)
        if (e.token != "VideoAdView") tokens.push_back(e.token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"ApplyHintExposeALetter", "HintUsed"}));
    for (const auto& e : *logged) EXPECT_NE(e.name, "hint_used");
}

namespace {

// A quick solve pays after its solve has been credited, while the solve's coins are still
// to fly: the counter must come out at the balance once they land, also when the gate
// then holds the puzzle screen (here the chest room) instead of loading the next puzzle.
TEST_F(HintTest, TheCounterMatchesTheBalanceAfterAQuickSolveAndItsFlyingCoins) {
    // This count makes the gate after the solve open the chest room, as the assertion further down
    // confirms.
    NativeData().SetKey(PrefKeys::KEY_CONSUME_COUNTER, 3);
    Coins() = 200;
    // The assignment above changed only the record, so the counter is brought in line before the
    // purchase; a difference at the end then comes from the solve.
    GameScene::Instance->TopPanel->UpdateCoinValue();
    BuyWithCoins(QUICK_SOLVE);
    ASSERT_TRUE(play().InSolvedView());
    play().OnContinueClick();
    // 480 frames of 1/60 s, eight seconds of game time for the coins to land and the gate to open.
    Frames(60 * 8);
    ASSERT_TRUE(GameScene::Instance->ChestRoomPanel->IsShowing());
    // The counter is changed by the payment and by the landing coins separately, so this fails if
    // either is missed or counted twice.
    EXPECT_EQ(GameScene::Instance->TopPanel->CoinText->GetText(), std::to_string(Coins()));
}

}  // namespace
