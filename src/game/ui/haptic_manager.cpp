#include "game/ui/haptic_manager.h"

#include "engine/platform/log.h"
#include "game/instance.h"
#include "game/state/native_data.h"

namespace game {

// One scene for the whole run: nothing to do to outlive scene changes.
void HapticManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void HapticManager::OnDestroy() { UnregisterInstance(Instance, this); }

void HapticManager::SoftVibrate() {
    if (NativeData().GetKey(PrefKeys::VIBRATE, true)) Pulse();
}

void HapticManager::Pulse() { engine::Log::Message("haptic: soft pulse"); }

}  // namespace game
