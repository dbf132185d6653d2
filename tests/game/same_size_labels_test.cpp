// The hint buttons' captions share one text size, the one the longest shrinks to; a row
// off the screen (a screen waiting to slide in) is sized when it comes into view.
#include "game/ui/same_size_labels.h"

#include <gtest/gtest.h>

#include "engine/fake_canvas.h"
#include "engine/scene/scene.h"

namespace {

TEST(SameSizeLabels, TheRowTakesTheLongestsSizeOnceItIsInView) {
    FakeCanvas canvas;
    engine::Canvas::SetCurrent(&canvas);
    engine::Scene scene;
    scene.Root()->SetSize({800, 1280});
    engine::Node* row = scene.Root()->AddChild("Row");
    row->Place({1200, 640}, {800, 100});  // right of the screen
    auto* same = row->AddComponent<game::SameSizeLabels>();
    same->FontSize = 30;
    // Boxes of 100 x 40: "HINT" fits at 30 (60 wide); the longer word shrinks to 20.
    for (const char* text : {"HINT", "SOLVEITNOW"}) {
        engine::Node* n = row->AddChild(text);
        n->Place({0, 0}, {100, 40});
        auto* label = n->AddComponent<engine::Text>(text, 30);
        label->SetWrap(false);
        label->SetAutoSize(true, 8);
        same->Labels.push_back(label);
    }

    scene.Step(0.016f);
    EXPECT_EQ(same->Labels[0]->GetFontSize(), 30);  // off the screen: not measured yet
    row->SetAnchoredPosition({400, 640});
    scene.Step(0.016f);
    EXPECT_EQ(same->Labels[0]->GetFontSize(), 20);
    EXPECT_EQ(same->Labels[1]->GetFontSize(), 20);

    same->Labels[1]->SetText("SOLVE");  // shorter texts: both grow back to the most
    scene.Step(0.016f);
    EXPECT_EQ(same->Labels[0]->GetFontSize(), 30);
    EXPECT_EQ(same->Labels[1]->GetFontSize(), 30);
    engine::Canvas::SetCurrent(nullptr);
}

}  // namespace
