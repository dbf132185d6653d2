#pragma once
#include <string>

namespace game {

// The game state as one line of JSON:
//   {"screen": "preload" | "welcome" | "puzzle" | null, "coins": ..., "language": "EN",
//    "stopAd": 0, "pack": "EN", "gameIndex": 0 | null, "prefs": {"<key text>": "<value>", ...}}
// "screen" is the active screen nearest the canvas's centre (the top one of equals).
// "pack" is the pack of the loaded progress record, else the chosen one; "gameIndex" is
// null until a pack's progress record is loaded. Values not loaded yet are null.
std::string DumpGameState();

}  // namespace game
