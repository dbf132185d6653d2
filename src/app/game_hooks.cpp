/*
 * Gives the app its hooks into the game: building the scene, dumping its state and stepping the
 * autoplay bot.
 */
#include <memory>

#include "app/app.h"
#include "app/autoplay_bot.h"
#include "engine/platform/clock.h"
#include "game/boot/dump.h"
#include "game/game_assembly.h"

namespace app {

GameHooks MakeGameHooks() {
    GameHooks hooks;
    hooks.build = [](engine::Scene& scene) { game::BuildGame(scene); };
    hooks.dump = [] { return game::DumpGameState(); };
    hooks.autoplay = [bot = std::shared_ptr<AutoplayBot>()](engine::Scene& scene, int target) mutable {
        // Made on the first call, so a different target passed later has no effect.
        if (!bot) bot = std::make_shared<AutoplayBot>(target);
        return bot->Frame(scene, engine::Clock::Main().UnscaledDeltaTime());
    };
    return hooks;
}

}  // namespace app
