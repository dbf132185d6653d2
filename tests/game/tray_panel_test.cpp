/*
 * Tests the letter tray of a puzzle: dealing, restoring, hints, and tiles moving between the tray
 * and the answer slots. Each test lays out an answer, acts through the tray or its tiles, then
 * compares the tiles, the slots, the live progress and the stored record. Flights and fades
 * advance only with Frames, so the tests can stop in the middle of one; slot ownership and
 * visibility change at once, before the animation ends. Log lines stand in for sounds and
 * warnings, which is why the log is often cleared just before the action under test.
 */
#include "game/puzzle/tray_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/io/atomic_file.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/puzzle_colors.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"
#include "game_fixture.h"

using namespace game;

namespace {

// Compares world positions because a tile and its slot need not share a parent, with a small
// tolerance for float rounding.
void ExpectAt(const engine::Node* node, engine::Vector2 world) {
    EXPECT_NEAR(node->WorldPosition().x, world.x, 1e-3);
    EXPECT_NEAR(node->WorldPosition().y, world.y, 1e-3);
}

// The real game on the EN pack's first puzzle; tests deal answers of their own into its
// answer panel and tray, so the real controller handles the taps and the saving.
class TrayTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        // Drops what startup and opening the puzzle logged, so that counts start from the test's
        // own actions.
        log.clear();
    }
    AnswerPanel& answer() { return *GameScene::Instance->PlayPanel->AnswerPanel; }
    TrayPanel& tray() { return *GameScene::Instance->PlayPanel->TrayPanel; }
    const std::vector<LetterTile*>& tiles() { return tray().Tiles(); }
    HolderTile* slot(int i) { return answer().HolderList()[static_cast<size_t>(i)]; }
    GameData& progress() { return *Config::Instance().GameData; }
    std::string RecordFile() { return dataDir->File(progress().FileName()); }
    // Reads the record through the storage manager, so comparing it with progress() tells whether
    // a change was really saved and not just made in memory.
    GameData Stored() { return StorageManager::Instance->ReadGameData(progress().LevelType); }

    // Lays out `text` and deals a fresh tray for it, as a level load does.
    void Deal(const std::string& text) {
        // With Updated false the tray deals new tiles instead of restoring TileList.
        progress().Updated = false;
        answer().LoadAnswer(text);
        tray().LoadAnswer(text);
    }
    // Lays out `text` and restores `saved` into the tray.
    void Restore(const std::string& text, const TileArray& saved) {
        // The saved tiles and the flag must be in place before the tray loads, and the answer must
        // be laid out first, because restored tiles sit down in its slots.
        progress().TileList = saved;
        progress().Updated = true;
        answer().LoadAnswer(text);
        tray().LoadAnswer(text);
    }
    // The first tile in the tray (not in a slot) with this letter: an answer tile, or a
    // filler tile when filler is true.
    LetterTile* TrayTile(const std::string& letter, bool filler = false) {
        // Original() must differ from `filler`: with the default false, only answer tiles pass.
        // Tiles already in a slot are skipped, so after one L is seated the next call finds the
        // other L.
        for (LetterTile* t : tiles())
            if (!t->Moved() && t->Original() != filler && t->Letter() == letter) return t;
        return nullptr;
    }
    std::vector<LetterTile*> Fillers() {
        std::vector<LetterTile*> out;
        for (LetterTile* t : tiles())
            if (!t->Original()) out.push_back(t);
        return out;
    }
    // Gives the tile's index in the tray, which is also its index in TileList. A tile that is not
    // in the tray would give the list's size, so pass only tiles taken from it.
    int PlaceOf(const LetterTile* tile) {
        return static_cast<int>(std::find(tiles().begin(), tiles().end(), tile) - tiles().begin());
    }
    // The controller puts the tile into slot `index` at once (as a restore does).
    void Seat(LetterTile* tile, int index) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(tile, nullptr);
        tile->OnButtonClick(index);
        ASSERT_EQ(tile->GetHolderTile(), slot(index));
    }
    // Counts by the Visible flag and not by colour, so a hint's effect shows at once, while the
    // fade is still running.
    int Faded() {
        int n = 0;
        for (LetterTile* t : tiles()) n += !t->Visible();
        return n;
    }
};

}  // namespace

