/*
 * Exchanges coins, ad removal and pack positions between the local records and the configured
 * cloud service. CanSync gates each of the three requests; the bodies are built from Config's
 * LocalData and the pack records in StorageManager, then posted as JSON. Write and Delete send
 * without waiting, while Read suspends until the reply arrives and hands it to Merge, which raises
 * local values and never lowers them. _busy is held across that wait, so a Write or a second Read
 * called meanwhile returns without doing anything.
 */
#include "game/state/sync_manager.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/scene/node.h"
#include "game/instance.h"
#include "game/state/config.h"
#include "game/state/json_manager.h"
#include "game/state/storage_manager.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSavePath = "/saveData";
constexpr const char* kGetPath = "/getData";
constexpr const char* kDeletePath = "/deleteData";

void Log(const std::string& text) { engine::Log::Message("cloud save: " + text); }

// Why a request did not go through, for the log.
std::string Failure(const engine::HttpResponse& r) {
    return r.error.empty() ? "status " + std::to_string(r.status) : r.error;
}

// Sends and forgets; a failure is only logged (the next save sends everything again).
void SendAndForget(engine::HttpRequest request, const char* path) {
    // The callback keeps only the pointer and may run long after this returns, so path must be a
    // string that outlives the request, as the constants above do.
    engine::HttpClient::Main().Send(std::move(request), [path](const engine::HttpResponse& r) {
        if (!r.Ok()) Log(std::string(path) + " did not go through (" + Failure(r) + ")");
    });
}

// Compact output on one line. The replace handler turns invalid UTF-8, for instance in a user id,
// into the replacement character where the default handler would throw.
std::string Dump(const Json& body) { return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// A member's whole-number value; nothing (and a log line) for a value of another kind.
std::optional<int64_t> WholeNumber(const nlohmann::json& reply, const char* member) {
    auto it = reply.find(member);
    // A missing member is normal and passes without a log line, so a reply may carry only some of
    // the values.
    if (it == reply.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        double v = it->get<double>();
        // Accepts 12.0 as 12 and refuses 12.5. The 9e15 bound stays below 2^53, where a double
        // still holds each whole number exactly and the cast cannot overflow.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) return static_cast<int64_t>(v);
    }
    Log("\"" + std::string(member) + "\" in the reply is not a whole number; not merged");
    return std::nullopt;
}

}  // namespace

void SyncManager::Awake() {
    RegisterInstance(Instance, this, InstanceRule::FIRST_WINS);
    // Trailing slashes go because the request paths bring their own leading one: a value ending in
    // "/api//" is kept as "/api".
    _cloudURL = engine::Settings::Main().GetString("cloud_url");
    while (!_cloudURL.empty() && _cloudURL.back() == '/') _cloudURL.pop_back();
}

void SyncManager::OnDestroy() { UnregisterInstance(Instance, this); }

void SyncManager::Start() {
    std::string account = engine::Settings::Main().GetString("account_id");
    auto& local = Config::Instance().LocalData;
    // Returning when the account is already set avoids writing the record again at each start.
    if (account.empty() || !local || (local->UserId == account && local->AuthPlatform == "fb")) return;
    local->UserId = account;
    local->AuthPlatform = "fb";
    if (StorageManager::Instance) StorageManager::Instance->SaveLocalData();
    Log("playing as the configured account");
}

// Callers rely on true meaning that LocalData exists, since the body builders dereference it
// unchecked. A player without an account is turned away silently; a configuration problem is
// logged the first time only, and just the first one found.
bool SyncManager::CanSync() {
    auto& local = Config::Instance().LocalData;
    if (!local || local->UserId.empty()) return false;
    std::string problem;
    if (_cloudURL.empty())
        problem = "no cloud_url is configured";
    else if (std::string why = engine::RefusalReason(_cloudURL + "/"); !why.empty())
        problem = "cloud_url: " + why;
    else if (engine::Settings::Main().GetString("cloud_credential").empty())
        problem = "no cloud_credential is configured";
    if (problem.empty()) return true;
    if (!_warnedUnconfigured) Log(problem + "; progress stays on this device");
    _warnedUnconfigured = true;
    return false;
}

engine::HttpRequest SyncManager::Request(const std::string& path, std::string body) const {
    engine::HttpRequest r;
    r.method = "POST";
    r.url = _cloudURL + path;
    r.headers = {{"Content-Type", "application/json"},
                 {"Authorization", "Basic " + engine::Settings::Main().GetString("cloud_credential")}};
    r.body = std::move(body);
    r.timeoutSeconds = TimeoutSeconds;
    return r;
}

// Needs LocalData to be present, so call it only after CanSync has returned true. Json is the
// ordered kind, so members leave in the order they are assigned here.
std::string SyncManager::IdentityBody() const {
    const LocalData& local = *Config::Instance().LocalData;
    Json body;
    body["appID"] = kAppId;
    body["authP"] = local.AuthPlatform;
    body["usrID"] = local.UserId;
    return Dump(body);
}

