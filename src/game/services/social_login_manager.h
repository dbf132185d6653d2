#pragma once
// The social-network login the player chooses from the side menu. A login gives the
// player an account identity (UserId, AuthPlatform "fb" in the local record) under which
// the cloud save mirrors their progress: the cloud save is read at once and play goes
// back to the welcome screen. A logout or a cancelled login clears the identity. While
// the login's own screens cover the game, the game's clock stands still.
//
// The account fields are not saved here; the next save of the local record carries them.
// On its first frame the manager brings them in line with the login the platform kept
// from the last run (a player who logged out stays logged out).
#include <memory>
#include <string>

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "sdk/social_login/social_login.h"

namespace game {

class SocialLoginManager : public engine::Component {
public:
    static inline SocialLoginManager* Instance = nullptr;  // the last one wins
    static constexpr const char* kAuthPlatform = "fb";
    // Raised when a login succeeds, once the cloud read has begun; the puzzle screen
    // goes back to the welcome screen on it.
    static inline engine::Event<> OnLoggedIn;

    // The platform; set by the scene assembly before the object is created
    // (see CreateSocialLogin) or at least before Login.
    std::shared_ptr<sdk::social_login::ISocialLogin> Sdk = nullptr;

    bool LoggedIn() const { return Sdk && Sdk->IsLoggedIn(); }
    std::string UserId() const { return Sdk ? Sdk->AccessTokenUserId() : ""; }

    void Login();
    void Logout();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitCallback();
    void OnHideGame(bool isGameShown);
    void AuthCallback(const sdk::social_login::LoginResult& result);
    bool _started = false;
};

}  // namespace game
