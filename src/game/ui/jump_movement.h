#pragma once
// A bouncing motion: the element moves up and down at Speed units per second between
// -(start y + Limit) and +(start y + Limit). The bounds are symmetric about y = 0 of
// the parent, so an element meant to bounce about a spot sits at y 0 inside a holder
// placed there.
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace game {

class JumpMovement : public engine::Component {
public:
    float Speed = 40;  // units per second
    float Limit = 12;  // units

    // The turning height (start y + Limit), set when the element is first activated.
    float PosY() const { return _posY; }

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    engine::Node* _rectTransform = nullptr;
    float _posY = 0;
    engine::Vector2 _direction{0, 1};
};

}  // namespace game
