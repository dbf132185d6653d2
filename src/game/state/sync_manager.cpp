#include "game/state/sync_manager.h"

#include "game/instance.h"

namespace game {

void SyncManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void SyncManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> SyncManager::Read() {
    // Stand-in until the cloud client is built (later piece of work): nothing to merge.
    return engine::Completed();
}

void SyncManager::Write() {
    // Stand-in until the cloud client is built (later piece of work): nothing is sent.
}

}  // namespace game
