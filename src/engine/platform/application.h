#pragma once
// The application's place in the foreground: on a phone it goes to the background when
// the player switches away; on a desktop when the window is minimised.
#include "engine/event/event.h"

namespace engine {

class Application {
public:
    // Raised with true when the application is paused, false when it resumes.
    static Event<bool>& OnPause();
    // Raises OnPause when the state changes.
    static void SetPaused(bool paused);
    static bool Paused();

    // While the game starts (its start-up stages each wait a frame), a window frame in
    // which a coroutine waits for the next one is followed at once rather than at the
    // frame pace, so the first screen shows as soon as the stages are through. Held
    // for as long as a StartingUp lives (they nest).
    class StartingUp {
    public:
        StartingUp();
        ~StartingUp();
        StartingUp(const StartingUp&) = delete;
        StartingUp& operator=(const StartingUp&) = delete;
    };
    static bool Starting();
    // In the foreground, with no listener (a fresh process). A StartingUp still alive
    // keeps its hold: it lets go when it goes.
    static void Reset();
};

}  // namespace engine
