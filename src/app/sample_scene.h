#pragma once
// A small scene that shows what the engine draws: coloured tiles, a label with accents
// and an emoji, a ring, a bar and a button that counts its clicks.
#include "engine/scene/scene.h"

namespace app {

// Known places for checks: red tile centred at (200, 900), green at (400, 900), blue at
// (600, 900), each 140 x 140; the button "SampleButton" at (400, 300).
void BuildSampleScene(engine::Scene& scene);

}  // namespace app
