/*
 * Signs in to the platform's game services and reports earned achievements to them. Start runs a
 * chain of callbacks, each step begun by the one before: authenticate, then load the achievements.
 * UnlockAchievement stands apart from that chain and needs only Services.
 */
#include "game/services/social_manager.h"

#include "engine/platform/log.h"
#include "game/instance.h"
#include "game/services/gcach_ids.h"

namespace game {

void SocialManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void SocialManager::OnDestroy() { UnregisterInstance(Instance, this); }

void SocialManager::Start() {
    if (!Services) {
        engine::Log::Error("game services: none in this build; achievements are not reported");
        return;
    }
    Services->Activate();
    Services->Authenticate([this](bool success) { ProcessAuthentication(success); });
}

void SocialManager::ProcessAuthentication(bool success) {
    if (!success) {
        engine::Log::Message("Failed to authenticate");
        return;
    }
    engine::Log::Message("Authenticated, checking achievements");
    Services->LoadAchievements([this](const auto& achievements) { ProcessLoadedAchievements(achievements); });
}

// The loaded list is only counted for the log; nothing is kept from it, so an empty list does not
// stop later reports.
void SocialManager::ProcessLoadedAchievements(const std::vector<sdk::game_services::Achievement>& achievements) {
    if (achievements.empty())
        engine::Log::Message("Error: no achievements found");
    else
        engine::Log::Message("Got " + std::to_string(achievements.size()) + " achievements");
}

void SocialManager::UnlockAchievement(const std::string& id) {
    if (!Services) {
        engine::Log::Message("achievement: " + id + " not reported, there are no game services");
        return;
    }
    // The game's own id is translated to the platform's identifier here, and the log line shows
    // both.
    const std::string identifier = GCACHIds::IdentifierOf(id);
    engine::Log::Message("achievement: " + id + " reported as " + identifier);
    // Progress is always sent as the full 100.0. The callback captures nothing, so it does not
    // depend on this object.
    Services->ReportProgress(identifier, 100.0, [](bool success) {
        engine::Log::Message(success ? "Successfully reported achievement progress" : "Failed to report achievement");
    });
}

}  // namespace game