TEST_F(TrayTest, AFreshDealMixesTheAnswerLettersWithDistinctFillersAndSavesIt) {
    const std::string text = "BALLOONS";
    bool answerBeyondFirstPlaces = false;
    for (int deal = 0; deal < 5; ++deal) {
        SCOPED_TRACE(deal);
        Deal(text);
        std::string answerLetters;
        std::set<std::string> fillers;
        for (int i = 0; i < 20; ++i) {
            LetterTile* t = tiles()[static_cast<size_t>(i)];
            EXPECT_EQ(t->Index(), i);
            EXPECT_TRUE(t->Visible());
            EXPECT_FALSE(t->Moved());
            EXPECT_EQ(t->GetNode()->AnchoredPosition(), t->AnchorPosition());
            EXPECT_EQ(t->LetterText->GetText(), t->Letter());
            if (t->Original()) {
                answerLetters += t->Letter();
                // BALLOONS has eight letters, so an unshuffled deal would keep them in places 0 to
                // 7. A uniform shuffle does that by chance once in 125970 deals, and five deals
                // are tried.
                answerBeyondFirstPlaces |= i >= 8;
            } else {
                EXPECT_EQ(t->Letter().size(), 1u);
                EXPECT_TRUE(t->Letter()[0] >= 'A' && t->Letter()[0] <= 'Z') << t->Letter();
                fillers.insert(t->Letter());
            }
        }
        std::string sortedAnswer = text;
        std::sort(sortedAnswer.begin(), sortedAnswer.end());
        std::sort(answerLetters.begin(), answerLetters.end());
        EXPECT_EQ(answerLetters, sortedAnswer);  // repeats included
        // Twenty tiles less eight answer letters leave twelve fillers; a set of size twelve
        // therefore means no filler letter repeats.
        EXPECT_EQ(fillers.size(), 12u);          // twelve, all different

        const GameData stored = Stored();
        EXPECT_TRUE(stored.Updated);
        EXPECT_EQ(stored.TileList, progress().TileList);
        for (int i = 0; i < 20; ++i) {
            const LetterNode& node = stored.TileList[static_cast<size_t>(i)];
            EXPECT_EQ(node.Letter, tiles()[static_cast<size_t>(i)]->Letter());
            EXPECT_EQ(node.Original, tiles()[static_cast<size_t>(i)]->Original());
            EXPECT_TRUE(node.Visible);
            // -1 marks a tile that sits in no slot.
            EXPECT_EQ(node.HolderIndex, -1);
        }
    }
    EXPECT_TRUE(answerBeyondFirstPlaces);  // the places are shuffled
}

