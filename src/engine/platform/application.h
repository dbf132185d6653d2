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
};

}  // namespace engine
