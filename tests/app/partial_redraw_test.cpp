// A canvas that draws only what changed must end each frame with the same pixels as
// one that draws everything: two software canvases side by side, one redrawing the
// changed region, the other the whole frame, compared pixel by pixel after each change.
// Both draw into their pixels directly, as the game does (that this matches SDL's own
// drawing is checked on its own, for fills and for turned shapes).
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/scene_drawer.h"
#include "engine/ui/text.h"
#include "software_target.h"

using namespace engine;

namespace {

TEST(PartialRedraw, EveryFrameEndsAsAFullRedrawWouldDrawIt) {
    const Color background = Color::Rgb255(38, 50, 92);
    SoftwareTarget partial, whole;
    partial.canvas->SetTargetSurface(partial.surface);
    whole.canvas->SetTargetSurface(whole.surface);
    Scene scene;
    Node* screen = scene.Root()->AddChild("screen");
    screen->Stretch();
    screen->AddComponent<Image>(Color::Rgb255(240, 240, 245));
    Node* card = screen->AddChild("card");
    card->Place({0, 200}, {500, 300});
    card->AddComponent<Image>(Color::White())->cornerRadius = 30;
    Node* tile = screen->AddChild("tile");
    tile->Place({-200, -200}, {90, 90});
    auto* face = tile->AddComponent<Image>(Color::Rgb255(249, 203, 3));
    face->cornerRadius = 14;
    Node* letter = tile->AddChild("letter");
    letter->Stretch();
    auto* label = letter->AddComponent<Text>("A", 50, Color::Rgb255(40, 40, 60));

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"tile moves",
         [&] {
             tile->SetAnchoredPosition({150, -100});
         }},
        {"tile turns", [&] { tile->SetRotationZ(12); }},
        {"letter changes", [&] { label->SetText("W"); }},
        {"colour and alpha", [&] { face->SetColor(Color(0.2f, 0.6f, 0.3f, 0.5f)); }},
        {"tile hides", [&] { tile->SetActive(false); }},
        {"card grows over the edge",
         [&] {
             card->SetSizeDelta({900, 320});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        for (SoftwareTarget* t : {&partial, &whole}) {
            t->canvas->BeginFrame(true);
            DrawScene(scene, *t->canvas);
            t->canvas->FinishFrame(background, t == &whole);
            SDL_RenderPresent(t->renderer);
        }
        EXPECT_EQ(partial.RowsDifferingFrom(whole), 0) << "rows that differ";
    }
}

}  // namespace
