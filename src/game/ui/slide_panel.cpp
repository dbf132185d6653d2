#include "game/ui/slide_panel.h"

#include "engine/platform/log.h"

namespace game {

void SlidePanel::Show() { engine::Log::Message("side menu: asked to open; its content comes later"); }

}  // namespace game
