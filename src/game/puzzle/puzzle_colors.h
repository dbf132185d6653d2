#pragma once
// The colours the puzzle's behaviour sets (slot faces, tile faces and letters). The
// rest of the screen's palette lives in the layout.
#include "engine/math/vector.h"
#include "game/ui/layout_kit.h"

namespace game {

inline constexpr engine::Color kSlotFace = engine::Color::Rgb255(255, 255, 255);
inline constexpr engine::Color kSolvedFace = kit::kGold;
inline constexpr engine::Color kTileFace = kit::kGold;
inline constexpr engine::Color kTileLetter = engine::Color::Rgb255(50, 50, 50);
inline constexpr engine::Color kWrongLetter = engine::Color::Rgb255(255, 0, 0);

}  // namespace game
