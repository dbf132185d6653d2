/*
 * Turns quads and nine-slices into vertex and index arrays for DrawTriangles, and holds the
 * pointer to the current canvas.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine {

// Not owned: whoever sets it must reset it before that canvas is destroyed.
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

void Canvas::DrawNineSlice(const Texture* tex, const Affine& m, Rect r, float border, Vector2 uvBorder, Color c) {
    // Keeps opposite borders from overlapping. A rect 20 wide with border 16 uses 10, so the
    // middle column has no width and the corners shrink instead of being cut.
    border = std::min({border, r.width / 2, r.height / 2});
    float xs[4] = {r.x, r.x + border, r.x + r.width - border, r.x + r.width};
    float ys[4] = {r.y, r.y + border, r.y + r.height - border, r.y + r.height};
    float us[4] = {0, uvBorder.x, 1 - uvBorder.x, 1};
    float vs[4] = {1, 1 - uvBorder.y, uvBorder.y, 0};  // v runs down, y up
    Vertex v[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v[j * 4 + i] = {m.Apply({xs[i], ys[j]}), c, {us[i], vs[j]}};
    // Nine cells of two triangles: 9 * 6 = 54 indices.
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Corners of one cell in the 4 x 4 vertex grid, a bottom-left and e top-right; the
            // first cell is a 0, b 1, d 4, e 5.
            int a = j * 4 + i, b = a + 1, d = a + 4, e = d + 1;
            int q[6] = {a, b, e, a, e, d};
            for (int k : q) idx[n++] = k;
        }
    DrawTriangles(tex, v, 16, idx, n);
}

}  // namespace engine