std::string SyncManager::SaveBody() const {
    const LocalData& local = *Config::Instance().LocalData;
    Json body;
    body["appID"] = kAppId;
    body["authP"] = local.AuthPlatform;
    body["usrID"] = local.UserId;
    body["coins"] = local.CoinCount;
    body["no_ad"] = local.StopAd;
    StorageManager* storage = StorageManager::Instance;
    // A pack with no stored record reads as a fresh one with GameIndex 0, so its member is still
    // sent.
    for (const PackKey& pack : kPackKeys) body[pack.member] = storage ? storage->ReadGameData(pack.type).GameIndex : 0;
    return Dump(body);
}

void SyncManager::Write() {
    if (_busy || !CanSync()) return;
    _busy = true;
    std::string body = SaveBody();
    Log(std::string(kSavePath) + " " + body);
    SendAndForget(Request(kSavePath, std::move(body)), kSavePath);
    _busy = false;
}

// Touches nothing local: the records and the user id stay as they are, and a later Write sends
// them again.
void SyncManager::Delete() {
    if (!CanSync()) return;
    std::string body = IdentityBody();
    Log(std::string(kDeletePath) + " " + body);
    SendAndForget(Request(kDeletePath, std::move(body)), kDeletePath);
}

engine::Task<> SyncManager::Read() {
    if (_busy || !CanSync()) co_return;
    // Taken before the first suspension, because the node, and this component with it, may be
    // destroyed while the reply is on its way.
    std::weak_ptr<void> life = GetNode()->LifeToken();
    _busy = true;
    ShowOverlay(true);
    std::string body = IdentityBody();
    Log(std::string(kGetPath) + " " + body);
    engine::HttpResponse reply = co_await engine::Fetch(Request(kGetPath, std::move(body)));
    // Must come before any use of a member: once the token has expired, this is no longer valid,
    // so even _busy and the overlay are left alone.
    if (life.expired()) co_return;
    if (reply.Ok()) {
        Log("reply " + reply.body);
        // An exception caught here still lets the lines below clear _busy and hide the overlay;
        // escaping, it would block later syncs and leave the overlay up.
        try {
            Merge(reply.body);
        } catch (const std::exception& e) {
            engine::Log::Exception(e, "cloud save merge");
        }
    } else {
        Log(std::string(kGetPath) + " failed (" + Failure(reply) + "); nothing merged");
    }
    _busy = false;
    ShowOverlay(false);
}

void SyncManager::Merge(const std::string& replyText) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the check below.
    nlohmann::json reply = nlohmann::json::parse(replyText, nullptr, false);
    if (!reply.is_object()) {
        Log("the reply is not a JSON object; nothing merged");
        return;
    }
    StorageManager* storage = StorageManager::Instance;
    if (!storage) {
        engine::Log::Error("cloud save: no StorageManager; nothing merged");
        return;
    }
    // Each pack stands alone: a missing or refused position skips that pack only, and accepted
    // ones are written at once, before coins are looked at.
    for (const PackKey& pack : kPackKeys) {
        auto value = WholeNumber(reply, pack.member);
        if (!value) continue;
        // Without a JsonManager the pack's length is unknown, and INT32_MAX still keeps the later
        // cast to int32_t in range.
        int size = JsonManager::Instance ? JsonManager::Instance->Count(static_cast<int>(pack.type)) : INT32_MAX;
        // A position equal to the count is accepted: with 100 puzzles, 0 to 100 pass and 101 is
        // refused.
        if (*value < 0 || *value > size) {
            Log("\"" + std::string(pack.member) + "\" " + std::to_string(*value) + " is outside the pack; not merged");
            continue;
        }
        // On a tie the local record stays, which keeps the puzzle in progress; only a position
        // further ahead replaces it with a fresh record.
        if (storage->ReadGameData(pack.type).GameIndex >= *value) continue;
        GameData fresh(pack.type);
        fresh.GameIndex = static_cast<int32_t>(*value);
        storage->WriteGameData(fresh);
    }
    LocalData& local = *Config::Instance().LocalData;
    bool changed = false;
    if (auto coins = WholeNumber(reply, "coins")) {
        // The limit also guarantees that the cast below fits. With 250 coins here, a reply of 300
        // gives 300 and a reply of 200 changes nothing.
        if (*coins < 0 || *coins > kCoinLimit)
            Log("\"coins\" " + std::to_string(*coins) + " cannot be right; not merged");
        else if (local.CoinCount < *coins) {
            local.CoinCount = static_cast<int32_t>(*coins);
            changed = true;
        }
    }
    // Only an exact 1 counts; a 0 from the service leaves a local purchase in place.
    if (auto noAd = WholeNumber(reply, "no_ad"); noAd && *noAd == 1 && local.StopAd != 1) {
        local.StopAd = 1;
        changed = true;
    }
    // Coins and ad removal share one record, so it is saved once, and not at all when neither
    // changed.
    if (changed) storage->SaveLocalData();
}

void SyncManager::ShowOverlay(bool show) {
    if (!_progressOverlay) return;
    // Moved to the end of its siblings before it is shown, so it draws over those added since the
    // last read.
    if (show) _progressOverlay->SetAsLastSibling();
    _progressOverlay->SetActive(show);
}

}  // namespace game
