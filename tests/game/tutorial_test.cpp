/*
 * Drives the tutorial in a started game through taps, key presses and direct Show and End calls.
 * The fixture starts the game with the tutorial on, opens a puzzle and keeps pointers to the
 * tutorial and play panels, which the tests then read for the current step, the visible cards and
 * the drawing order of sibling nodes. Logged analytics events and the stored preference show
 * whether a run began, completed or is finished for good. The tests cover the full walk, the
 * blocked top bar, leaving midway, skipping and typed input.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/input.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/emoji_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/puzzle/tutorial_panel.h"
#include "game/rewards/store_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/analytics_manager.h"
#include "game/state/config.h"
#include "game/ui/slide_panel.h"
#include "game_fixture.h"

using namespace game;

namespace {

class TutorialTest : public game_test::GameFixture {
protected:
    // The tutorial flag is set before StartGame, and the panel pointers are read after OpenPuzzle
    // because they come from the live GameScene instance.
    void SetUp() override {
        GameFixture::SetUp();
        showTutorial = true;
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        tutorial = GameScene::Instance->TutorialPanel;
        play = GameScene::Instance->PlayPanel;
    }
    // Counts exact name matches, so tutorial_begin and tutorial_complete stay apart.
    int Count(const std::string& event) {
        const auto& events = AnalyticsManager::LoggedEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // The node that is drawn above all others of the play panel but the touch blocker.
    engine::Node* Raised() const {
        // Later siblings are drawn on top. The touch blocker holds the last place, so the raised
        // node is second from the end: with 6 children that is index 4.
        engine::Node* parent = play->GetNode();
        return parent->Child(parent->ChildCount() - 2);
    }
    // ActiveSelf adds 0 or 1 per card, so a result of 1 proves that the other three cards are
    // hidden.
    int ShownSteps() const {
        int n = 0;
        for (engine::Node* step : {tutorial->Step1, tutorial->Step2, tutorial->Step3, tutorial->Step4})
            n += step->ActiveSelf();
        return n;
    }
    void TapNode(engine::Node* node) { engine::Input::Tap(*scene, node->WorldRect().Center()); }

    TutorialPanel* tutorial = nullptr;
    PlayPanel* play = nullptr;
};

}  // namespace

TEST_F(TutorialTest, FirstStartWalksThroughFourStepsAndEndsForGood) {
    ASSERT_TRUE(tutorial->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(Count("tutorial_begin"), 1);
    engine::Node* hint = play->QuickSolveButton->GetNode();
    struct Step {
        engine::Node* card;
        engine::Node* raised;
    };
    // Pairs each card with the part of the play panel it explains, in the order the steps must
    // come.
    const Step steps[] = {
        {tutorial->Step1, play->EmojiPanel->GetNode()},
        {tutorial->Step2, play->AnswerPanel->GetNode()},
        {tutorial->Step3, play->TrayPanel->GetNode()},
        {tutorial->Step4, hint},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tutorial->CurrentStep(), i);
        EXPECT_TRUE(steps[i].card->ActiveSelf());
        EXPECT_EQ(ShownSteps(), 1);
        EXPECT_TRUE(play->Overlay->ActiveSelf());
        // ChildCount is cast to int before the subtraction so that both sides compare as signed
        // numbers.
        EXPECT_EQ(play->TouchOverlay->SiblingIndex(), static_cast<int>(play->GetNode()->ChildCount()) - 1);
        EXPECT_EQ(Raised(), steps[i].raised);
        EXPECT_LT(play->Overlay->SiblingIndex(), steps[i].raised->SiblingIndex());
        // A tap on the raised area reaches the touch blocker, not the area.
        EXPECT_EQ(engine::Input::HitTest(*scene, steps[i].raised->WorldRect().Center()), play->TouchOverlay);
        // The tap on the card itself moves to the next step; on the last round it ends the
        // tutorial, which the checks after the loop rely on.
        TapNode(steps[i].card->FindChild("Card"));
        Frames(2);
    }
    EXPECT_FALSE(tutorial->GetNode()->ActiveSelf());
    EXPECT_FALSE(play->Overlay->ActiveSelf());
    EXPECT_FALSE(play->TouchOverlay->ActiveSelf());
    EXPECT_TRUE(Prefs().GetKey(PrefKeys::TUTORIAL_SHOWN, false));
    EXPECT_EQ(Count("tutorial_complete"), 1);
    // Raising reorders the siblings, so the panels must be back in their order of emoji, answer,
    // tray once the tutorial is over.
    const int emoji = play->EmojiPanel->GetNode()->SiblingIndex();
    EXPECT_LT(emoji, play->AnswerPanel->GetNode()->SiblingIndex());
    EXPECT_LT(play->AnswerPanel->GetNode()->SiblingIndex(), play->TrayPanel->GetNode()->SiblingIndex());

    // Nothing at the next level loads or the next start.
    GameScene::Instance->LoadLevel();
    StopGame();
    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    // The panel is fetched again from the new GameScene, since the fixture's pointer was taken
    // from the game that was stopped.
    EXPECT_FALSE(GameScene::Instance->TutorialPanel->GetNode()->ActiveSelf());
    EXPECT_EQ(Count("tutorial_begin"), 0);
}

TEST_F(TutorialTest, TheTopBarTakesNoTapWhileATutorialStepShows) {
    GameScene& game = *GameScene::Instance;
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        tutorial->Show(step);
        for (const char* button : {"BackButton", "CoinButton", "MenuButton"})
            TapNode(game.TopPanel->GetNode()->FindChild(button));
        // The frames give a store or slide panel time to appear if a tap did get through.
        Frames(30);
        EXPECT_FALSE(game.StorePanel->IsShowing());
        EXPECT_FALSE(game.SlidePanel->IsOpen());
        EXPECT_TRUE(game.GetNode()->ActiveInHierarchy());
        EXPECT_FLOAT_EQ(game.GetNode()->AnchoredPosition().x, 0);  // still on the puzzle
    }
    // Once it ends the bar is live again: the counter opens the store.
    tutorial->End();
    TapNode(game.TopPanel->GetNode()->FindChild("CoinButton"));
    Frames(30);
    EXPECT_TRUE(game.StorePanel->IsShowing());
}

TEST_F(TutorialTest, LeavingMidwayStartsAgainAtTheFirstStep) {
    tutorial->Show(1);
    tutorial->Show(2);
    GameScene::Instance->ShowWelcomeScene(false);
    Frames(30, 0.02f);
    OpenPuzzle();
    EXPECT_EQ(tutorial->CurrentStep(), 0);
    EXPECT_TRUE(tutorial->Step1->ActiveSelf());
    EXPECT_EQ(ShownSteps(), 1);
    // One begin comes from SetUp and one from opening the puzzle again; the jumps between steps
    // add none.
    EXPECT_EQ(Count("tutorial_begin"), 2);
}

TEST_F(TutorialTest, SkipEndsAtOnceAndAnUnknownStepShowsNothing) {
    // Step 7 is outside 0 to 3: no card shows, yet the panel stays active and no second begin is
    // logged.
    tutorial->Show(7);
    EXPECT_EQ(ShownSteps(), 0);
    EXPECT_TRUE(tutorial->GetNode()->ActiveSelf());
    EXPECT_EQ(Count("tutorial_begin"), 1);

    tutorial->Show(1);
    TapNode(tutorial->Step2->Find("Card/SkipButton"));
    EXPECT_FALSE(tutorial->GetNode()->ActiveSelf());
    EXPECT_TRUE(Prefs().GetKey(PrefKeys::TUTORIAL_SHOWN, false));
    // After a skip the tutorial is stored as shown, so even a direct Show(0) must neither open the
    // panel nor log a begin.
    tutorial->Show(0);
    EXPECT_FALSE(tutorial->GetNode()->ActiveSelf());
    EXPECT_EQ(Count("tutorial_begin"), 1);
}

TEST_F(TutorialTest, TypedLettersWaitForTheTutorial) {
    // Types the first letter of the level's own answer, so an empty first holder cannot be put
    // down to a wrong letter.
    engine::Input::TextInput(std::string(1, Config::Instance().CurrentLevel().answer[0]));
    EXPECT_EQ(play->AnswerPanel->HolderList().front()->Filled(), false);
    engine::Input::KeyDown("Return");  // goes on like a tap on the card
    EXPECT_EQ(tutorial->CurrentStep(), 1);
}
