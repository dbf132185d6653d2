// Turned shapes (a tilted tile, its letter) are drawn straight into a software target
// by the canvas's own rasteriser: they must look like what SDL's triangles give, and a
// see-through tile must blend each of its pixels once (no seams between its triangles).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/math/affine.h"
#include "software_target.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 160;

struct Target : SoftwareTarget {
    Target(Uint32 format, bool direct) : SoftwareTarget(kW, kH, format) {
        canvas->SetOutputSize(kW, kH);
        canvas->SetViewSize({kW, kH});
        if (direct) canvas->SetTargetSurface(surface);
    }
    Uint32 Pixel(int x, int y) const { return static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
};

// A tile of 100 units with rounded corners, turned by `degrees` about its middle at `at`
// (and mirrored when `flip` is -1).
void DrawTile(Target& t, float degrees, Color colour, Vector2 at = {80, 80}, float flip = 1) {
    const Affine m = Affine::Translate(at) * Affine::RotateDegrees(degrees) * Affine::Scale({flip, 1});
    t.canvas->DrawNineSlice(t.canvas->RoundedTexture(12).get(), m, {-50, -50, 100, 100}, 14, {12 / 26.0f, 12 / 26.0f},
                            colour);
}

int Channel(Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

TEST(TurnedDraw, TilesAndLettersLookAsSdlDrawsThem) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Target mine(format, true), sdl(format, false);
        for (Target* t : {&mine, &sdl}) {
            t->canvas->BeginFrame(false);
            t->canvas->Clear(Color::Rgb255(240, 240, 245));
            DrawTile(*t, 5, Color::Rgb255(255, 255, 255));
            DrawTile(*t, -3, Color::Rgb255(30, 90, 200, 140));
            TexturePtr letter = t->canvas->RenderText(FontStyle::Bold, 60, Color::Rgb255(40, 40, 60), "W");
            ASSERT_TRUE(letter);
            const Affine m = Affine::Translate({80, 80}) * Affine::RotateDegrees(7);
            const Vector2 size = t->canvas->TextureSize(*letter);
            const Vector2 corners[4] = {m.Apply({-size.x / 2, -size.y / 2}), m.Apply({size.x / 2, -size.y / 2}),
                                        m.Apply({size.x / 2, size.y / 2}), m.Apply({-size.x / 2, size.y / 2})};
            t->canvas->DrawQuad(letter.get(), corners, Color::Rgb255(255, 255, 255));
            SDL_RenderPresent(t->renderer);
        }
        // Edges may fall a pixel either way: each pixel is as SDL drew it or as SDL drew
        // one of its neighbours.
        auto near = [](Uint32 a, Uint32 b) {
            for (int shift : {0, 8, 16})
                if (std::abs(Channel(a, shift) - Channel(b, shift)) > 24) return false;
            return true;
        };
        int unlike = 0, drawn = 0;
        for (int y = 1; y + 1 < kH; ++y)
            for (int x = 1; x + 1 < kW; ++x) {
                drawn += sdl.Pixel(x, y) != sdl.Pixel(0, 0);
                bool matched = false;
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx)
                        matched = near(mine.Pixel(x, y), sdl.Pixel(x + dx, y + dy));
                unlike += !matched;
            }
        EXPECT_GT(drawn, 9000);
        EXPECT_LE(unlike, drawn / 500) << unlike << " of " << drawn << " drawn pixels are unlike SDL's";
    }
}

TEST(TurnedDraw, ASeeThroughTileBlendsEachPixelOnce) {
    // Turned, and mirrored half a pixel off the grid so that the centres of whole columns
    // and rows of pixels lie on the lines between its triangles.
    struct Case {
        const char* what;
        float degrees, flip;
        Vector2 at;
        int from, to;  // the square checked, away from the rounded edge
        int reach;     // how far the checked cross reaches along its arms
    };
    const Case cases[] = {
        {"turned", 4, 1, {80, 80}, 50, 110, 0},
        {"mirrored off the grid", 0, -1, {80.5f, 80.5f}, 50, 110, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target mine(SDL_PIXELFORMAT_ARGB8888, true);
        mine.canvas->BeginFrame(false);
        mine.canvas->Clear(Color::Rgb255(255, 255, 255));
        DrawTile(mine, c.degrees, Color::Rgb255(0, 0, 0, 100), c.at, c.flip);
        SDL_RenderPresent(mine.renderer);
        // Inside the tile, away from its rounded edge, every pixel is the same blend.
        const Uint32 middle = mine.Pixel(80, 80);
        EXPECT_NE(middle, mine.Pixel(0, 0));
        for (int y = c.from - c.reach; y < c.to + c.reach; ++y)
            for (int x = c.from - c.reach; x < c.to + c.reach; ++x) {
                const bool inArms = (x >= c.from && x < c.to) || (y >= c.from && y < c.to);
                if (!inArms) continue;
                ASSERT_EQ(mine.Pixel(x, y), middle) << "at " << x << ", " << y;
            }
    }
}

}  // namespace
