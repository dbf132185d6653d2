#pragma once
// A text label: UTF-8, font style, size, colour, alignment, wrapping, auto-size, and
// the rich-text subset of rich_text.h. Each run of the laid-out text is rendered into a
// texture once and reused until the text, font or size changes; a colour change only
// re-tints.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    Text(std::string text, float size, Color c = Color::Black()) : Text() {
        _text = std::move(text);
        _options.fontSize = size;
        _color = c;
    }

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text);
    float GetFontSize() const { return _options.fontSize; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return _options.style; }
    void SetFontStyle(FontStyle style);
    void SetAlignment(TextAnchor a);
    void SetWrap(bool wrap);
    // Shrinks the size (down to minSize) until the text fits the rect.
    void SetAutoSize(bool on, float minSize = 10);
    void SetRich(bool rich);
    // Textures for <sprite=N>, by index.
    void SetSpriteSet(std::vector<std::string> paths);

    // The link under a world point, or nothing.
    std::optional<std::string> GetLinkAt(Vector2 world);
    // The layout as it will be drawn (uses the current canvas's metrics).
    const TextLayout& Layout();

    void Draw(Canvas& canvas, const Affine& world, float alpha) override;

protected:
    // A hidden label keeps no pixels; it renders its words again when it shows.
    void OnDisable() override { _runTextures.clear(); }

private:
    void Invalidate();
    std::string _text;
    TextLayoutOptions _options;
    bool _rich = true;
    std::vector<std::string> _spriteSet;

    TextLayout _layout;
    bool _layoutValid = false;
    Vector2 _layoutRectSize;
    FontMetrics* _layoutMetrics = nullptr;
    struct RunKey {
        std::string text;
        bool bold;
        uint32_t rgb;
        bool operator<(const RunKey& o) const { return std::tie(text, bold, rgb) < std::tie(o.text, o.bold, o.rgb); }
    };
    std::map<RunKey, TexturePtr> _runTextures;  // at the laid-out size
    float _texturesSize = 0;
    float _texturesScale = 0;                 // output pixels per unit they were rendered at
    const Canvas* _texturesCanvas = nullptr;  // textures belong to one renderer
};

}  // namespace engine
