#pragma once
// The social-network login as the game talks to it: initialisation (with a callback
// that tells when the login's own screens cover the game), logging in with read
// permissions, the current access token's user id, and logging out. The login is kept
// between starts by the platform itself. Callbacks come back on the main thread.
#include <functional>
#include <string>
#include <vector>

namespace sdk::social_login {

struct LoginResult {
    bool cancelled = false;
    std::string error;  // empty on success
};

class ISocialLogin {
public:
    virtual ~ISocialLogin() = default;
    virtual bool IsInitialized() const = 0;
    // onHideGame(false) while the login's screens cover the game, (true) once it shows again.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const LoginResult&)> callback) = 0;
    virtual bool IsLoggedIn() const = 0;
    // The user id of the current access token; empty when logged out.
    virtual std::string AccessTokenUserId() const = 0;
    virtual void LogOut() = 0;
};

}  // namespace sdk::social_login
