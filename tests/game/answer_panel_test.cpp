#include "game/puzzle/answer_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/puzzle_colors.h"
#include "game/puzzle/puzzle_layout.h"
#include "game/puzzle/tray_panel.h"
#include "game/state/config.h"
#include "game_fixture.h"

using namespace game;

namespace {

constexpr engine::Vector2 kCell{70, 82};
constexpr engine::Vector2 kSpacing{6, 12};
// Narrower than a row of ten cells (754), so a rule that shrank at ten would show.
constexpr float kPanelWidth = 700;

float RowWidth(int cells) { return kCell.x * cells + kSpacing.x * (cells - 1); }

// An answer panel on its own, built with the game's slot template; no game runs, so
// no markers are placed.
class AnswerLayoutTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        scene = std::make_unique<engine::Scene>();
        engine::Node* node = scene->Root()->AddChild("AnswerPanel");
        node->Place({400, 640}, {kPanelWidth, 200});
        panel = node->AddComponent<AnswerPanel>(MakeHolderTile, kCell, kSpacing);
    }
    std::vector<std::string> SlotLetters() const {
        std::vector<std::string> letters;
        for (HolderTile* slot : panel->HolderList()) letters.push_back(slot->Letter());
        return letters;
    }
    int VisibleSlots() const {
        int n = 0;
        for (HolderTile* slot : panel->Pool()) n += slot->Visible();
        return n;
    }
    AnswerPanel* panel = nullptr;
};

// The real game on the EN pack's first puzzle; tests lay out answers of their own in
// its answer panel and tray, so the real controller handles the taps.
class AnswerPlayTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        log.clear();
    }
    void TearDown() override {
        HolderTile::OnKeyConsume.RemoveAll(this);
        HolderTile::OnChestConsume.RemoveAll(this);
        GameFixture::TearDown();
    }
    AnswerPanel& answer() { return *GameScene::Instance->PlayPanel->AnswerPanel; }
    TrayPanel& tray() { return *GameScene::Instance->PlayPanel->TrayPanel; }
    // Lays out `text` and deals a fresh tray for it, as a level load does.
    void Deal(const std::string& text) {
        Config::Instance().GameData->Updated = false;
        answer().LoadAnswer(text);
        tray().LoadAnswer(text);
    }
    // The first tile in the tray (not in a slot) with this letter; answer tiles only
    // unless filler is true, then filler tiles only.
    LetterTile* TrayTile(const std::string& letter, bool filler = false) {
        for (LetterTile* t : tray().Tiles())
            if (!t->Moved() && t->Original() != filler && t->Letter() == letter) return t;
        return nullptr;
    }
    // A filler tile in the tray whose letter is not in `avoid`.
    LetterTile* FillerNotIn(const std::string& avoid) {
        for (LetterTile* t : tray().Tiles())
            if (!t->Moved() && !t->Original() && avoid.find(t->Letter()) == std::string::npos) return t;
        return nullptr;
    }
    // The controller puts the tile into slot `index` at once (as a restore does).
    void Seat(LetterTile* tile, int index) {
        ASSERT_NE(tile, nullptr);
        tile->OnButtonClick(index);
        ASSERT_EQ(tile->GetHolderTile(), answer().HolderList()[static_cast<size_t>(index)]);
    }
};

}  // namespace

