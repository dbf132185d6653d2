/*
 * Publishes the manager as the shared Instance while it lives, and withdraws it on destruction.
 */
#include "game/ui/dialog_manager.h"

#include "game/instance.h"

namespace game {

void DialogManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void DialogManager::OnDestroy() { UnregisterInstance(Instance, this); }

}  // namespace game
