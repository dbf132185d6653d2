#pragma once
// Triangles and see-through fills drawn straight into the pixels of a 32-bit surface
// (a software renderer's target), with SDL's arithmetic: a colour modulates the
// texture, then blends over what is there (out = src * a + dst * (255 - a), / 255).
// Textures are sampled at the nearest texel, as SDL's software renderer does.
//
// A pixel belongs to a triangle when its centre lies inside; a centre on an edge two
// triangles share goes to exactly one of them, so a mesh blends each pixel once.
#include <SDL.h>

namespace engine {

// The pixels drawn into: ARGB8888 (blue, green, red, alpha in memory) or RGB888 (the
// last byte kept 0). Only `clip` is written.
struct RasterTarget {
    Uint8* pixels;
    int pitch;
    bool withAlpha;
    SDL_Rect clip;
};

// A texture's pixels as RGBA32 (red, green, blue, alpha in memory).
struct RasterSource {
    const Uint8* pixels;
    int pitch;
    int w, h;
};

// Whether RasterTarget can take the surface's pixel layout.
bool CanRasterInto(const SDL_Surface* surface);

// One colour blended over `bytes` bytes of a row (four to a pixel).
void BlendSpan(Uint8* row, int bytes, SDL_Color colour, bool withAlpha);

// The triangles of `indices` (in threes) over `vertices` in output pixels, the
// texture (null: flat colour) modulated by `colour`.
void RasterTriangles(const RasterTarget& target, const RasterSource* source, const SDL_Vertex* vertices,
                     const int* indices, int indexCount, SDL_Color colour);

}  // namespace engine
