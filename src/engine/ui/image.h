#pragma once
// A coloured or textured rectangle filling its node's rect.
//  - sprite: texture path (loaded once per path); none draws flat colour
//  - cornerRadius > 0: rounded corners (drawn nine-sliced from a generated texture)
//  - sliceBorder > 0 with a sprite: nine-slice that keeps the sprite's borders unscaled
//  - filled: only a part is drawn, horizontally/vertically from one side or as a
//    clockwise ring sector from the top (bars, countdown rings)
//  - preserveAspect: the sprite keeps its aspect ratio, centred in the rect
//  - shadow with alpha > 0 (flat rounded images): a soft copy of the shape drawn
//    shadowDrop units lower, under the face
//  - gradientTop with alpha > 0 (flat images without corners): the colour fades from
//    the image's colour at the bottom to gradientTop at the top
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(Color c) { _color = c; }

    const std::string& GetSprite() const { return _sprite; }
    void SetSprite(const std::string& path);
    void SetTexture(TexturePtr texture);  // a texture made elsewhere (e.g. rendered)
    bool HasTexture() const { return static_cast<bool>(_texture) || !_sprite.empty(); }

    float cornerRadius = 0;  // reference units
    float sliceBorder = 0;   // reference units, for sprites
    bool preserveAspect = false;
    Color shadow = Color::Clear();
    float shadowDrop = 6;  // reference units
    Color gradientTop = Color::Clear();
    FillMethod fillMethod = FillMethod::None;
    bool fillFromEnd = false;  // right/top for bars, counter-clockwise for rings
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    void Draw(Canvas& canvas, const Affine& world, float alpha) override;

protected:
    // A hidden picture lets go of its texture (the canvas's cache may keep it a while);
    // it is looked up again when it shows.
    void OnDisable() override;

private:
    TexturePtr Resolve(Canvas& canvas);
    std::string _sprite;
    TexturePtr _texture;
    bool _loaded = false;
    const Canvas* _loadedFor = nullptr;  // a sprite's texture belongs to one renderer
    float _fillAmount = 1;
};

}  // namespace engine
