#pragma once
// What UI components need from a renderer: textures by path, text rendered into
// textures, text metrics, and triangles in reference space (y up). The SDL backend
// implements it for a window and for an off-screen surface alike.
#include <memory>
#include <string>

#include "engine/math/affine.h"
#include "engine/math/vector.h"

namespace engine {

class Texture;  // owned by the backend
using TexturePtr = std::shared_ptr<Texture>;

struct Vertex {
    Vector2 position;  // reference space
    Color color;
    Vector2 uv;  // 0..1 across the texture
};

// Title is the rounded display face of headings; the other two the plain text face.
enum class FontStyle { Regular, Bold, Title };

struct FontMetrics {
    virtual ~FontMetrics() = default;
    // Width and height of one line of text; emoji and letters the text font lacks are
    // measured in the emoji font, scaled to the line height.
    virtual Vector2 MeasureText(FontStyle style, float size, const std::string& utf8) = 0;
    virtual float LineHeight(FontStyle style, float size) = 0;
};

class Canvas : public FontMetrics {
public:
    // Loaded once per path and kept; nullptr (logged once) when it cannot be loaded.
    virtual TexturePtr LoadTexture(const std::string& path) = 0;
    // A white rounded rectangle of the given corner radius (in pixels of the texture),
    // meant to be drawn nine-sliced with borders of that radius.
    virtual TexturePtr RoundedTexture(int radius) = 0;
    virtual Vector2 TextureSize(const Texture& texture) = 0;
    // One line of text in the colour's RGB (emoji keep their own colours); callers
    // apply alpha through the vertex colours. Rendering happens at the canvas's pixel
    // density so text stays sharp.
    virtual TexturePtr RenderText(FontStyle style, float size, Color color, const std::string& utf8) = 0;
    // Triangles in reference space; texture may be null for flat colour.
    virtual void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;

    // Screen pixels per reference unit (1 for an 800 x 1280 output).
    virtual float PixelScale() const { return 1.0f; }

    // The canvas that components draw with and measure against, while one exists.
    static Canvas* Current();
    static void SetCurrent(Canvas* canvas);

    // A textured quad given by its four reference-space corners (bottom-left,
    // bottom-right, top-right, top-left) and a UV rectangle. Two triangles unless a
    // backend has a quicker way for the quads it sees most (upright rectangles).
    virtual void DrawQuad(const Texture* texture, const Vector2 corners[4], Color color, Vector2 uvMin = {0, 0},
                          Vector2 uvMax = {1, 1});
    // Nine-slice of `rect` (local space, placed by `world`): borders of `border` units map
    // to `uvBorder` of the texture and keep their size, the middle stretches.
    virtual void DrawNineSlice(const Texture* texture, const Affine& world, Rect rect, float border, Vector2 uvBorder,
                               Color color);
};

}  // namespace engine
