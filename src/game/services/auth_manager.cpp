/*
 * Registers the component as the shared instance on waking and unregisters it on destruction.
 */
#include "game/services/auth_manager.h"

#include "game/instance.h"

namespace game {

void AuthManager::Awake() { RegisterInstance(Instance, this, InstanceRule::LAST_WINS); }
void AuthManager::OnDestroy() { UnregisterInstance(Instance, this); }

}  // namespace game