TEST_F(TrayTest, ATwentyLetterAnswerLeavesNoFillers) {
    // Twenty letters fill the whole tray, the edge case where no place is left for a filler.
    Deal("ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(Fillers().empty());
    std::string letters;
    for (LetterTile* t : tiles()) letters += t->Letter();
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(TrayTest, ARestoreSeatsFadesAndPlacesTilesAtOnceWithoutSoundOrSaving) {
    TileArray saved;
    // Sixteen letters without C, A or T, so the answer can be spelled only by the tiles set by
    // hand below. The index wraps at 16 to cover the twenty places.
    const char* fillers = "QWERYUIOPSDFGHJK";
    for (size_t i = 0; i < saved.size(); ++i) saved[i] = {std::string(1, fillers[i % 16]), true, false, -1};
    // The fields are letter, visible, original and slot index: this T is an answer tile seated in
    // slot 2.
    saved[0] = {"T", true, true, 2};
    saved[1] = {"Q", false, false, -1};  // faded by a remove-letters hint
    saved[2] = {"C", true, true, 0};
    saved[3] = {"A", true, true, -1};
    // With the record gone, finding the file after the restore would prove that something had
    // saved it.
    std::filesystem::remove(RecordFile());
    log.clear();

    Restore("CAT", saved);
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(tiles()[i]->Letter(), saved[i].Letter) << i;
        EXPECT_EQ(tiles()[i]->Original(), saved[i].Original) << i;
        EXPECT_EQ(tiles()[i]->Visible(), saved[i].Visible) << i;
    }
    // Seated without animation: already on their slots, at the slots' size.
    EXPECT_EQ(tiles()[0]->GetHolderTile(), slot(2));
    EXPECT_EQ(tiles()[2]->GetHolderTile(), slot(0));
    ExpectAt(tiles()[0]->GetNode(), slot(2)->GetNode()->WorldPosition());
    ExpectAt(tiles()[2]->GetNode(), slot(0)->GetNode()->WorldPosition());
    EXPECT_FLOAT_EQ(tiles()[0]->GetNode()->LocalScale().x, slot(2)->Scale());
    EXPECT_EQ(tiles()[3]->GetNode()->AnchoredPosition(), tiles()[3]->AnchorPosition());
    EXPECT_EQ(tiles()[1]->BackgroundImage->GetColor().a, 0);
    EXPECT_EQ(tiles()[1]->LetterText->GetColor().a, 0);
    EXPECT_FALSE(tiles()[1]->Button->GetInteractable());
    EXPECT_EQ(LogCount("sound:"), 0);
    EXPECT_FALSE(engine::FileExists(RecordFile()));  // a restore does not save
    // C and T are seated but A is still in the tray, so slot 1 is empty.
    EXPECT_FALSE(GameScene::Instance->IsPuzzleSolved());
}

TEST_F(TrayTest, ASavedSlotTheAnswerDoesNotHaveSendsTheTileToTheTrayAndSavesAgain) {
    TileArray saved;
    // Fillers run from D to W, one letter for each place; the three answer tiles then replace
    // places 4 to 6.
    for (size_t i = 0; i < saved.size(); ++i) saved[i] = {std::string(1, static_cast<char>('D' + i)), true, false, -1};
    saved[4] = {"C", true, true, 0};
    saved[5] = {"A", true, true, 7};  // the answer has three slots
    saved[6] = {"T", true, true, 0};  // slot 0 is taken already
    Restore("CAT", saved);

    // Tile 4 comes first in the tray and keeps slot 0; tile 6, which names the same slot, has to
    // go home.
    EXPECT_EQ(tiles()[4]->GetHolderTile(), slot(0));
    for (size_t i : {5u, 6u}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(tiles()[i]->Moved());
        EXPECT_EQ(tiles()[i]->GetNode()->AnchoredPosition(), tiles()[i]->AnchorPosition());
    }
    EXPECT_TRUE(LogContains("names slot 7"));
    const GameData stored = Stored();
    EXPECT_TRUE(stored.Updated);
    EXPECT_EQ(stored.TileList[4].HolderIndex, 0);
    EXPECT_EQ(stored.TileList[5].HolderIndex, -1);
    EXPECT_EQ(stored.TileList[6].HolderIndex, -1);
    // The three letters still spell CAT, so the tray is kept and only the bad slots are dropped. A
    // fresh deal would have shuffled the letters to other places.
    EXPECT_EQ(stored.TileList[5].Letter, "A");
}

TEST_F(TrayTest, ASavedTrayThatCannotSpellTheAnswerIsDealtAfresh) {
    // Puts the given tiles over the first places of a tray of fillers D to W. The filler T at
    // place 16 is not an answer tile, so it cannot make up for a missing T.
    auto trayWith = [](std::vector<LetterNode> answerTiles) {
        TileArray saved;
        for (size_t i = 0; i < saved.size(); ++i)
            saved[i] = {std::string(1, static_cast<char>('D' + i)), true, false, -1};
        for (size_t i = 0; i < answerTiles.size(); ++i) saved[i] = answerTiles[i];
        return saved;
    };
    struct Case {
        const char* name;
        TileArray saved;
    };
    const Case cases[] = {
        {"another answer's letters", trayWith({{"D", true, true, -1}, {"O", true, true, -1}, {"G", true, true, -1}})},
        {"a letter short", trayWith({{"C", true, true, 0}, {"A", true, true, -1}})},
        {"an answer tile faded", trayWith({{"C", true, true, -1}, {"A", false, true, -1}, {"T", true, true, -1}})},
        {"blank records", TileArray{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a warning from the case before cannot satisfy the check.
        log.clear();
        Restore("CAT", c.saved);
        EXPECT_TRUE(LogContains("does not fit the answer"));
        std::string letters;
        for (LetterTile* t : tiles()) {
            EXPECT_TRUE(t->Visible());
            EXPECT_FALSE(t->Moved());
            if (t->Original()) letters += t->Letter();
        }
        std::sort(letters.begin(), letters.end());
        // The letters are sorted because the deal shuffles them: CAT becomes ACT.
        EXPECT_EQ(letters, "ACT");
        EXPECT_EQ(Stored().TileList, progress().TileList);  // the new deal is saved
    }
}

TEST_F(TrayTest, RemoveWrongTilesFadesHalfThePlusOneFirstFillersInTheTray) {
    struct Case {
        int candidates;
        int faded;
    };
    // The number faded is half the candidates, rounded down, plus one: 5 gives 2 + 1 = 3, and 14
    // gives 7 + 1 = 8. A single candidate still loses one tile.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {14, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.candidates);
        Deal("ORANGE");  // fourteen fillers
        std::vector<LetterTile*> fillers = Fillers();
        ASSERT_EQ(fillers.size(), 14u);
        // Fillers that are not candidates: the first sits in a slot, the rest are faded.
        const size_t excluded = 14 - static_cast<size_t>(c.candidates);
        for (size_t i = 0; i < excluded; ++i) {
            if (i == 0)
                Seat(fillers[i], 0);
            else
                fillers[i]->Hide(true);
        }
        // Counted after the set-up, since the fillers faded there must not be credited to the
        // hint.
        const int fadedBefore = Faded();

        EXPECT_TRUE(tray().RemoveWrongTileByPercent(0.5f));
        EXPECT_EQ(Faded() - fadedBefore, c.faded);
        // Candidates go in tray order. With 5 of them, fillers 9, 10 and 11 fade while 12 and 13
        // stay visible.
        for (size_t i = excluded; i < fillers.size(); ++i)
            EXPECT_EQ(fillers[i]->Visible(), static_cast<int>(i - excluded) >= c.faded) << "filler " << i;
        // A filler the player has put in a slot is left alone by the hint.
        if (excluded > 0) {
            EXPECT_TRUE(fillers[0]->Visible() && fillers[0]->Moved());
        }
        for (LetterTile* t : tiles())
            if (t->Original()) {
                EXPECT_TRUE(t->Visible());
            }
        for (size_t i = 0; i < 20; ++i) EXPECT_EQ(Stored().TileList[i].Visible, tiles()[i]->Visible()) << i;
    }
    // The fade takes half a second.
    LetterTile* last = Fillers()[0];
    EXPECT_GT(last->BackgroundImage->GetColor().a, 0.9f);
    // 26 frames of 0.02 s make 0.52 s, just past the end of the fade.
    Frames(26, 0.02f);
    EXPECT_EQ(last->BackgroundImage->GetColor().a, 0);
    EXPECT_EQ(last->LetterText->GetColor().a, 0);
}

TEST_F(TrayTest, RemoveWrongTilesWithNoCandidateReturnsFalseAndStillSaves) {
    Deal("ORANGE");
    for (LetterTile* t : Fillers()) t->Hide(true);
    // Removed after the fillers are hidden, so a file found later can only come from the hint call
    // itself.
    std::filesystem::remove(RecordFile());
    const TileArray before = progress().TileList;
    EXPECT_FALSE(tray().RemoveWrongTileByPercent(0.5f));
    EXPECT_TRUE(engine::FileExists(RecordFile()));
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(Stored().TileList[i].Visible, tiles()[i]->Visible());
        EXPECT_EQ(tiles()[i]->Visible(), tiles()[i]->Original());
    }
}

TEST_F(TrayTest, RepeatedRemoveHintsOnAFourLetterAnswer) {
    Deal("LION");
    std::vector<int> removed;
    for (int hint = 0; hint < 4; ++hint) {
        const int before = Faded();
        EXPECT_TRUE(tray().RemoveWrongTileByPercent(0.5f));
        removed.push_back(Faded() - before);
    }
    // LION leaves 16 fillers, and each hint takes half of the rest plus one: 9 leaves 7, 4 leaves
    // 3, 2 leaves 1, and the last 1 leaves none. The fifth call then has no candidate and returns
    // false.
    EXPECT_EQ(removed, (std::vector<int>{9, 4, 2, 1}));
    EXPECT_FALSE(tray().RemoveWrongTileByPercent(0.5f));
    EXPECT_EQ(Faded(), 16);
}

TEST_F(TrayTest, FindLetterTakesTheOnlyTileOfThatLetterOutOfAWrongSlot) {
    Deal("CAT");
    LetterTile* a = TrayTile("A");
    Seat(TrayTile("C"), 0);
    // The only A goes into T's slot, so no A is left in the tray and the search has to take it
    // from there.
    Seat(a, 2);
    log.clear();

    tray().FindLetterAndClick("A");
    // C holds slot 0, so slot 1 is the first free one.
    EXPECT_EQ(a->GetHolderTile(), slot(1));
    EXPECT_FALSE(slot(2)->Filled());
    // It flies from its home place.
    EXPECT_EQ(a->GetNode()->AnchoredPosition(), a->AnchorPosition());
    EXPECT_EQ(LogCount("sound: LetterAdd"), 1);
    EXPECT_EQ(Stored().TileList[static_cast<size_t>(PlaceOf(a))].HolderIndex, 1);
    // 16 frames make 0.32 s, enough for the 0.3 s flight to land.
    Frames(16, 0.02f);
    ExpectAt(a->GetNode(), slot(1)->GetNode()->WorldPosition());
}

TEST_F(TrayTest, FindLetterTapsAnAnswerTileFromTheTrayAndIgnoresFillers) {
    Deal("CAT");
    tray().FindLetterAndClick("T");
    // The tapped T takes the first free slot, not the slot where it belongs in CAT.
    ASSERT_TRUE(slot(0)->Filled());
    EXPECT_EQ(slot(0)->GetLetterTile()->Letter(), "T");
    EXPECT_TRUE(slot(0)->GetLetterTile()->Original());

    // A letter only a filler carries: nothing happens.
    std::string fillerLetter;
    // A filler may carry a letter of the answer, so those are passed over. With 17 different
    // filler letters and only three to skip, one is sure to remain.
    for (LetterTile* t : Fillers())
        if (std::string("CAT").find(t->Letter()) == std::string::npos) fillerLetter = t->Letter();
    ASSERT_FALSE(fillerLetter.empty());
    tray().FindLetterAndClick(fillerLetter);
    EXPECT_FALSE(slot(1)->Filled());
    EXPECT_EQ(slot(0)->GetLetterTile()->Letter(), "T");
}

TEST_F(TrayTest, MovesBetweenTrayAndSlot) {
    Deal("CAT");
    LetterTile* c = TrayTile("C");
    Seat(c, 0);
    log.clear();

    // Sitting down again does nothing and calls nothing.
    int calls = 0;
    // A tile that already sits ignores the call entirely, so a caller must not wait for the
    // callback in that case.
    c->MoveAndSit(slot(1), true, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(c->GetHolderTile(), slot(0));
    EXPECT_FALSE(slot(1)->Filled());

    // Going home is always animated, even when asked to be fast.
    tray().MoveTileToHolder(c, slot(1), true, [&] { ++calls; });
    EXPECT_FALSE(c->Moved());
    EXPECT_FALSE(slot(0)->Filled());
    EXPECT_FALSE(slot(1)->Filled());
    EXPECT_NE(c->GetNode()->AnchoredPosition(), c->AnchorPosition());
    EXPECT_EQ(LogCount("sound: LetterRemove"), 1);
    // At 0.2 s the tile is still on its way; the next six frames bring it to 0.32 s, after the
    // landing.
    Frames(10, 0.02f);
    EXPECT_EQ(calls, 0);
    Frames(6, 0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c->GetNode()->AnchoredPosition(), c->AnchorPosition());
    EXPECT_EQ(c->GetNode()->LocalScale(), engine::Vector3(1, 1, 1));
}

TEST_F(TrayTest, AFastMoveDuringAFlightStaysWhereItWasPutAndTheFlightStillLands) {
    Deal("CAT");
    LetterTile* q = Fillers()[0];
    int landings = 0;
    // The flight starts at 0 s. The tile is put back at 0.1 s, yet the landing callback still runs
    // once, between 0.26 s and 0.34 s.
    q->MoveAndSit(slot(0), false, [&] { ++landings; });
    Frames(5, 0.02f);
    q->GoBack(true, nullptr);  // as quick solve does with every seated tile
    Frames(8, 0.02f);          // 0.26 s
    EXPECT_EQ(landings, 0);
    Frames(4, 0.02f);  // past 0.3 s after the flight began
    EXPECT_EQ(landings, 1);
    // Another 0.4 s shows that the callback does not run again and the old flight does not drag
    // the tile away from home.
    Frames(20, 0.02f);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(q->GetNode()->AnchoredPosition(), q->AnchorPosition());
    EXPECT_EQ(q->GetNode()->LocalScale(), engine::Vector3(1, 1, 1));

    // The same for a tile flying home and then seated at once.
    LetterTile* c = TrayTile("C");
    Seat(c, 0);
    c->GoBack(false, nullptr);
    Frames(5, 0.02f);
    // Seated at once while the flight home is still running; that older flight must not pull the
    // tile out of its slot afterwards.
    Seat(c, 0);
    Frames(20, 0.02f);
    ExpectAt(c->GetNode(), slot(0)->GetNode()->WorldPosition());
}

TEST_F(TrayTest, ATileSentBackBeforeItLandsLeavesThePuzzleUnsolved) {
    Deal("CAT");
    Seat(TrayTile("C"), 0);
    Seat(TrayTile("A"), 1);
    LetterTile* t = TrayTile("T");
    // With C and A seated this completes CAT, but the puzzle is judged on landing, and by then the
    // tile has been called back.
    t->OnButtonClick();  // flies to the last slot
    Frames(5, 0.02f);
    t->OnButtonClick();  // called back while still flying
    Frames(30, 0.02f);   // both callbacks have run
    EXPECT_FALSE(GameScene::Instance->IsPuzzleSolved());
    EXPECT_FALSE(t->Moved());
    // GameIndex moves on when a puzzle is solved, so 0 confirms that nothing was counted.
    EXPECT_EQ(progress().GameIndex, 0);
}

TEST_F(TrayTest, ThePuzzleIsSolvedOnceWhenALandingFindsItComplete) {
    Deal("CAT");
    Seat(TrayTile("C"), 0);
    LetterTile* a = TrayTile("A");
    LetterTile* t = TrayTile("T");
    // A takes off at 0 s, T at 0.04 s, A turns back at 0.14 s and leaves again at 0.20 s. Each
    // flight lasts 0.3 s, so the first landing comes at about 0.30 s.
    a->OnButtonClick();  // slot 1
    Frames(2, 0.02f);
    t->OnButtonClick();  // slot 2: the answer is complete now, while both still fly
    Frames(5, 0.02f);
    a->OnButtonClick();  // A back: the landings of A and T find it incomplete
    Frames(3, 0.02f);
    a->OnButtonClick();  // A into slot 1 again: complete once more, nothing has landed yet
    EXPECT_FALSE(GameScene::Instance->IsPuzzleSolved());
    Frames(10, 0.02f);  // A's first landing finds the answer complete: solved
    EXPECT_TRUE(GameScene::Instance->IsPuzzleSolved());
    Frames(20, 0.02f);  // later landings find it complete too
    // Later landings, up to about 0.50 s, also find CAT complete; an index of 1 and not more shows
    // that the win counts once.
    EXPECT_EQ(progress().GameIndex, 1);
    EXPECT_EQ(LogCount("sound: Incorrect"), 0);
}

TEST_F(TrayTest, PlaceAllTilesSeatsEveryAnswerTileInItsSlot) {
    Deal("BALLOON");
    // L and N are wrong for slots 0 and 3 of BALLOON, so placing the tiles must first clear seats
    // that are already taken.
    Seat(TrayTile("L"), 0);  // a wrong tile somewhere first
    Seat(TrayTile("N"), 3);
    tray().PlaceAllTiles();
    // No frame has been stepped: the tiles are seated and the puzzle is solved within the call.
    EXPECT_TRUE(GameScene::Instance->IsPuzzleSolved());
    // Repeated letters are served in tray order.
    std::vector<LetterTile*> ls;
    for (LetterTile* t : tiles())
        if (t->Original() && t->Letter() == "L") ls.push_back(t);
    ASSERT_EQ(ls.size(), 2u);
    // The first L in the tray is the one that was seated wrongly in slot 0; it still gets the
    // earlier L slot, 2, and the other L gets 3.
    EXPECT_EQ(ls[0]->GetHolderTile(), slot(2));
    EXPECT_EQ(ls[1]->GetHolderTile(), slot(3));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(slot(i)->GetLetterTile()->Letter(), std::string(1, "BALLOON"[i])) << i;
}
