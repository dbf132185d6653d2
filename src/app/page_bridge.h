#pragma once
// In the browser, the page can look into the running game: its state (the same JSON
// line as the script's dump) and where a node is on the canvas, so a browser test can
// click where a player would. Elsewhere scripts do this, and these do nothing.
#include "app/app.h"
#include "engine/backend/sdl/sdl_backend.h"

namespace app {

void ShowGameToPage(engine::Scene& scene, engine::SdlBackend& backend, const GameHooks& hooks);
void HideGameFromPage();

}  // namespace app
