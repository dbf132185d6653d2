#pragma once
// The boot driver: brings the game from process start to the welcome screen.
//
//   creation     Config.Load, then the local and remote records are read
//   first frame  the preload screen is shown and the consent gate entered; "session_start"
//   consent done the start-up chain (StartupChain) runs its stages in order and ends by
//                replacing the preload screen with the welcome screen
//
// Every stage of the chain is guarded on its own: a stage that throws (when called or
// while it runs) is logged with the stage's name and the chain goes on with the next
// one, so the welcome screen is reached whatever fails on the way.
//
// The preference writes of the whole start-up, from creation to the end of the chain's
// last stage that writes any (the consent answers among them), go into the file
// together in one commit; a start stopped before then asks for consent again.
#include <optional>

#include "engine/io/pref_store.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class Main : public engine::Component {
public:
    // What the game asks of the frame loop.
    static constexpr int kTargetFrameRate = 60;
    // The frame rate asked of the engine's clock at the first frame (0 before); the
    // window's frame loop paces by it.
    static int TargetFrameRate();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnConsentComplete();
    engine::Task<> StartupChain();

    engine::Task<> _chain;
    std::optional<engine::PrefStore::Batch> _startWrites;  // the start-up's one commit
    bool _recordsFound = false;                            // a game record was on disk at creation
};

}  // namespace game
