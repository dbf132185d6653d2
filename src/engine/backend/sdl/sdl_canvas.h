#pragma once
// The Canvas over an SDL_Renderer: a window's or a software renderer on a surface.
// Reference space (800 x 1280, y up) is mapped into the output with a uniform scale and
// centred (letterbox). Textures are loaded once per path; text goes through SDL2_ttf,
// with each emoji in it drawn from its shipped picture (Emojis/<code points>.webp).
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/util/lru_cache.h"

namespace engine {

class SdlCanvas : public Canvas {
public:
    // assetsDir holds fonts/NotoSans-Regular.ttf, fonts/NotoSans-Bold.ttf, fonts/Quicksand-Bold.ttf and the emoji
    // pictures in Emojis/; relative texture paths are looked up under it.
    SdlCanvas(SDL_Renderer* renderer, std::string assetsDir);
    ~SdlCanvas() override;

    // Maps the reference canvas into an output of this many pixels.
    void SetOutputSize(int width, int height);
    // The size of the reference canvas (the scene root's rectangle; 800 x 1280 unless a
    // canvas scaler sizes the root to the screen's aspect).
    void SetViewSize(Vector2 size);
    float PixelScale() const override { return _scale; }
    // Window pixels -> reference space, and back.
    Vector2 ToReference(float px, float py) const;
    Vector2 FromReference(Vector2 reference) const;

    void Clear(Color background);
    // The pixels the renderer draws into, when they are plain memory (a software
    // renderer on a surface): see-through fills are blended there directly, with the
    // same arithmetic as SDL's and several times faster. Null: all goes through SDL.
    void SetTargetSurface(SDL_Surface* surface) { _target = surface; }

    // A frame begun with record on is kept as a list of drawing operations, and
    // FinishFrame draws only the region where the list differs from the last finished
    // one (or everything when `full`, after a resize or after a frame drawn directly);
    // false when nothing changed. The target must keep its pixels between frames.
    // Record off draws at once, as before (screenshots).
    void BeginFrame(bool record);
    bool FinishFrame(Color background, bool full);
    // The output pixels the last FinishFrame drew (empty when nothing changed).
    const SDL_Rect& LastDrawn() const { return _lastDrawn; }

    TexturePtr LoadTexture(const std::string& path) override;
    TexturePtr RoundedTexture(int radius) override;
    Vector2 TextureSize(const Texture& texture) override;
    TexturePtr RenderText(FontStyle style, float size, Color color, const std::string& utf8) override;
    void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    // Upright rectangles are filled and copied directly (no triangles); rounded ones
    // are a cross of fills plus four corners cut from a circle drawn at the output's
    // pixel size. Anything turned or mirrored goes through triangles.
    void DrawQuad(const Texture* texture, const Vector2 corners[4], Color color, Vector2 uvMin = {0, 0},
                  Vector2 uvMax = {1, 1}) override;
    void DrawNineSlice(const Texture* texture, const Affine& world, Rect rect, float border, Vector2 uvBorder,
                       Color color) override;
    Vector2 MeasureText(FontStyle style, float size, const std::string& utf8) override;
    float LineHeight(FontStyle style, float size) override;

