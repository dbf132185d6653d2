#pragma once
// Runs a scene on SDL2: in a resizable, high-DPI aware portrait window, or headless
// (no window, no audio device) where the caller steps the clock and frames are drawn
// into a software surface of the headless size (800 x 1280 by default) only when a screenshot is asked for. Both draw
// through the same SdlCanvas code.
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/math/vector.h"
#include "engine/scene/scene.h"

namespace engine {

struct BackendOptions {
    bool headless = false;
    std::string assetsDir = "assets";
    std::string title = "quibbo";
    int windowWidth = 450, windowHeight = 720;       // window points; the game is portrait
    bool windowSizeGiven = false;                    // the size above wins over a remembered one
    int headlessWidth = 800, headlessHeight = 1280;  // the headless screen, in pixels
    Color background = Color::Rgb255(38, 50, 92);
    // The window's size, place and full-screen state are read from and kept in this
    // file ("": not remembered).
    std::string windowStateFile;
    std::string iconFile;             // PNG shown as the window's icon ("": none)
    bool pauseSoundUnfocused = true;  // hold the sound while another window has focus
};

class SdlBackend {
public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when SDL, the window or the renderer cannot be set up, with the reason in
    // `why` when given.
    bool Init(const BackendOptions& options, std::string* why = nullptr);
    bool Headless() const { return _options.headless; }

    // Draws one frame of the scene into the window (headless: into the surface).
    // Only what changed since the last frame is drawn again unless `full` is set.
    void Draw(Scene& scene, bool full = false);
    // The headless backend's software renderer (benchmarks draw beside the scene).
    SDL_Renderer* OffscreenRenderer() const;
    // The canvas frames are drawn with (the window's, else the headless one).
    const SdlCanvas* DrawingCanvas() const;
    // Draws the scene off-screen at the screen's size and writes a PNG.
    bool SaveScreenshot(Scene& scene, const std::string& path);

    // Window mode: runs frames until `frame` returns false or the window closes. Input
    // is delivered before each step; `frame` runs after the step, and a frame is redrawn
    // only when something visible changed. While something moves (a change on screen,
    // a task waiting for the next frame, a tween that changed something in the last
    // frames) frames come at the game's frame rate; a tween that shows no change is
    // looked at 20 times a second; otherwise the loop sleeps until the next input, the
    // next task that is due, or a slow tick for clocks shown on screen. `paced` keeps
    // the frame rate throughout (the bot).
    void RunWindow(Scene& scene, const std::function<bool()>& frame, bool paced = false);
    // Window mode: the loop runs a frame within this many seconds even when nothing
    // moves (a script waiting out a pause), instead of sleeping to its slow tick.
    void WakeWithin(double seconds);
    // Window mode: a point of the reference space in window coordinates (where a
    // pointer would have to be to touch it).
    Vector2 ReferenceToWindow(Vector2 reference) const;
    // Frames drawn and stepped so far (window mode), for the idle check.
    uint64_t DrawnFrames() const { return _drawn; }
    uint64_t SteppedFrames() const { return _stepped; }

    // A key press as the window gets it, named as SDL names keys with optional
    // "Ctrl+" / "Alt+" in front ("F11", "Alt+Return", "Ctrl+Q"): the window's own keys
    // (F11 and Alt+Enter: full screen; Ctrl+Q: quit) are taken here, every other key
    // goes to the game. Scripts press keys through this too.
    void PressKey(const std::string& name);
    // Ctrl+Q was pressed or the window was closed.
    bool QuitRequested() const { return _quit; }
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    // One JSON line: the live window's size, place and full-screen state
    // ({"headless":true} without a window).
    std::string WindowJson() const;

    // Whether the game moves, carried from one frame of the loop to the next.
    struct Pace {
        bool moving = true;
        int quietFrames = 0;
    };
    // One pass of the window loop: input, a step of dt seconds, `frame`, and a draw when
    // something visible changed (`drew`: pixels were drawn). False once the window closed
    // or `frame` said stop.
    bool WindowFrame(Scene& scene, const std::function<bool()>& frame, double dt, bool& drew);
    // After a frame (`drew`: it drew pixels; `spent`: seconds it took): how long the loop
    // may sleep before the next one; `pace.moving` says whether frames come at the frame
    // rate. Ticks the sound. The window's loop and the page's share it.
    double SecondsToNextFrame(Pace& pace, bool drew, bool paced, double spent);

private:
    struct Offscreen;
    void HandleEvent(Scene& scene, const SDL_Event& e);
    // The texture the window's frame is kept in (made again at a new size, `fresh` then
    // set), or null when the renderer has no render targets.
    SDL_Texture* FrameTexture(bool& fresh);
    // The browser's loop (sdl_browser_loop.web.cpp): the page calls WindowFrame once per
    // display frame while the game moves and not at all while it stands still (until
    // input, the next due task or tween); this returns at once and the game runs on.
    void RunInBrowser(Scene& scene, const std::function<bool()>& frame, bool paced);
    void UpdateOutputSize();
    // Takes F11, Alt+Enter and Ctrl+Q (a held key does not toggle again); false for
    // every other key.
    bool WindowKey(SDL_Keycode key, Uint16 mods, bool repeat);
    void OpenWindowAtRememberedPlace();
    void NoteWindowMoved();
    void SaveWindowState();
    bool Hidden() const;

    BackendOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlCanvas> _canvas;
    std::unique_ptr<Offscreen> _offscreen;
    SDL_Texture* _frame = nullptr;  // a GPU renderer's kept frame
    bool _drawsIntoWindow = false;  // a software renderer on the window's pixels
#ifdef __EMSCRIPTEN__
    std::unique_ptr<class PageFrame> _page;  // the page canvas's pixels (page_frame.h)
#endif
    // The window's pixels the software renderer draws into, and showing a part of them.
    SDL_Surface* WindowPixels();
    bool ShowWindowPixels(const SDL_Rect& changed);
    int _frameW = 0, _frameH = 0;
    bool _redrawAll = false;  // the window showed garbage (exposed, resized)
    uint64_t _drawn = 0;
    uint64_t _stepped = 0;
    bool _quit = false;
    int _windowedW = 0, _windowedH = 0, _windowedX = 0, _windowedY = 0;
    bool _windowStateDirty = false;
    uint64_t _windowMovedAt = 0;    // SDL ticks of the last move or resize
    double _wakeAt = -1;            // performance-counter seconds of a promised frame
    uint64_t _quietStartUntil = 0;  // SDL ticks: a start-up before them draws nothing
    bool _sdlInited = false;
};

}  // namespace engine
