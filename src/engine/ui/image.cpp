/*
 * Draws a rectangle of UI as a picture, a rounded box, a gradient or a flat colour, optionally
 * filled in part. The setters store state and raise Node::VisualsChanged when it changes, while
 * the texture is looked up later, in Draw, through Resolve. Draw first settles the colour and the
 * rectangle, then applies the fill, and finally takes the first drawing path that fits. That order
 * matters, because the later steps work on the rectangle the earlier ones have trimmed.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

void Image::SetSprite(const std::string& path) {
    if (path == _sprite && _loaded) return;
    _sprite = path;
    _texture.reset();
    _loaded = false;
    Node::VisualsChanged() = true;
}

void Image::SetTexture(TexturePtr texture) {
    _texture = std::move(texture);
    // With no path and _loaded set, Resolve returns this texture without asking the canvas.
    _sprite.clear();
    _loaded = true;
    Node::VisualsChanged() = true;
}

void Image::SetFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == _fillAmount) return;
    _fillAmount = amount;
    Node::VisualsChanged() = true;
}

void Image::OnDisable() {
    if (_sprite.empty()) return;  // a texture made elsewhere cannot be looked up again
    _texture.reset();
    _loaded = false;
}

TexturePtr Image::Resolve(Canvas& canvas) {
    // _loaded means the lookup was tried, not that it succeeded, so a missing picture isn't
    // requested again on each draw. A different canvas forces a new lookup, as textures belong to
    // the backend that made them.
    if (!_sprite.empty() && (!_loaded || _loadedFor != &canvas)) {
        _loaded = true;
        _loadedFor = &canvas;
        _texture = canvas.LoadTexture(_sprite);
    }
    return _texture;
}

namespace {

void DrawRadial(Canvas& canvas, const Texture* tex, const Affine& m, Rect r, float amount, bool counter, Color c,
                bool round) {
    // A fan from the centre, clockwise from 12 o'clock, clipped to the rectangle (or, for
    // a round image, to the ellipse inside it).
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * amount)));
    Vector2 centre = r.Center();
    std::vector<Vertex> v;
    std::vector<int> idx;
    // Local y points up while v runs down the texture, hence the flip: the top edge gets v = 0.
    auto uvOf = [&](Vector2 p) { return Vector2{(p.x - r.x) / r.width, 1 - (p.y - r.y) / r.height}; };
    v.push_back({m.Apply(centre), c, uvOf(centre)});
    for (int i = 0; i <= steps; ++i) {
        float t = amount * static_cast<float>(i) / steps;
        // Angles start at 12 o'clock. Clockwise, a fill of 0.25 ends at pi/2 - pi/2 = 0, which is
        // 3 o'clock.
        float ang = std::numbers::pi_v<float> / 2 + (counter ? 1 : -1) * t * 2 * std::numbers::pi_v<float>;
        Vector2 dir{std::cos(ang), std::sin(ang)};
        // Project the ray onto the rectangle's border.
        float sx = dir.x != 0 ? (r.width / 2) / std::abs(dir.x) : 1e9f;
        float sy = dir.y != 0 ? (r.height / 2) / std::abs(dir.y) : 1e9f;
        // The nearer border stops the ray. In a 200 x 100 rectangle at 45 degrees, sx is about 141
        // and sy about 71, so the point lands on the top edge, 50 right of and 50 above the
        // centre.
        Vector2 p =
            round ? centre + Vector2{dir.x * r.width / 2, dir.y * r.height / 2} : centre + dir * std::min(sx, sy);
        v.push_back({m.Apply(p), c, uvOf(p)});
        // Vertex 0 is the centre, so rim point i has index i + 1, and each triangle joins the
        // previous rim point to this one.
        if (i > 0) {
            idx.push_back(0);
            idx.push_back(i);
            idx.push_back(i + 1);
        }
    }
    canvas.DrawTriangles(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace

void Image::Draw(Canvas& canvas, const Affine& world, float alpha) {
    Color c = DrawColor(alpha);
    if (c.a <= 0.001f || _fillAmount <= 0) return;
    Rect r = GetNode()->LocalRect();
    TexturePtr tex = Resolve(canvas);
    if (!tex && !_sprite.empty()) {
        // Missing picture: a soft neutral placeholder instead of nothing.
        c = Color::Rgb255(220, 220, 228, static_cast<int>(255 * c.a));
    }

    if (tex && preserveAspect) {
        Vector2 ts = canvas.TextureSize(*tex);
        if (ts.x > 0 && ts.y > 0) {
            // The smaller ratio fits the whole picture: a 50 x 50 texture in a 200 x 100 rectangle
            // gets scale 2 and is centred with 50 free on either side.
            float s = std::min(r.width / ts.x, r.height / ts.y);
            Vector2 size = ts * s;
            r = {r.x + (r.width - size.x) / 2, r.y + (r.height - size.y) / 2, size.x, size.y};
        }
    }

    if (fillMethod == FillMethod::Radial360 && _fillAmount < 1) {
        // Without a texture, a corner radius of about half the shorter side means a circle or
        // ellipse, so the fan follows that outline and not the rectangle.
        const bool round = !tex && cornerRadius * 2 >= std::min(r.width, r.height) - 0.5f;
        DrawRadial(canvas, tex.get(), world, r, _fillAmount, fillFromEnd, c, round);
        return;
    }
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    if (fillMethod == FillMethod::Horizontal && _fillAmount < 1) {
        // Rectangle and UVs are cut by the same share, so the picture is uncovered and not
        // squeezed. At 0.25 of width 200 from the end, x moves by 150 and u runs from 0.75 to 1.
        float w = r.width * _fillAmount;
        if (fillFromEnd) {
            r.x += r.width - w;
            uvMin.x = 1 - _fillAmount;
        } else
            uvMax.x = _fillAmount;
        r.width = w;
    } else if (fillMethod == FillMethod::Vertical && _fillAmount < 1) {
        // As v runs downwards, a fill from the bottom keeps the high end: 0.25 shows v from 0.75
        // to 1.
        float h = r.height * _fillAmount;
        if (fillFromEnd) {
            r.y += r.height - h;
            uvMax.y = _fillAmount;
        } else
            uvMin.y = 1 - _fillAmount;
        r.height = h;
    }

    if (!tex && cornerRadius > 0) {
        if (shadow.a > 0) {
            // Two layers: a wide faint one and a close darker one read as a soft shadow.
            for (float spread : {3.0f, 0.0f}) {
                Rect s{r.x - spread, r.y - shadowDrop - spread, r.width + 2 * spread, r.height + 2 * spread};
                float radius = cornerRadius + spread;
                int spx = std::clamp(static_cast<int>(std::ceil(radius * 2)), 2, 128);
                if (TexturePtr soft = canvas.RoundedTexture(spx)) {
                    Vector2 ts = canvas.TextureSize(*soft);
                    Color sc = shadow;
                    // Scaled by the image's alpha so that the shadow fades along with it.
                    sc.a *= c.a * (spread > 0 ? 0.45f : 0.8f);
                    canvas.DrawNineSlice(soft.get(), world, s, radius, {spx / ts.x, spx / ts.y}, sc);
                }
            }
        }
        // Twice the corner radius in texture pixels, within 2 to 128: radius 12 asks for 24,
        // radius 70 is held at 128. If no texture comes back, the code goes on to the plain quad
        // at the end.
        int px = std::clamp(static_cast<int>(std::ceil(cornerRadius * 2)), 2, 128);
        TexturePtr rounded = canvas.RoundedTexture(px);
        if (rounded) {
            Vector2 ts = canvas.TextureSize(*rounded);
            canvas.DrawNineSlice(rounded.get(), world, r, cornerRadius, {px / ts.x, px / ts.y}, c);
            return;
        }
    }
    if (tex && sliceBorder > 0) {
        Vector2 ts = canvas.TextureSize(*tex);
        // The border serves both as reference units on screen and as texture pixels, so a border
        // of 10 covers 10 of each.
        canvas.DrawNineSlice(tex.get(), world, r, sliceBorder, {sliceBorder / ts.x, sliceBorder / ts.y}, c);
        return;
    }
    if (!tex && cornerRadius <= 0 && gradientTop.a > 0) {
        Color top = gradientTop;
        top.a *= c.a;  // fades with the image
        // Bottom corners take the image colour and top ones gradientTop; the blend between them
        // comes from interpolating the vertex colours.
        Vertex v[4] = {{world.Apply(r.Min()), c, {0, 1}},
                       {world.Apply({r.x + r.width, r.y}), c, {1, 1}},
                       {world.Apply(r.Max()), top, {1, 0}},
                       {world.Apply({r.x, r.y + r.height}), top, {0, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        canvas.DrawTriangles(nullptr, v, 4, idx, 6);
        return;
    }
    Vector2 corners[4] = {world.Apply(r.Min()), world.Apply({r.x + r.width, r.y}), world.Apply(r.Max()),
                          world.Apply({r.x, r.y + r.height})};
    canvas.DrawQuad(tex.get(), corners, c, uvMin, uvMax);
}

}  // namespace engine
