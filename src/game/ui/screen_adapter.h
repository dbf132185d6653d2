#pragma once
// A layout adapter: lays its element out for the screen when it wakes, and again in the
// first frame after the screen changed (a desktop window can be resized to any shape).
#include "engine/platform/screen.h"
#include "engine/scene/component.h"

namespace game {

class ScreenAdapter : public engine::Component {
public:
    // Lays the element out for the screen as it is now.
    void Apply() {
        _screenGeneration = engine::Screen::Generation();
        Adapt();
    }

protected:
    virtual void Adapt() = 0;
    void Awake() override { Apply(); }
    void Update(float /*deltaTime*/) override {
        if (_screenGeneration != engine::Screen::Generation()) Apply();
    }

private:
    unsigned _screenGeneration = 0;
};

}  // namespace game
