#pragma once
// Start-up of the engine's online services, awaited by the preload screen before the
// consent form. It never fails: whatever the services throw is dropped and the task
// completes normally.
#include <string>

#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class ServicesInitManager : public engine::Component {
public:
    static inline ServicesInitManager* Instance = nullptr;  // the first one wins

    // The environment the services run in.
    std::string environment = "production";

    engine::Task<> Load();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
