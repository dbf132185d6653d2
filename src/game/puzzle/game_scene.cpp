#include "game/puzzle/game_scene.h"

#include "engine/platform/log.h"
#include "game/instance.h"
#include "game/state/storage_manager.h"

namespace game {

void GameScene::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void GameScene::OnDestroy() { UnregisterInstance(Instance, this); }

void GameScene::LoadLevel() {
    // Stand-in until the puzzle controller is built (later piece of work): only the progress record is loaded.
    if (!StorageManager::Instance) {
        engine::Log::Error("LoadLevel: no StorageManager");
        return;
    }
    StorageManager::Instance->LoadGameData();
}

}  // namespace game
