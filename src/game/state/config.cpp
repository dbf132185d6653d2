/*
 * Holds the single state object in a function-local static, made on first use and dropped by
 * ResetInstance, and answers questions about the current puzzle by passing GameData's pack and
 * position to the JsonManager.
 */
#include "game/state/config.h"

#include "game/state/json_manager.h"

namespace game {

namespace {
std::unique_ptr<Config>& Slot() {
    static std::unique_ptr<Config> config;
    return config;
}
}  // namespace

Config& Config::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<Config>();
    return *slot;
}

// References obtained from Instance() earlier dangle after this call.
void Config::ResetInstance() { Slot().reset(); }

void Config::Load() {
    LocalData = std::make_unique<game::LocalData>();
    NativeData = std::make_unique<game::NativeData>();
    RemoteData = std::make_unique<game::RemoteData>();
}

bool Config::IsCurrentLevelValid() const {
    if (!GameData || !JsonManager::Instance) return false;
    return JsonManager::Instance->IsValid(GameData->LevelType, GameData->GameIndex);
}

Level Config::CurrentLevel() const {
    if (!GameData || !JsonManager::Instance) return Level("null", "null");
    return JsonManager::Instance->Item(GameData->LevelType, GameData->GameIndex);
}

}  // namespace game
