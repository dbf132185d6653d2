#pragma once
// The horizontal slide of full-screen views, the only screen-change animation.
#include <functional>

#include "engine/scene/component.h"
#include "game/ui/transitionable.h"

namespace game {

enum class TransitionType : int {
    RIGHT_TO_CENTER = 0,  // +width -> 0
    CENTER_TO_LEFT = 1,   // 0 -> -width
    LEFT_TO_CENTER = 2,   // -width -> 0
    CENTER_TO_RIGHT = 3,  // 0 -> +width
};

class TransitionManager : public engine::Component {
public:
    static inline TransitionManager* Instance = nullptr;  // the first one wins

    // Activates obj (without moving it in the child list) and slides its anchored x from
    // the start to the end position of `type` over `duration` seconds on the tween
    // clock, anchored y 0, with the tweens' default ease. onStartCallback runs as the
    // slide begins, onCompleteCallback when it ends; either may be empty. A view that
    // slides out stays active, off screen. A type outside the enumeration only runs the
    // two callbacks.
    void Transition(Transitionable* obj, TransitionType type, float duration,
                    std::function<void()> onStartCallback = {}, std::function<void()> onCompleteCallback = {});

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
