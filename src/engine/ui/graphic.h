#pragma once
// Base of everything that draws: a colour, and whether it catches touches.
#include "engine/math/affine.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"

namespace engine {

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c);
    // Multiplied into the colour when drawing; buttons use it for their pressed and
    // disabled looks so that the colour itself stays the game's.
    Color GetTint() const { return _tint; }
    void SetTint(Color t);
    Color DrawColor(float alpha) const {
        Color c = _color * _tint;
        c.a *= alpha;
        return c;
    }
    // Touches stop at a raycast target; nodes without one let touches through.
    bool raycastTarget = true;

    // Draws in reference space; alpha is the product of the enclosing groups' alpha.
    virtual void Draw(Canvas& canvas, const Affine& world, float alpha) = 0;

protected:
    Color _color = Color::White();
    Color _tint = Color::White();
};

// Multiplies the alpha of its subtree; can make the subtree ignore touches.
class CanvasGroup : public Component {
public:
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float a);
    bool interactable = true;    // buttons below do not react when false
    bool blocksRaycasts = true;  // touches pass through the subtree when false

private:
    float _alpha = 1;
};

}  // namespace engine
