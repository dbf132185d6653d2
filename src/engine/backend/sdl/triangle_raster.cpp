#include "engine/backend/sdl/triangle_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

using Bytes16 = Uint8 __attribute__((vector_size(16)));
using WideBytes = Uint16 __attribute__((vector_size(32)));

// x / 255 rounded down as SDL's integer division gives it, for every x <= 255 * 255.
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// 16 bytes of pixels (four of 32 bits; fewer at the end of a row) blended with a
// fill: each byte becomes (inva * byte) / 255 + add, kept where `keep` says,
// computed in 16-bit lanes.
template <bool kWhole>
inline void BlendBytes(Uint8* p, int n, Uint16 inva, const WideBytes& add, const WideBytes& keep) {
    Bytes16 in{};
    std::memcpy(&in, p, kWhole ? 16 : n);
    WideBytes w = __builtin_convertvector(in, WideBytes) * inva;
    w = (((w + 1 + (w >> 8)) >> 8) + add) & keep;
    Bytes16 out = __builtin_convertvector(w, Bytes16);
    std::memcpy(p, &out, kWhole ? 16 : n);
}

struct Corner {
    float x, y, u, v;  // output pixels; texels
};

// One side of a triangle that is not level, top end first: at the rows it spans it
// bounds the triangle's pixels on the left or on the right.
struct Side {
    float topX, topY, bottomY, dxdy;
    bool left;
};

// Positions far off the output are held to where the arithmetic stays exact enough.
float Held(float f) { return std::clamp(f, -1e6f, 1e6f); }

// Whether every texel of the region is the same; its value then.
bool Uniform(const RasterSource& s, int x0, int y0, int x1, int y1, Uint32& value) {
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 256) return false;
    std::memcpy(&value, s.pixels + y0 * s.pitch + x0 * 4, 4);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Uint32 texel;
            std::memcpy(&texel, s.pixels + y * s.pitch + x * 4, 4);
            if (texel != value) return false;
        }
    return true;
}

void FillSpan(Uint8* row, int count, SDL_Color c, bool withAlpha) {
    if (c.a == 0 || count <= 0) return;
    if (c.a != 255) {
        BlendSpan(row, count * 4, c, withAlpha);
        return;
    }
    const Uint8 pixel[4] = {c.b, c.g, c.r, static_cast<Uint8>(withAlpha ? 255 : 0)};
    Uint32 value;
    std::memcpy(&value, pixel, 4);
    for (int i = 0; i < count; ++i) std::memcpy(row + i * 4, &value, 4);
}

