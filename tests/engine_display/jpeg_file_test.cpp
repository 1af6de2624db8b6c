// JPEG straight through libjpeg gives SDL_image's bytes and SDL_image's decoded pixels: on
// pictures of sharp edges, noise and smooth runs, at sizes ending inside a block and the
// final-blow square's, at the qualities the game uses and the ends of the scale; the bytes
// the game's own encodePixels/decodePixels make and read are SDL_image's; a picture decoded
// straight into its texture shows those pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/display/image.h"
#include "engine/display/jpeg_file.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "support/test_support.h"

namespace d = engine::display;

namespace {

// A picture of noise, a gradient, hard-edged blocks and translucent texels (alpha is no part
// of a JPEG: it must not change a byte).
d::PixelBuffer picture(int w, int h, uint32_t seed) {
  d::PixelBuffer px;
  px.width = w;
  px.height = h;
  px.argb.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      uint32_t p;
      if ((x / 9 + y / 7) % 4 == 0) p = seed;
      else if ((x / 13) % 3 == 0) p = 0xff000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 | 0x80u;
      else p = (x / 5 + y / 5) % 2 ? 0xffffffffu : 0x20102030u;
      px.argb[size_t(y) * size_t(w) + size_t(x)] = p;
    }
  return px;
}

std::optional<std::string> sdlImageBytes(const d::PixelBuffer& px, int quality) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.argb.data()), px.width, px.height, 32,
                                                      px.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return std::nullopt;
  const char* file = "jpeg_file_test.jpg";
  const bool ok = IMG_SaveJPG(s, file, quality) == 0;
  SDL_FreeSurface(s);
  if (!ok) return std::nullopt;
  SDL_RWops* in = SDL_RWFromFile(file, "rb");
  if (!in) return std::nullopt;
  std::string bytes(size_t(SDL_RWsize(in)), '\0');
  const bool read = SDL_RWread(in, bytes.data(), 1, bytes.size()) == bytes.size();
  SDL_RWclose(in);
  std::remove(file);
  if (!read) return std::nullopt;
  return bytes;
}

std::optional<d::PixelBuffer> sdlImagePixels(const std::string& bytes) {
  SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (!raw) return std::nullopt;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return std::nullopt;
  d::PixelBuffer px;
  px.width = s->w;
  px.height = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
    px.argb.insert(px.argb.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return px;
}

}  // namespace

TEST(JpegFile, BytesAndPixelsAreSdlImagesAtEverySizeAndQuality) {
  const struct {
    int w, h, quality;
  } cases[] = {{612, 612, d::kDefaultJpegQuality}, {37, 23, d::kDefaultJpegQuality}, {1, 1, 90}, {16, 16, 100},
               {17, 15, 1},  {8, 40, 75},  {301, 7, 0},  {640, 480, 50}};
  uint32_t seed = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.quality);
    const auto px = picture(c.w, c.h, seed++);
    const auto want = sdlImageBytes(px, c.quality);
    ASSERT_TRUE(want);
    const auto own = d::jpeg::encode(px.view(), c.quality);
    ASSERT_TRUE(own);
    EXPECT_TRUE(*own == *want) << "bytes differ: " << own->size() << " against " << want->size();
    const auto game = d::encodePixels(px, d::PictureFormat::Jpeg, c.quality);
    ASSERT_TRUE(game);
    EXPECT_TRUE(*game == *want);
    const auto shown = sdlImagePixels(*want);
    ASSERT_TRUE(shown);
    for (const auto& decoded : {d::jpeg::decode(*want), d::decodePixels(*want)}) {
      ASSERT_TRUE(decoded);
      EXPECT_EQ(decoded->width, shown->width);
      EXPECT_EQ(decoded->height, shown->height);
      EXPECT_TRUE(decoded->argb == shown->argb);
    }
  }
}

TEST(JpegFile, WhatIsNoColourJpegIsLeftToSdlImage) {
  // Not a JPEG at all, cut short before its pixels, a PNG: libjpeg alone decodes none.
  const auto jpeg = d::jpeg::encode(picture(20, 20, 9).view(), 90);
  ASSERT_TRUE(jpeg);
  for (const std::string& bytes : {std::string("no picture"), jpeg->substr(0, 40), std::string()}) {
    EXPECT_FALSE(d::jpeg::decode(bytes));
    EXPECT_FALSE(d::decodePixels(bytes));
  }
  const auto png = d::encodePixels(picture(5, 4, 3), d::PictureFormat::Png);
  ASSERT_TRUE(png);
  EXPECT_FALSE(d::jpeg::decode(*png));
  const auto decoded = d::decodePixels(*png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->argb, picture(5, 4, 3).argb);
}

TEST(JpegFile, APictureDecodedIntoItsTextureShowsTheDecodedPixels) {
  // A JPEG and a PNG, each shown at its own size (every pixel one texel) and shrunk.
  const auto px = picture(120, 90, 21);
  for (const auto format : {d::PictureFormat::Jpeg, d::PictureFormat::Png}) {
    const auto bytes = d::encodePixels(px, format);
    ASSERT_TRUE(bytes);
    const auto decoded = d::decodePixels(*bytes);
    ASSERT_TRUE(decoded);
    for (const double scale : {1.0, 0.7}) {
      SCOPED_TRACE(testing::Message() << (format == d::PictureFormat::Jpeg ? "JPEG" : "PNG") << " at " << scale);
      std::optional<d::PixelBuffer> shown[2];
      for (int way = 0; way < 2; ++way) {
        d::Stage stage(d::createSurfaceRenderer(960, 640), testsupport::resources());
        auto img = way == 0 ? d::Image::fromPicture(stage.renderer(), *bytes, 120 * scale, 90 * scale)
                            : d::Image::fromPixels(stage.renderer(), *decoded, 120 * scale, 90 * scale);
        ASSERT_TRUE(img);
        img->x = 300;
        img->y = 200;
        stage.root()->insert(img);
        shown[way] = stage.readScreen();
        ASSERT_TRUE(shown[way]);
      }
      EXPECT_TRUE(shown[0]->argb == shown[1]->argb);
      if (scale == 1.0 && format == d::PictureFormat::Jpeg) {
        // Unscaled and opaque, the frame holds the decoded pixels themselves.
        int differ = 0;
        for (int y = 0; y < 90; ++y)
          for (int x = 0; x < 120; ++x) differ += shown[0]->at(240 + x, 155 + y) != (decoded->at(x, y) | 0xff000000u);
        EXPECT_EQ(differ, 0);
      }
    }
  }
  d::Stage stage(d::createSurfaceRenderer(64, 64), testsupport::resources());
  EXPECT_FALSE(d::Image::fromPicture(stage.renderer(), "no picture", 10, 10));
}
