#pragma once
// App services: push messaging and the remote-configuration fetch that refreshes
// Config.RemoteData once per start (analytics is AnalyticsManager).
//
// Load checks the services, fetches from the server, then fetches and activates and
// reads the keys into a new record. Afterwards Config.RemoteData holds that record when
// a fetch came back in this run (RemoteConfigFetchSuccess), else the stored or default
// record. A value that does not read makes the whole new record the defaults; a value
// that reads but lies outside its range is replaced by its own default (remote_limits.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "game/state/records.h"
#include "sdk/app_services/app_services.h"

namespace game {

class AppServicesManager : public engine::Component {
public:
    static inline AppServicesManager* Instance = nullptr;  // the first one wins

    engine::Task<> Load();

    bool RemoteConfigFetchSuccess = false;
    bool AppServicesInitialized = false;

    // Push handlers; nothing is done with the token or the message.
    void OnTokenReceived(const sdk::TokenReceivedEventArgs& token);
    void OnMessageReceived(const sdk::MessageReceivedEventArgs& message);

    // The value rules. ParseLong: a 64-bit decimal with blanks around it and a leading
    // sign allowed; Low32: the low 32 bits of it; ParseRollList: the first four of the
    // comma-separated 32-bit numbers. Each throws std::invalid_argument saying why.
    static int64_t ParseLong(std::string_view text, const std::string& key);
    static int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
    static std::vector<int32_t> ParseRollList(std::string_view text, const std::string& key);
    // A record filled from the keys of the active configuration; throws on a value that
    // does not read.
    static RemoteData ReadRecord(const sdk::IRemoteConfig& config);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<> Initialize();
    engine::Task<> FetchRemoteConfigFromServer();
    engine::Task<> FetchRemoteConfig();
    void ReadFetchedValues();

    bool _handlersAdded = false;
};

}  // namespace game
