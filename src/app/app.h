#pragma once
// Runs quibbo: sets up the folders, clock and random source, the SDL backend, builds the
// scene (the game, or the sample scene), then runs the window loop, a script or the
// autoplay bot.
#include <functional>
#include <iosfwd>
#include <string>

#include "app/options.h"
#include "engine/scene/scene.h"

namespace app {

// How an --autoplay run ended: its summary line, and why it fell short of the asked
// number of puzzles for any reason but the end of the pack ("" when it did not).
struct AutoplayOutcome {
    std::string summary;
    std::string shortfall;
};

// What the executable needs from the game; kept as functions so the app and its tests
// can also run the sample scene without the game.
struct GameHooks {
    std::function<void(engine::Scene&)> build;
    std::function<std::string()> dump;  // one JSON line of the game state
    // Called once per frame while --autoplay runs; returns the outcome when done.
    std::function<std::optional<AutoplayOutcome>(engine::Scene&, int target)> autoplay;
};

// The game's hooks (game_hooks.cpp).
GameHooks MakeGameHooks();

// Returns the process exit status.
int Run(const Options& options, const GameHooks& hooks, std::ostream& out, std::ostream& err);

}  // namespace app
