#pragma once
// The level catalogue: every pack's puzzles in memory, asked by pack and position.
#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "game/state/level.h"
#include "game/state/level_type.h"

namespace game {

class JsonManager : public engine::Component {
public:
    static inline JsonManager* Instance = nullptr;  // the first one wins

    // (Re)builds the catalogue; completes in a later frame.
    engine::Task<> Load();
    // The puzzle at index of pack id, or the placeholder ("null", "null", no pictures)
    // outside the pack.
    Level Item(LevelType id, int index) const;
    int Count(int id) const;
    bool IsValid(LevelType id, int index) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<int, std::vector<Level>> _allJSONAssets;
};

}  // namespace game
