#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

// The page's canvas as plain pixels (browser build): the game draws in software into a
// surface of the canvas's size in device pixels, and a frame puts the part it changed
// onto the canvas's 2D context. No WebGL context or shaders to start, and nothing for
// the browser to read back from a GPU.
class PageFrame {
public:
    PageFrame();
    ~PageFrame();
    PageFrame(const PageFrame&) = delete;
    PageFrame& operator=(const PageFrame&) = delete;

    // The surface drawn into (a software renderer made on it stays valid when Fit
    // changes its size), or null when it could not be made.
    SDL_Surface* Surface() const { return _surface; }
    // Sizes the pixels to the window's canvas in device pixels; true when they changed
    // (all of them must be drawn again).
    bool Fit(SDL_Window* window);
    // Puts `changed` (pixels of the surface) onto the canvas.
    void Show(const SDL_Rect& changed);

private:
    std::unique_ptr<Uint32[]> _pixels;
    SDL_Surface* _surface = nullptr;
};

}  // namespace engine
