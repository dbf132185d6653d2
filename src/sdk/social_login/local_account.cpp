/*
 * Keeps the login as a user id in memory, mirrored in a small JSON file. Init works out the
 * starting state from the setting and that file, and later logins and logouts change _userId and
 * then write it with Store. Callbacks run inside the call, before it returns.
 */
#include "sdk/social_login/local_account.h"

#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace sdk::social_login {

void LocalAccount::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    _onHideGame = std::move(onHideGame);
    _accountId = engine::Settings::Main().GetString("account_id");
    _initialized = !_accountId.empty();
    _userId.clear();
    if (_initialized) {
        // The stored login holds while it names the configured account.
        // Until the player logs out, the configured account is logged in.
        auto text = engine::ReadFile(engine::DataPath(kFileName));
        nlohmann::json stored = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (text && (!stored.is_object() || (stored.contains("user_id") && !stored["user_id"].is_string())))
            engine::Log::Error(std::string("social login: ") + kFileName +
                               " is damaged; the configured account is logged in");
        // An object without "user_id" gives an empty string, while an absent or damaged file gives
        // null. For account "a", {} and "b" therefore mean logged out, and null or a number means
        // logged in.
        const nlohmann::json user = stored.is_object() ? stored.value("user_id", nlohmann::json("")) : nlohmann::json();
        const bool loggedOut = user.is_string() && user.get<std::string>() != _accountId;
        if (!loggedOut) _userId = _accountId;
    }
    if (onInitComplete) onInitComplete();
}

void LocalAccount::Store() const {
    nlohmann::json stored = nlohmann::json::object();
    // A logout is written as an empty object, because a missing file would count as logged in at
    // the next Init.
    if (!_userId.empty()) stored["user_id"] = _userId;
    if (!engine::WriteFileAtomic(engine::DataPath(kFileName), stored.dump()))
        engine::Log::Error("social login: the login could not be kept for the next start");
}

void LocalAccount::LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/,
                                            std::function<void(const LoginResult&)> callback) {
    LoginResult result;
    // The login's own screen covers the game for the moment of the login.
    if (_onHideGame) _onHideGame(false);
    // A failed or cancelled attempt leaves _userId alone, so an earlier login stays.
    if (!_initialized) {
        result.error = "not initialised";
    } else if (engine::Settings::Main().GetBool("account_cancel", false)) {
        result.cancelled = true;
    } else {
        _userId = _accountId;
        Store();
    }
    if (_onHideGame) _onHideGame(true);
    if (callback) callback(result);
}

void LocalAccount::LogOut() {
    _userId.clear();
    Store();
}

}  // namespace sdk::social_login
