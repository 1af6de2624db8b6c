// The software renderer's own stretch and blends give SDL's bytes: SDL_SoftStretchLinear for
// every part of a stretch, SDL's blit with blending (tinted and faded or not) for a picture
// over a frame, on pictures of clear, opaque and translucent texels, grown, shrunk and
// unevenly scaled.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/display/soft_pixels.h"

namespace soft = engine::display::soft;

namespace {

struct Surface {
  SDL_Surface* s;
  Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  soft::Rows rows() const { return {static_cast<uint32_t*>(s->pixels), s->pitch / 4}; }
};

struct Random {
  uint32_t seed;
  uint32_t next() { return seed = seed * 1664525u + 1013904223u; }
  int below(int n) { return int((next() >> 8) % uint32_t(n)); }
  // A texel: clear, opaque or in between, in about equal shares.
  uint32_t texel() {
    const uint32_t px = next();
    switch (below(3)) {
      case 0: return px & 0x00ffffff;
      case 1: return px | 0xff000000;
      default: return px;
    }
  }
  void fill(const Surface& s) {
    for (int y = 0; y < s.s->h; ++y)
      for (int x = 0; x < s.s->w; ++x) s.rows().row(y)[x] = texel();
  }
};

int differing(const Surface& a, SDL_Rect in, const Surface& b) {
  int n = 0;
  for (int y = 0; y < in.h; ++y)
    for (int x = 0; x < in.w; ++x) n += a.rows().row(in.y + y)[in.x + x] != b.rows().row(y)[x];
  return n;
}

}  // namespace

TEST(SoftPixels, StretchIsSdlsLinearStretchForEveryPart) {
  Random rnd{7};
  struct Case {
    int w, h, toW, toH;
  } fixed[] = {{1266, 760, 1164, 699}, {85, 197, 78, 181}, {1456, 246, 1224, 207}, {2, 2, 40, 3}, {9, 4, 9, 17},
               {300, 2, 7, 5}, {64, 64, 128, 128}, {64, 64, 32, 32}, {5, 7, 4, 7}};
  std::vector<Case> cases(std::begin(fixed), std::end(fixed));
  for (int i = 0; i < 60; ++i) cases.push_back({2 + rnd.below(90), 2 + rnd.below(90), 1 + rnd.below(200), 1 + rnd.below(200)});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " to " << c.toW << " x " << c.toH);
    Surface src(c.w + 5, c.h + 3), want(c.toW, c.toH);
    rnd.fill(src);
    const SDL_Rect from{3, 2, c.w, c.h};
    ASSERT_EQ(SDL_SoftStretchLinear(src.s, &from, want.s, nullptr), 0);
    const SDL_Rect parts[] = {{0, 0, c.toW, c.toH},
                              {c.toW / 2, 0, c.toW - c.toW / 2, c.toH},
                              {0, c.toH / 3, c.toW, c.toH - c.toH / 3},
                              {rnd.below(c.toW), rnd.below(c.toH), 1, 1}};
    for (auto part : parts) {
      part.w = std::min(part.w, c.toW - part.x);
      part.h = std::min(part.h, c.toH - part.y);
      Surface got(part.w, part.h);
      ASSERT_TRUE(soft::stretchLinear(src.rows(), {from.x, from.y, from.w, from.h}, c.toW, c.toH,
                                      {part.x, part.y, part.w, part.h}, got.rows()));
      EXPECT_EQ(differing(want, part, got), 0) << "part " << part.x << "," << part.y << " " << part.w << " x " << part.h;
    }
  }
  // Too narrow a picture is left to SDL.
  Surface one(1, 9), out(4, 4);
  EXPECT_FALSE(soft::stretchLinear(one.rows(), {0, 0, 1, 9}, 4, 4, {0, 0, 4, 4}, out.rows()));
}

TEST(SoftPixels, BlendIsSdlsBlitWithBlendingTintedOrNot) {
  Random rnd{11};
  const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 153}, {255, 255, 255, 3},
                             {255, 128, 64, 255}, {51, 230, 153, 102}, {0, 0, 0, 1}};
  for (const SDL_Color& t : tints)
    for (int w : {1, 3, 4, 5, 17, 64, 333}) {
      SCOPED_TRACE(testing::Message() << "tint " << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a)
                                      << ", " << w << " wide");
      const int h = 9;
      Surface over(w, h), want(w, h), got(w, h);
      rnd.fill(over);
      rnd.fill(want);
      std::memcpy(got.s->pixels, want.s->pixels, size_t(want.s->pitch) * h);
      // Rows all clear and all opaque too, as sprites have them.
      for (int x = 0; x < w; ++x) {
        over.rows().row(1)[x] &= 0x00ffffff;
        over.rows().row(2)[x] |= 0xff000000;
      }
      ASSERT_EQ(SDL_SetSurfaceBlendMode(over.s, SDL_BLENDMODE_BLEND), 0);
      ASSERT_EQ(SDL_SetSurfaceColorMod(over.s, t.r, t.g, t.b), 0);
      ASSERT_EQ(SDL_SetSurfaceAlphaMod(over.s, t.a), 0);
      ASSERT_EQ(SDL_BlitSurface(over.s, nullptr, want.s, nullptr), 0);
      if (t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255) soft::blendOver(over.rows(), got.rows(), w, h);
      else soft::blendTinted(over.rows(), got.rows(), w, h, t.r, t.g, t.b, t.a);
      EXPECT_EQ(differing(want, {0, 0, w, h}, got), 0);
    }
}
