#pragma once
// Kept for the sign-in flow's shape: the game-services sign-in itself happens at start
// in SocialManager, so GameServicesSignIn has nothing to do.
#include "engine/scene/component.h"

namespace game {

class AuthManager : public engine::Component {
public:
    static inline AuthManager* Instance = nullptr;  // the last one wins

    void GameServicesSignIn() {}

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
