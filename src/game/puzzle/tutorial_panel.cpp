#include "game/puzzle/tutorial_panel.h"

namespace game {

void TutorialPanel::Show(int /*index*/) {
    // Stand-in until the tutorial is built (later piece of work): there are no steps to show.
}

}  // namespace game
