#pragma once
// The game-services sign-in, which serves the achievements. On its first frame it signs
// the local player in (silently) and looks the achievements up; after that every
// achievement the game earns is reported as complete, every time it is earned and
// whether or not the sign-in worked (the platform's answer is only logged).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "sdk/game_services/game_services.h"

namespace game {

class SocialManager : public engine::Component {
public:
    static inline SocialManager* Instance = nullptr;  // the first one wins

    // The platform; set by the scene assembly (none: reports are logged and dropped).
    std::shared_ptr<sdk::game_services::IGameServices> Services = nullptr;

    // Reports the achievement (a GCACHIds constant) as complete.
    virtual void UnlockAchievement(const std::string& id);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ProcessAuthentication(bool success);
    void ProcessLoadedAchievements(const std::vector<sdk::game_services::Achievement>& achievements);
};

}  // namespace game
