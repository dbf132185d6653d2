/*
 * Keeps the account fields of the local record in step with the login state of the social SDK.
 * Awake initialises the SDK, or only activates it when that has already happened, and Start then
 * compares the record with the login the SDK holds. Login hands over to the SDK, whose answer
 * arrives in AuthCallback; Logout clears both sides.
 */
#include "game/services/social_login_manager.h"

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "game/instance.h"
#include "game/services/analytics_manager.h"
#include "game/state/config.h"
#include "game/state/sync_manager.h"

namespace game {

void SocialLoginManager::Awake() {
    RegisterInstance(Instance, this, InstanceRule::LAST_WINS);
    if (!Sdk) {
        engine::Log::Error("social login: none in this build; the side menu's login does nothing");
        return;
    }
    if (Sdk->IsInitialized())
        Sdk->ActivateApp();
    else
        Sdk->Init([this] { InitCallback(); }, [this](bool shown) { OnHideGame(shown); });
}

void SocialLoginManager::Start() {
    auto& local = Config::Instance().LocalData;
    // Without an initialised SDK its login state says nothing, so the record keeps the identity it
    // has.
    if (!Sdk || !Sdk->IsInitialized() || !local) return;
    if (LoggedIn()) {
        local->UserId = Sdk->AccessTokenUserId();
        // Only an identity marked kAuthPlatform is cleared when the SDK reports no login; one
        // marked with another platform stays.
        local->AuthPlatform = kAuthPlatform;
    } else if (local->AuthPlatform == kAuthPlatform) {
        local->UserId.clear();
        local->AuthPlatform.clear();
    }
}

void SocialLoginManager::OnDestroy() { UnregisterInstance(Instance, this); }

void SocialLoginManager::InitCallback() {
    if (Sdk->IsInitialized()) {
        Sdk->ActivateApp();
        engine::Log::Message("USER ID:" + Sdk->AccessTokenUserId());
    } else {
        engine::Log::Message(
            "social login: the SDK did not initialise (no account is set up); signing in does nothing");
    }
}

void SocialLoginManager::OnHideGame(bool isGameShown) { engine::Clock::Main().SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void SocialLoginManager::Login() {
    if (!Sdk || !Sdk->IsInitialized()) return;
    Sdk->LogInWithReadPermissions({"public_profile", "email"},
                                  [this](const sdk::social_login::LoginResult& result) { AuthCallback(result); });
}

namespace {
// Changes the record in memory only, and does nothing while none is loaded.
void SetAccount(const std::string& userId, const std::string& platform) {
    if (auto& local = Config::Instance().LocalData) {
        local->UserId = userId;
        local->AuthPlatform = platform;
    }
}
}  // namespace

// The outcome is read from LoggedIn() and not from the result, so a failed login takes the same
// path as a cancelled one.
void SocialLoginManager::AuthCallback(const sdk::social_login::LoginResult& /*result*/) {
    if (!LoggedIn()) {
        SetAccount("", "");
        engine::Log::Message("User cancelled login");
        return;
    }
    // The identity is set before the cloud read starts, because the cloud save belongs to that
    // account.
    SetAccount(Sdk->AccessTokenUserId(), kAuthPlatform);
    // Not awaited: the read merges when its reply comes.
    if (SyncManager::Instance) [[maybe_unused]]
        engine::Task<> read = SyncManager::Instance->Read();
    OnLoggedIn.Raise();
    AnalyticsManager::LogEvent("facebook_login");
}

void SocialLoginManager::Logout() {
    if (!LoggedIn()) return;
    Sdk->LogOut();
    SetAccount("", "");
}

}  // namespace game
