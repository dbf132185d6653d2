#pragma once
// What the reward screens of the puzzle screen share: covering the top bar's buttons
// while a reward screen is open, flying a reward's coins to the counter and the
// remote tuning values.
#include <functional>
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/node.h"

namespace game {

class RemoteData;

namespace reward {

// true: the top bar's buttons stop reacting (its overlay is shown); false: they react.
void CoverTopBar(bool cover);
// Flies `count` coins from a point of the screen to the top bar's counter; onEnd runs
// once the last one has landed (at once, logged, when the screen has no coin layer).
// The caller has already credited them. The screen beneath takes no touches meanwhile,
// unless the caller lets them through (the chest room, whose next chest may open).
void FlyCoins(int count, engine::Vector2 from, std::function<void()> onEnd, bool letTouchesThrough = false);
// How a win reads on the reward screens: "+15".
std::string WinText(int coins);
// Shows or hides a part of a reward screen; nothing for a part its layout lacks.
void SetShown(engine::Node* node, bool shown);
void SetShown(const engine::Component* part, bool shown);
// The world position of a node, the screen's centre for none.
engine::Vector2 WorldOf(const engine::Node* node);
// The remote record, or its defaults before one is read.
const RemoteData& Remote();
// Goes on from a finished reward screen to the next one due, or the next puzzle.
void BeforeNextLevel();
// An advertisement covers the whole screen (the back key is its own then).
bool AdCovers();

}  // namespace reward
}  // namespace game
