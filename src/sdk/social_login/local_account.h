#pragma once
// The desktop's social login: a local account provider. It is initialised when the
// setting "account_id" names an account (else it reports that it failed to initialise),
// and that account is logged in until the player logs out; a login signs in to it at
// once. Logging in and out is kept in "account.json" in the data directory, so it lasts
// between starts like a phone's. The setting "account_cancel" true makes every login
// come back cancelled.
#include <functional>
#include <string>

#include "sdk/social_login/social_login.h"

namespace sdk::social_login {

class LocalAccount : public ISocialLogin {
public:
    static constexpr const char* kFileName = "account.json";

    bool IsInitialized() const override { return _initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
    void ActivateApp() override {}
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const LoginResult&)> callback) override;
    bool IsLoggedIn() const override { return !_userId.empty(); }
    std::string AccessTokenUserId() const override { return _userId; }
    void LogOut() override;

private:
    void Store() const;

    bool _initialized = false;
    std::string _accountId;
    std::string _userId;
    std::function<void(bool)> _onHideGame;
};

}  // namespace sdk::social_login
