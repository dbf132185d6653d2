/*
 * Stands in for the app services so that the remote fetch of a game start ends the way a test
 * wants. One object plays both the services and their remote config, and takes its replies from a
 * script shared with the test, writing its counters back into it. The helpers at the end build a
 * script for a served record, a failed fetch or a thrown error and install it. That has to happen
 * before the start it is meant for.
 */
#pragma once
// A scripted double of the app services: the dependency status, the fetch outcome and
// the values to hand out are set by the test.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/state/records.h"
#include "sdk/app_services/app_services.h"

namespace game_test {

// Left at its defaults, the script describes a fetch that succeeds but brings no values.
struct RemoteScript {
    sdk::DependencyStatus dependencies = sdk::DependencyStatus::AVAILABLE;
    sdk::LastFetchStatus fetchStatus = sdk::LastFetchStatus::SUCCESS;
    std::map<std::string, std::string> values;
    std::string throwOnActivate;  // fetch-and-activate fails with this, when set
    // Raised by the double and read by the test through the shared pointer.
    int serverFetches = 0, activations = 0;
};

// The remote config base is private, so outside code gets at it only through RemoteConfig().
class ScriptedAppServices : public sdk::IAppServices, sdk::IRemoteConfig {
public:
    explicit ScriptedAppServices(std::shared_ptr<RemoteScript> script) : _script(std::move(script)) {}
    engine::Task<sdk::DependencyStatus> CheckAndFixDependenciesAsync() override {
        // The wait makes the caller go through a real suspension; the status is read after it, so
        // a change made in that frame still counts.
        co_await engine::NextFrame{};
        co_return _script->dependencies;
    }
    sdk::IRemoteConfig& RemoteConfig() override { return *this; }
    sdk::IMessaging& Messaging() override { return _messaging; }

    // The argument is ignored, so each call counts as a server fetch, with no caching by age.
    engine::Task<> FetchAsync(double) override {
        ++_script->serverFetches;
        co_await engine::NextFrame{};
    }
    engine::Task<> FetchAndActivateAsync() override {
        co_await engine::NextFrame{};
        // Thrown before the two lines below, so a failed call adds no activation and leaves the
        // status as it was, PENDING on a first fetch.
        if (!_script->throwOnActivate.empty()) throw std::runtime_error(_script->throwOnActivate);
        ++_script->activations;
        // A scripted FAILURE still gets here and counts as an activation; only the status tells it
        // apart.
        _status = _script->fetchStatus;
    }
    sdk::LastFetchStatus GetLastFetchStatus() const override { return _status; }
    sdk::ConfigValue GetValue(const std::string& key) const override {
        auto it = _script->values.find(key);
        // A missing key gives an empty string, not an error. Values are served whether or not an
        // activation has happened.
        return {it == _script->values.end() ? "" : it->second, std::nullopt};
    }

    static std::shared_ptr<RemoteScript> Install(RemoteScript script = {}) {
        auto shared = std::make_shared<RemoteScript>(std::move(script));
        sdk::SetAppServices(std::make_unique<ScriptedAppServices>(shared));
        return shared;
    }

private:
    std::shared_ptr<RemoteScript> _script;
    sdk::LastFetchStatus _status = sdk::LastFetchStatus::PENDING;
    sdk::IMessaging _messaging;
};

// The eleven keys as the service would send the record.
inline std::map<std::string, std::string> RemoteValues(const game::RemoteData& r) {
    // Joined with commas and no spaces: 5, 10 and 20 become "5,10,20", and an empty list gives an
    // empty string.
    std::string roll;
    for (size_t i = 0; i < r.RollForCoinsAmount.size(); ++i)
        roll += (i ? "," : "") + std::to_string(r.RollForCoinsAmount[i]);
    return {{"starting_coin_amount", std::to_string(r.StartingCoinAmount)},
            {"expose_a_letter_cost", std::to_string(r.ExposeALetterCost)},
            {"remove_letters_cost", std::to_string(r.RemoveLettersCost)},
            {"quick_solve_cost", std::to_string(r.QuickSolveCost)},
            {"secret_coins_interval", std::to_string(r.HiddenCoinsInterval)},
            {"roll_for_coins_amount", roll},
            {"critical_update", std::to_string(r.CriticalUpdate)},
            {"key_interval", std::to_string(r.KeyInterval)},
            {"chest_interval", std::to_string(r.ChestInterval)},
            {"idle_coin_cap", std::to_string(r.IdleCoinCap)},
            {"sale_screen", std::to_string(r.SaleScreen)}};
}

// The next start's fetch brings this record.
inline std::shared_ptr<RemoteScript> ServeRemoteRecord(const game::RemoteData& r) {
    RemoteScript script;
    script.values = RemoteValues(r);
    return ScriptedAppServices::Install(std::move(script));
}
// The next start's fetch fails.
inline std::shared_ptr<RemoteScript> FailRemoteFetch() {
    RemoteScript script;
    script.fetchStatus = sdk::LastFetchStatus::FAILURE;
    return ScriptedAppServices::Install(std::move(script));
}
// The next start's fetch-and-activate throws.
inline std::shared_ptr<RemoteScript> ThrowInRemoteFetch(const std::string& message) {
    RemoteScript script;
    // An empty message means no throw at all, so callers must pass some text.
    script.throwOnActivate = message;
    return ScriptedAppServices::Install(std::move(script));
}

}  // namespace game_test
