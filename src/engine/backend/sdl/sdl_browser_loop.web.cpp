#include <emscripten.h>

#include "engine/audio/audio.h"
#include "engine/backend/sdl/sdl_backend.h"

namespace engine {

namespace {
struct BrowserLoop {
    SdlBackend* backend;
    Scene* scene;
    std::function<bool()> frame;
    double last;  // milliseconds
};
}  // namespace

// A page never blocks: the browser calls one frame per display refresh. The scene and
// the backend live on in the caller's frame, which starting the loop leaves without
// unwinding it.
void SdlBackend::RunInBrowser(Scene& scene, const std::function<bool()>& frame) {
    static BrowserLoop loop;
    loop = {this, &scene, frame, emscripten_get_now()};
    auto step = [](void* arg) {
        auto* l = static_cast<BrowserLoop*>(arg);
        double now = emscripten_get_now();
        double dt = (now - l->last) / 1000.0;
        l->last = now;
        if (dt > 0.1) dt = 0.1;  // a tab shown again goes on without a leap
        bool drew = false;
        if (!l->backend->WindowFrame(*l->scene, l->frame, dt, drew)) emscripten_cancel_main_loop();
        Audio::Tick();
    };
    emscripten_set_main_loop_arg(step, &loop, 0, 1);
}

}  // namespace engine
