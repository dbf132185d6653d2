#pragma once
// The cloud save of a signed-in player's coins, ad removal and pack positions.
//
// Three POST requests to the configured service ("cloud_url" + path), each with a JSON
// body whose members come in a fixed order, "Content-Type: application/json",
// "Authorization: Basic <cloud_credential>" and a 30-second time-out:
//   "/saveData"   {"appID","authP","usrID","coins","no_ad","pos",...,"pos_best_of_2019"}
//   "/getData"    {"appID","authP","usrID"}, answered by an object of numbers
//   "/deleteData" {"appID","authP","usrID"}
// The merge after a read keeps the larger of each value (coins, each pack's position);
// ad removal once owned is never taken back. A pack whose position comes from the cloud
// starts its puzzle afresh. Values that cannot be right (not a whole number, negative,
// past the pack's end or the coin limit) are not merged.
//
// Only players with an account (LocalData.UserId) take part. The credential and the
// Authorization header never reach a log; the bodies do.
#include <array>
#include <string>

#include "engine/net/http.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "game/state/level_type.h"

namespace engine {
class Node;
}

namespace game {

class SyncManager : public engine::Component {
public:
    static inline SyncManager* Instance = nullptr;  // the first one wins

    struct PackKey {
        LevelType type;
        const char* member;
    };
    // Every request that carries positions lists the packs in this order.
    static constexpr std::array<PackKey, 9> kPackKeys{{
        {LevelType::EN, "pos"},
        {LevelType::DE, "pos_de"},
        {LevelType::ES, "pos_es"},
        {LevelType::FR, "pos_fr"},
        {LevelType::IT, "pos_it"},
        {LevelType::BEST_OF_2016, "pos_best_of_2016"},
        {LevelType::BEST_OF_2017, "pos_best_of_2017"},
        {LevelType::BEST_OF_2018, "pos_best_of_2018"},
        {LevelType::BEST_OF_2019, "pos_best_of_2019"},
    }};
    static constexpr const char* kAppId = "quibbo";
    // Coins above this are taken for a broken reply, not merged.
    static constexpr int64_t kCoinLimit = 100'000'000;

    // Sends the player's current state; returns at once, the reply is not awaited.
    void Write();
    // Fetches the stored state and merges it into the local records; completes when
    // the merge has been saved (at once when there is nothing to ask). The overlay
    // shows while it runs and frames go on.
    engine::Task<> Read();
    // Asks the service to forget the player; returns at once.
    virtual void Delete();

    bool IsBusy() const { return _busy; }
    // Merges a "/getData" reply into the records (Read does it with the reply).
    void Merge(const std::string& replyText);

    engine::Node* _progressOverlay = nullptr;  // shown over the screen while a read runs
    double TimeoutSeconds = 30;                // of every request

protected:
    void Awake() override;
    // Until sign-in provides one, a configured "account_id" is the player's account.
    void Start() override;
    void OnDestroy() override;

private:
    // Signed in, and a service to talk to.
    bool CanSync();
    engine::HttpRequest Request(const std::string& path, std::string body) const;
    std::string IdentityBody() const;
    std::string SaveBody() const;
    void ShowOverlay(bool show);

    std::string _cloudURL;
    bool _busy = false;
    bool _warnedUnconfigured = false;
};

// The overlay of a running read: a dimmed screen that takes every touch, with a turning
// ring, above everything else under `parent`. Sets sync._progressOverlay.
void BuildSyncOverlay(engine::Node* parent, SyncManager& sync);

}  // namespace game
