#pragma once
// The --autoplay bot: plays puzzles as a player would. It looks at the screen, taps
// through the same input path as the pointer (a tap lands only where the player could
// tap: nothing covering the target, the screen settled), one tap every few frames, and
// takes every screen's plain way on (play, the answer's tiles, continue; between
// puzzles: the level-up reward and its bonus roll, continue past the jackpot, three
// chests of a chest room and out, no thanks to a hidden chest's video); an
// interstitial is skipped by its close button.
//
// When the asked number of puzzles is solved and their coins have landed, or the pack
// has come to its end, or no screen lets it go on, it gives one JSON line:
// {"solved","pack","game_index","coins","level_ups","chest_rooms","hidden_chests",
// "reward_coins","sim_seconds","frames","interstitials","stopped"}; the reward screens'
// counts are those it saw, and reward_coins adds up what they showed as won (the
// winning gift of each roll, each chest opened). "stopped" is one of "done",
// "end_of_pack", "stuck"; short of the asked number for any reason but the end of the
// pack, the outcome says why (the run then fails).
#include <optional>
#include <string>

#include "app/app.h"
#include "engine/scene/scene.h"

namespace app {

class AutoplayBot {
public:
    // Seconds between two taps, about a quick player's pace.
    static constexpr float kTapPause = 0.3f;
    // The bot gives up on a screen it cannot leave after this long (an end of pack, say).
    static constexpr float kStuckSeconds = 60;

    explicit AutoplayBot(int target) : _target(target) {}

    // Called once per frame after the scene stepped by dt; the outcome when done.
    std::optional<AutoplayOutcome> Frame(engine::Scene& scene, float dt);

private:
    bool TapNode(engine::Scene& scene, engine::Node* node);
    bool PlayPuzzle(engine::Scene& scene);
    // Between puzzles: true when a reward screen is showing (acted says whether it tapped).
    bool BetweenPuzzles(engine::Scene& scene, bool& acted);
    // Counts the reward screens as they appear and the roll's winning gift as it pays.
    void Observe();
    AutoplayOutcome Finish(const char* stopped) const;

    int _target;
    int _solved = 0;
    bool _wasSolved = false;
    long _frames = 0;
    double _seconds = 0;
    float _pause = 0;
    float _idle = 0;
    int _levelUps = 0, _chestRooms = 0, _hiddenChests = 0;
    bool _inLevelUp = false, _inChestRoom = false, _inHiddenChest = false;
    bool _rollPaying = false;  // a roll's coins are flying and were counted
    long _rewardCoins = 0;
};

}  // namespace app
