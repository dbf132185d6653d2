/*
 * Slides a view horizontally by building one tween sequence per call: the start callback, then the
 * slide, then the end callback. Transition returns before the slide ends, so work that depends on
 * the view having arrived belongs in the end callback.
 */
#include "game/ui/transition_manager.h"

#include <memory>

#include "engine/platform/log.h"
#include "engine/tween/tweens.h"
#include "game/instance.h"

namespace game {

void TransitionManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void TransitionManager::OnDestroy() { UnregisterInstance(Instance, this); }

void TransitionManager::Transition(Transitionable* obj, TransitionType type, float duration,
                                   std::function<void()> onStartCallback, std::function<void()> onCompleteCallback) {
    // Without a view neither callback runs, so a caller that waits for onCompleteCallback hears
    // nothing.
    if (!obj || !obj->GetNode()) {
        engine::Log::Error("Transition called without a view");
        return;
    }
    engine::Node* node = obj->GetNode();
    node->SetActive(true);

    // The closure record: both callbacks live until the slide ends.
    struct Callbacks {
        std::function<void()> onStart, onComplete;
    };
    // Both sequence steps hold this one record, which keeps the callbacks alive after Transition
    // has returned.
    auto callbacks = std::make_shared<Callbacks>(Callbacks{std::move(onStartCallback), std::move(onCompleteCallback)});

    auto sequence = engine::Tweens::NewSequence();
    sequence->SetTarget(node);
    sequence->AppendCallback([callbacks] {
        if (callbacks->onStart) callbacks->onStart();
    });

    float width = node->Size().x;
    float from = 0, to = 0;
    bool slides = true;
    // Positions are in view widths from the centre: for a view 800 wide, RIGHT_TO_CENTER runs from
    // 800 to 0 and CENTER_TO_LEFT from 0 to -800.
    switch (type) {
        case TransitionType::RIGHT_TO_CENTER:
            from = width;
            to = 0;
            break;
        case TransitionType::CENTER_TO_LEFT:
            from = 0;
            to = -width;
            break;
        case TransitionType::LEFT_TO_CENTER:
            from = -width;
            to = 0;
            break;
        case TransitionType::CENTER_TO_RIGHT:
            from = 0;
            to = width;
            break;
        default:
            slides = false;
            break;
    }
    if (slides) {
        // The view is put at its start here rather than by the tween, which also sets its y to 0.
        node->SetAnchoredPosition({from, 0});
        sequence->Append(engine::Tweens::To([node] { return node->AnchoredPosition().x; },
                                            [node](float x) {
                                                // Only x is animated; y is read back at each step,
                                                // so a change made to it during the slide is kept.
                                                node->SetAnchoredPosition({x, node->AnchoredPosition().y});
                                            },
                                            to, duration)
                             ->SetTarget(node));
    }
    sequence->AppendCallback([callbacks] {
        if (callbacks->onComplete) callbacks->onComplete();
    });
}

}  // namespace game
