/*
 * Raises and activates a sliding view, or deactivates it to hide.
 */
#include "game/ui/transitionable.h"

namespace game {

void Transitionable::Show() {
    GetNode()->SetAsLastSibling();
    GetNode()->SetActive(true);
}

void Transitionable::Hide() { GetNode()->SetActive(false); }

}  // namespace game
