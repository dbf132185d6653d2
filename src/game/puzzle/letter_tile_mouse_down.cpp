/*
 * Passes pointer down, up and click on to the Button of the same node, after a soft vibration on
 * the way down.
 */
#include "game/puzzle/letter_tile_mouse_down.h"

#include "game/ui/haptic_manager.h"

namespace game {

// Looked up per event, as the Button joins the node after this component.
engine::Button* LetterTileMouseDown::TileButton() const { return GetNode()->GetComponent<engine::Button>(); }

void LetterTileMouseDown::OnPointerDown(engine::Vector2 world) {
    if (HapticManager::Instance) HapticManager::Instance->SoftVibrate();
    if (auto* button = TileButton()) button->OnPointerDown(world);
}

void LetterTileMouseDown::OnPointerUp(engine::Vector2 world) {
    if (auto* button = TileButton()) button->OnPointerUp(world);
}

void LetterTileMouseDown::OnPointerClick(engine::Vector2 world) {
    if (auto* button = TileButton()) button->OnPointerClick(world);
}

}  // namespace game
