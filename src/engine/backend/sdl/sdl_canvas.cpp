#include "engine/backend/sdl/sdl_canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/backend/sdl/triangle_raster.h"
#include "engine/io/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/text/utf8.h"

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(SDL_Texture* t, std::shared_ptr<bool> rendererAlive) : alive(std::move(rendererAlive)) { SetPixels(t); }
    // A texture of this size whose pixels are made when something first draws them.
    Texture(int width, int height, std::shared_ptr<bool> rendererAlive)
        : alive(std::move(rendererAlive)), w(width), h(height) {}
    ~Texture() { SetPixels(nullptr); }
    // New pixels (or none); the copy in memory of the old ones goes with them.
    void SetPixels(SDL_Texture* t, SDL_Surface* inMemory = nullptr) {
        if (memory) SDL_FreeSurface(memory);
        memory = inMemory;
        if (tex) {
            SdlCanvas::_liveTextures -= 1;
            SdlCanvas::_liveTextureBytes -= Bytes();
            if (*alive) SDL_DestroyTexture(tex);
        }
        tex = t;
        if (tex) {
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            SdlCanvas::_liveTextures += 1;
            SdlCanvas::_liveTextureBytes += Bytes();
        }
    }
    size_t Bytes() const { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }
    SDL_Texture* tex = nullptr;
    // The pixels as RGBA32 in memory, for drawing them turned straight into a software
    // target; null for pictures loaded from files (those go through SDL).
    SDL_Surface* memory = nullptr;
    std::shared_ptr<bool> alive;
    int w = 0, h = 0;
    int roundedRadius = 0;   // a RoundedTexture: its corner radius in texture pixels
    uint64_t lastFrame = 0;  // a shape: the last frame that drew it
};

namespace {
// An emoji is drawn 1.1 font sizes high in a cell 17/16 as wide (the proportions of
// the colour font the pictures are made from).
constexpr float kEmojiHeight = 1.1f;
constexpr float kEmojiCellWidth = 17.0f / 16.0f;
// The emoji pictures of texts are kept up to this many bytes (all let go when full).
constexpr size_t kEmojiPictureBytes = 1u << 20;

Uint8 Channel(float f) { return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f); }

bool Upright(const Affine& m) { return std::abs(m.b) < 1e-5f && std::abs(m.c) < 1e-5f && m.a > 0 && m.d > 0; }

// White, with the alpha of a rounded square of `size` pixels whose straight sides run
// `inner` pixels either side of the centre, 4 x 4 samples a pixel for a smooth edge.
// Only pixels on the edge are sampled: one whose outermost samples are all inside is
// opaque, one whose whole square lies outside is clear.
SDL_Surface* RoundedSurface(int size, float radius, float inner) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    Uint32 colour[17];
    for (int covered = 0; covered <= 16; ++covered)
        colour[covered] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(covered * 255 / 16));
    auto* px = static_cast<Uint32*>(s->pixels);
    const float c = size / 2.0f, r2 = radius * radius;
    // How far past the straight sides a pixel's samples reach along one axis: the
    // farthest of them, and the nearest point of the pixel itself.
    auto reach = [&](int p, float& farthest, float& nearest) {
        float a = p + 0.125f - c, b = p + 0.875f - c;
        farthest = std::max(std::max(std::abs(a), std::abs(b)) - inner, 0.0f);
        float lo = p - c, hi = p + 1 - c;
        float closest = lo <= 0 && hi >= 0 ? 0 : std::min(std::abs(lo), std::abs(hi));
        nearest = std::max(closest - inner, 0.0f);
    };
    for (int y = 0; y < size; ++y) {
        float farY, nearY;
        reach(y, farY, nearY);
        Uint32* row = px + y * (s->pitch / 4);
        for (int x = 0; x < size; ++x) {
            float farX, nearX;
            reach(x, farX, nearX);
            if (farX * farX + farY * farY <= r2) {
                row[x] = colour[16];
                continue;
            }
            if (nearX * nearX + nearY * nearY > r2) {
                row[x] = colour[0];
                continue;
            }
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    float fx = std::abs(x + (sx + 0.5f) / 4 - c) - inner;
                    float fy = std::abs(y + (sy + 0.5f) / 4 - c) - inner;
                    float dx = std::max(fx, 0.0f), dy = std::max(fy, 0.0f);
                    if (dx * dx + dy * dy <= r2) ++covered;
                }
            row[x] = colour[covered];
        }
    }
    return s;
}

