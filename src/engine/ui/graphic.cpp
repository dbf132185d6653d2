/*
 * Stores colour, tint and group alpha, and raises the shared Node::VisualsChanged() flag only when
 * a value really differs.
 */
#include "engine/ui/graphic.h"

namespace engine {

void Graphic::SetColor(Color c) {
    if (_color == c) return;
    _color = c;
    Node::VisualsChanged() = true;
}

void Graphic::SetTint(Color t) {
    if (_tint == t) return;
    _tint = t;
    Node::VisualsChanged() = true;
}

void CanvasGroup::SetAlpha(float a) {
    if (_alpha == a) return;
    _alpha = a;
    Node::VisualsChanged() = true;
}

}  // namespace engine
