#include "engine/backend/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/audio/audio.h"
#include "engine/backend/sdl/window_state.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/sdl/page_frame.h"
#endif
#include "engine/io/atomic_file.h"
#include "engine/net/http.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/screen.h"
#include "engine/platform/system.h"
#include "engine/task/scheduler.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/input.h"
#include "engine/ui/scene_drawer.h"

namespace engine {

// A software canvas drawing into memory: the headless game's, or a screenshot's.
struct SdlBackend::Offscreen {
    void* pixels = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlCanvas> canvas;
    ~Offscreen() {
        canvas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        std::free(pixels);
    }

    // Nullptr when it cannot be made, with SDL's reason in `why`. The pixels are zeroed
    // memory the system hands over untouched (a surface of SDL's own is cleared byte by
    // byte): a headless run that takes no picture never pays for them.
    static std::unique_ptr<Offscreen> Make(int w, int h, const std::string& assetsDir, std::string* why) {
        auto o = std::make_unique<Offscreen>();
        const int pitch = w * 4;
        o->pixels = std::calloc(static_cast<size_t>(h), static_cast<size_t>(pitch));
        o->surface = o->pixels
                         ? SDL_CreateRGBSurfaceWithFormatFrom(o->pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888)
                         : nullptr;
        o->renderer = o->surface ? SDL_CreateSoftwareRenderer(o->surface) : nullptr;
        if (!o->renderer) {
            if (why) *why = o->pixels ? SDL_GetError() : "out of memory";
            return nullptr;
        }
        o->canvas = std::make_unique<SdlCanvas>(o->renderer, assetsDir);
        o->canvas->SetTargetSurface(o->surface);
        return o;
    }
};

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    SaveWindowState();
    _offscreen.reset();
    _canvas.reset();
    if (_frame) SDL_DestroyTexture(_frame);
    if (_renderer) SDL_DestroyRenderer(_renderer);
#ifdef __EMSCRIPTEN__
    _page.reset();
#endif
    if (_window) {
        System::UseDesktop(false);
        SDL_DestroyWindow(_window);
    }
    if (_sdlInited) {
        IMG_Quit();
        if (TTF_WasInit()) TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlBackend::Init(const BackendOptions& options, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    _options = options;
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Without a display SDL falls back to a driver that draws nowhere: a window there
    // would show nothing and never end, so the game says so and stops instead (unless
    // the driver was asked for by name).
    const char* noDisplay =
        "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
        "--headless plays without a window";
#ifndef __EMSCRIPTEN__
    // With no display named and no runtime folder no Wayland server can be reached, and
    // its probe would print an error of its own before the line above: only the console
    // driver is left to try.
    if (!options.headless && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return fail(noDisplay);
        return fail(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    _sdlInited = true;
#ifndef __EMSCRIPTEN__
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.headless && (driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        return fail(noDisplay);
    }
#endif
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
    if (TTF_Init() != 0) {
        return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    if (options.headless) {
        const int w = std::max(1, options.headlessWidth), h = std::max(1, options.headlessHeight);
        Screen::SetSize(w, h);
        std::string reason;
        _offscreen = Offscreen::Make(w, h, options.assetsDir, &reason);
        if (!_offscreen) return fail("cannot create the software renderer: " + reason);
        Canvas::SetCurrent(_offscreen->canvas.get());
        return true;
    }
    // The window's pixels are plain memory shared with the display server, not a
    // texture of a GPU context made for them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    OpenWindowAtRememberedPlace();
    if (!_window) {
        return fail(std::string("cannot open the window: ") + SDL_GetError());
    }
#ifdef __EMSCRIPTEN__
    // The page's canvas as pixels, drawn in software as the window is: no WebGL context
    // and shaders to start before the first frame, and a frame sends only what changed.
    _page = std::make_unique<PageFrame>();
    if (_page->Surface()) {
        _page->Fit(_window);
        _renderer = SDL_CreateSoftwareRenderer(_page->Surface());
    }
    _drawsIntoWindow = _renderer != nullptr;
#else
    // The game draws in software into the window's own pixels, which stay between
    // frames: a frame that changed a button sends just that button to the screen, and
    // no graphics driver has to start (SDL's framebuffer hint is set before the window).
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    _drawsIntoWindow = _renderer != nullptr;
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
#endif
    if (!_renderer) {
        return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    _canvas = std::make_unique<SdlCanvas>(_renderer, options.assetsDir);
    System::UseDesktop(true);  // a window: addresses go to the browser, copies to the clipboard
    UpdateOutputSize();
    Canvas::SetCurrent(_canvas.get());
    SDL_StartTextInput();
    return true;
}

// A PNG encoded into memory, so that writing it to disk is one checked write: a file
// cut off on a full disk is reported, never taken for a screenshot.
static std::optional<std::string> EncodePng(SDL_Surface* surface) {
    std::string bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return std::nullopt;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->hidden.unknown.data2 = nullptr;  // the write position, as an offset
    rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<std::string*>(ctx->hidden.unknown.data1)->size(); };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        auto* out = static_cast<std::string*>(ctx->hidden.unknown.data1);
        auto at = static_cast<Sint64>(reinterpret_cast<intptr_t>(ctx->hidden.unknown.data2));
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? at : static_cast<Sint64>(out->size());
        // Seeking before the start is refused, while seeking past the end is allowed, and the next
        // write fills the gap.
        if (base + offset < 0) return -1;
        ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(base + offset));
        return base + offset;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::string*>(ctx->hidden.unknown.data1);
        auto at = static_cast<size_t>(reinterpret_cast<intptr_t>(ctx->hidden.unknown.data2));
        const size_t n = size * count;
        // With 10 bytes stored, the position at 12 and 4 bytes to write, the string grows to 16
        // and bytes 10 and 11 become zero. A write inside the existing data overwrites it in
        // place.
        if (out->size() < at + n) out->resize(at + n);
        out->replace(at, n, static_cast<const char*>(data), n);
        ctx->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(at + n));
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    // The 0 tells SDL_image to leave the stream open; the close below then frees it exactly once,
    // whether or not encoding worked.
    const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_RWclose(rw);
    if (!ok) return std::nullopt;
    return bytes;
}

static std::string KeyName(SDL_Keycode key) {
    // The back key of a phone arrives under the same name as Escape, so the game handles one key
    // for both.
    if (key == SDLK_AC_BACK) return "Escape";
    return SDL_GetKeyName(key);
}

namespace {
constexpr int kMinWidth = 240, kMinHeight = 384;
constexpr Uint64 kSaveAfterMoveMs = 500;  // a drag or resize has settled
}  // namespace

void SdlBackend::OpenWindowAtRememberedPlace() {
    WindowState state{_options.windowWidth, _options.windowHeight, std::nullopt, std::nullopt, false};
    if (!_options.windowStateFile.empty()) {
        if (auto text = ReadFile(_options.windowStateFile))
            if (auto saved = ParseWindowState(*text)) state = *saved;
    }
    if (_options.windowSizeGiven) {  // asked for on the command line: wins over the remembered size
        state.width = _options.windowWidth;
        state.height = _options.windowHeight;
        state.fullscreen = false;
    }
    std::vector<ScreenRect> screens;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) screens.push_back({r.x, r.y, r.w, r.h});
    }
    state = FitWindowState(state, screens, kMinWidth, kMinHeight);
    _window = SDL_CreateWindow(
        _options.title.c_str(), state.x ? *state.x : SDL_WINDOWPOS_CENTERED,
        state.y ? *state.y : SDL_WINDOWPOS_CENTERED, state.width, state.height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (state.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!_window) return;
    SDL_SetWindowMinimumSize(_window, kMinWidth, kMinHeight);
    _windowedW = state.width;
    _windowedH = state.height;
    if (state.x && state.y) {
        _windowedX = *state.x;
        _windowedY = *state.y;
    } else if (!state.fullscreen) {
        SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
    } else {
        _windowedX = _windowedY = SDL_WINDOWPOS_CENTERED;
    }
    if (!_options.iconFile.empty()) {
        if (SDL_Surface* icon = IMG_Load(_options.iconFile.c_str())) {
            SDL_SetWindowIcon(_window, icon);
            SDL_FreeSurface(icon);
        } else {
            Log::Error("cannot load the window icon " + _options.iconFile + ": " + IMG_GetError());
        }
    }
}

bool SdlBackend::Fullscreen() const { return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

bool SdlBackend::Hidden() const {
    return _window && (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlBackend::SetFullscreen(bool on) {
    if (!_window || on == Fullscreen()) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // Puts back the last windowed geometry, which NoteWindowMoved left alone during full screen.
    // With an unknown place the size and position are left to the system.
    if (!on && _windowedX != SDL_WINDOWPOS_CENTERED) {
        SDL_SetWindowSize(_window, _windowedW, _windowedH);
        SDL_SetWindowPosition(_window, _windowedX, _windowedY);
    }
    UpdateOutputSize();
    Node::VisualsChanged() = true;
    // Marked here because NoteWindowMoved ignores full-screen windows and would not record the
    // switch.
    _windowStateDirty = true;
    SaveWindowState();
}

// The windowed size and place follow the window; full screen and maximised keep the
// last windowed ones, so leaving them comes back to where the player had it.
void SdlBackend::NoteWindowMoved() {
    if (!_window) return;
    Uint32 flags = SDL_GetWindowFlags(_window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(_window, &_windowedW, &_windowedH);
    SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
    _windowStateDirty = true;
    // Each further move restarts the wait, so a drag leads to one write after it ends and not one
    // per event.
    _windowMovedAt = SDL_GetTicks64();
}

void SdlBackend::SaveWindowState() {
    if (!_window || !_windowStateDirty || _options.windowStateFile.empty()) return;
    WindowState s{_windowedW, _windowedH, std::nullopt, std::nullopt, Fullscreen()};
    if (_windowedX != SDL_WINDOWPOS_CENTERED) {
        s.x = _windowedX;
        s.y = _windowedY;
    }
    // After a failed write the state stays marked as changed, so a later call tries again.
    if (WriteFileAtomic(_options.windowStateFile, WindowStateJson(s))) _windowStateDirty = false;
}

std::string SdlBackend::WindowJson() const {
    if (!_window) return "{\"headless\":true}";
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(_window, &w, &h);
    SDL_GetWindowPosition(_window, &x, &y);
    return "{\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) + ",\"x\":" + std::to_string(x) +
           ",\"y\":" + std::to_string(y) + ",\"fullscreen\":" + (Fullscreen() ? "true" : "false") + "}";
}

// Returns true when the key belonged to the window, and the callers then keep it from the game.
bool SdlBackend::WindowKey(SDL_Keycode key, Uint16 mods, bool repeat) {
    bool alt = mods & KMOD_ALT, ctrl = mods & KMOD_CTRL;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        // Key repeats are still swallowed but do not switch again, so holding F11 does not flip
        // the window back and forth.
        if (!repeat) SetFullscreen(!Fullscreen());
        return true;
    }
    if (ctrl && key == SDLK_q) {
        _quit = true;  // the app writes every pending save before it exits
        return true;
    }
    return false;
}

void SdlBackend::PressKey(const std::string& name) {
    Uint16 mods = 0;
    std::string rest = name;
    // Strips prefixes in any order until none is left: "Alt+Ctrl+Q" becomes "Q" with both
    // modifiers set. A bare "Ctrl+" is not stripped, since something must follow the prefix.
    for (bool more = true; more;) {
        more = false;
        for (auto [prefix, mod] : {std::pair{"Ctrl+", KMOD_LCTRL}, std::pair{"Alt+", KMOD_LALT}}) {
            std::string p = prefix;
            if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0) {
                mods |= mod;
                rest = rest.substr(p.size());
                more = true;
            }
        }
    }
    SDL_Keycode key = SDL_GetKeyFromName(rest.c_str());
    // The modifiers matter to WindowKey alone: "Ctrl+Q" quits, while "Ctrl+A" reaches the game as
    // plain "A". A name SDL does not know is passed on unchanged.
    if (key == SDLK_UNKNOWN || !WindowKey(key, mods, false)) Input::KeyDown(rest);
}

SDL_Surface* SdlBackend::WindowPixels() {
#ifdef __EMSCRIPTEN__
    if (_page) return _page->Surface();
#endif
    return SDL_GetWindowSurface(_window);  // made again after a resize
}

bool SdlBackend::ShowWindowPixels(const SDL_Rect& changed) {
#ifdef __EMSCRIPTEN__
    if (_page) {
        _page->Show(changed);
        return true;
    }
#endif
    return SDL_UpdateWindowSurfaceRects(_window, &changed, 1) == 0;
}

void SdlBackend::UpdateOutputSize() {
#ifdef __EMSCRIPTEN__
    // The page's pixels follow the canvas (its size in device pixels); the renderer on
    // them then draws over the whole of them again.
    if (_page && _drawsIntoWindow && _page->Fit(_window)) {
        SDL_RenderSetViewport(_renderer, nullptr);
        _redrawAll = true;
    }
#endif
    int w = 0, h = 0;
    if (_renderer && SDL_GetRendererOutputSize(_renderer, &w, &h) == 0) {
        _canvas->SetOutputSize(w, h);
        Screen::SetSize(w, h);
    }
}

const SdlCanvas* SdlBackend::DrawingCanvas() const {
    if (_canvas) return _canvas.get();
    return _offscreen ? _offscreen->canvas.get() : nullptr;
}

SDL_Renderer* SdlBackend::OffscreenRenderer() const { return _offscreen ? _offscreen->renderer : nullptr; }

SDL_Texture* SdlBackend::FrameTexture(bool& fresh) {
    int w = 0, h = 0;
    // A null result tells Draw to do without a kept frame and paint everything.
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || !SDL_RenderTargetSupported(_renderer)) return nullptr;
    if (_frame && (_frameW != w || _frameH != h)) {
        SDL_DestroyTexture(_frame);
        _frame = nullptr;
    }
    if (!_frame) {
        _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        _frameW = w;
        _frameH = h;
        // A new texture holds no earlier frame, so the caller has to draw all of it. The flag is
        // only ever raised here; the caller sets it to false beforehand.
        fresh = true;
    }
    return _frame;
}

void SdlBackend::Draw(Scene& scene, bool full) {
    if (_canvas && _drawsIntoWindow) {
        _canvas->SetViewSize(scene.Root()->Size());
        _canvas->SetTargetSurface(WindowPixels());
        _canvas->BeginFrame(true);
        DrawScene(scene, *_canvas);
        if (_canvas->FinishFrame(_options.background, full || _redrawAll)) {
            SDL_RenderFlush(_renderer);
            const SDL_Rect& drawn = _canvas->LastDrawn();
            if (!ShowWindowPixels(drawn)) SDL_RenderPresent(_renderer);
            ++_drawn;
        }
        _redrawAll = false;
        Canvas::SetCurrent(_canvas.get());
    } else if (_canvas) {
        _canvas->SetViewSize(scene.Root()->Size());
        // The frame is kept in a texture of its own, so that only what changed is drawn
        // again; without render targets every frame is drawn whole.
        bool fresh = false;
        SDL_Texture* frame = FrameTexture(fresh);
        if (frame) {
            SDL_SetRenderTarget(_renderer, frame);
            _canvas->BeginFrame(true);
            DrawScene(scene, *_canvas);
            bool drew = _canvas->FinishFrame(_options.background, full || fresh || _redrawAll);
            SDL_SetRenderTarget(_renderer, nullptr);
            if (drew || _redrawAll) {
                SDL_RenderCopy(_renderer, frame, nullptr, nullptr);
                SDL_RenderPresent(_renderer);
                ++_drawn;
            }
        } else {
            _canvas->BeginFrame(false);
            _canvas->Clear(_options.background);
            DrawScene(scene, *_canvas);
            SDL_RenderPresent(_renderer);
            ++_drawn;
        }
        _redrawAll = false;
        Canvas::SetCurrent(_canvas.get());
    } else if (_offscreen) {
        _offscreen->canvas->SetViewSize(scene.Root()->Size());
        _offscreen->canvas->BeginFrame(true);
        DrawScene(scene, *_offscreen->canvas);
        if (_offscreen->canvas->FinishFrame(_options.background, full)) SDL_RenderPresent(_offscreen->renderer);
    }
}

bool SdlBackend::SaveScreenshot(Scene& scene, const std::string& path) {
    // Only a new file or a regular one is written: a folder, a device, a pipe or a link
    // in its place is not the game's to replace (the rename would put a picture there).
    std::error_code ec;
    const auto kind = std::filesystem::symlink_status(path, ec).type();
    if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular) {
        Log::Error("screenshot " + path + " is not written: something other than a regular file is there (" +
                   (kind == std::filesystem::file_type::directory ? std::string("a folder")
                    : kind == std::filesystem::file_type::symlink ? std::string("a link")
                                                                  : std::string("a device, pipe or socket")) +
                   ")");
        return false;
    }
    SDL_Surface* picture = nullptr;
    if (_drawsIntoWindow) {
        // What the window shows: its own pixels, brought up to date first.
        Draw(scene);
        picture = WindowPixels();
        if (!picture) {
            Log::Error("cannot read the window for screenshot " + path + ": " + SDL_GetError());
            return false;
        }
    } else {
        if (!_offscreen) {
            // A window drawn on the GPU: a private software canvas, drawn by the same code.
            std::string why;
            _offscreen = Offscreen::Make(Screen::Width(), Screen::Height(), _options.assetsDir, &why);
            if (!_offscreen) {
                Log::Error("cannot create the screenshot renderer: " + why);
                return false;
            }
        }
        Canvas* current = Canvas::Current();
        _offscreen->canvas->SetViewSize(scene.Root()->Size());
        _offscreen->canvas->BeginFrame(false);
        _offscreen->canvas->Clear(_options.background);
        DrawScene(scene, *_offscreen->canvas);
        SDL_RenderPresent(_offscreen->renderer);
        Canvas::SetCurrent(current);
        picture = _offscreen->surface;
    }
    std::optional<std::string> png = EncodePng(picture);
    if (!png) {
        Log::Error("cannot encode screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    // Written whole or not at all; the write's own failure is logged there.
    return WriteFileAtomic(path, *png);
}

// The reverse of toReference in HandleEvent. In a window 400 units wide with 800 pixels, a point
// at pixel 600 lies at window position 300.
Vector2 SdlBackend::ReferenceToWindow(Vector2 reference) const {
    if (!_canvas || !_window) return reference;
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GetRendererOutputSize(_renderer, &pw, &ph);
    Vector2 p = _canvas->FromReference(reference);
    return {p.x * ww / static_cast<float>(pw), p.y * wh / static_cast<float>(ph)};
}

void SdlBackend::HandleEvent(Scene& scene, const SDL_Event& e) {
    auto toReference = [&](int x, int y) {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(_window, &ww, &wh);
        SDL_GetRendererOutputSize(_renderer, &pw, &ph);
        return _canvas->ToReference(x * static_cast<float>(pw) / ww, y * static_cast<float>(ph) / wh);
    };
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                UpdateOutputSize();
                Node::VisualsChanged() = true;
                _redrawAll = true;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED)
                NoteWindowMoved();
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                Application::SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                Application::SetPaused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _options.pauseSoundUnfocused)
                Audio::SetFocusPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Audio::SetFocusPaused(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Application::SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::SetPaused(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) Input::PointerDown(scene, toReference(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) Input::PointerUp(scene, toReference(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN:
            if (!WindowKey(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0))
                Input::KeyDown(KeyName(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            Input::TextInput(e.text.text);
            break;
        default:
            break;
    }
}

bool SdlBackend::WindowFrame(Scene& scene, const std::function<bool()>& frame, double dt, bool& drew) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        try {
            HandleEvent(scene, e);
        } catch (const std::exception& ex) {
            Log::Exception(ex, "input");
        }
    }
    if (_quit) return false;
    scene.Step(static_cast<float>(dt));
    ++_stepped;
    if (!frame()) return false;
    drew = false;
    const bool quiet = Application::Starting() && SDL_GetTicks64() < _quietStartUntil;
    if (Node::VisualsChanged() && !Hidden() && !quiet) {
        Node::VisualsChanged() = false;
        // Drawn only when a pixel changed: a tween moving something unseen lets the
        // loop slow down as a still screen does.
        const uint64_t before = _drawn;
        Draw(scene);
        drew = _drawn != before;
    }
    return true;
}

void SdlBackend::WakeWithin(double seconds) {
    double at =
        static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency() + std::max(0.0, seconds);
    if (_wakeAt < 0 || at < _wakeAt) _wakeAt = at;
}

double SdlBackend::SecondsToNextFrame(Pace& pace, bool drew, bool paced, double spent) {
    const double slowTick = 0.25;  // a still screen still shows a clock that moves on
    // A tween that changes nothing on screen is looked at 20 times a second instead of
    // every frame, once three frames in a row showed no change; the first frame that
    // changes brings them back. One that is waiting (a delay, a sequence's interval)
    // is not looked at before its wait is over.
    const double tweenTick = 0.05;
    const int quietFramesBeforeSlowing = 3;
    bool tweening = TweenManager::Main().HasActive();
    bool playing = Audio::Tick();
    double untilTask = Scheduler::Main().SecondsUntilDue(Clock::Main().Time());
    float scale = Clock::Main().TimeScale();
    if (scale > 0) untilTask /= scale;
    pace.quietFrames = drew ? 0 : pace.quietFrames + 1;
    pace.moving = paced || drew || untilTask <= 0 || (tweening && pace.quietFrames < quietFramesBeforeSlowing);
    const double target = Clock::Main().TargetFrameSeconds();  // what the game asked for
    // A tween waiting out its delay or a sequence between items says how long it
    // stays so; one that animates something unseen is looked at now and then.
    double tweenWait = slowTick;
    if (tweening) {
        double quiet = TweenManager::Main().QuietSeconds(scale);
        tweenWait = quiet > 0 ? std::min(quiet, slowTick) : tweenTick;
    }
    double wait = pace.moving ? target - spent : std::min({untilTask, tweenWait, playing ? target : slowTick});
    // The start-up's stages go on frame after frame without waiting for the pace;
    // one waiting for a reply is paced (it looks for the reply every frame).
    if (untilTask <= 0 && Application::Starting() && HttpClient::Main().InFlight() == 0) wait = 0;
    if (_wakeAt >= 0) {
        const Uint64 freq = SDL_GetPerformanceFrequency();
        double left = _wakeAt - static_cast<double>(SDL_GetPerformanceCounter()) / freq;
        if (left <= 0)
            _wakeAt = -1;
        else
            wait = std::min(wait, left);
    }
    return wait;
}

void SdlBackend::RunWindow(Scene& scene, const std::function<bool()>& frame, bool paced) {
#ifdef __EMSCRIPTEN__
    RunInBrowser(scene, frame, paced);  // the browser calls each frame, at its display's pace
    return;
#endif
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Pace pace;
    while (!_quit) {
        if (Hidden()) {
            // Minimised or hidden: nothing to draw, nothing woken but by an event.
            SDL_WaitEvent(nullptr);
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        // After a stall mid-animation, do not leap; after a sleep the clock catches up.
        if (pace.moving && dt > 0.1) dt = 0.1;
        bool drew = false;
        if (!WindowFrame(scene, frame, dt, drew)) break;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        double wait = SecondsToNextFrame(pace, drew, paced, spent);
        if (_windowStateDirty) {
            double settle = (static_cast<double>(_windowMovedAt + kSaveAfterMoveMs) - SDL_GetTicks64()) / 1000.0;
            if (settle <= 0)
                SaveWindowState();
            else
                wait = std::min(wait, settle);
        }
        if (wait > 0) SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(wait * 1000)));
    }
    SaveWindowState();
}

}  // namespace engine
