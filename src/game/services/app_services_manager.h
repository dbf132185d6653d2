#pragma once
// App services: analytics, push messaging and the remote-configuration fetch that
// refreshes Config.RemoteData once per start.
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "game/state/records.h"

namespace game {

class AppServicesManager : public engine::Component {
public:
    static inline AppServicesManager* Instance = nullptr;  // the first one wins

    // Brings up the services and fetches the remote configuration. Afterwards
    // Config.RemoteData holds a new record when a fetch came back in this run, and
    // RemoteConfigFetchSuccess says exactly that.
    engine::Task<> Load();

    bool RemoteConfigFetchSuccess = false;
    bool AppServicesInitialized = false;

    // Until the remote-configuration service is wired in, the fetch is played by these:
    // the next Load "fetches" this record, or fails with this message (thrown).
    void StandInFetch(RemoteData record) { _standInRecord = std::move(record); }
    void StandInFetchFailure(std::string message) { _standInFailure = std::move(message); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<RemoteData> _standInRecord;
    std::optional<std::string> _standInFailure;
};

}  // namespace game
