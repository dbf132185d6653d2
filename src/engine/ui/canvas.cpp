#include "engine/ui/canvas.h"

namespace engine {

static Canvas* g_canvas = nullptr;

Canvas* Canvas::Current() { return g_canvas; }
void Canvas::SetCurrent(Canvas* canvas) { g_canvas = canvas; }

void Canvas::DrawQuad(const Texture* texture, const Vector2 corners[4], Color color, Vector2 uvMin, Vector2 uvMax) {
    // Texture v runs downwards, reference y upwards.
    Vertex v[4] = {{corners[0], color, {uvMin.x, uvMax.y}},
                   {corners[1], color, {uvMax.x, uvMax.y}},
                   {corners[2], color, {uvMax.x, uvMin.y}},
                   {corners[3], color, {uvMin.x, uvMin.y}}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, v, 4, idx, 6);
}

}  // namespace engine
