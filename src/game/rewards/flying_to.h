#pragma once
// A marker picture that flies from one point of the screen to another: the key or chest
// taken off an answer slot on its way to the key bar or the chest icon. It is drawn
// above its siblings while it flies and hides itself when it arrives.
#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace game {

class FlyingTo : public engine::Component {
public:
    static constexpr float kFlySeconds = 0.5f;

    // Shows the marker at fromPos (world space), flies it to toPos in kFlySeconds, then
    // hides it and runs Callback. A flight still under way when the next one starts
    // arrives at once first, so its callback is never lost.
    void Animate(engine::Vector3 fromPos, engine::Vector3 toPos, std::function<void()> Callback);
    // Takes the picture of the marker it stands for (a key, a chest).
    void LookLike(const engine::Node* marker);

private:
    engine::TweenPtr _flight;
};

}  // namespace game
