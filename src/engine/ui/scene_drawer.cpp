#include "engine/ui/scene_drawer.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace engine {

namespace {

// How far past the screen's edge a graphic's box may lie and still be drawn: shadows,
// outlines and text a little wider than its box reach that far out of it.
constexpr float kDrawMargin = 64;

// The bounds of `r` placed by `world`.
Rect Bounds(const Affine& world, const Rect& r) {
    const Vector2 c[4] = {world.Apply(r.Min()), world.Apply({r.x + r.width, r.y}), world.Apply(r.Max()),
                          world.Apply({r.x, r.y + r.height})};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector2& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Apart(const Rect& a, const Rect& b) {
    return a.x > b.x + b.width || a.x + a.width < b.x || a.y > b.y + b.height || a.y + a.height < b.y;
}

int DrawNode(Node* n, Canvas& canvas, const Rect& view, const Affine& parentWorld, float parentAlpha) {
    if (!n->ActiveInHierarchy()) return 0;
    Affine world = parentWorld * n->LocalMatrix();
    float alpha = parentAlpha;
    if (auto* g = n->GetComponent<CanvasGroup>()) alpha *= g->GetAlpha();
    if (alpha <= 0.001f) return 0;
    int drawn = 0;
    // A graphic well off the screen (a screen waiting at the side to slide in) is not
    // drawn: its pictures are not loaded nor its letters laid out until it comes into view.
    bool offScreen = false, placed = false;
    for (auto& c : n->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (!placed) offScreen = view.width > 0 && Apart(Bounds(world, n->LocalRect()), view), placed = true;
        if (offScreen) continue;
        g->Draw(canvas, world, alpha);
        ++drawn;
    }
    for (size_t i = 0; i < n->ChildCount(); ++i) drawn += DrawNode(n->Child(i), canvas, view, world, alpha);
    return drawn;
}

}  // namespace

int DrawScene(Scene& scene, Canvas& canvas) {
    Canvas* previous = Canvas::Current();
    Canvas::SetCurrent(&canvas);
    // The root spans the screen (a root of no size: everything is drawn).
    Node* root = scene.Root();
    Rect view = Bounds(root->LocalMatrix(), root->LocalRect());
    if (view.width > 0 && view.height > 0)
        view = {view.x - kDrawMargin, view.y - kDrawMargin, view.width + 2 * kDrawMargin,
                view.height + 2 * kDrawMargin};
    else
        view = {};
    int n = DrawNode(root, canvas, view, Affine{}, 1);
    Canvas::SetCurrent(previous ? previous : &canvas);
    return n;
}

}  // namespace engine