// Code points that belong to the emoji before them: joiner, variation selectors,
// skin tones, keycap, tag characters.
bool IsJoiner(char32_t c) {
    return c == 0x200D || c == 0xFE0F || c == 0xFE0E || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 ||
           (c >= 0xE0020 && c <= 0xE007F);
}

bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// The picture name of an emoji: its code points in lowercase hex joined by '-'.
std::string PictureName(const std::u32string& cluster, bool keepVariation) {
    std::string name;
    char hex[16];
    for (char32_t c : cluster) {
        if (!keepVariation && c == 0xFE0F) continue;
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(c));
        if (!name.empty()) name += '-';
        name += hex;
    }
    return name;
}
}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::string assetsDir)
    : _renderer(renderer), _assets(std::move(assetsDir)) {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    int w = 800, h = 1280;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) == 0) SetOutputSize(w, h);
}

SdlCanvas::~SdlCanvas() {
    if (Canvas::Current() == this) Canvas::SetCurrent(nullptr);
#ifndef NDEBUG
    Log::Message("picture cache: " + std::to_string(_textures.Count()) + " pictures, " +
                 std::to_string(_textures.Bytes() >> 10) + " KiB kept (cap " +
                 std::to_string(_textures.CapBytes() >> 10) + " KiB); " + std::to_string(_textures.Hits()) + " hits, " +
                 std::to_string(_textures.Misses()) + " misses, " + std::to_string(_textures.Evictions()) + " dropped");
    Log::Message("shape cache: " + std::to_string(_circles.size()) + " circles, " + std::to_string(_rounded.size()) +
                 " rounded squares, " + std::to_string(ShapeBytes() >> 10) + " KiB of pixels kept (cap " +
                 std::to_string(kShapeCacheBytes >> 10) + " KiB); " + std::to_string(_shapeEvictions) + " dropped");
#endif
    _textures.Clear();
    _rounded.clear();
    *_alive = false;  // textures still held elsewhere must not touch the renderer any more
    for (auto& [key, open] : _fonts)
        if (open.font) TTF_CloseFont(open.font);
    for (auto& [name, picture] : _emojiPictures) SDL_FreeSurface(picture);
}

void SdlCanvas::SetOutputSize(int width, int height) {
    _outW = std::max(1, width);
    _outH = std::max(1, height);
    Fit();
    _previousValid = false;
}

void SdlCanvas::SetViewSize(Vector2 size) {
    if (size.x <= 0 || size.y <= 0 || (size.x == _viewW && size.y == _viewH)) return;
    _viewW = size.x;
    _viewH = size.y;
    _previousValid = false;  // everything moves: the next frame is drawn whole
    Fit();
}

void SdlCanvas::Fit() {
    _scale = std::min(_outW / _viewW, _outH / _viewH);
    _offsetX = (_outW - _viewW * _scale) / 2;
    _offsetY = (_outH - _viewH * _scale) / 2;
}

Vector2 SdlCanvas::ToReference(float px, float py) const {
    return {(px - _offsetX) / _scale, _viewH - (py - _offsetY) / _scale};
}

Vector2 SdlCanvas::FromReference(Vector2 r) const {
    return {r.x * _scale + _offsetX, (_viewH - r.y) * _scale + _offsetY};
}

void SdlCanvas::Clear(Color bg) { ClearRegion(bg, {0, 0, _outW, _outH}); }

