/*
 * Brings up the app services, fetches the remote configuration and puts the resulting tuning
 * record into Config. Load runs the steps in order: Initialize checks the dependencies and adds
 * the messaging handlers, then come a plain fetch and a fetch-and-activate, and ReadFetchedValues
 * parses the text values. AppServicesInitialized decides whether anything is fetched at all, and
 * RemoteConfigFetchSuccess holds the outcome.
 */
#include "game/services/app_services_manager.h"

#include <charconv>
#include <memory>
#include <stdexcept>

#include "engine/platform/log.h"
#include "game/instance.h"
#include "game/services/remote_limits.h"
#include "game/state/config.h"

namespace game {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Accepts blanks around the number and one leading plus, but nothing else beside it: " +12 " gives
// 12, while "12.5", an empty text and a number too large for T throw. The message quotes the raw
// text, blanks included.
template <class T>
T ParseWhole(std::string_view raw, const std::string& key, const char* kind) {
    std::string_view text = Trim(raw);
    // std::from_chars does not accept a leading plus, so it is taken off by hand. The flag is kept
    // because "+-5" would otherwise pass as -5.
    bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || (plus && text.front() == '-'))
        throw std::invalid_argument("remote config: \"" + key + "\" value \"" + std::string(raw) + "\" is not a " +
                                    kind);
    return value;
}

}  // namespace

void AppServicesManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }

void AppServicesManager::OnDestroy() {
    // The messaging service is touched only if Initialize added the handlers; on a device where
    // the services were unavailable it is left alone.
    if (_handlersAdded) {
        sdk::IMessaging& messaging = sdk::AppServices().Messaging();
        messaging.TokenReceived.Remove(this, &AppServicesManager::OnTokenReceived);
        messaging.MessageReceived.Remove(this, &AppServicesManager::OnMessageReceived);
    }
    UnregisterInstance(Instance, this);
}

void AppServicesManager::OnTokenReceived(const sdk::TokenReceivedEventArgs&) {}
void AppServicesManager::OnMessageReceived(const sdk::MessageReceivedEventArgs&) {}

int64_t AppServicesManager::ParseLong(std::string_view text, const std::string& key) {
    return ParseWhole<int64_t>(text, key, "64-bit whole number");
}

