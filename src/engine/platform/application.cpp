/*
 * Keeps one process-wide pause flag and raises the event only on a change, after the flag is
 * updated.
 */
#include "engine/platform/application.h"

namespace engine {

namespace {
bool g_paused = false;
}

Event<bool>& Application::OnPause() {
    static Event<bool> event;
    return event;
}

void Application::SetPaused(bool paused) {
    if (paused == g_paused) return;
    g_paused = paused;
    OnPause().Raise(paused);
}

bool Application::Paused() { return g_paused; }

}  // namespace engine
