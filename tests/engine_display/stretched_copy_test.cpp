// Scaled pictures on the software renderer are stretched once and the stretch kept for the
// frames that draw them at the same size. Every frame must stay what SDL's own software
// renderer draws for the same copies, byte for byte: a bare SDL renderer draws the reference.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/stage.h"
#include "support/test_support.h"

using namespace engine::display;

namespace {

constexpr int kW = 960, kH = 640;

// Colours that change texel to texel; clear, half and full alpha unless `opaque`.
PixelBuffer detailed(int w, int h, bool opaque, int seed) {
  PixelBuffer px;
  px.width = w;
  px.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = opaque ? 255 : (x + seed) % 7 == 3 ? 0 : (y % 5 == 1 ? 128 : 255);
      px.argb.push_back(a << 24 | uint32_t((x * 23 + seed) % 256) << 16 | uint32_t(y * 41 % 256) << 8 |
                        uint32_t((x ^ y) * 9 % 256));
    }
  return px;
}

uint8_t channel(double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

// One picture drawn at a whole-pixel place and size, optionally inside a clipping box.
struct Draw {
  int picture;  // 0: translucent 24 x 16, 1: opaque 24 x 16, 2: translucent 40 x 30
  int x, y;
  double xScale, yScale;
  double alpha = 1;
  Color tint{1, 1, 1, 1};
  bool inBox = false;  // inside the box at (600, 300), 100 x 60, which clips it
};

constexpr SDL_Rect kBox{600, 300, 100, 60};

struct Pictures {
  std::vector<PixelBuffer> pixels = {detailed(24, 16, false, 0), detailed(24, 16, true, 3), detailed(40, 30, false, 5)};
  std::vector<std::filesystem::path> files;
  explicit Pictures(const std::filesystem::path& dir) {
    for (size_t i = 0; i < pixels.size(); ++i) {
      files.push_back(dir / ("picture" + std::to_string(i) + ".png"));
      EXPECT_TRUE(savePixels(pixels[i], files.back()));
    }
  }
  bool opaque(int i) const { return i == 1; }
};

// The engine's scene for the draws: images anchored at their top-left corner.
struct EngineScene {
  Stage stage{createSurfaceRenderer(kW, kH), testsupport::resources()};
  std::vector<std::shared_ptr<Image>> images;
  EngineScene(const Pictures& pics, const std::vector<Draw>& draws) {
    auto box = Container::create(kBox.w, kBox.h);
    box->anchorX = box->anchorY = 0;
    box->x = kBox.x;
    box->y = kBox.y;
    for (const auto& d : draws) {
      auto img = Image::create(stage.textures(), pics.files[size_t(d.picture)]);
      img->anchorX = img->anchorY = 0;
      img->x = d.inBox ? d.x - kBox.x : d.x;
      img->y = d.inBox ? d.y - kBox.y : d.y;
      img->xScale = d.xScale;
      img->yScale = d.yScale;
      img->alpha = d.alpha;
      img->fill = d.tint;
      (d.inBox ? static_cast<Group&>(*box) : *stage.root()).insert(img);
      images.push_back(img);
    }
    stage.root()->insert(box);
  }
};

// The same copies through SDL's software renderer alone, one call each.
PixelBuffer bareFrame(const Pictures& pics, const std::vector<Draw>& draws) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ren = SDL_CreateSoftwareRenderer(out);
  std::vector<SDL_Texture*> textures;
  for (const auto& px : pics.pixels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.argb.data()), px.width, px.height,
                                                        32, px.width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(ren, s);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures.push_back(t);
    SDL_FreeSurface(s);
  }
  SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
  SDL_RenderClear(ren);
  const SDL_Rect screen{0, 0, kW, kH};
  auto draw = [&](const Draw& d) {
    const auto& px = pics.pixels[size_t(d.picture)];
    SDL_Texture* t = textures[size_t(d.picture)];
    const SDL_Color c{channel(d.tint.r), channel(d.tint.g), channel(d.tint.b), channel(d.tint.a * d.alpha)};
    SDL_SetTextureBlendMode(t, pics.opaque(d.picture) && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    // Every size here is a whole number of pixels.
    const SDL_Rect dst{d.x, d.y, int(std::lround(px.width * d.xScale)), int(std::lround(px.height * d.yScale))};
    SDL_RenderCopy(ren, t, nullptr, &dst);
  };
  SDL_RenderSetClipRect(ren, &screen);
  for (const auto& d : draws)
    if (!d.inBox) draw(d);
  SDL_RenderSetClipRect(ren, &kBox);
  for (const auto& d : draws)
    if (d.inBox) draw(d);
  SDL_RenderSetClipRect(ren, nullptr);
  SDL_RenderFlush(ren);
  PixelBuffer frame;
  frame.width = kW;
  frame.height = kH;
  frame.argb.resize(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    std::memcpy(&frame.argb[size_t(y) * kW], static_cast<const uint8_t*>(out->pixels) + size_t(y) * size_t(out->pitch),
                size_t(kW) * 4);
  for (auto* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(ren);
  SDL_FreeSurface(out);
  return frame;
}

int pixelsDiffering(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.argb.size(); ++i) n += a.argb[i] != b.argb[i];
  return n;
}

}  // namespace