void Triangle(const RasterTarget& t, const RasterSource* s, Corner p[3], SDL_Color c) {
    const float det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    if (!(std::abs(det) > 1e-6f)) return;
    const float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const int rowFirst = std::max(t.clip.y, static_cast<int>(std::ceil(minY - 0.5f)));
    const int rowEnd = std::min(t.clip.y + t.clip.h, static_cast<int>(std::ceil(maxY - 0.5f)));
    if (rowFirst >= rowEnd) return;

    // Each side from its upper end, so that two triangles sharing it compute the same
    // bound from the same numbers: left for one, right for the other.
    Side sides[3];
    int sideCount = 0;
    for (int i = 0; i < 3; ++i) {
        Corner a = p[i], b = p[(i + 1) % 3];
        const Corner& other = p[(i + 2) % 3];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        const float cross = (b.x - a.x) * (other.y - a.y) - (b.y - a.y) * (other.x - a.x);
        sides[sideCount++] = {a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), cross < 0};
    }

    // Texture coordinates across the triangle, in texels: a plane over x and y.
    float du = 0, dv = 0, dyu = 0, dyv = 0, u0 = 0, v0 = 0;
    SDL_Color flat = c;
    bool sampled = false;
    if (s) {
        const float u[3] = {p[0].u * s->w, p[1].u * s->w, p[2].u * s->w};
        const float v[3] = {p[0].v * s->h, p[1].v * s->h, p[2].v * s->h};
        du = ((u[1] - u[0]) * (p[2].y - p[0].y) - (u[2] - u[0]) * (p[1].y - p[0].y)) / det;
        dyu = ((u[2] - u[0]) * (p[1].x - p[0].x) - (u[1] - u[0]) * (p[2].x - p[0].x)) / det;
        dv = ((v[1] - v[0]) * (p[2].y - p[0].y) - (v[2] - v[0]) * (p[1].y - p[0].y)) / det;
        dyv = ((v[2] - v[0]) * (p[1].x - p[0].x) - (v[1] - v[0]) * (p[2].x - p[0].x)) / det;
        u0 = u[0] - du * p[0].x - dyu * p[0].y;
        v0 = v[0] - dv * p[0].x - dyv * p[0].y;
        // A triangle over texels that are all alike (the middle of a nine-slice) is a fill.
        auto texel = [](float f, int size) { return std::clamp(static_cast<int>(std::floor(f)), 0, size - 1); };
        const int x0 = texel(std::min({u[0], u[1], u[2]}), s->w), y0 = texel(std::min({v[0], v[1], v[2]}), s->h);
        const int x1 = std::max(x0, texel(std::ceil(std::max({u[0], u[1], u[2]})) - 1, s->w));
        const int y1 = std::max(y0, texel(std::ceil(std::max({v[0], v[1], v[2]})) - 1, s->h));
        Uint32 value;
        if (Uniform(*s, x0, y0, x1, y1, value)) {
            Uint8 rgba[4];
            std::memcpy(rgba, &value, 4);
            flat = {static_cast<Uint8>(Div255(rgba[0] * c.r)), static_cast<Uint8>(Div255(rgba[1] * c.g)),
                    static_cast<Uint8>(Div255(rgba[2] * c.b)), static_cast<Uint8>(Div255(rgba[3] * c.a))};
        } else {
            sampled = true;
        }
    }

    const float inf = std::numeric_limits<float>::infinity();
    const int clipEnd = t.clip.x + t.clip.w;
    for (int py = rowFirst; py < rowEnd; ++py) {
        const float cy = static_cast<float>(py) + 0.5f;
        float xl = -inf, xr = inf;
        for (int i = 0; i < sideCount; ++i) {
            const Side& e = sides[i];
            if (cy < e.topY || cy > e.bottomY) continue;
            const float x = e.topX + (cy - e.topY) * e.dxdy;
            if (e.left)
                xl = std::max(xl, x);
            else
                xr = std::min(xr, x);
        }
        if (xl == -inf || xr == inf) continue;
        const int px0 = std::max(t.clip.x, static_cast<int>(std::ceil(Held(xl) - 0.5f)));
        const int px1 = std::min(clipEnd, static_cast<int>(std::ceil(Held(xr) - 0.5f)));
        if (px0 >= px1) continue;
        Uint8* row = t.pixels + py * t.pitch;
        if (!sampled) {
            FillSpan(row + px0 * 4, px1 - px0, flat, t.withAlpha);
            continue;
        }
        float u = u0 + du * (static_cast<float>(px0) + 0.5f) + dyu * cy;
        float v = v0 + dv * (static_cast<float>(px0) + 0.5f) + dyv * cy;
        for (int px = px0; px < px1; ++px, u += du, v += dv) {
            const int tx = std::clamp(static_cast<int>(u), 0, s->w - 1);
            const int ty = std::clamp(static_cast<int>(v), 0, s->h - 1);
            const Uint8* texel = s->pixels + ty * s->pitch + tx * 4;
            const unsigned a = c.a == 255 ? texel[3] : Div255(texel[3] * c.a);
            if (a == 0) continue;
            const unsigned r = Div255(texel[0] * c.r), g = Div255(texel[1] * c.g), b = Div255(texel[2] * c.b);
            Uint8* d = row + px * 4;
            if (a == 255) {
                d[0] = static_cast<Uint8>(b);
                d[1] = static_cast<Uint8>(g);
                d[2] = static_cast<Uint8>(r);
                d[3] = t.withAlpha ? 255 : 0;
            } else {
                const unsigned ia = 255 - a;
                d[0] = static_cast<Uint8>(Div255(b * a + d[0] * ia));
                d[1] = static_cast<Uint8>(Div255(g * a + d[1] * ia));
                d[2] = static_cast<Uint8>(Div255(r * a + d[2] * ia));
                d[3] = t.withAlpha ? static_cast<Uint8>(a + Div255(d[3] * ia)) : 0;
            }
        }
    }
}

}  // namespace

bool CanRasterInto(const SDL_Surface* surface) {
    return surface && surface->pixels &&
           (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888);
}

void BlendSpan(Uint8* row, int bytes, SDL_Color c, bool withAlpha) {
    // SDL's blend of a fill: the colour premultiplied, then per channel
    // out = (255 - a) * in / 255 + colour. Four pixels at a time, each channel widened
    // to 16 bits; the bytes of a pixel in memory are blue, green, red and alpha (32-bit
    // RGB keeps 0 in the last).
    const Uint16 a = c.a, inva = 255 - a;
    const Uint16 pixel[4] = {static_cast<Uint16>(c.b * a / 255), static_cast<Uint16>(c.g * a / 255),
                             static_cast<Uint16>(c.r * a / 255), withAlpha ? a : Uint16(0)};
    WideBytes add, keep;
    for (int i = 0; i < 16; ++i) {
        add[i] = pixel[i % 4];
        keep[i] = (i % 4 == 3 && !withAlpha) ? 0 : 0xFFFF;
    }
    int i = 0;
    for (; i + 16 <= bytes; i += 16) BlendBytes<true>(row + i, 16, inva, add, keep);
    if (i < bytes) BlendBytes<false>(row + i, bytes - i, inva, add, keep);
}

void RasterTriangles(const RasterTarget& target, const RasterSource* source, const SDL_Vertex* vertices,
                     const int* indices, int indexCount, SDL_Color colour) {
    if (target.clip.w <= 0 || target.clip.h <= 0) return;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        Corner p[3];
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& v = vertices[indices[i + k]];
            p[k] = {Held(v.position.x), Held(v.position.y), v.tex_coord.x, v.tex_coord.y};
        }
        Triangle(target, source, p, colour);
    }
}

}  // namespace engine
