// The canvas blends see-through fills into a software target itself; the pixels must
// be exactly SDL's, on both 32-bit layouts the game draws into (the headless surface
// with alpha, a window's without), over any background and at any alpha.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/backend/sdl/sdl_canvas.h"

using namespace engine;

namespace {

struct Target {
    explicit Target(Uint32 format, bool direct) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<SdlCanvas>(renderer, QUIBBO_ASSETS_DIR);
        canvas->SetOutputSize(kW, kH);
        canvas->SetViewSize({kW, kH});
        if (direct) canvas->SetTargetSurface(surface);
    }
    ~Target() {
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    static constexpr int kW = 37, kH = 23;  // odd: rows end in part of a group of four
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<SdlCanvas> canvas;
};

TEST(BlendFill, SeeThroughFillsMatchSdlPixelForPixel) {
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Target mine(format, true), sdl(format, false);
        std::mt19937 random(7);
        for (Target* t : {&mine, &sdl}) {
            random.seed(7);
            auto* px = static_cast<Uint32*>(t->surface->pixels);
            for (int i = 0; i < Target::kW * Target::kH; ++i) px[i] = static_cast<Uint32>(random());
            if (format == SDL_PIXELFORMAT_RGB888)
                for (int i = 0; i < Target::kW * Target::kH; ++i) px[i] &= 0x00FFFFFF;
        }
        // Alphas from barely there to almost opaque, and rectangles cut by the edges.
        struct Case {
            Vector2 min, max;
            Color colour;
        };
        const Case cases[] = {
            {{0, 0}, {37, 23}, Color::Rgb255(255, 255, 255, 1)},
            {{3, 2}, {30, 20}, Color::Rgb255(20, 200, 90, 128)},
            {{-10, 5}, {12, 40}, Color::Rgb255(0, 0, 0, 254)},
            {{9, -3}, {50, 11}, Color::Rgb255(250, 3, 140, 77)},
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
        int differing = 0;
        for (int y = 0; y < Target::kH; ++y)
            differing += std::memcmp(static_cast<Uint8*>(mine.surface->pixels) + y * mine.surface->pitch,
                                     static_cast<Uint8*>(sdl.surface->pixels) + y * sdl.surface->pitch,
                                     Target::kW * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows that differ";
    }
}

}  // namespace
