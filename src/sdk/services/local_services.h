#pragma once
// The desktop's engine services: nothing to connect to, so Initialize completes at
// once and only remembers the environment it was started in.
#include "sdk/services/engine_services.h"

namespace sdk::services {

class LocalServices : public IEngineServices {
public:
    engine::Task<> Initialize(InitializationOptions options) override;
    const std::string& Environment() const { return _environment; }

private:
    std::string _environment;
};

}  // namespace sdk::services
