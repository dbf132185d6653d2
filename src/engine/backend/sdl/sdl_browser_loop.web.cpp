#include <emscripten.h>
#include <emscripten/eventloop.h>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/platform/application.h"

namespace engine {

namespace {
struct BrowserLoop {
    SdlBackend* backend;
    Scene* scene;
    std::function<bool()> frame;
    bool paced;
    double last;  // milliseconds
    SdlBackend::Pace pace;
    bool asleep = false;
    bool done = false;     // the game said stop
    bool started = false;  // a start-up ran (and the page was told when it ended)
    long timer = 0;        // the timeout that ends the sleep
};

// Ends a sleep: the browser calls the next frame at its next display refresh.
void Wake(BrowserLoop& l) {
    if (!l.asleep || l.done) return;
    l.asleep = false;
    if (l.timer) emscripten_clear_timeout(l.timer);
    l.timer = 0;
    emscripten_resume_main_loop();
}

// Every event SDL takes from the page (pointer, keys, touch, the tab shown or hidden,
// a resize) wakes the loop.
int WakeOnEvent(void* arg, SDL_Event* e) {
    if (e->type != SDL_POLLSENTINEL) Wake(*static_cast<BrowserLoop*>(arg));  // SDL's own marker
    return 0;
}

constexpr double kAtDisplayPace = -1;
constexpr uint64_t kQuietStartMs = 300;

// One frame; then when the next is due: kAtDisplayPace (the game moves: the browser
// calls it at its display's refresh), 0 (at once: the start-up goes on frame after
// frame, as in the window), or the seconds nothing moves for.
double Step(BrowserLoop& l) {
    double now = emscripten_get_now();
    double dt = (now - l.last) / 1000.0;
    l.last = now;
    // A tab shown again goes on without a leap; after a sleep the clock catches up.
    if (l.pace.moving && dt > 0.1) dt = 0.1;
    bool drew = false;
    if (!l.backend->WindowFrame(*l.scene, l.frame, dt, drew)) {
        SDL_DelEventWatch(WakeOnEvent, &l);
        emscripten_cancel_main_loop();
        l.done = true;
        return kAtDisplayPace;
    }
    // The page hears once when the start-up is over: what it loads for later screens
    // waits until the first one is shown.
    if (Application::Starting()) {
        l.started = true;
    } else if (l.started) {
        l.started = false;
        EM_ASM(if (Module.quibboStarted) Module.quibboStarted(););
    }
    double wait = l.backend->SecondsToNextFrame(l.pace, drew, l.paced, (emscripten_get_now() - now) / 1000.0);
    if (wait <= 0 && Application::Starting() && !l.paced) return 0;
    // An event that came in during the frame is taken in the next one.
    if (l.pace.moving || wait <= 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return kAtDisplayPace;
    return wait;
}

// Sleeps `wait` seconds (0: hands the page back to the browser for its events and
// replies, then goes on). A frame that comes due while asleep runs from the timer, not
// from the display's refresh (the page draws no frame of its own for it); only when it
// finds the game moving does the display's pace come back.
void Sleep(BrowserLoop& l, double wait) {
    l.asleep = true;
    l.timer = emscripten_set_timeout(
        [](void* a) {
            auto& sleeper = *static_cast<BrowserLoop*>(a);
            sleeper.timer = 0;
            if (!sleeper.asleep) return;
            sleeper.asleep = false;  // an event during the frame is seen after it
            double next = Step(sleeper);
            if (sleeper.done) return;
            if (next >= 0)
                Sleep(sleeper, next);
            else
                emscripten_resume_main_loop();
        },
        wait * 1000, &l);
}
}  // namespace

// A page never blocks: the browser calls one frame per display refresh while the game
// moves. When nothing moves, the loop stops being called until an event wakes it or
// the time the native window would have slept to has passed, so a still screen costs
// the page (nearly) nothing. Starting the loop leaves the caller's frames up to main
// and runs their destructors on the way: the scene, the backend and what the frames
// use must live where nothing frees them.
void SdlBackend::RunInBrowser(Scene& scene, const std::function<bool()>& frame, bool paced) {
    static BrowserLoop loop;
    loop.backend = this, loop.scene = &scene, loop.frame = frame, loop.paced = paced;
    loop.last = emscripten_get_now();
    // A start-up that is over within a moment shows its first screen as the page's
    // first frame: the loading screen would only flash (the page's own loading bar
    // stays until then). One that takes longer shows the loading screen after it.
    _quietStartUntil = SDL_GetTicks64() + kQuietStartMs;
    SDL_AddEventWatch(WakeOnEvent, &loop);
    auto step = [](void* arg) {
        auto& l = *static_cast<BrowserLoop*>(arg);
        double wait = Step(l);
        if (wait < 0 || l.done) return;
        emscripten_pause_main_loop();
        Sleep(l, wait);
    };
    emscripten_set_main_loop_arg(step, &loop, 0, 1);
}

}  // namespace engine
