#include "game/services/attribution_manager.h"

#include "engine/platform/log.h"
#include "game/instance.h"

namespace game {

void AttributionManager::Awake() { RegisterInstance(Instance, this, InstanceRule::LAST_WINS); }
void AttributionManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> AttributionManager::Load() {
    // Stand-in until the attribution SDK is started here (later piece of work): just the one yield.
    co_await engine::NextFrame{};
}

void AttributionManager::NewPlayerEvent() {
    // Stand-in until attribution events are sent (later piece of work).
    engine::Log::Message("attribution: NewPlayer");
}

void AttributionManager::PuzzleCompleteEvent() {
    // Stand-in until attribution events are sent (later piece of work).
    engine::Log::Message("attribution: PuzzleComplete");
}

void AttributionManager::PuzzleCompleteLevelTypeEvent() {
    // Stand-in until attribution events are sent (later piece of work).
    engine::Log::Message("attribution: PuzzleCompleteLevelType");
}

}  // namespace game
