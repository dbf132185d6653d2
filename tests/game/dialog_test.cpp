/*
 * Steps one dialog through opening, closing and reopening in a bare scene, moving time by hand so
 * that scale, dimming and callbacks can be read at chosen moments. SetUp leaves the dialog closed
 * and inactive; a test opens it with Show, or with Open when the opening itself is not under test,
 * and then advances it with Run. Callbacks made by Note append to one list, which keeps both their
 * order and whether the node was still active when they ran. The last test stands apart and covers
 * the manager's single instance.
 */
#include "game/ui/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game/ui/dialog_manager.h"

using namespace game;

namespace {

constexpr float kDt = 0.01f;

// One dialog built with the game's frame, closed, in a scene of its own.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = scene.Root()->AddChild("Dialog");
        dialog = node->AddComponent<Dialog>();
        BuildDialogFrame(node, *dialog, {600, 400});
        node->SetActive(false);
    }
    // Steps `seconds` in frames of kDt; returns the largest body scale seen.
    float Run(float seconds) {
        float most = Scale();
        // Adding a half rounds to the nearest whole frame: 0.06 / 0.01 can land just below 6 in
        // floating point, and plain truncation would then run 5 frames.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            scene.Step(kDt);
            most = std::max(most, Scale());
        }
        return most;
    }
    float Scale() const { return dialog->Body->LocalScale().x; }
    engine::Color OverlayColour() const { return dialog->Ovelay->GetColor(); }
    bool Active() const { return node->ActiveSelf(); }
    std::function<void()> Note(const char* what) {
        // The suffix is worked out when the callback runs, not when it is made, so it shows
        // whether deactivation had already happened.
        return [this, what] { calls.push_back(std::string(what) + (Active() ? " (active)" : " (inactive)")); };
    }
    void Open() {
        dialog->Show();
        // Longer than the half-second fade, so both the body and the overlay have settled.
        Run(0.6f);
    }

    engine::Scene scene;
    engine::Node* node = nullptr;
    Dialog* dialog = nullptr;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(DialogTest, ShowPopsTheBodyInAQuarterSecondAndDimsInHalfASecond) {
    EXPECT_EQ(Scale(), 0);  // a dialog is built closed
    dialog->Show();
    EXPECT_TRUE(Active());
    float most = Run(0.2f);
    EXPECT_GT(most, 1.0f);  // it overshoots (OutBack) on the way
    Run(0.06f);
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(dialog->Body->LocalScale(), engine::Vector3(1, 1, 1));
    // The overlay is still fading in after the body has settled.
    EXPECT_GT(OverlayColour().a, 0.2f);
    EXPECT_LT(OverlayColour().a, Dialog::kOverlayAlpha - 0.05f);
    Run(0.25f);
    EXPECT_EQ(OverlayColour(), engine::Color(0, 0, 0, 150.0f / 255.0f));
}

TEST_F(DialogTest, HideShrinksInATenthThenCallsBackThenDeactivates) {
    Open();
    dialog->Hide(Note("closed"));
    Run(0.05f);
    EXPECT_TRUE(Active());
    EXPECT_TRUE(calls.empty());
    // Now 0.11 s in, one frame past the tenth of a second.
    Run(0.06f);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed (active)"}));
    EXPECT_FALSE(Active());
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(OverlayColour().a, 0);
    Run(0.5f);
    EXPECT_EQ(calls.size(), 1u);

    // Without a callback it still goes away.
    Open();
    dialog->Hide();
    Run(0.11f);
    EXPECT_FALSE(Active());
}

TEST_F(DialogTest, HideFakeLeavesTheDialogActiveAndShowGrowsItAgain) {
    Open();
    dialog->HideFake(Note("faked"));
    Run(0.11f);
    EXPECT_EQ(calls, (std::vector<std::string>{"faked (active)"}));
    EXPECT_TRUE(Active());
    EXPECT_EQ(Scale(), 0);
    EXPECT_EQ(OverlayColour().a, 0);

    EXPECT_FALSE(dialog->IsOpen());

    Open();
    EXPECT_EQ(Scale(), 1);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DialogTest, OpeningTwiceRunsTheOpeningAgainFromWhereItIs) {
    dialog->Show();
    Run(0.1f);
    const float midway = Scale();
    dialog->Show();
    EXPECT_EQ(Scale(), midway);  // not reset to 0
    Run(0.6f);
    EXPECT_TRUE(Active());
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(OverlayColour().a, Dialog::kOverlayAlpha);
}

TEST_F(DialogTest, ReopeningDuringACloseKeepsItOpenAndTheCloseCallbackRunsOnce) {
    Open();
    dialog->Hide(Note("closed"));
    Run(0.05f);
    dialog->Show();
    Run(0.6f);
    EXPECT_TRUE(Active());
    EXPECT_EQ(Scale(), 1);
    EXPECT_EQ(OverlayColour().a, Dialog::kOverlayAlpha);
    // What the caller wanted after the close still happens, once.
    EXPECT_EQ(calls, (std::vector<std::string>{"closed (active)"}));
}

TEST_F(DialogTest, ClosingAgainDuringACloseRunsEveryCallbackOnceInOrder) {
    Open();
    dialog->HideFake(Note("first"));
    Run(0.05f);
    dialog->Hide(Note("second"));
    // This makes 0.10 s since the first close, when its shrink would have ended. The list is still
    // empty, so the second close restarted the timing; 0.06 s more completes it.
    Run(0.05f);
    EXPECT_TRUE(calls.empty());  // the shrink started again
    Run(0.06f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first (active)", "second (active)"}));
    EXPECT_FALSE(Active());  // the later close decides
    Run(0.3f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(DialogTest, ACallbackThatOpensTheDialogAgainKeepsItOpen) {
    Open();
    // A close calls back before it deactivates, so this Show lands between the two and has to
    // cancel the deactivation.
    dialog->Hide([this] { dialog->Show(); });
    Run(0.7f);
    EXPECT_TRUE(Active());
    EXPECT_EQ(Scale(), 1);
}

TEST(DialogManagerTest, TheFirstManagerIsTheInstance) {
    engine::Scene scene;
    auto* first = scene.Root()->AddChild("A")->AddComponent<DialogManager>();
    scene.Root()->AddChild("B")->AddComponent<DialogManager>();
    EXPECT_EQ(DialogManager::Instance, first);
    // The second manager is still alive here, yet it does not take the place over.
    first->GetNode()->Destroy();
    EXPECT_EQ(DialogManager::Instance, nullptr);
}
