/*
 * Turns a button press into a running puzzle. Both play methods store the chosen pack in Config,
 * sound the click and call LoadGame, which loads the level and swaps the screens. The pack must be
 * stored first, since LoadLevel is called without being told which one to use.
 */
#include "game/boot/welcome_scene.h"

#include "engine/platform/log.h"
#include "game/instance.h"
#include "game/puzzle/game_scene.h"
#include "game/services/advert_manager.h"
#include "game/state/config.h"
#include "game/ui/audio_manager.h"
#include "game/ui/transition_manager.h"

namespace game {

void WelcomeScene::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void WelcomeScene::OnDestroy() { UnregisterInstance(Instance, this); }

void WelcomeScene::PlayNow() {
    Config& config = Config::Instance();
    // English stands in while no local data is present.
    LangType lang = config.LocalData ? config.LocalData->Language : LangType::EN;
    config.CurrentLevelType = LevelTypeOf(lang);
    PlaySound(AudioManager::Names::Click);
    LoadGame();
}

void WelcomeScene::PlayBestOf(int level) {
    // The value is checked before Config is touched, so an unknown one leaves the current pack as
    // it was.
    auto type = LevelTypeFromValue(level);
    if (!type) {
        engine::Log::Error("PlayBestOf: " + std::to_string(level) + " names no pack; nothing is loaded");
        return;
    }
    Config::Instance().CurrentLevelType = *type;
    PlaySound(AudioManager::Names::Click);
    LoadGame();
}

void WelcomeScene::LoadGame() {
    GameScene* puzzle = GameScene::Instance;
    TransitionManager* transitions = TransitionManager::Instance;
    // Both are needed for the swap, so neither screen moves if one is missing.
    if (!puzzle || !transitions) {
        engine::Log::Error("LoadGame: the puzzle screen or the transition manager is missing");
        return;
    }
    puzzle->LoadLevel();
    // Equal durations make the two screens slide left together.
    transitions->Transition(this, TransitionType::CENTER_TO_LEFT, 0.25f);
    transitions->Transition(puzzle, TransitionType::RIGHT_TO_CENTER, 0.25f, {}, [] {
        if (AdvertManager::Instance) AdvertManager::Instance->ToggleBannerAd(true);
    });
}

}  // namespace game
