#include "engine/backend/sdl/page_frame.h"

#include <emscripten.h>

#include <algorithm>

namespace engine {

PageFrame::PageFrame() : _pixels(std::make_unique<Uint32[]>(1)) {
    // Bytes in memory red, green, blue, alpha: what the canvas's image data holds.
    _surface = SDL_CreateRGBSurfaceWithFormatFrom(_pixels.get(), 1, 1, 32, 4, SDL_PIXELFORMAT_RGBA32);
}

PageFrame::~PageFrame() { SDL_FreeSurface(_surface); }

bool PageFrame::Fit(SDL_Window* window) {
    int w = 1, h = 1;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    w = std::max(1, w), h = std::max(1, h);
    if (!_surface || (_surface->w == w && _surface->h == h)) return false;
    // The surface keeps its identity (the renderer drawing into it holds it); only its
    // memory and size change, as SDL allows for a surface over the caller's pixels.
    // Filled in one pass: a vector's element by element fill took milliseconds here.
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    _pixels.reset(new Uint32[count]);
    std::fill_n(_pixels.get(), count, 0xff000000u);
    _surface->pixels = _pixels.get();
    _surface->w = w;
    _surface->h = h;
    _surface->pitch = w * 4;
    SDL_SetClipRect(_surface, nullptr);
    return true;
}

void PageFrame::Show(const SDL_Rect& changed) {
    if (!_surface || changed.w <= 0 || changed.h <= 0) return;
    // An opaque 2D context: the surface's alpha never lets the page show through.
    // JavaScript, not C++: kept out of the formatter's hands.
    // clang-format off
    EM_ASM(
        {
            var canvas = Module.canvas;
            if (!Module.quibboFrame || Module.quibboFrame.canvas !== canvas) {
                Module.quibboFrame = canvas.getContext('2d', {alpha : false});
                if (Module.quibboFirstFrame) Module.quibboFirstFrame();
            }
            var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2);
            Module.quibboFrame.putImageData(image, 0, 0, $3, $4, $5, $6);
        },
        _surface->pixels, _surface->w, _surface->h, changed.x, changed.y, changed.w, changed.h);
    // clang-format on
}

}  // namespace engine