void SdlCanvas::ClearRegion(Color bg, const SDL_Rect& region) {
    // Letterbox bars in a darker shade of the background.
    SDL_Rect area{static_cast<int>(std::lround(_offsetX)), static_cast<int>(std::lround(_offsetY)),
                  static_cast<int>(std::lround(_viewW * _scale)), static_cast<int>(std::lround(_viewH * _scale))};
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_Rect inside;
    if (!SDL_IntersectRect(&region, &area, &inside) || !SDL_RectEquals(&inside, &region)) {
        SDL_SetRenderDrawColor(_renderer, static_cast<Uint8>(bg.r * 140), static_cast<Uint8>(bg.g * 140),
                               static_cast<Uint8>(bg.b * 140), 255);
        SDL_RenderFillRect(_renderer, &region);
    }
    if (inside.w > 0 && inside.h > 0) {
        SDL_SetRenderDrawColor(_renderer, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                               static_cast<Uint8>(bg.b * 255), 255);
        SDL_RenderFillRect(_renderer, &inside);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

TexturePtr SdlCanvas::Wrap(SDL_Texture* tex, SDL_Surface* inMemory) {
    if (!tex) {
        if (inMemory) SDL_FreeSurface(inMemory);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto t = std::make_shared<Texture>(tex, _alive);
    t->memory = inMemory;
    return t;
}

TexturePtr SdlCanvas::LoadTexture(const std::string& path) {
    if (const TexturePtr* cached = _textures.Find(path)) return *cached;
    if (_missing.count(path)) return nullptr;
    std::string full = (!path.empty() && path[0] == '/') ? path : _assets + "/" + path;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    TexturePtr t = Wrap(IMG_LoadTexture(_renderer, full.c_str()));
    if (!t) {
        Log::Error("cannot load picture " + path + ": " + IMG_GetError());
        _missing.insert(path);
        return nullptr;
    }
    _textures.Put(path, t, static_cast<size_t>(t->w) * static_cast<size_t>(t->h) * 4);
    return t;
}

TexturePtr SdlCanvas::RoundedTexture(int radius) {
    radius = std::clamp(radius, 1, 256);
    if (auto it = _rounded.find(radius); it != _rounded.end()) return it->second;
    // Upright panels are drawn from circles (DrawRounded): the rounded square's own
    // pixels are only made once something turned or mirrored draws it.
    auto t = std::make_shared<Texture>(radius * 2 + 2, radius * 2 + 2, _alive);
    t->roundedRadius = radius;
    _rounded[radius] = t;
    return t;
}

SDL_Texture* SdlCanvas::Pixels(const Texture& texture) {
    auto& t = const_cast<Texture&>(texture);
    if (t.roundedRadius > 0) {
        t.lastFrame = _frame;
        if (!t.tex) {
            SDL_Surface* s = RoundedSurface(t.w, static_cast<float>(t.roundedRadius), 1);
            if (!s) return nullptr;
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
            if (SDL_Texture* made = SDL_CreateTextureFromSurface(_renderer, s)) {
                SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
                t.SetPixels(made, s);
                _shapesMade = true;
            } else {
                SDL_FreeSurface(s);
            }
        }
    }
    return t.tex;
}

const Texture* SdlCanvas::Circle(int radius) {
    if (auto it = _circles.find(radius); it != _circles.end()) {
        if (it->second) it->second->lastFrame = _frame;
        return it->second.get();
    }
    SDL_Surface* s = RoundedSurface(radius * 2, static_cast<float>(radius), 0);
    TexturePtr t = s ? Wrap(SDL_CreateTextureFromSurface(_renderer, s), s) : nullptr;
    if (t) {
        t->lastFrame = _frame;
        _shapesMade = true;
    }
    _circles[radius] = t;
    return t.get();
}

size_t SdlCanvas::ShapeBytes() const {
    size_t bytes = 0;
    for (const auto* shapes : {&_circles, &_rounded})
        for (const auto& [radius, t] : *shapes)
            if (t && t->tex) bytes += t->Bytes();
    return bytes;
}

void SdlCanvas::TrimShapes() {
    // Over the cap, the shapes drawn longest ago let go of their pixels; none that the
    // last frame drew, so that a screen needing more than the cap does not make its
    // shapes again every frame. Only looked at after a shape got pixels (the total
    // grows only then) or while the last look left it over the cap.
    if (!_shapesMade) return;
    _shapesMade = false;
    size_t bytes = ShapeBytes();
    while (bytes > kShapeCacheBytes) {
        std::map<int, TexturePtr>* from = nullptr;
        std::map<int, TexturePtr>::iterator oldest;
        for (auto* shapes : {&_circles, &_rounded})
            for (auto it = shapes->begin(); it != shapes->end(); ++it)
                if (it->second && it->second->tex && it->second->lastFrame + 1 < _frame &&
                    (!from || it->second->lastFrame < oldest->second->lastFrame)) {
                    from = shapes;
                    oldest = it;
                }
        if (!from) {
            _shapesMade = true;  // still over: the frames after the next may let some go
            return;
        }
        bytes -= oldest->second->Bytes();
        ++_shapeEvictions;
        // A circle goes; a rounded square is handed out to the panels, so it stays and
        // only its pixels go (made again if it is drawn turned once more).
        if (from == &_circles)
            from->erase(oldest);
        else
            oldest->second->SetPixels(nullptr);
    }
}

SDL_Rect SdlCanvas::PixelRect(Vector2 refMin, Vector2 refMax) const {
    // Pixel edges rounded as the triangle rasteriser does: a pixel is in when its centre is.
    int x0 = static_cast<int>(std::lround(_offsetX + refMin.x * _scale));
    int x1 = static_cast<int>(std::lround(_offsetX + refMax.x * _scale));
    int y0 = static_cast<int>(std::lround(_offsetY + (_viewH - refMax.y) * _scale));
    int y1 = static_cast<int>(std::lround(_offsetY + (_viewH - refMin.y) * _scale));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlCanvas::Fill(const SDL_Rect& r, Color c) {
    if (r.w <= 0 || r.h <= 0) return;
    Uint8 a = Channel(c.a);
    if (a == 0) return;
    Op op{Op::FILL, nullptr, {}, r, {Channel(c.r), Channel(c.g), Channel(c.b), a}};
    op.bounds = r;
    if (_recording)
        _ops.push_back(std::move(op));
    else
        Run(op);
}

void SdlCanvas::Copy(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst, Color c) {
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return;
    Uint8 a = Channel(c.a);
    if (a == 0) return;
    Op op{Op::COPY, nullptr, src, dst, {Channel(c.r), Channel(c.g), Channel(c.b), a}};
    op.bounds = dst;
    if (_recording) {
        op.texture = const_cast<Texture&>(t).shared_from_this();
        _ops.push_back(std::move(op));
    } else {
        op.raw = &t;
        Run(op);
    }
}

template <typename Draw>
bool SdlCanvas::DrawIntoTarget(Draw&& draw) {
    if (!CanRasterInto(_target)) return false;
    SDL_Rect area{0, 0, _target->w, _target->h};
    if (_clip && !SDL_IntersectRect(&area, _clip, &area)) return true;
    SDL_RenderFlush(_renderer);  // what was asked before lands first
    if (SDL_MUSTLOCK(_target) && SDL_LockSurface(_target) != 0) return false;
    draw(RasterTarget{static_cast<Uint8*>(_target->pixels), _target->pitch,
                      _target->format->format == SDL_PIXELFORMAT_ARGB8888, area});
    if (SDL_MUSTLOCK(_target)) SDL_UnlockSurface(_target);
    return true;
}

bool SdlCanvas::BlendFillDirect(const SDL_Rect& rect, SDL_Color c) {
    return DrawIntoTarget([&](const RasterTarget& target) {
        SDL_Rect r;
        if (!SDL_IntersectRect(&rect, &target.clip, &r)) return;
        for (int y = 0; y < r.h; ++y)
            BlendSpan(target.pixels + (r.y + y) * target.pitch + r.x * 4, r.w * 4, c, target.withAlpha);
    });
}

bool SdlCanvas::TrianglesDirect(const Op& op, const Texture* t) {
    if ((t && !t->memory) || op.vertices.empty()) return false;
    const SDL_Color c = op.vertices.front().color;
    for (const SDL_Vertex& v : op.vertices)
        if (std::memcmp(&v.color, &c, sizeof c) != 0) return false;
    return DrawIntoTarget([&](const RasterTarget& target) {
        std::optional<RasterSource> source;
        if (t)
            source = RasterSource{static_cast<const Uint8*>(t->memory->pixels), t->memory->pitch, t->memory->w,
                                  t->memory->h};
        RasterTriangles(target, source ? &*source : nullptr, op.vertices.data(), op.indices.data(),
                        static_cast<int>(op.indices.size()), c);
    });
}

void SdlCanvas::Run(const Op& op) {
    const Texture* t = op.texture ? op.texture.get() : op.raw;
    SDL_Texture* pixels = t ? Pixels(*t) : nullptr;
    switch (op.kind) {
        case Op::FILL:
            if (op.colour.a != 255 && BlendFillDirect(op.dst, op.colour)) break;
            // An opaque fill is a plain store; only see-through ones blend.
            if (op.colour.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, op.colour.r, op.colour.g, op.colour.b, op.colour.a);
            SDL_RenderFillRect(_renderer, &op.dst);
            if (op.colour.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            break;
        case Op::COPY:
            SDL_SetTextureColorMod(pixels, op.colour.r, op.colour.g, op.colour.b);
            SDL_SetTextureAlphaMod(pixels, op.colour.a);
            SDL_RenderCopy(_renderer, pixels, &op.src, &op.dst);
            break;
        case Op::GEOMETRY:
            if (TrianglesDirect(op, t)) break;
            SDL_RenderGeometry(_renderer, pixels, op.vertices.data(), static_cast<int>(op.vertices.size()),
                               op.indices.data(), static_cast<int>(op.indices.size()));
            break;
    }
}

void SdlCanvas::BeginFrame(bool record) {
    ++_frame;
    TrimShapes();
    _recording = record;
    _ops.clear();
    if (!record) _previousValid = false;  // what is on the target no longer matches a list
}

bool SdlCanvas::FinishFrame(Color background, bool full) {
    if (!_recording) {
        _lastDrawn = {0, 0, _outW, _outH};  // drawn directly: all of it may have changed
        return true;
    }
    _recording = false;
    auto same = [](const Op& a, const Op& b) {
        return a.kind == b.kind && a.texture == b.texture && std::memcmp(&a.src, &b.src, sizeof a.src) == 0 &&
               std::memcmp(&a.dst, &b.dst, sizeof a.dst) == 0 &&
               std::memcmp(&a.colour, &b.colour, sizeof a.colour) == 0 && a.indices == b.indices &&
               a.vertices.size() == b.vertices.size() &&
               (a.vertices.empty() ||
                std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(SDL_Vertex)) == 0);
    };
    SDL_Rect dirty{0, 0, 0, 0};
    if (full || !_previousValid || _previousW != _outW || _previousH != _outH) {
        dirty = {0, 0, _outW, _outH};
    } else {
        // The lists differ between a common beginning and a common end; everything
        // drawn there, before or now, is the region to draw again.
        size_t n = _previousOps.size(), m = _ops.size(), head = 0, tail = 0;
        while (head < n && head < m && same(_previousOps[head], _ops[head])) ++head;
        while (tail < n - head && tail < m - head && same(_previousOps[n - 1 - tail], _ops[m - 1 - tail])) ++tail;
        auto add = [&](const Op& op) {
            SDL_Rect b = op.bounds;
            if (b.w <= 0 || b.h <= 0) return;
            if (dirty.w <= 0)
                dirty = b;
            else
                SDL_UnionRect(&dirty, &b, &dirty);
        };
        for (size_t i = head; i < n - tail; ++i) add(_previousOps[i]);
        for (size_t i = head; i < m - tail; ++i) add(_ops[i]);
        SDL_Rect screen{0, 0, _outW, _outH};
        if (!SDL_IntersectRect(&dirty, &screen, &dirty)) dirty = {0, 0, 0, 0};
    }
    bool drew = dirty.w > 0 && dirty.h > 0;
    _lastDrawn = drew ? dirty : SDL_Rect{0, 0, 0, 0};
    if (drew) {
        bool whole = dirty.x == 0 && dirty.y == 0 && dirty.w == _outW && dirty.h == _outH;
        if (!whole) SDL_RenderSetClipRect(_renderer, &dirty);
        _clip = whole ? nullptr : &dirty;
        ClearRegion(background, dirty);
        for (const Op& op : _ops)
            if (SDL_HasIntersection(&op.bounds, &dirty)) Run(op);
        if (!whole) SDL_RenderSetClipRect(_renderer, nullptr);
        _clip = nullptr;
    }
    _previousOps.swap(_ops);
    _ops.clear();
    // A list keeps the room of the busiest frame it held; once the frames are smaller
    // again (a chest room's coins have flown) it keeps a quarter more than they need.
    if (_ops.capacity() > kKeptOps && _ops.capacity() > 2 * _previousOps.size()) {
        std::vector<Op> smaller;
        smaller.reserve(_previousOps.size() + _previousOps.size() / 4);
        _ops.swap(smaller);
    }
    _previousValid = true;
    _previousW = _outW;
    _previousH = _outH;
    return drew;
}

void SdlCanvas::DrawRounded(const SDL_Rect& r, int radius, Color c) {
    radius = std::min({radius, r.w / 2, r.h / 2});
    const Texture* circle = radius > 0 ? Circle(radius) : nullptr;
    if (!circle) {
        Fill(r, c);
        return;
    }
    const int d = radius;
    Fill({r.x + d, r.y, r.w - 2 * d, r.h}, c);
    Fill({r.x, r.y + d, d, r.h - 2 * d}, c);
    Fill({r.x + r.w - d, r.y + d, d, r.h - 2 * d}, c);
    Copy(*circle, {0, 0, d, d}, {r.x, r.y, d, d}, c);
    Copy(*circle, {d, 0, d, d}, {r.x + r.w - d, r.y, d, d}, c);
    Copy(*circle, {0, d, d, d}, {r.x, r.y + r.h - d, d, d}, c);
    Copy(*circle, {d, d, d, d}, {r.x + r.w - d, r.y + r.h - d, d, d}, c);
}

void SdlCanvas::DrawQuad(const Texture* texture, const Vector2 corners[4], Color color, Vector2 uvMin, Vector2 uvMax) {
    const float eps = 1e-3f;
    bool upright = std::abs(corners[0].y - corners[1].y) < eps && std::abs(corners[2].y - corners[3].y) < eps &&
                   std::abs(corners[0].x - corners[3].x) < eps && std::abs(corners[1].x - corners[2].x) < eps &&
                   corners[1].x > corners[0].x && corners[3].y > corners[0].y && uvMax.x >= uvMin.x &&
                   uvMax.y >= uvMin.y;
    if (!upright) {
        Canvas::DrawQuad(texture, corners, color, uvMin, uvMax);
        return;
    }
    SDL_Rect dst = PixelRect(corners[0], corners[2]);
    if (!texture) {
        Fill(dst, color);
        return;
    }
    int x0 = static_cast<int>(std::lround(uvMin.x * texture->w)),
        x1 = static_cast<int>(std::lround(uvMax.x * texture->w));
    int y0 = static_cast<int>(std::lround(uvMin.y * texture->h)),
        y1 = static_cast<int>(std::lround(uvMax.y * texture->h));
    Copy(*texture, {x0, y0, x1 - x0, y1 - y0}, dst, color);
}

void SdlCanvas::DrawNineSlice(const Texture* tex, const Affine& m, Rect r, float border, Vector2 uvBorder, Color c) {
    if (!tex || !Upright(m)) {
        Canvas::DrawNineSlice(tex, m, r, border, uvBorder, c);
        return;
    }
    border = std::min({border, r.width / 2, r.height / 2});
    if (tex->roundedRadius > 0) {
        SDL_Rect px = PixelRect(m.Apply(r.Min()), m.Apply(r.Max()));
        DrawRounded(px, static_cast<int>(std::lround(border * m.a * _scale)), c);
        return;
    }
    float xs[4] = {r.x, r.x + border, r.x + r.width - border, r.x + r.width};
    float ys[4] = {r.y, r.y + border, r.y + r.height - border, r.y + r.height};
    float us[4] = {0, uvBorder.x, 1 - uvBorder.x, 1};
    float vs[4] = {1, 1 - uvBorder.y, uvBorder.y, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Vector2 lo = m.Apply({xs[i], ys[j]}), hi = m.Apply({xs[i + 1], ys[j + 1]});
            Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            DrawQuad(tex, corners, c, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
        }
}

Vector2 SdlCanvas::TextureSize(const Texture& t) { return {static_cast<float>(t.w), static_cast<float>(t.h)}; }

TTF_Font* SdlCanvas::Font(FontStyle style, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    auto key = std::make_pair(static_cast<int>(style), pixelSize);
    ++_fontClock;
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        it->second.lastUse = _fontClock;
        return it->second.font;
    }
    // Labels that shrink to fit ask for many sizes; only the recent ones stay open.
    if (_fonts.size() >= kOpenFontCap) {
        auto oldest = std::min_element(_fonts.begin(), _fonts.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        _fonts.erase(oldest);
    }
    const char* name = style == FontStyle::Bold    ? "/fonts/NotoSans-Bold.ttf"
                       : style == FontStyle::Title ? "/fonts/Quicksand-Bold.ttf"
                                                   : "/fonts/NotoSans-Regular.ttf";
    std::string file = _assets + name;
    // Each style's file is read once and every size opened from memory: opening one
    // from disk takes a few hundred small reads and seeks.
    auto bytes = _fontFiles.find(file);
    if (bytes == _fontFiles.end()) {
        std::string why;
        bytes = _fontFiles.emplace(file, ReadFile(file, kDefaultReadLimit, &why)).first;
        if (!bytes->second) Log::Error("cannot read font " + file + ": " + why);
    }
    TTF_Font* f = nullptr;
    if (bytes->second) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->second->data(), static_cast<int>(bytes->second->size()));
        f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (!f) Log::Error("cannot open font " + file + ": " + TTF_GetError());
#ifdef __EMSCRIPTEN__
        // The page draws the outlines as they are: the fonts' hinting programs cost a
        // third of its first frames and change nothing one sees at the canvas's sizes.
        if (f) TTF_SetFontHinting(f, TTF_HINTING_NONE);
#endif
    }
    _fonts[key] = {f, _fontClock};
    return f;
}

SDL_Surface* SdlCanvas::EmojiPicture(const std::u32string& cluster) {
    std::string name = PictureName(cluster, true);
    if (auto it = _emojiPictures.find(name); it != _emojiPictures.end()) return it->second;
    if (_emojiPictureBytes >= kEmojiPictureBytes) {
        for (auto& [n, picture] : _emojiPictures) SDL_FreeSurface(picture);
        _emojiPictures.clear();
        _emojiPictureBytes = 0;
    }
    SDL_Surface* picture = nullptr;
    for (bool keep : {true, false}) {
        std::string file = _assets + "/Emojis/" + PictureName(cluster, keep) + ".webp";
        if ((picture = IMG_Load(file.c_str()))) break;
    }
    if (!picture)
        Log::Error("no picture for the emoji " + name + " in the text");
    else
        _emojiPictureBytes += static_cast<size_t>(picture->pitch) * static_cast<size_t>(picture->h);
    _emojiPictures[name] = picture;
    return picture;
}

std::vector<SdlCanvas::Segment> SdlCanvas::Split(const std::string& utf8) {
    std::vector<Segment> out;
    bool wide = false;
    for (unsigned char ch : utf8)
        if (ch >= 0xE2) {
            wide = true;
            break;
        }  // only code points from U+2000 up can be emoji
    if (!wide) return {{utf8, false}};
    TTF_Font* text = Font(FontStyle::Regular, 32);
    char32_t previous = 0;
    for (char32_t cp : DecodeUtf8(utf8)) {
        bool inEmoji = !out.empty() && out.back().emoji;
        bool joins =
            inEmoji && (IsJoiner(cp) || previous == 0x200D ||
                        (IsRegionalIndicator(cp) && IsRegionalIndicator(previous) && out.back().cluster.size() == 1));
        bool isEmoji =
            joins || cp >= 0x1F000 ||
            (cp >= 0x2000 && (!text || !TTF_GlyphIsProvided32(text, cp)) && EmojiPicture(std::u32string(1, cp)));
        // Each emoji is a segment of its own; letters run on.
        if (!joins && (isEmoji || out.empty() || out.back().emoji)) out.push_back({"", isEmoji});
        out.back().text += EncodeUtf8(cp);
        if (isEmoji) out.back().cluster += cp;
        previous = cp;
    }
    return out;
}

float SdlCanvas::LineHeight(FontStyle style, float size) {
    TTF_Font* f = Font(style, static_cast<int>(std::lround(size)));
    return f ? static_cast<float>(TTF_FontHeight(f)) : size * 1.35f;
}

Vector2 SdlCanvas::MeasureText(FontStyle style, float size, const std::string& utf8) {
    // Split first: it may open the font it checks letters against, and only the font
    // asked for last is sure to stay open.
    std::vector<Segment> segments = Split(utf8);
    TTF_Font* f = Font(style, static_cast<int>(std::lround(size)));
    float lineH = f ? static_cast<float>(TTF_FontHeight(f)) : size * 1.35f;
    float w = 0;
    for (auto& seg : segments) {
        if (seg.emoji) {
            w += size * kEmojiHeight * kEmojiCellWidth;
        } else if (f) {
            int tw = 0, th = 0;
            if (TTF_SizeUTF8(f, seg.text.c_str(), &tw, &th) == 0) w += static_cast<float>(tw);
        }
    }
    return {w, lineH};
}

TexturePtr SdlCanvas::RenderText(FontStyle style, float size, Color color, const std::string& utf8) {
    if (utf8.empty()) return nullptr;
    float pxSize = size * _scale;
    int px = static_cast<int>(std::lround(pxSize));
    std::vector<Segment> segments = Split(utf8);  // before Font(), as in MeasureText
    TTF_Font* f = Font(style, px);
    if (!f) return nullptr;
    int lineH = TTF_FontHeight(f);
    SDL_Color fg{static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                 static_cast<Uint8>(color.b * 255), 255};
    std::vector<SDL_Surface*> parts;
    int totalW = 0;
    for (auto& seg : segments) {
        SDL_Surface* s = nullptr;
        if (seg.emoji) {
            // The shipped picture, scaled to the emoji's place in the line.
            int h = static_cast<int>(std::lround(pxSize * kEmojiHeight));
            int w = std::max(1, static_cast<int>(std::lround(h * kEmojiCellWidth)));
            s = SDL_CreateRGBSurfaceWithFormat(0, w, lineH, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* picture = EmojiPicture(seg.cluster);
            if (s && picture) {
                SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
                SDL_Rect dst{(w - h) / 2, (lineH - h) / 2, h, h};
                SDL_BlitScaled(picture, nullptr, s, &dst);
            }
        } else {
            s = TTF_RenderUTF8_Blended(f, seg.text.c_str(), fg);
        }
        if (s) {
            parts.push_back(s);
            totalW += s->w;
        }
    }
    if (parts.empty() || totalW == 0) {
        for (auto* s : parts) SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, totalW, lineH, 32, SDL_PIXELFORMAT_RGBA32);
    int x = 0;
    for (auto* s : parts) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, 0, s->w, std::min(s->h, lineH)};
        if (line) SDL_BlitSurface(s, nullptr, line, &dst);
        x += s->w;
        SDL_FreeSurface(s);
    }
    if (!line) return nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    return Wrap(SDL_CreateTextureFromSurface(_renderer, line), line);
}

bool SdlCanvas::DrawVerticalGradient(const Vertex* v, int count, const int* indices, int indexCount) {
    // Two triangles of an upright rectangle whose bottom corners share one colour and
    // whose top corners share another: bands of one colour each, filled row by row
    // (what the rasteriser would give, at the cost of a few fills).
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (count != 4 || indexCount != 6 || !std::equal(indices, indices + 6, kQuad)) return false;
    const float eps = 1e-3f;
    if (std::abs(v[0].position.y - v[1].position.y) > eps || std::abs(v[2].position.y - v[3].position.y) > eps ||
        std::abs(v[0].position.x - v[3].position.x) > eps || std::abs(v[1].position.x - v[2].position.x) > eps ||
        v[1].position.x <= v[0].position.x || v[3].position.y <= v[0].position.y || !(v[0].color == v[1].color) ||
        !(v[2].color == v[3].color))
        return false;
    SDL_Rect r = PixelRect(v[0].position, v[2].position);
    if (r.w <= 0 || r.h <= 0) return true;
    const Color bottom = v[0].color, top = v[3].color;
    const float topY = _offsetY + (_viewH - v[3].position.y) * _scale,
                height = (v[3].position.y - v[0].position.y) * _scale;
    int bandStart = r.y;
    SDL_Color bandColour{};
    auto colourAt = [&](int row) {
        float t = std::clamp((row + 0.5f - topY) / height, 0.0f, 1.0f);  // 0 at the top
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        return SDL_Color{Channel(mix(top.r, bottom.r)), Channel(mix(top.g, bottom.g)), Channel(mix(top.b, bottom.b)),
                         Channel(mix(top.a, bottom.a))};
    };
    bandColour = colourAt(r.y);
    for (int row = r.y + 1; row <= r.y + r.h; ++row) {
        SDL_Color c = row < r.y + r.h ? colourAt(row) : SDL_Color{};
        bool same =
            row < r.y + r.h && c.r == bandColour.r && c.g == bandColour.g && c.b == bandColour.b && c.a == bandColour.a;
        if (same) continue;
        Fill({r.x, bandStart, r.w, row - bandStart},
             Color(bandColour.r / 255.0f, bandColour.g / 255.0f, bandColour.b / 255.0f, bandColour.a / 255.0f));
        bandStart = row;
        bandColour = c;
    }
    return true;
}

void SdlCanvas::DrawTriangles(const Texture* texture, const Vertex* v, int count, const int* indices, int indexCount) {
    if (count <= 0 || indexCount <= 0) return;
    if (!texture && DrawVerticalGradient(v, count, indices, indexCount)) return;
    Op op{Op::GEOMETRY, nullptr, {}, {}, {}};
    op.vertices.resize(static_cast<size_t>(count));
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int i = 0; i < count; ++i) {
        const Vertex& s = v[i];
        SDL_FPoint p{_offsetX + s.position.x * _scale, _offsetY + (_viewH - s.position.y) * _scale};
        op.vertices[i] = {
            p, {Channel(s.color.r), Channel(s.color.g), Channel(s.color.b), Channel(s.color.a)}, {s.uv.x, s.uv.y}};
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    op.indices.assign(indices, indices + indexCount);
    int x0 = static_cast<int>(std::floor(minX)) - 1, y0 = static_cast<int>(std::floor(minY)) - 1;
    op.bounds = {x0, y0, static_cast<int>(std::ceil(maxX)) + 1 - x0, static_cast<int>(std::ceil(maxY)) + 1 - y0};
    if (_recording) {
        if (texture) op.texture = const_cast<Texture*>(texture)->shared_from_this();
        _ops.push_back(std::move(op));
    } else {
        op.raw = texture;
        Run(op);
    }
}

}  // namespace engine
