#include "game/services/services_init_manager.h"

#include "game/instance.h"
#include "sdk/services/engine_services.h"

namespace game {

void ServicesInitManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void ServicesInitManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> ServicesInitManager::Load() {
    try {
        sdk::services::InitializationOptions options;
        options.SetEnvironmentName(environment);
        co_await sdk::services::EngineServices().Initialize(options);
    } catch (...) {
        // The game runs without the online services; the consent form comes next anyway.
    }
}

}  // namespace game
