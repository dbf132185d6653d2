#include "engine/ui/scene_drawer.h"

#include "engine/ui/graphic.h"

namespace engine {

static int DrawNode(Node* n, Canvas& canvas, const Affine& parentWorld, float parentAlpha) {
    if (!n->ActiveInHierarchy()) return 0;
    Affine world = parentWorld * n->LocalMatrix();
    float alpha = parentAlpha;
    if (auto* g = n->GetComponent<CanvasGroup>()) alpha *= g->GetAlpha();
    if (alpha <= 0.001f) return 0;
    int drawn = 0;
    for (auto& c : n->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->IsActiveAndEnabled()) {
            g->Draw(canvas, world, alpha);
            ++drawn;
        }
    }
    for (size_t i = 0; i < n->ChildCount(); ++i) drawn += DrawNode(n->Child(i), canvas, world, alpha);
    return drawn;
}

int DrawScene(Scene& scene, Canvas& canvas) {
    Canvas* previous = Canvas::Current();
    Canvas::SetCurrent(&canvas);
    int n = DrawNode(scene.Root(), canvas, Affine{}, 1);
    Canvas::SetCurrent(previous ? previous : &canvas);
    return n;
}

}  // namespace engine
