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
// Opening or closing again while an animation runs stops that animation first and goes
// on from where it stopped. Every close callback runs exactly once, in the order the
// closes were asked for: closing again during a shrink keeps the earlier callbacks for
// the end of the new shrink (the later close decides whether the dialog stays active);
// opening during a shrink runs them at once and the dialog stays open. A callback that
// opens or closes the dialog again has the last word over its state.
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
    // Opened and not asked to close since: what the player sees as an open dialog. A
    // dialog left active by HideFake is not open.
    bool IsOpen() const { return _open && GetNode()->ActiveInHierarchy(); }

private:
    void Close(std::function<void()> callback, bool deactivate);
    void FinishClose();
    void RunCloseCallbacks();
    void StopAnimations();

    std::vector<engine::TweenPtr> _tweens;
    std::vector<std::function<void()>> _closeCallbacks;  // of the close in progress, in call order
    bool _deactivateOnClose = false;
    bool _open = false;
    unsigned _requests = 0;  // Show and close calls so far
};

// Builds a dialog's frame under `node` (which it stretches over its parent): the
// overlay "Overlay" (clear, takes every touch) and the body "Body" of bodySize,
// centred, rounded, at scale 0. Content goes under dialog.Body.
void BuildDialogFrame(engine::Node* node, Dialog& dialog, engine::Vector2 bodySize,
                      engine::Color bodyColor = engine::Color::White(), float cornerRadius = 36);

}  // namespace game
