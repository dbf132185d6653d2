/*
 * Lays out a label lazily and draws it from cached textures, one per distinct run. Setters only
 * mark the layout stale; Layout rebuilds it when next asked, and both Draw and GetLinkAt go
 * through it, so touches match what is drawn. The textures are a second cache with its own
 * conditions, checked in Draw after the layout is known.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::Invalidate() {
    _layoutValid = false;
    Node::VisualsChanged() = true;
}

void Text::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    _runTextures.clear();  // the old words are not drawn again
    Invalidate();
}
void Text::SetFontSize(float size) {
    if (size != _options.fontSize) {
        _options.fontSize = size;
        Invalidate();
    }
}
void Text::SetFontStyle(FontStyle style) {
    if (style != _options.style) {
        _options.style = style;
        Invalidate();
    }
}
void Text::SetAlignment(TextAnchor a) {
    if (a != _options.alignment) {
        _options.alignment = a;
        Invalidate();
    }
}
void Text::SetWrap(bool wrap) {
    if (wrap != _options.wrap) {
        _options.wrap = wrap;
        Invalidate();
    }
}
void Text::SetRich(bool rich) {
    if (rich != _rich) {
        _rich = rich;
        Invalidate();
    }
}
void Text::SetAutoSize(bool on, float minSize) {
    _options.autoSize = on;
    _options.minFontSize = minSize;
    Invalidate();
}
void Text::SetSpriteSet(std::vector<std::string> paths) {
    _spriteSet = std::move(paths);
    // The paths do not affect the layout, as a sprite takes the same room whatever its picture;
    // the redraw mark is what counts here.
    Invalidate();
}

const TextLayout& Text::Layout() {
    Canvas* canvas = Canvas::Current();
    Rect box = GetNode()->LocalRect();
    // The node can be resized without any setter being called, so the size is compared on each
    // call.
    if (_layoutValid && _layoutRectSize == box.Size() && _layoutMetrics == canvas) return _layout;
    _layout = {};
    if (canvas) _layout = LayoutText(ParseRichText(_text, _rich), *canvas, box, _options);
    // With no current canvas there are no metrics: the result is empty and stays invalid, so the
    // next call tries again.
    _layoutValid = canvas != nullptr;
    _layoutRectSize = box.Size();
    _layoutMetrics = canvas;
    return _layout;
}

std::optional<std::string> Text::GetLinkAt(Vector2 world) {
    Vector2 local = GetNode()->WorldToLocal(world);
    for (const auto& run : Layout().runs)
        if (!run.span.link.empty() && run.rect.Contains(local)) return run.span.link;
    return std::nullopt;
}

void Text::Draw(Canvas& canvas, const Affine& world, float alpha) {
    const TextLayout& layout = Layout();
    // Rendered again at a new size, on another canvas, or when the window's scale
    // changed (otherwise text would be stretched from its old pixels).
    if (layout.fontSize != _texturesSize || _texturesCanvas != &canvas || canvas.PixelScale() != _texturesScale) {
        // Has to follow Layout, because auto-size may have changed the font size the textures
        // depend on.
        _runTextures.clear();
        _texturesSize = layout.fontSize;
        _texturesCanvas = &canvas;
        _texturesScale = canvas.PixelScale();
    }
    for (const auto& run : layout.runs) {
        Color c = run.span.color.value_or(_color) * _tint;
        c.a *= alpha;
        if (c.a <= 0.001f) continue;
        const Rect& r = run.rect;
        Vector2 corners[4] = {world.Apply(r.Min()), world.Apply({r.x + r.width, r.y}), world.Apply(r.Max()),
                              world.Apply({r.x, r.y + r.height})};
        if (run.span.sprite >= 0) {
            // An index outside the set draws nothing, but the layout still leaves its gap.
            if (run.span.sprite >= static_cast<int>(_spriteSet.size())) continue;
            TexturePtr tex = canvas.LoadTexture(_spriteSet[run.span.sprite]);
            if (tex) canvas.DrawQuad(tex.get(), corners, Color(1, 1, 1, c.a));
            continue;
        }
        auto channel = [](float v) { return static_cast<uint32_t>(v * 255 + 0.5f) & 0xff; };
        // Alpha is not part of the key, so a fade reuses the texture while a new colour renders
        // another.
        RunKey key{run.span.text, run.span.bold, channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b)};
        auto it = _runTextures.find(key);
        // With 3 runs the limit is 14 entries; a miss beyond that empties the map first.
        if (it == _runTextures.end()) {
            // A label whose colour is animated would otherwise collect textures.
            if (_runTextures.size() > 2 * layout.runs.size() + 8) _runTextures.clear();
            FontStyle style = run.span.bold ? FontStyle::Bold : _options.style;
            it = _runTextures.emplace(key, canvas.RenderText(style, layout.fontSize, c, run.span.text)).first;
        }
        // A null texture stays in the map too, so a failed render is not repeated every frame.
        if (it->second) canvas.DrawQuad(it->second.get(), corners, Color(1, 1, 1, c.a));
    }
}

}  // namespace engine
