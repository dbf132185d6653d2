#pragma once
// Start-up of the engine's online services.
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class ServicesInitManager : public engine::Component {
public:
    static inline ServicesInitManager* Instance = nullptr;  // the first one wins

    engine::Task<> Load();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
