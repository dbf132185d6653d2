#pragma once
// Base of the full-screen views that slide horizontally (preload, welcome, puzzle, store).
#include "engine/scene/component.h"

namespace game {

class Transitionable : public engine::Component {
public:
    // Moves the view to the end of its parent's children (drawn above its siblings) and
    // activates it.
    virtual void Show();
    // Deactivates the view.
    virtual void Hide();
};

}  // namespace game
