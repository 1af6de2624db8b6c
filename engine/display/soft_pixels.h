#pragma once
// Two of SDL's software drawing steps done on the software renderer's own terms, each giving
// SDL's bytes exactly: the linear stretch of a picture (SDL_SoftStretchLinear, as its SSE2
// code computes it), for only the part of the destination that shows, and the per-pixel alpha
// blend of an untinted ARGB picture over the frame. The renderer checks once that they agree
// with the SDL it runs on, and draws through SDL where they do not.
#include <cstdint>

namespace engine::display::soft {

// ARGB8888 words in memory, `pitch` words from one row to the next.
struct Rows {
  uint32_t* px = nullptr;
  int pitch = 0;
  uint32_t* row(int y) const { return px + int64_t(y) * pitch; }
};

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};

// The pixels `part` (in the destination's coordinates, inside 0..toW x 0..toH) of the picture
// `from` (a w x h rectangle at `src`) stretched to toW x toH, written to `out` from its first
// row. False, writing nothing, for pictures narrower or lower than 2 texels.
bool stretchLinear(const Rows& src, Area from, int toW, int toH, Area part, const Rows& out);

// src over dst, w x h pixels: SDL's blend of a picture with alpha, untinted (clear texels
// leave the frame, opaque ones replace it).
void blendOver(const Rows& src, const Rows& dst, int w, int h);

// The same with a tint and an alpha (0..255 each): SDL's blend of a modulated picture.
void blendTinted(const Rows& src, const Rows& dst, int w, int h, uint32_t r, uint32_t g, uint32_t b, uint32_t a);

// The same tinted picture added to the frame: SDL's additive blit of a modulated picture
// (the colour weighed by its alpha, each channel capped at 255, the frame's alpha kept).
void addTinted(const Rows& src, const Rows& dst, int w, int h, uint32_t r, uint32_t g, uint32_t b, uint32_t a);

// One colour (0..255 each) blended over w x h pixels: SDL's filled rectangle with blending.
void fillBlend(const Rows& dst, int w, int h, uint32_t r, uint32_t g, uint32_t b, uint32_t a);

// A triangle's corner as SDL's software renderer takes it: on the output in half pixels
// (whole pixels, doubled), on the picture in whole texels.
struct Corner {
  int x = 0, y = 0;
  int u = 0, v = 0;
};
enum class Blend { Over, Add };

// False for corners so far out that SDL's 32-bit arithmetic would overflow: SDL draws those.
bool fitsSdlArithmetic(const Corner corners[3]);

// One triangle of a picture (null: a single white texel), tinted r, g, b, a (0..255 each),
// onto `dst`, only within `bounds`: SDL's textured triangle with blending or adding. The
// pixels inside come out alike whatever the bounds, as SDL's do. Only for corners that pass
// fitsSdlArithmetic.
void blitTriangle(const Rows* src, const Corner corners[3], const Rows& dst, Area bounds, uint32_t r, uint32_t g,
                  uint32_t b, uint32_t a, Blend mode);

}  // namespace engine::display::soft
