#include "app/page_bridge.h"

namespace app {

// No page around a desktop game: scripts and the dump command serve instead.
void ShowGameToPage(engine::Scene&, engine::SdlBackend&, const GameHooks&) {}
void HideGameFromPage() {}

}  // namespace app
