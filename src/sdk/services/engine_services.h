#pragma once
// The engine's online services, started once per run with options that name the
// environment ("production", "development", ...). Initialize completes in a later
// frame or at once; it may throw.
#include <memory>
#include <string>

#include "engine/task/task.h"

namespace sdk::services {

class InitializationOptions {
public:
    InitializationOptions& SetEnvironmentName(std::string name) {
        _environment = std::move(name);
        return *this;
    }
    const std::string& EnvironmentName() const { return _environment; }

private:
    std::string _environment;
};

class IEngineServices {
public:
    virtual ~IEngineServices() = default;
    virtual engine::Task<> Initialize(InitializationOptions options) = 0;
};

// The services of this platform: on the desktop there are none to reach, and the
// start-up completes at once (LocalServices).
IEngineServices& EngineServices();
// Another implementation (tests); nullptr goes back to the platform's own.
void SetEngineServices(std::shared_ptr<IEngineServices> services);

}  // namespace sdk::services
