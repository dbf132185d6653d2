/*
 * Holds the paused flag, its event and the start-up count as process-wide state, with no locking.
 */
#include "engine/platform/application.h"

namespace engine {

namespace {
bool g_paused = false;
int g_starting = 0;
}  // namespace

Event<bool>& Application::OnPause() {
    static Event<bool> event;
    return event;
}

void Application::SetPaused(bool paused) {
    if (paused == g_paused) return;
    // Stored before raising, so listeners that call Paused() see the new state.
    g_paused = paused;
    OnPause().Raise(paused);
}

bool Application::Paused() { return g_paused; }

Application::StartingUp::StartingUp() { ++g_starting; }
Application::StartingUp::~StartingUp() { --g_starting; }
bool Application::Starting() { return g_starting > 0; }

void Application::Reset() {
    g_paused = false;
    OnPause().Clear();
}

}  // namespace engine
