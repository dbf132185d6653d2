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
    auto bot = std::make_shared<std::unique_ptr<AutoplayBot>>();
    hooks.autoplay = [bot](engine::Scene& scene, int target) {
        if (!*bot) *bot = std::make_unique<AutoplayBot>(target);
        return (*bot)->Frame(scene, engine::Clock::Main().UnscaledDeltaTime());
    };
    return hooks;
}

}  // namespace app
