/*
 * Resizes a simulated screen, steps a small scene by one frame and checks how the layout
 * components answer. The tests share the pattern of building nodes under the scene's root, setting
 * Screen, calling Step and reading the nodes back. Screen must be set before Step, because the
 * sizes, anchors and positions are read as that frame left them.
 */
#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_scaler.h"
#include "game/ui/canvas_shape.h"
#include "game/ui/jump_movement.h"
#include "game/ui/rect_resize.h"
#include "game/ui/safe_area.h"

using namespace game;
using engine::Vector2;

namespace {

class LayoutAdaptersTest : public ::testing::Test {
protected:
    // Screen is static, so its size and insets would outlive a test; the reset on both sides keeps
    // one test's shape out of the next.
    void SetUp() override { engine::Screen::Reset(); }
    void TearDown() override { engine::Screen::Reset(); }
    engine::Scene scene;
};

}  // namespace

TEST_F(LayoutAdaptersTest, TheCanvasKeepsTheWholeReferenceAtEveryShape) {
    auto* scaler = scene.Root()->AddComponent<engine::CanvasScaler>();
    scene.Root()->AddComponent<CanvasAspectRatio>();
    engine::Node* background = scene.Root()->AddChild("Background");
    background->AddComponent<RectResize>();
    struct Case {
        int w, h;
        float match;
        Vector2 canvas, cover;
    };
    // With an 800 x 1280 reference, 900 x 1600 has the scale 900 / 800 = 1.125, so the canvas is
    // 1600 / 1.125 = 1422.2 high, and the cover grows by 1422.2 / 1280 to 888.9 wide. At 900 x
    // 1200 the scale is 1200 / 1280 = 0.9375, which gives 960 x 1280 and a cover 960 / 800 * 1280
    // = 1536 high. The cases run through one scene, so match must switch from 0 to 1 and back.
    const Case cases[] = {
        {900, 1600, 0, {800, 1422.2f}, {888.9f, 1422.2f}},  // 9:16 follows the width
        {900, 1200, 1, {960, 1280}, {960, 1536}},           // 3:4 follows the height
        {800, 1280, 0, {800, 1280}, {800, 1280}},
        {720, 1560, 0, {800, 1733.3f}, {1083.3f, 1733.3f}},
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        scene.Step(1.0f / 60);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(scaler->match, c.match);
        EXPECT_NEAR(scene.Root()->Size().x, c.canvas.x, 0.1f);
        EXPECT_NEAR(scene.Root()->Size().y, c.canvas.y, 0.1f);
        EXPECT_NEAR(background->Size().x, c.cover.x, 0.1f);
        EXPECT_NEAR(background->Size().y, c.cover.y, 0.1f);
        // The reference layout fits inside the canvas and the cover covers it.
        EXPECT_GE(scene.Root()->Size().x + 0.1f, 800);
        EXPECT_GE(scene.Root()->Size().y + 0.1f, 1280);
        EXPECT_GE(background->Size().x + 0.1f, scene.Root()->Size().x);
        EXPECT_GE(background->Size().y + 0.1f, scene.Root()->Size().y);
    }
}

TEST_F(LayoutAdaptersTest, ScreensParkedAsideStayAWholeWidthAside) {
    scene.Root()->AddComponent<engine::CanvasScaler>();
    scene.Root()->AddComponent<CanvasAspectRatio>();
    engine::Node* parked = scene.Root()->AddChild("Parked");
    parked->Stretch();
    // 800 is one reference width. On the wider canvas that offset would leave 480 of the 1280
    // units overlapping, so it must grow to 1280, while an offset of 0 stays 0.
    parked->SetAnchoredPosition({800, 0});
    engine::Node* shown = scene.Root()->AddChild("Shown");
    shown->Stretch();
    engine::Screen::SetSize(1200, 1200);  // 1280 x 1280 units
    scene.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(parked->AnchoredPosition().x, 1280);
    EXPECT_FLOAT_EQ(shown->AnchoredPosition().x, 0);
}

TEST_F(LayoutAdaptersTest, SafeAreaCoversWhatNoInsetHides) {
    engine::Node* screen = scene.Root()->AddChild("Screen");
    screen->Stretch();
    screen->AddComponent<SafeArea>();
    EXPECT_EQ(screen->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(screen->AnchorMax(), Vector2(1, 1));
    engine::Screen::SetSize(1000, 2000);
    // The lower anchor is 100 / 2000 = 0.05, and the upper one is 1 - 50 / 1000 = 0.95 across and
    // 1 - 200 / 2000 = 0.9 up.
    engine::Screen::SetSafeInsets(0, 100, 50, 200);  // a bar below, a notch above, an edge right
    scene.Step(1.0f / 60);
    EXPECT_EQ(screen->AnchorMin(), Vector2(0, 0.05f));
    EXPECT_EQ(screen->AnchorMax(), Vector2(0.95f, 0.9f));
}

TEST_F(LayoutAdaptersTest, JumpMovementTurnsAtTheLimitAboveAndBelowZero) {
    engine::Node* node = scene.Root()->AddChild("Finger");
    node->SetAnchoredPosition({0, 10});
    auto* jump = node->AddComponent<JumpMovement>();
    // The upper turn is the start plus the limit, 10 + 5 = 15, and the lower one is its mirror at
    // -15, not 10 - 5. At 60 units a second a frame moves 1 unit, so 240 frames cross the 30 units
    // between the turns several times.
    jump->Speed = 60;
    jump->Limit = 5;
    float highest = -1e9f, lowest = 1e9f;
    for (int i = 0; i < 240; ++i) {
        scene.Step(1.0f / 60);
        highest = std::max(highest, node->AnchoredPosition().y);
        lowest = std::min(lowest, node->AnchoredPosition().y);
    }
    EXPECT_FLOAT_EQ(jump->PosY(), 15);
    // One frame's step (1 unit) past each turning point at most.
    EXPECT_GE(highest, 15 - 1e-3f);
    EXPECT_LE(highest, 16 + 1e-3f);
    EXPECT_LE(lowest, -15 + 1e-3f);
    EXPECT_GE(lowest, -16 - 1e-3f);
}
