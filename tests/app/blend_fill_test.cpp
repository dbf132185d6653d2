// The canvas blends see-through fills into a software target itself; the pixels must
// be exactly SDL's, on both 32-bit layouts the game draws into (the headless surface
// with alpha, a window's without), over any background and at any alpha.
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>

#include "engine/backend/sdl/sdl_canvas.h"
#include "software_target.h"

using namespace engine;

namespace {

constexpr int kW = 37, kH = 23;  // odd: rows end in part of a group of four

struct Target : SoftwareTarget {
    Target(Uint32 format, bool direct) : SoftwareTarget(kW, kH, format) {
        canvas->SetOutputSize(kW, kH);
        canvas->SetViewSize({kW, kH});
        if (direct) canvas->SetTargetSurface(surface);
    }
};

TEST(BlendFill, SeeThroughFillsMatchSdlPixelForPixel) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Target mine(format, true), sdl(format, false);
        std::mt19937 random(7);
        for (Target* t : {&mine, &sdl}) {
            random.seed(7);
            auto* px = static_cast<Uint32*>(t->surface->pixels);
            for (int i = 0; i < kW * kH; ++i) px[i] = static_cast<Uint32>(random());
            if (format == SDL_PIXELFORMAT_RGB888)
                for (int i = 0; i < kW * kH; ++i) px[i] &= 0x00FFFFFF;
        }
        // Alphas from barely there to almost opaque, and rectangles cut by the edges.
        struct Case {
            Vector2 min, max;
            Color colour;
        };
        const Case cases[] = {
            {{0, 0}, {37, 23}, Color::Rgb255(255, 255, 255, 1)},  {{3, 2}, {30, 20}, Color::Rgb255(20, 200, 90, 128)},
            {{-10, 5}, {12, 40}, Color::Rgb255(0, 0, 0, 254)},    {{9, -3}, {50, 11}, Color::Rgb255(250, 3, 140, 77)},
            {{1, 1}, {6, 22}, Color::Rgb255(255, 255, 255, 255)},
        };
        for (Target* t : {&mine, &sdl}) {
            t->canvas->BeginFrame(false);
            for (const Case& c : cases) {
                const Vector2 corners[4] = {c.min, {c.max.x, c.min.y}, c.max, {c.min.x, c.max.y}};
                t->canvas->DrawQuad(nullptr, corners, c.colour);
            }
            SDL_RenderPresent(t->renderer);
        }
        EXPECT_EQ(mine.RowsDifferingFrom(sdl), 0) << "rows that differ";
    }
}

}  // namespace