TEST_F(AnswerLayoutTest, FitScaleShrinksOnlyRowsLongerThanTen) {
    struct Case {
        const char* answer;
        float scale;
    };
    const Case cases[] = {
        {"ABCDEFGHIJ", 1},                                      // ten letters stay at full size
        {"ABCDEFGHIJK", 2 - RowWidth(11) / kPanelWidth},        // eleven shrink by their width
        {"ABCDE^FGHIJ", 2 - RowWidth(11) / kPanelWidth},        // a blank cell counts as a cell
        {"ABCD EFGHIJKLMNOP", 2 - RowWidth(12) / kPanelWidth},  // the long second row decides
        {"ABCDEFGHIJKL MNOP", 2 - RowWidth(12) / kPanelWidth},
        {"ABCDEFGHIJ KLMNOPQRST", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        panel->LoadAnswer(c.answer);
        EXPECT_FLOAT_EQ(panel->FitScale(c.answer, kPanelWidth), c.scale);
        EXPECT_EQ(panel->GetNode()->LocalScale(), engine::Vector3(c.scale, c.scale, c.scale));
        for (HolderTile* slot : panel->HolderList()) EXPECT_FLOAT_EQ(slot->Scale(), c.scale);
    }
}

TEST_F(AnswerLayoutTest, VeryLongRowsStayReadableAndInsideThePanel) {
    struct Case {
        const char* answer;
        float scale;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMN", 2 - RowWidth(14) / kPanelWidth},       // the straight shrink, still above the minimum
        {"ABCDEFGHIJKLMNOPQRST", AnswerPanel::kMinFitScale},      // the shrink would end near 0
        {"ABCDE^FGHIJ^KLMNO^PQRST", kPanelWidth / RowWidth(23)},  // only a smaller scale fits
        {"A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P", kPanelWidth / RowWidth(31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const float s = panel->FitScale(c.answer, kPanelWidth);
        EXPECT_FLOAT_EQ(s, c.scale);
        int cells = static_cast<int>(std::string(c.answer).size());
        EXPECT_LE(s * RowWidth(cells), kPanelWidth + 0.01f);
    }
}

TEST_F(AnswerLayoutTest, SlotsFollowTheAnswerTextCentredOnTheirRow) {
    struct Case {
        const char* answer;
        std::vector<std::string> letters;
        std::vector<engine::Vector2> positions;
    };
    const float step = kCell.x + kSpacing.x;  // 76
    const float top = kCell.y / 2, bottom = -kCell.y / 2 - kSpacing.y;
    const Case cases[] = {
        // Five cells wide, the blank one in the middle.
        {"AB^CD", {"A", "B", "C", "D"}, {{-2 * step, 0}, {-step, 0}, {step, 0}, {2 * step, 0}}},
        // Letters are code points: the umlaut is one slot.
        {"ÄPFEL", {"Ä", "P", "F", "E", "L"}, {{-2 * step, 0}, {-step, 0}, {0, 0}, {step, 0}, {2 * step, 0}}},
        {"AB CDE",
         {"A", "B", "C", "D", "E"},
         {{-step / 2, top}, {step / 2, top}, {-step, bottom}, {0, bottom}, {step, bottom}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        panel->LoadAnswer(c.answer);
        EXPECT_EQ(SlotLetters(), c.letters);
        std::string joined;
        for (const auto& l : c.letters) joined += l;
        EXPECT_EQ(panel->OriginalAnswer(), joined);
        EXPECT_EQ(VisibleSlots(), static_cast<int>(c.letters.size()));
        ASSERT_EQ(panel->HolderList().size(), c.positions.size());
        for (size_t i = 0; i < c.positions.size(); ++i) {
            HolderTile* slot = panel->HolderList()[i];
            EXPECT_EQ(slot->Index(), static_cast<int>(i));
            EXPECT_NEAR(slot->GetNode()->AnchoredPosition().x, c.positions[i].x, 1e-3) << i;
            EXPECT_NEAR(slot->GetNode()->AnchoredPosition().y, c.positions[i].y, 1e-3) << i;
        }
    }
}

TEST_F(AnswerLayoutTest, ALaterLoadReusesThePoolAndStartsFromPlayingSlots) {
    panel->LoadAnswer("ABCDEFGHIJKLMNOPQRST");
    ASSERT_EQ(panel->Pool().size(), 20u);
    for (HolderTile* slot : panel->HolderList()) slot->SetKeyVisible(true);
    panel->SetAsSolved();
    EXPECT_EQ(panel->HolderList()[3]->BackgroundImage->GetColor(), kSolvedFace);
    EXPECT_EQ(panel->HolderList()[3]->LabelText->GetText(), "D");

    panel->LoadAnswer("CAT");
    EXPECT_EQ(panel->GetNode()->ChildCount(), 20u);  // nothing new was made
    EXPECT_EQ(VisibleSlots(), 3);
    EXPECT_EQ(panel->GetNode()->LocalScale(), engine::Vector3(1, 1, 1));
    for (HolderTile* slot : panel->HolderList()) {
        EXPECT_EQ(slot->BackgroundImage->GetColor(), kSlotFace);
        EXPECT_EQ(slot->LabelText->GetText(), "");
        EXPECT_FALSE(slot->KeyVisible());
        EXPECT_FALSE(slot->Filled());
    }
    EXPECT_EQ(panel->GetEmptyHolderTile(), panel->HolderList()[0]);
}

TEST_F(AnswerLayoutTest, AnAnswerBeyondTwentyLettersIsCutAndLogged) {
    panel->LoadAnswer("ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(panel->HolderList().size(), 20u);
    EXPECT_EQ(panel->OriginalAnswer(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_TRUE(LogContains("ABCDEFGHIJKLMNOPQRSTUV"));
}

TEST_F(AnswerPlayTest, MisplacedLetterIsTheFirstEmptyOrWrongSlotsLetter) {
    struct Case {
        const char* name;
        bool wrongMiddle;  // slot 1 holds a wrong tile instead of being empty
    };
    for (const Case c : {Case{"C _ T", false}, Case{"C X T", true}}) {
        SCOPED_TRACE(c.name);
        Deal("CAT");
        Seat(TrayTile("C"), 0);
        Seat(TrayTile("T"), 2);
        LetterTile* wrong = c.wrongMiddle ? FillerNotIn("A") : nullptr;
        if (wrong) Seat(wrong, 1);
        log.clear();

        EXPECT_EQ(answer().GetMisplacedOriginalLetter(), "A");
        EXPECT_FALSE(answer().HolderList()[1]->Filled());
        EXPECT_TRUE(answer().HolderList()[0]->Filled());
        EXPECT_TRUE(answer().HolderList()[2]->Filled());
        if (wrong) {
            // It went back through the tap path: animated, and the tray was saved.
            EXPECT_FALSE(wrong->Moved());
            EXPECT_EQ(LogCount("sound: LetterRemove"), 1);
            size_t place = 0;
            while (tray().Tiles()[place] != wrong) ++place;
            EXPECT_EQ(Config::Instance().GameData->TileList[place].HolderIndex, -1);
        } else {
            EXPECT_EQ(LogCount("sound:"), 0);  // nothing moved
        }
    }
}

TEST_F(AnswerPlayTest, MisplacedLetterOfAFullRightAnswerIsTheFirstLetter) {
    Deal("CAT");
    Seat(TrayTile("C"), 0);
    Seat(TrayTile("A"), 1);
    Seat(TrayTile("T"), 2);
    EXPECT_EQ(answer().GetMisplacedOriginalLetter(), "C");
    EXPECT_TRUE(answer().HolderList()[0]->Filled());
}

TEST_F(AnswerPlayTest, AFullWrongAnswerFlashesEveryTileAndPlaysIncorrect) {
    Deal("CAT");
    LetterTile* t = TrayTile("T");
    LetterTile* a = TrayTile("A");
    Seat(t, 0);
    Seat(a, 1);
    log.clear();
    EXPECT_FALSE(answer().IsComplete());  // incomplete: silent, no flash
    EXPECT_EQ(LogCount("sound: Incorrect"), 0);
    Frames(10, 0.02f);
    EXPECT_EQ(t->LetterText->GetColor(), kTileLetter);

    LetterTile* c = TrayTile("C");
    c->OnButtonClick(2);  // the landing callback judges the full answer: wrong
    EXPECT_EQ(LogCount("sound: Incorrect"), 1);
    log.clear();
    EXPECT_FALSE(answer().IsComplete());
    EXPECT_EQ(LogCount("sound: Incorrect"), 1);
    EXPECT_FALSE(GameScene::Instance->IsPuzzleSolved());
    Frames(6, 0.02f);  // 0.12 s: red
    for (LetterTile* tile : {t, a, c}) EXPECT_EQ(tile->LetterText->GetColor(), kWrongLetter);
    Frames(30, 0.02f);  // the flash is over
    for (LetterTile* tile : {t, a, c}) {
        EXPECT_EQ(tile->LetterText->GetColor(), kTileLetter);
        EXPECT_TRUE(tile->Moved());  // nothing is sent back
    }
}

TEST_F(AnswerPlayTest, AFullWrongAnswerShakesTheSeatedTilesAndLeavesThemInTheirSlots) {
    Deal("CAT");
    LetterTile* t = TrayTile("T");
    LetterTile* a = TrayTile("A");
    Seat(t, 0);
    Seat(a, 1);
    Frames(30, 0.02f);  // both landed
    LetterTile* c = TrayTile("C");
    Seat(c, 2);
    // Each tile's resting place is its slot's, in the tray's space.
    std::vector<engine::Vector2> rest;
    for (LetterTile* tile : {t, a, c})
        rest.push_back(tile->GetNode()->Parent()->WorldToLocal(tile->GetHolderTile()->GetNode()->WorldPosition()));
    Frames(3, 0.03f);  // judged wrong as it sat down: shaking
    bool moved = false;
    int i = 0;
    for (LetterTile* tile : {t, a, c}) {
        engine::Vector2 at = tile->GetNode()->AnchoredPosition();
        moved = moved || std::abs(at.x - rest[i].x) > 1;
        EXPECT_NEAR(at.y, rest[i++].y, 0.01f);  // sideways only
    }
    EXPECT_TRUE(moved);
    Frames(30, 0.02f);
    i = 0;
    for (LetterTile* tile : {t, a, c}) {
        EXPECT_NEAR(tile->GetNode()->AnchoredPosition().x, rest[i].x, 0.01f);
        EXPECT_NEAR(tile->GetNode()->AnchoredPosition().y, rest[i++].y, 0.01f);
    }
}

TEST_F(AnswerPlayTest, AOneLetterAnswerOnTheKeyAndChestLevelShowsOnlyTheKey) {
    NativeData prefs;
    const int g = Config::Instance().GameData->GameIndex;
    prefs.SetKey(PrefKeys::NEXT_KEY, g);
    prefs.SetKey(PrefKeys::NEXT_CHEST, g);
    answer().LoadAnswer("A");
    ASSERT_EQ(answer().HolderList().size(), 1u);
    EXPECT_TRUE(answer().HolderList()[0]->KeyVisible());
    EXPECT_FALSE(answer().HolderList()[0]->ChestVisible());

    // With room for both, they go on different slots; off their level, on none.
    answer().LoadAnswer("AB");
    EXPECT_NE(answer().HolderList()[0]->KeyVisible(), answer().HolderList()[1]->KeyVisible());
    EXPECT_NE(answer().HolderList()[0]->ChestVisible(), answer().HolderList()[1]->ChestVisible());
    EXPECT_NE(answer().HolderList()[0]->KeyVisible(), answer().HolderList()[0]->ChestVisible());
    prefs.SetKey(PrefKeys::NEXT_KEY, g + 1);
    prefs.SetKey(PrefKeys::NEXT_CHEST, -1);
    answer().LoadAnswer("AB");
    for (HolderTile* slot : answer().HolderList()) EXPECT_FALSE(slot->KeyVisible() || slot->ChestVisible());
}

TEST_F(AnswerPlayTest, MarkersAreTakenKeyThenChestOnceWhenATileSitsDown) {
    Deal("CAT");
    HolderTile* slot = answer().HolderList()[1];
    slot->SetKeyVisible(true);
    slot->SetChestVisible(true);
    std::vector<std::pair<std::string, engine::Node*>> fired;
    HolderTile::OnKeyConsume.Add(this, [&](engine::Node* n) { fired.emplace_back("key", n); });
    HolderTile::OnChestConsume.Add(this, [&](engine::Node* n) { fired.emplace_back("chest", n); });

    LetterTile* first = FillerNotIn("");
    first->MoveAndSit(slot, false, nullptr);  // taken at the link, before the flight
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], std::make_pair(std::string("key"), slot->KeyImage->GetNode()));
    EXPECT_EQ(fired[1], std::make_pair(std::string("chest"), slot->ChestImage->GetNode()));
    EXPECT_FALSE(slot->KeyVisible());
    EXPECT_FALSE(slot->ChestVisible());

    Frames(20, 0.02f);
    first->GoBack(true, nullptr);
    LetterTile* second = FillerNotIn(first->Letter());
    second->MoveAndSit(slot, true, nullptr);
    EXPECT_EQ(fired.size(), 2u);
}
