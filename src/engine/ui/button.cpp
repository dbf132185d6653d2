/*
 * Turns pointer events into a press state, a look and a click event. Pointer down saves the node's
 * scale and shrinks it, and pointer up or OnDisable puts the saved scale back. ApplyLook then
 * derives one tint from the current state and spreads it over the button's graphics.
 */
#include "engine/ui/button.h"

#include "engine/ui/graphic.h"

namespace engine {

void Button::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    // Ends a press in progress and restores the scale. A later OnPointerUp then finds _pressed
    // false and does nothing.
    if (!on && _pressed) OnDisable();
    ApplyLook();
}

bool Button::IsInteractable() const {
    if (!_interactable) return false;
    for (Node* n = GetNode(); n; n = n->Parent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

namespace {

// The graphics of the node and of its children, down to (not into) another button.
void TintTree(Node* node, Color tint, bool top) {
    // A nested button sets its own tint, so the walk stops there; `top` keeps it from stopping at
    // the starting button.
    if (!top && node->GetComponent<Button>()) return;
    for (auto& c : node->Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->SetTint(tint);
    for (size_t i = 0; i < node->ChildCount(); ++i) TintTree(node->Child(i), tint, false);
}

}  // namespace

void Button::ApplyLook() {
    // Disabled is tested first, so grey wins over the pressed look.
    Color tint = !IsInteractable() ? Color(0.75f, 0.75f, 0.75f, 0.6f)
                 : _pressed        ? Color(0.82f, 0.82f, 0.82f, 1)
                                   : Color::White();
    TintTree(GetNode(), tint, true);
}

void Button::OnPointerDown(Vector2) {
    if (!IsInteractable()) return;
    _pressed = true;
    _restScale = GetNode()->LocalScale();
    GetNode()->SetLocalScale({_restScale.x * pressedScale, _restScale.y * pressedScale, _restScale.z});
    ApplyLook();
}

void Button::OnPointerUp(Vector2) {
    if (!_pressed) return;
    _pressed = false;
    GetNode()->SetLocalScale(_restScale);
    ApplyLook();
}

void Button::OnPointerClick(Vector2) {
    if (IsInteractable()) OnClick.Raise();
}

void Button::OnDisable() {
    if (_pressed) {
        _pressed = false;
        GetNode()->SetLocalScale(_restScale);
    }
}

}  // namespace engine
