#include "game/services/attribution_manager.h"

#include <string>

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

void AttributionManager::LevelUpEvent(int levelNumber) {
    // Stand-in until attribution events are sent (later piece of work).
    engine::Log::Message("attribution: LevelUp " + std::to_string(levelNumber));
}

void AttributionManager::IdleCoinsClickedEvent() {
    // Stand-in until attribution events are sent (later piece of work).
    engine::Log::Message("attribution: IdleCoinsClicked");
}

}  // namespace game

namespace game {

// Stand-ins until attribution events are sent (later piece of work): the event is logged.
std::string AttributionManager::UserId() const { return ""; }

void AttributionManager::VideoAdViewEvent(const std::string& location) {
    engine::Log::Message("attribution: VideoAdView Location=" + location);
}

void AttributionManager::InterstitialAdViewEvent(const std::string& location) {
    engine::Log::Message("attribution: InterstitialAdView Location=" + location);
}

void AttributionManager::ApplyHintEvent(int hintInt) {
    engine::Log::Message("attribution: ApplyHint " + std::to_string(hintInt));
}

void AttributionManager::HintUsedEvent(int hintInt, int cost) {
    engine::Log::Message("attribution: HintUsed " + std::to_string(hintInt) + " cost " + std::to_string(cost));
}

}  // namespace game
