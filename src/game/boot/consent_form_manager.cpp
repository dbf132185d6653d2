#include "game/boot/consent_form_manager.h"

#include "game/instance.h"

namespace game {

void ConsentFormManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void ConsentFormManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> ConsentFormManager::Load() {
    // Stand-in until the consent-form flow is built (later piece of work): it is at rest at once.
    Initialized = true;
    co_await engine::NextFrame{};
}

}  // namespace game