    // Pictures are kept by path up to this many bytes of pixels, the least recently
    // drawn ones leaving first; those still in use stay (the cap counts them too).
    static constexpr size_t kPictureCacheBytes = 2u << 20;
    size_t CachedTextureCount() const { return _textures.Count(); }
    size_t CachedTextureBytes() const { return _textures.Bytes(); }
    // Circles and rounded squares are kept up to this many bytes of pixels, those drawn
    // longest ago leaving first (never one the last frame drew).
    static constexpr size_t kShapeCacheBytes = 1u << 20;
    size_t ShapeBytes() const;
    // Every texture alive, held by the caches or by anything that draws.
    static size_t LiveTextures() { return _liveTextures; }
    static size_t LiveTextureBytes() { return _liveTextureBytes; }

private:
    friend class Texture;
    static inline size_t _liveTextures = 0, _liveTextureBytes = 0;
    struct Segment {
        std::string text;
        bool emoji;
        std::u32string cluster;  // an emoji's code points
    };
    TTF_Font* Font(FontStyle style, int pixelSize);
    // The picture of one emoji (kept; null, logged once, when none ships).
    SDL_Surface* EmojiPicture(const std::u32string& cluster);
    std::vector<Segment> Split(const std::string& utf8);
    // The texture (null when SDL made none), with its pixels kept in memory when given.
    TexturePtr Wrap(SDL_Texture* tex, SDL_Surface* inMemory = nullptr);
    // A white disc of `radius` pixels on a transparent square of twice that.
    const Texture* Circle(int radius);
    // The texture's pixels, made now if it is a rounded square not drawn before.
    SDL_Texture* Pixels(const Texture& texture);
    void TrimShapes();
    SDL_Rect PixelRect(Vector2 refMin, Vector2 refMax) const;
    void Fill(const SDL_Rect& r, Color c);
    // A see-through fill straight into the target's pixels; false when it has none
    // (or a pixel layout other than 32-bit RGB), for SDL to do it.
    bool BlendFillDirect(const SDL_Rect& r, SDL_Color c);
    // Runs draw on the target's pixels (clipped to the region drawn again) once what SDL
    // was asked before has landed; false when the target takes no direct drawing.
    template <typename Draw>
    bool DrawIntoTarget(Draw&& draw);
    void Copy(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst, Color c);
    void DrawRounded(const SDL_Rect& r, int radius, Color c);
    bool DrawVerticalGradient(const Vertex* v, int count, const int* indices, int indexCount);
    void ClearRegion(Color background, const SDL_Rect& region);

    // One drawing operation in output pixels. A recorded one holds its texture, so that
    // a texture cannot go (and its address come back) while a list names it.
    struct Op {
        enum Kind : uint8_t { FILL, COPY, GEOMETRY } kind;
        TexturePtr texture;
        SDL_Rect src, dst;
        SDL_Color colour;
        const Texture* raw = nullptr;  // drawn at once: the texture, not held
        SDL_Rect bounds{};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    void Run(const Op& op);
    // A recorded mesh of one colour drawn straight into the target; false when it cannot
    // be (no target in memory, a texture without pixels in memory), for SDL to draw.
    bool TrianglesDirect(const Op& op, const Texture* texture);
    bool _recording = false;
    bool _previousValid = false;
    int _previousW = 0, _previousH = 0;
    SDL_Rect _lastDrawn{0, 0, 0, 0};
    std::vector<Op> _ops, _previousOps;
    static constexpr size_t kKeptOps = 512;  // room the lists may keep whatever the frame

    SDL_Renderer* _renderer;
    SDL_Surface* _target = nullptr;
    const SDL_Rect* _clip = nullptr;  // the region FinishFrame draws again, while it does
    std::string _assets;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // A picture still drawn somewhere stays and counts towards the cap.
    LruCache<TexturePtr> _textures{kPictureCacheBytes, [](const TexturePtr& t) { return t.use_count() > 1; }};
    std::unordered_set<std::string> _missing;
    // The shapes: rounded squares by radius, circles by pixel radius.
    std::map<int, TexturePtr> _rounded;
    std::map<int, TexturePtr> _circles;
    uint64_t _frame = 0;
    uint64_t _shapeEvictions = 0;
    bool _shapesMade = false;  // a shape got pixels since TrimShapes last looked
    static constexpr size_t kOpenFontCap = 12;
    struct OpenFont {
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    std::map<std::string, std::optional<std::string>> _fontFiles;  // each font file's bytes, read once
    std::map<std::pair<int, int>, OpenFont> _fonts;                // by style and pixel size, opened from _fontFiles
    uint64_t _fontClock = 0;
    std::map<std::string, SDL_Surface*> _emojiPictures;
    size_t _emojiPictureBytes = 0;
    float _scale = 1, _offsetX = 0, _offsetY = 0;
    void Fit();  // scale and offsets of the view in the output
    int _outW = 800, _outH = 1280;
    float _viewW = 800, _viewH = 1280;  // the view, in reference units
};

}  // namespace engine
