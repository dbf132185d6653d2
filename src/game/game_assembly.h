#pragma once
// Assembles the game's scene: every manager and screen as a node with its component
// under scene.Root(), in a fixed order, so that each manager has registered its
// Instance before Main's creation step runs (Main comes last).
//
//   Root
//   ├── Managers/<one node per manager>
//   ├── GameScene      the puzzle screen, active and waiting off screen to the right
//   │                  (with the store and the claim dialog)
//   ├── WelcomeScene   inactive until the start-up chain shows it
//   ├── PreloadScene   shown by Main on the first frame
//   ├── Dialogs        the dialogs that belong to no single screen
//   ├── HouseAds       the desktop ad service's banner and full-screen ads
//   ├── SandboxStore   the desktop's purchasing module and its confirmation dialog
//   ├── NativeLayer    what a phone shows in its own views: web pages, alerts, toasts
//   └── Main           the boot driver
//
// The data directory (engine::SetDataDir) must be set before the call: Main reads the
// records and the preference store from it at once.
#include "engine/scene/scene.h"

namespace game {

void BuildGame(engine::Scene& scene);

}  // namespace game
