#pragma once
// Sizes its element to cover the canvas while keeping the reference's shape
// (800 x 1280): on a screen wider than 0.625 it is ratio x 1280 wide, on a narrower
// one 800 / ratio high, the other side following at 0.625. Meant for backgrounds that
// must reach every edge. Set when first activated and again when the screen changes.
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace game {

class RectResize : public engine::Component {
public:
    // The size for a screen of width / height `ratio`.
    static engine::Vector2 SizeFor(float ratio);

    void Apply();

protected:
    void Awake() override { Apply(); }
    void Update(float /*deltaTime*/) override;

private:
    unsigned _screenGeneration = 0;
};

}  // namespace game
