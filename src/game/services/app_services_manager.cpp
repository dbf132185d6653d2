#include "game/services/app_services_manager.h"

#include <memory>
#include <stdexcept>

#include "game/instance.h"
#include "game/state/config.h"

namespace game {

void AppServicesManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void AppServicesManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> AppServicesManager::Load() {
    // Stand-in until the app-services SDK and the remote-configuration fetch are built (later piece of work).
    RemoteConfigFetchSuccess = false;
    co_await engine::NextFrame{};
    AppServicesInitialized = true;
    if (_standInFailure) throw std::runtime_error(*std::exchange(_standInFailure, std::nullopt));
    if (_standInRecord) {
        Config::Instance().RemoteData = std::make_unique<RemoteData>(*std::exchange(_standInRecord, std::nullopt));
        RemoteConfigFetchSuccess = true;
    }
}

}  // namespace game
