#include "game/state/json_manager.h"

#include "game/instance.h"

namespace game {

void JsonManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void JsonManager::OnDestroy() { UnregisterInstance(Instance, this); }

engine::Task<> JsonManager::Load() {
    // Stand-in until the level packs are parsed here (later piece of work): the catalogue stays empty.
    _allJSONAssets.clear();
    co_await engine::NextFrame{};
}

Level JsonManager::Item(LevelType id, int index) const {
    if (!IsValid(id, index)) return Level("null", "null");
    return _allJSONAssets.at(static_cast<int>(id))[static_cast<size_t>(index)];
}

int JsonManager::Count(int id) const {
    auto it = _allJSONAssets.find(id);
    return it == _allJSONAssets.end() ? 0 : static_cast<int>(it->second.size());
}

bool JsonManager::IsValid(LevelType id, int index) const {
    return index >= 0 && index < Count(static_cast<int>(id));
}

}  // namespace game
