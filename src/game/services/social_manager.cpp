#include "game/services/social_manager.h"

#include "engine/platform/log.h"
#include "game/instance.h"

namespace game {

void SocialManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void SocialManager::OnDestroy() { UnregisterInstance(Instance, this); }

void SocialManager::UnlockAchievement(const std::string& id) {
    // Stand-in until the game-services SDK reports progress (later piece of work): a log line only.
    engine::Log::Message("achievement: " + id);
}

}  // namespace game
