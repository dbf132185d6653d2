#pragma once
// A clickable control. While pressed its graphics (its own and its content's, down to
// any button inside it) darken and it shrinks a little; a button that is not
// interactable (itself or through a CanvasGroup above it) greys out with its content,
// still catches the touch that lands on it, and never raises OnClick.
#include "engine/event/event.h"
#include "engine/ui/input.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    Event<> OnClick;

    // The button's own flag.
    bool GetInteractable() const { return _interactable; }
    void SetInteractable(bool on);
    // Own flag and every CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    float pressedScale = 0.95f;

    void OnPointerDown(Vector2 world) override;
    void OnPointerUp(Vector2 world) override;
    void OnPointerClick(Vector2 world) override;

protected:
    void OnEnable() override { ApplyLook(); }
    void OnDisable() override;

private:
    void ApplyLook();
    bool _interactable = true;
    bool _pressed = false;
    Vector3 _restScale{1, 1, 1};
};

}  // namespace engine