std::vector<int32_t> AppServicesManager::ParseRollList(std::string_view text, const std::string& key) {
    // Views into the caller's text, valid only while that text lives. "1,2,3," gives four pieces
    // with the last one empty, so it passes the count below and is then refused as a number.
    std::vector<std::string_view> pieces;  // empty pieces count
    for (size_t start = 0;;) {
        size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (pieces.size() < 4)
        throw std::invalid_argument("remote config: \"" + key + "\" holds " + std::to_string(pieces.size()) +
                                    " numbers, not four");
    std::vector<int32_t> amounts;
    // Only the first four pieces are parsed. A fifth is ignored, even if it is not a number.
    for (size_t i = 0; i < 4; ++i) amounts.push_back(ParseWhole<int32_t>(pieces[i], key, "32-bit whole number"));
    return amounts;
}

// All or nothing: one value that is missing or unreadable as a number throws, and
// ReadFetchedValues then uses a default record instead of a mixture.
RemoteData AppServicesManager::ReadRecord(const sdk::IRemoteConfig& config) {
    // Returns by value. The temporary lives until the end of the full expression, long enough for
    // the parsers, which take it as a view and keep nothing of it.
    auto text = [&](const char* key) { return config.GetValue(key).StringValue; };
    // These values are parsed as 64-bit numbers and then passed through Low32, whereas the entries
    // of the roll list have to fit 32 bits or are refused.
    auto int32 = [&](const char* key) { return Low32(ParseLong(text(key), key)); };
    RemoteData r;
    r.StartingCoinAmount = int32("starting_coin_amount");
    r.ExposeALetterCost = int32("expose_a_letter_cost");
    r.RemoveLettersCost = int32("remove_letters_cost");
    r.QuickSolveCost = int32("quick_solve_cost");
    r.HiddenCoinsInterval = int32("secret_coins_interval");
    r.RollForCoinsAmount = ParseRollList(text("roll_for_coins_amount"), "roll_for_coins_amount");
    r.CriticalUpdate = int32("critical_update");
    r.KeyInterval = int32("key_interval");
    r.ChestInterval = int32("chest_interval");
    r.IdleCoinCap = int32("idle_coin_cap");
    r.SaleScreen = ParseLong(text("sale_screen"), "sale_screen");
    return r;
}

engine::Task<> AppServicesManager::Load() {
    co_await Initialize();
    // Without the services both fetches are skipped, and the RemoteData in Config stays as it was.
    if (AppServicesInitialized) {
        co_await FetchRemoteConfigFromServer();
        co_await FetchRemoteConfig();
    }
    co_await engine::NextFrame{};
}

engine::Task<> AppServicesManager::Initialize() {
    // Both flags are cleared before the first wait, so a repeated Load does not show the results
    // of the one before.
    RemoteConfigFetchSuccess = false;
    AppServicesInitialized = false;
    sdk::DependencyStatus status = co_await sdk::AppServices().CheckAndFixDependenciesAsync();
    if (status == sdk::DependencyStatus::UNAVAILABLE_MISSING) {
        // Services that are not set up (a desktop without a tuning address) are no fault.
        engine::Log::Message("app services: not configured (" + sdk::DependencyStatusName(status) +
                             "); the game runs on the stored or default tuning");
        co_return;
    }
    if (status != sdk::DependencyStatus::AVAILABLE) {
        engine::Log::Error("app services: could not resolve all dependencies: " + sdk::DependencyStatusName(status) +
                           "; the game runs on the stored or default tuning");
        co_return;
    }
    AppServicesInitialized = true;
    // Keeps a second Initialize from adding the handlers again, and tells OnDestroy that there is
    // something to remove.
    if (!_handlersAdded) {
        sdk::IMessaging& messaging = sdk::AppServices().Messaging();
        messaging.TokenReceived.Add(this, &AppServicesManager::OnTokenReceived);
        messaging.MessageReceived.Add(this, &AppServicesManager::OnMessageReceived);
        _handlersAdded = true;
    }
}

engine::Task<> AppServicesManager::FetchRemoteConfigFromServer() {
    // A failure ends here, so Load still goes on to FetchRemoteConfig, whose status settles the
    // result.
    try {
        co_await sdk::AppServices().RemoteConfig().FetchAsync(0);
    } catch (const std::exception& e) {
        engine::Log::Exception(e, "remote config fetch");  // ignored: fetch-and-activate decides
    }
}

engine::Task<> AppServicesManager::FetchRemoteConfig() {
    co_await sdk::AppServices().RemoteConfig().FetchAndActivateAsync();
    ReadFetchedValues();
}

void AppServicesManager::ReadFetchedValues() {
    const sdk::IRemoteConfig& config = sdk::AppServices().RemoteConfig();
    switch (config.GetLastFetchStatus()) {
        case sdk::LastFetchStatus::SUCCESS: {
            // Filled apart from Config and moved in only when finished, so readers never meet a
            // half-read record.
            std::unique_ptr<RemoteData> record;
            try {
                record = std::make_unique<RemoteData>(ReadRecord(config));
                // Inside the try block, so an exception from the range check leads to the default
                // record just as a parse error does.
                KeepRemoteValuesInRange(*record, "the server");
            } catch (const std::exception& e) {
                engine::Log::Message(e.what());
                record = std::make_unique<RemoteData>();
            }
            Config::Instance().RemoteData = std::move(record);
            // Tells that the fetch succeeded, not that its values were usable; it is set for the
            // default record too.
            RemoteConfigFetchSuccess = true;
            break;
        }
        case sdk::LastFetchStatus::FAILURE:
        case sdk::LastFetchStatus::PENDING:
            // Only the flag changes; the tuning already held by Config stays in use.
            RemoteConfigFetchSuccess = false;
            break;
        case sdk::LastFetchStatus::OTHER:
            // Leaves the flag alone too. Within Load it is still false, as Initialize set it.
            break;
    }
}

}  // namespace game
