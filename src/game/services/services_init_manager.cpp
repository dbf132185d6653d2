#include "game/services/services_init_manager.h"

#include "game/instance.h"

namespace game {

void ServicesInitManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void ServicesInitManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> ServicesInitManager::Load() {
    // Stand-in until the engine services are initialised here (later piece of work).
    return engine::Completed();
}

}  // namespace game
