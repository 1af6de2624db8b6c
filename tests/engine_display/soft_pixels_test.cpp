// The software renderer's own stretch, blends, fill and triangles give SDL's bytes:
// SDL_SoftStretchLinear for every part of a stretch, SDL's blit with blending (tinted and
// faded or not) for a picture over a frame, SDL's blended filled rectangle, SDL's textured
// and plain triangles blended and added, on pictures of clear, opaque and translucent texels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/display/soft_pixels.h"

namespace soft = engine::display::soft;

namespace {

// Owns its SDL surface and frees it in the destructor. Copying is deleted because two copies would
// free the same surface.
struct Surface {
  SDL_Surface* s;
  Surface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  // SDL gives the pitch in bytes while Rows counts in pixels of four bytes, hence the division.
  // The result only points into the surface, so it must not outlive it.
  soft::Rows rows() const { return {static_cast<uint32_t*>(s->pixels), s->pitch / 4}; }
};

// A linear congruential generator that wraps at 32 bits. Each test starts from a fixed seed, so a
// failing case comes out the same on the next run, as long as the order of the draws is kept.
struct Random {
  uint32_t seed;
  uint32_t next() { return seed = seed * 1664525u + 1013904223u; }
  // The low bits of such a generator repeat quickly (the lowest simply alternates), so they are
  // shifted out before the remainder is taken. n must be above 0.
  int below(int n) { return int((next() >> 8) % uint32_t(n)); }
  // A texel: clear, opaque or in between, in about equal shares.
  uint32_t texel() {
    // The colour is drawn before the kind, so the two come from separate steps of the generator.
    const uint32_t px = next();
    switch (below(3)) {
      // Only the alpha is cleared. The colour bits stay random, so a blend that let a clear
      // texel's colour through would show up.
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

// The rectangle applies to a alone; b is read from its own top left corner and must be at least as
// large as the rectangle. This lets a part drawn on its own be compared with its place in the
// whole.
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
  // Source sides run from 2 to 91 and target sides from 1 to 200, so both shrinking and enlarging
  // come up. Sources start at 2 because a narrower one is refused, as checked at the end.
  for (int i = 0; i < 60; ++i) cases.push_back({2 + rnd.below(90), 2 + rnd.below(90), 1 + rnd.below(200), 1 + rnd.below(200)});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " to " << c.toW << " x " << c.toH);
    // The source rectangle sits at (3, 2) inside a larger surface, with random texels on all four
    // sides, so reading past its edge would change the result.
    Surface src(c.w + 5, c.h + 3), want(c.toW, c.toH);
    rnd.fill(src);
    const SDL_Rect from{3, 2, c.w, c.h};
    ASSERT_EQ(SDL_SoftStretchLinear(src.s, &from, want.s, nullptr), 0);
    // The whole, the right half, the lower two thirds and a single pixel. Each has to match the
    // same area of SDL's full stretch, so starting part way must not shift the sampling.
    const SDL_Rect parts[] = {{0, 0, c.toW, c.toH},
                              {c.toW / 2, 0, c.toW - c.toW / 2, c.toH},
                              {0, c.toH / 3, c.toW, c.toH - c.toH / 3},
                              {rnd.below(c.toW), rnd.below(c.toH), 1, 1}};
    for (auto part : parts) {
      part.w = std::min(part.w, c.toW - part.x);
      part.h = std::min(part.h, c.toH - part.y);
      Surface got(part.w, part.h);
      // The part is given in coordinates of the full stretched picture, but got holds just that
      // part, with the part's corner at its 0, 0.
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
      // Both start from the same random background. The surfaces have equal size and format, so
      // their pitches agree and one copy covers the rows.
      std::memcpy(got.s->pixels, want.s->pixels, size_t(want.s->pitch) * h);
      // Rows all clear and all opaque too, as sprites have them.
      for (int x = 0; x < w; ++x) {
        over.rows().row(1)[x] &= 0x00ffffff;
        over.rows().row(2)[x] |= 0xff000000;
      }
      ASSERT_EQ(SDL_SetSurfaceBlendMode(over.s, SDL_BLENDMODE_BLEND), 0);
      // SDL keeps the tint and the fade on the source surface and applies them during the blit,
      // while the soft functions take them as arguments.
      ASSERT_EQ(SDL_SetSurfaceColorMod(over.s, t.r, t.g, t.b), 0);
      ASSERT_EQ(SDL_SetSurfaceAlphaMod(over.s, t.a), 0);
      ASSERT_EQ(SDL_BlitSurface(over.s, nullptr, want.s, nullptr), 0);
      // blendOver takes no tint, so it stands only for full white at full alpha; the other tints
      // go through blendTinted.
      if (t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255) soft::blendOver(over.rows(), got.rows(), w, h);
      else soft::blendTinted(over.rows(), got.rows(), w, h, t.r, t.g, t.b, t.a);
      EXPECT_EQ(differing(want, {0, 0, w, h}, got), 0);
    }
}

TEST(SoftPixels, FillIsSdlsFilledRectangleWithBlending) {
  Random rnd{13};
  // Faint (the KO's fading flash, the touch areas), half, nearly opaque; white, black, colours.
  const SDL_Color colours[] = {{255, 255, 255, 14}, {255, 255, 255, 1}, {0, 0, 0, 3},       {0, 0, 0, 128},
                               {250, 17, 128, 77},  {3, 200, 99, 254},  {255, 255, 255, 0}, {128, 128, 128, 200}};
  for (const SDL_Color& c : colours)
    for (int w : {1, 3, 4, 7, 16, 61}) {
      SCOPED_TRACE(testing::Message() << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << ","
                                      << int(c.a) << ", " << w << " wide");
      const int h = 5;
      // One pixel of random border on each side, so a fill that ran over its rectangle would be
      // noticed.
      Surface want(w + 2, h + 2), got(w + 2, h + 2);
      rnd.fill(want);
      std::memcpy(got.s->pixels, want.s->pixels, size_t(want.s->pitch) * (h + 2));
      SDL_Renderer* ren = SDL_CreateSoftwareRenderer(want.s);
      ASSERT_TRUE(ren);
      const SDL_Rect r{1, 1, w, h};
      ASSERT_EQ(SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND), 0);
      ASSERT_EQ(SDL_SetRenderDrawColor(ren, c.r, c.g, c.b, c.a), 0);
      ASSERT_EQ(SDL_RenderFillRect(ren, &r), 0);
      // SDL queues its draws, so they have to be carried out before the renderer goes and the
      // surface is compared.
      SDL_RenderFlush(ren);
      SDL_DestroyRenderer(ren);
      // Starts at pixel (1, 1) but keeps the pitch of the bordered surface, so each step down
      // lands in the same column of the next row.
      soft::fillBlend({got.rows().row(1) + 1, got.rows().pitch}, w, h, c.r, c.g, c.b, c.a);
      // The border around the rectangle is left as it was on both.
      EXPECT_EQ(differing(want, {0, 0, w + 2, h + 2}, got), 0);
    }
}

namespace {

// A corner as the renderer hands it on: whole pixels doubled, whole texels, both cut toward
// zero as SDL cuts them.
soft::Corner cornerOf(const SDL_Vertex& v, int texW, int texH) {
  // The cut comes before the doubling: 10.2 becomes 20, and -30.5 becomes -60, not -61. On a
  // texture 13 wide, u = 0.5 gives texel 6 and u = 1 gives 13, one past the last, which the
  // triangle code has to cope with.
  return {int(v.position.x) * 2, int(v.position.y) * 2, int(v.tex_coord.x * float(texW)), int(v.tex_coord.y * float(texH))};
}

}  // namespace

TEST(SoftPixels, TrianglesAreSdlsTexturedTrianglesAnywhereAndInAnyPartOfTheOutput) {
  Random rnd{17};
  constexpr int kW = 90, kH = 60;
  struct Case {
    const char* what;
    float xy[6];
    float uv[6];
  };
  // Turned both ways, thin, a fan's slice, corners on pixel edges and centres, across the
  // output's edges, the picture's far edges (u or v of 1), one texel stretched over many.
  const Case fixed[] = {
      {"clockwise", {10.2f, 5.7f, 70.9f, 12.1f, 30.4f, 50.8f}, {0, 0, 1, 0, 0.5f, 1}},
      {"anticlockwise", {10.2f, 5.7f, 30.4f, 50.8f, 70.9f, 12.1f}, {0, 0, 0.5f, 1, 1, 0}},
      {"on whole pixels", {0, 0, 40, 0, 0, 40}, {0, 0, 1, 0, 0, 1}},
      {"on pixel centres", {0.5f, 0.5f, 40.5f, 0.5f, 40.5f, 40.5f}, {0, 0, 1, 0, 1, 1}},
      {"a sliver", {5, 5, 85, 6, 5, 7}, {0, 0, 1, 1, 0, 1}},
      {"across the edges", {-30.5f, -12, 120, 20, 10, 90}, {0.1f, 0.2f, 0.9f, 0.3f, 0.4f, 1}},
      {"one texel", {20, 20, 60, 22, 30, 55}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
      {"upside down", {44, 58, 4, 3, 88, 10}, {1, 1, 0, 0, 1, 0}},
  };
  std::vector<Case> cases(std::begin(fixed), std::end(fixed));
  for (int i = 0; i < 40; ++i) {
    Case c{"random", {}, {}};
    for (int k = 0; k < 3; ++k) {
      // x runs from -15 to just under 105 and y from -15 to just under 75, so corners can fall up
      // to about 15 pixels outside the 90 x 60 output on any side. The texture coordinates include
      // both 0 and 1.
      c.xy[2 * k] = -15 + float(rnd.below(12000)) / 100.f;
      c.xy[2 * k + 1] = -15 + float(rnd.below(9000)) / 100.f;
      c.uv[2 * k] = float(rnd.below(101)) / 100.f;
      c.uv[2 * k + 1] = float(rnd.below(101)) / 100.f;
    }
    cases.push_back(c);
  }
  const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 204}, {255, 128, 64, 255}, {40, 220, 90, 3}};
  // The pixels read: everything, a box inside, a box across the triangle's edge.
  const SDL_Rect parts[] = {{0, 0, kW, kH}, {20, 10, 45, 30}, {0, 30, 17, 30}};
  Surface texels(13, 11);
  rnd.fill(texels);
  // The 48 triangles are each drawn plain and textured, blended and added, in 4 tints and 3 parts,
  // which makes 2304 comparisons.
  for (const Case& c : cases)
    for (const bool plain : {false, true})
      for (const bool add : {false, true})
        for (const SDL_Color& t : tints)
          for (const SDL_Rect& part : parts) {
            SCOPED_TRACE(testing::Message() << c.what << " " << c.xy[0] << "," << c.xy[1] << " " << c.xy[2] << ","
                                            << c.xy[3] << " " << c.xy[4] << "," << c.xy[5] << (plain ? ", plain" : "")
                                            << (add ? ", added" : ", blended") << ", tint " << int(t.r) << ","
                                            << int(t.g) << "," << int(t.b) << "," << int(t.a) << ", part " << part.x
                                            << "," << part.y << " " << part.w << " x " << part.h);
            // SDL draws into want and the soft code into got, while before keeps the shared
            // background, to show what must stay untouched outside the part.
            Surface want(kW, kH), got(kW, kH), before(kW, kH);
            rnd.fill(want);
            std::memcpy(got.s->pixels, want.s->pixels, size_t(want.s->pitch) * kH);
            std::memcpy(before.s->pixels, want.s->pixels, size_t(want.s->pitch) * kH);
            SDL_Renderer* ren = SDL_CreateSoftwareRenderer(want.s);
            ASSERT_TRUE(ren);
            // SDL's side of a plain triangle is a single white texel, coloured by the vertices;
            // the soft code is given no texture instead. The 4 passed as pitch below is the one
            // pixel's size in bytes.
            SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, plain ? 1 : 13,
                                                 plain ? 1 : 11);
            const uint32_t white = 0xffffffff;
            ASSERT_EQ(plain ? SDL_UpdateTexture(tex, nullptr, &white, 4) : SDL_UpdateTexture(tex, nullptr, texels.s->pixels, texels.s->pitch), 0);
            ASSERT_EQ(SDL_SetTextureBlendMode(tex, add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND), 0);
            SDL_Vertex v[3];
            for (int k = 0; k < 3; ++k)
              v[k] = SDL_Vertex{{c.xy[2 * k], c.xy[2 * k + 1]}, t, {plain ? 0.5f : c.uv[2 * k], plain ? 0.5f : c.uv[2 * k + 1]}};
            ASSERT_EQ(SDL_RenderGeometry(ren, tex, v, 3, nullptr, 0), 0);
            // Carries out the queued triangle while its texture and renderer still exist.
            SDL_RenderFlush(ren);
            SDL_DestroyTexture(tex);
            SDL_DestroyRenderer(ren);
            const soft::Corner corners[3] = {cornerOf(v[0], plain ? 1 : 13, plain ? 1 : 11),
                                             cornerOf(v[1], plain ? 1 : 13, plain ? 1 : 11),
                                             cornerOf(v[2], plain ? 1 : 13, plain ? 1 : 11)};
            // This has to hold before blitTriangle may be compared with SDL; corners that fail it
            // are left to SDL, as the last test shows.
            ASSERT_TRUE(soft::fitsSdlArithmetic(corners));
            const soft::Rows texRows = texels.rows();
            // Here got is the full output and the part only limits what is drawn, unlike the
            // stretch test, where the target holds the part alone.
            soft::blitTriangle(plain ? nullptr : &texRows, corners, got.rows(), {part.x, part.y, part.w, part.h}, t.r,
                               t.g, t.b, t.a, add ? soft::Blend::Add : soft::Blend::Over);
            // Inside the part the pixels are SDL's; outside it nothing was drawn.
            int inside = 0, outside = 0;
            for (int y = 0; y < kH; ++y)
              for (int x = 0; x < kW; ++x) {
                const bool in = x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h;
                // Inside the part SDL's picture is the measure. Outside it SDL may have drawn as
                // well, so there the saved background is used.
                if (in) inside += want.rows().row(y)[x] != got.rows().row(y)[x];
                else outside += before.rows().row(y)[x] != got.rows().row(y)[x];
              }
            EXPECT_EQ(inside, 0);
            EXPECT_EQ(outside, 0);
          }
}

TEST(SoftPixels, TrianglesBeyondSdlsIntegersAreLeftToSdl) {
  const soft::Corner near[3] = {{0, 0, 0, 0}, {200, 0, 10, 0}, {0, 200, 0, 10}};
  EXPECT_TRUE(soft::fitsSdlArithmetic(near));
  // Far off the output, or a texel coordinate whose product with the area passes 32 bits.
  const soft::Corner far[3] = {{-20000, 0, 0, 0}, {200, 0, 10, 0}, {0, 200, 0, 10}};
  EXPECT_FALSE(soft::fitsSdlArithmetic(far));
  // Here the product is what fails: 8000 x 8000 x 2000 is 128 billion, far past 32 bits.
  const soft::Corner wide[3] = {{0, 0, 0, 0}, {8000, 0, 2000, 0}, {0, 8000, 2000, 2000}};
  EXPECT_FALSE(soft::fitsSdlArithmetic(wide));
}
