#pragma once
// The attribution channel (mobile attribution SDK).
#include "engine/scene/component.h"
#include "engine/task/task.h"

namespace game {

class AttributionManager : public engine::Component {
public:
    static inline AttributionManager* Instance = nullptr;  // the last one wins

    // Starts the attribution service; completes in a later frame.
    engine::Task<> Load();
    void NewPlayerEvent();
    // A puzzle was solved: the milestone event of the solve count, if it is one.
    void PuzzleCompleteEvent();
    // A puzzle of the current pack was solved.
    void PuzzleCompleteLevelTypeEvent();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
