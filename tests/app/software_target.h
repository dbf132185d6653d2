#pragma once
// A software canvas on a surface of its own, as the headless game draws, for tests that
// compare what two canvases drew pixel by pixel.
#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/backend/sdl/sdl_canvas.h"

struct SoftwareTarget {
    explicit SoftwareTarget(int width = 400, int height = 640, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
          renderer(SDL_CreateSoftwareRenderer(surface)),
          canvas(std::make_unique<engine::SdlCanvas>(renderer, QUIBBO_ASSETS_DIR)) {}
    ~SoftwareTarget() {
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    // How many rows of pixels differ from the other target's (of the same size).
    int RowsDifferingFrom(const SoftwareTarget& other) const {
        int differing = 0;
        for (int y = 0; y < surface->h; ++y)
            differing += std::memcmp(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                                     static_cast<Uint8*>(other.surface->pixels) + y * other.surface->pitch,
                                     static_cast<size_t>(surface->w) * 4) != 0;
        return differing;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<engine::SdlCanvas> canvas;
};
