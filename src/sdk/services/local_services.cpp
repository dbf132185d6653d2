/*
 * Holds the current services object in one function-local static that the getter and the setter
 * share. The getter fills it with a LocalServices when it is empty.
 */
#include "sdk/services/local_services.h"

#include "engine/platform/log.h"

namespace sdk::services {

namespace {
std::shared_ptr<IEngineServices>& Current() {
    static std::shared_ptr<IEngineServices> services;
    return services;
}
}  // namespace

IEngineServices& EngineServices() {
    auto& current = Current();
    if (!current) current = std::make_shared<LocalServices>();
    return *current;
}

// Releases the previous object, so references taken earlier from EngineServices() may dangle.
void SetEngineServices(std::shared_ptr<IEngineServices> services) { Current() = std::move(services); }

engine::Task<> LocalServices::Initialize(InitializationOptions options) {
    _environment = options.EnvironmentName();
    engine::Log::Message("engine services started (" + _environment + ")");
    co_return;
}

}  // namespace sdk::services
