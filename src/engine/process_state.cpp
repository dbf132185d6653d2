/*
 * Puts the engine's process-wide objects back to their starting state, one after another, in a
 * single function. The order matters at both ends: waiting work is dropped before the objects its
 * callbacks might use, and the log is reset last.
 */
#include "engine/process_state.h"

#include "engine/audio/audio.h"
#include "engine/io/atomic_file.h"
#include "engine/io/crash_point.h"
#include "engine/io/pref_store.h"
#include "engine/io/save_writer.h"
#include "engine/net/http.h"
#include "engine/platform/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/java.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/screen.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "engine/scene/node.h"
#include "engine/task/scheduler.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"

namespace engine {

void ResetProcessState() {
    // Work still waiting goes first: its callbacks may touch what follows.
    Scheduler::Main().Clear();
    TweenManager::Main().Clear();
    SaveWriter::Main().SetBackground(false);
    SaveWriter::Main().TakeFailures();
    PrefStore::CloseMain();
    HttpClient::SetMain(nullptr);
    InjectWriteFault(0);
    crash_point::Arm(0);
    crash_point::ResetCount();

    Screen::Reset();
    // Assigns a default-seeded generator into the existing object, so references to Main stay
    // valid and the sequence starts over.
    Random::Main() = Random();
    Canvas::SetCurrent(nullptr);
    Input::Reset();
    Application::Reset();
    Settings::Main().Clear();
    Clock::Main().Reset();
    System::Reset();
    java::Environment::SetCurrent(nullptr);
    Audio::Shutdown();
    // The value the flag has when a process starts.
    Node::VisualsChanged() = true;
    // Last, so that whatever the steps above log still reaches the current file and sink.
    Log::Reset();
}

}  // namespace engine
