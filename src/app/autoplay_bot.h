#pragma once
// The --autoplay bot: plays puzzles as a player would. It looks at the screen, taps
// through the same input path as the pointer (a tap lands only where the player could
// tap: nothing covering the target, the screen settled), one tap every few frames, and
// takes every screen's plain way on (play, the answer's tiles, continue); an
// interstitial is skipped by its close button.
//
// When the asked number of puzzles is solved and their coins have landed it gives one
// JSON line: {"solved","pack","game_index","coins","sim_seconds","frames","interstitials"}.
#include <optional>
#include <string>

#include "engine/scene/scene.h"

namespace app {

class AutoplayBot {
public:
    // Seconds between two taps, about a quick player's pace.
    static constexpr float kTapPause = 0.3f;
    // The bot gives up on a screen it cannot leave after this long (an end of pack, say).
    static constexpr float kStuckSeconds = 60;

    explicit AutoplayBot(int target) : _target(target) {}

    // Called once per frame after the scene stepped by dt; the summary when done.
    std::optional<std::string> Frame(engine::Scene& scene, float dt);

private:
    bool TapNode(engine::Scene& scene, engine::Node* node);
    bool PlayPuzzle(engine::Scene& scene);
    std::string Summary() const;

    int _target;
    int _solved = 0;
    bool _wasSolved = false;
    long _frames = 0;
    double _seconds = 0;
    float _pause = 0;
    float _idle = 0;
};

}  // namespace app
