#pragma once
// The cloud save of coins, ad removal and pack positions for signed-in players.
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class SyncManager : public engine::Component {
public:
    static inline SyncManager* Instance = nullptr;  // the first one wins

    // Fetches the stored state and merges it into the local records; completes when the
    // merge has been saved.
    engine::Task<> Read();
    // Sends coins, ad removal and pack positions to the cloud save.
    void Write();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
