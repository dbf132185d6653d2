#pragma once
// Base of every modal pop-up: a dimming overlay that fades in behind a body that pops
// up from nothing, and a quick shrink when the dialog goes away.
//
//   Show          active; overlay to black at 150/255 over 0.5 s; body scale to 1 over
//                 0.25 s (OutBack), from whatever scale it has (0 after a close)
//   Hide(cb)      overlay to clear over 0.1 s; body scale to 0 over 0.1 s (InBack);
//                 then cb, then inactive
//   HideFake(cb)  the same animation and cb, but the dialog stays active (invisible)
//
// A dialog is built with its body at scale 0 and a clear overlay (BuildDialogFrame).
// Opening or closing again while an animation runs stops that animation first, so a
// dialog reopened during its shrink stays open (that close runs no callback).
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace game {

class Dialog : public engine::Component {
public:
    static constexpr float kOverlayAlpha = 150.0f / 255.0f;
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kCloseSeconds = 0.1f;

    engine::Image* Ovelay = nullptr;  // full-screen dimming layer behind the body
    engine::Node* Body = nullptr;     // the visible panel, scaled between 0 and 1

    virtual void Show();
    virtual void Hide(std::function<void()> callback = {});
    virtual void HideFake(std::function<void()> callback = {});

private:
    void Close(std::function<void()> callback, bool deactivate);
    void StopAnimations();

    std::vector<engine::TweenPtr> _tweens;
};

// Builds a dialog's frame under `node` (which it stretches over its parent): the
// overlay "Overlay" (clear, takes every touch) and the body "Body" of bodySize,
// centred, rounded, at scale 0. Content goes under dialog.Body.
void BuildDialogFrame(engine::Node* node, Dialog& dialog, engine::Vector2 bodySize,
                      engine::Color bodyColor = engine::Color::White(), float cornerRadius = 36);

}  // namespace game
