#pragma once
// The game-services sign-in, which serves the achievements.
#include <string>

#include "engine/scene/component.h"

namespace game {

class SocialManager : public engine::Component {
public:
    static inline SocialManager* Instance = nullptr;  // the first one wins

    // Reports the achievement (a GCACHIds value) as complete, every time it is earned.
    virtual void UnlockAchievement(const std::string& id);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
