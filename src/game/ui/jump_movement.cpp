/*
 * Moves its node vertically every frame and turns it at two heights fixed in Start.
 */
#include "game/ui/jump_movement.h"

#include <string>

#include "engine/platform/log.h"

namespace game {

void JumpMovement::Start() {
    _rectTransform = GetNode();
    _posY = _rectTransform->AnchoredPosition().y + Limit;
    _direction = {0, 1};
    engine::Log::Message("jump movement turns at " + std::to_string(_posY));
}

void JumpMovement::Update(float deltaTime) {
    if (!_rectTransform) return;
    const engine::Vector2 position = _rectTransform->AnchoredPosition() + _direction * (Speed * deltaTime);
    _rectTransform->SetAnchoredPosition(position);
    // Sets the direction instead of flipping it, so a step past the bound, say 12.4 against 12,
    // cannot turn twice.
    if (position.y >= _posY)
        _direction = {0, -1};
    else if (position.y <= -_posY)
        _direction = {0, 1};
}

}  // namespace game