TEST(StretchedCopies, EveryFrameIsWhatSdlDrawsForTheSameCopies) {
  const auto dir = testsupport::freshDir();
  Pictures pics(dir);
  // Each draw names what it is; the engine draws every row as its own images, back to front.
  std::vector<Draw> draws = {
      {0, 20, 20, 1.5, 1.5},                                  // grown, blended
      {0, 80, 20, 0.75, 0.75},                                // shrunk
      {2, 120, 20, 2.25, 1.5},                                // grown unevenly, another size of picture
      {1, 240, 20, 2.5, 1.5},                                 // opaque: copied without blending
      {1, 320, 20, 1.5, 2.5, 0.6},                            // opaque but faded: blended
      {0, 400, 20, 1.75, 1.5, 1, {1, 0.5, 0.25, 1}},          // tinted
      {2, 500, 20, 1.5, 1.5, 0.4, {0.2, 0.9, 0.6, 1}},        // tinted and faded
      {0, 30, 30, 1.5, 1.5},                                  // over an earlier one
      {0, -10, -6, 1.5, 1.5},                                 // across the top-left corner
      {1, 930, 620, 2.5, 2.5},                                // across the bottom-right corner
      {2, -30, 300, 1.25, 1.5},                               // across the left edge
      {0, 610, 310, 1.5, 1.5, 1, {1, 1, 1, 1}, true},         // inside a clipping box
      {2, 670, 330, 1.5, 1.5, 1, {1, 1, 1, 1}, true},         // across the box's edge
      {0, 720, 320, 1.5, 1.5, 1, {1, 1, 1, 1}, true},         // wholly outside the box
      {0, 700, 200, 1, 1},                                    // at its own size
  };
  EngineScene scene(pics, draws);
  const PixelBuffer want = bareFrame(pics, draws);
  // The first frame stretches, the second draws the kept stretches.
  for (int frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE(frame);
    auto got = scene.stage.readScreen();
    ASSERT_TRUE(got);
    EXPECT_EQ(pixelsDiffering(*got, want), 0);
  }
  // New sizes: the kept stretches of the old ones must not show.
  draws[0].xScale = draws[0].yScale = 2;
  draws[3].yScale = 1.25;
  draws[8].xScale = 2;
  for (size_t i : {0, 3, 8}) {
    scene.images[i]->xScale = draws[i].xScale;
    scene.images[i]->yScale = draws[i].yScale;
  }
  auto got = scene.stage.readScreen();
  ASSERT_TRUE(got);
  EXPECT_EQ(pixelsDiffering(*got, bareFrame(pics, draws)), 0);
  EXPECT_TRUE(savePixels(*got, testsupport::pictureDir() / "stretched.png"));
}
