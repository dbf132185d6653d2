#pragma once
// The consent-form SDK's own flow, started by the preload screen; nothing waits for it.
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class ConsentFormManager : public engine::Component {
public:
    static inline ConsentFormManager* Instance = nullptr;  // the first one wins

    // Completes when the consent-form flow has come to rest.
    engine::Task<> Load();
    bool Initialized = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
