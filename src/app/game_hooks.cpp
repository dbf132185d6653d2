#include "app/app.h"
#include "game/boot/dump.h"
#include "game/game_assembly.h"

namespace app {

GameHooks MakeGameHooks() {
    GameHooks hooks;
    hooks.build = [](engine::Scene& scene) { game::BuildGame(scene); };
    hooks.dump = [] { return game::DumpGameState(); };
    return hooks;
}

}  // namespace app
