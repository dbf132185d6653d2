// The software canvas keeps what it makes for drawing (pictures, the circles and
// rounded squares of panels) within its caps however long the game runs, and never
// makes a second copy of a picture that is still on screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/scene_drawer.h"
#include "software_target.h"

using namespace engine;

namespace {

const Color kBackground = Color::Rgb255(38, 50, 92);

struct Target : SoftwareTarget {
    void Draw(Scene& scene) {
        canvas->BeginFrame(true);
        DrawScene(scene, *canvas);
        canvas->FinishFrame(kBackground, true);
        SDL_RenderPresent(renderer);
    }
    // The colour at a reference point (800 x 1280, origin in the middle, y up).
    SDL_Color At(Vector2 p) const {
        int x = static_cast<int>(200 + p.x / 2), y = static_cast<int>(320 - p.y / 2);
        Uint32 v = static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
        SDL_Color c;
        SDL_GetRGB(v, surface->format, &c.r, &c.g, &c.b);
        return c;
    }
    bool SamePixels(const Target& other) const { return RowsDifferingFrom(other) == 0; }
};

TEST(CanvasCaches, ShapesStayWithinTheirCapAndComeBackWhenDrawnAgain) {
    Target used, fresh;
    Scene scene;
    Node* card = scene.Root()->AddChild("card");
    card->Place({0, 300}, {300, 160});
    card->AddComponent<Image>(Color::Rgb255(249, 203, 3))->cornerRadius = 40;
    card->SetRotationZ(10);  // turned: drawn from the rounded square's own pixels
    Node* disc = scene.Root()->AddChild("disc");
    disc->AddComponent<Image>(Color::White())->cornerRadius = 1000;
    used.Draw(scene);

    // A disc popping in grows frame by frame, each frame needing a circle of its own.
    card->SetActive(false);
    const int biggest = 600;  // reference units: 300 pixels on this canvas
    for (int size = 20; size <= biggest; size += 4) {
        disc->Place({0, -200}, {static_cast<float>(size), static_cast<float>(size)});
        used.Draw(scene);
    }
    // The cap, plus at most the circles of the last two frames (never dropped).
    EXPECT_LE(used.canvas->ShapeBytes(), SdlCanvas::kShapeCacheBytes + 2 * 4 * 300 * 300);

    // The turned card lost its pixels along the way; shown again it looks as it should:
    // yellow in the middle, the background just inside its square corners.
    card->SetActive(true);
    used.Draw(scene);
    fresh.Draw(scene);
    EXPECT_TRUE(used.SamePixels(fresh));
    const float turn = 10 * 3.14159265f / 180;
    auto turned = [&](float x, float y) {
        return Vector2{x * std::cos(turn) - y * std::sin(turn), 300 + x * std::sin(turn) + y * std::cos(turn)};
    };
    EXPECT_EQ(static_cast<int>(used.At(turned(0, 0)).b), 3);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            EXPECT_EQ(static_cast<int>(used.At(turned(sx * 144, sy * 74)).b), 92) << sx << " " << sy;
}

TEST(CanvasCaches, PicturesStayWithinTheirCapButOneOnScreenIsNeverLoadedTwice) {
    Target target;
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUIBBO_ASSETS_DIR) + "/Emojis"))
        if (pictures.size() < 60) pictures.push_back("Emojis/" + entry.path().filename().string());
    ASSERT_EQ(pictures.size(), 60u);

    TexturePtr onScreen = target.canvas->LoadTexture(pictures[0]);
    ASSERT_TRUE(onScreen);
    for (const std::string& p : pictures) target.canvas->LoadTexture(p);  // more than the cap holds
    EXPECT_LE(target.canvas->CachedTextureBytes(), SdlCanvas::kPictureCacheBytes);
    EXPECT_EQ(target.canvas->LoadTexture(pictures[0]), onScreen);
    EXPECT_EQ(SdlCanvas::LiveTextureBytes(), target.canvas->CachedTextureBytes() + target.canvas->ShapeBytes());
}

}  // namespace
