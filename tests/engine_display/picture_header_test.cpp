// Picture sizes read from headers alone, and the ceiling past which no picture is decoded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/display/renderer.h"
#include "support/picture_bytes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace engine::display;

namespace {

// The stream is a temporary, so it is flushed and closed when its statement ends, before the path
// is returned, and the caller can read the file at once. Binary mode keeps bytes such as 0x0a from
// being translated on platforms that do so.
fs::path write(const fs::path& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir / name, std::ios::binary) << bytes;
  return dir / name;
}

PixelBuffer filled(int w, int h) {
  PixelBuffer px;
  px.width = w;
  px.height = h;
  // Both sides are widened to size_t before the multiplication, so the pixel count is never worked
  // out in int.
  px.argb.assign(size_t(w) * size_t(h), 0xff208040u);
  return px;
}

TEST(PictureHeader, SizesOfPngsAndJpegsWithoutDecoding) {
  const fs::path dir = testsupport::freshDir();
  ASSERT_TRUE(savePixels(filled(37, 21), dir / "real.png"));
  ASSERT_TRUE(savePixels(filled(37, 21), dir / "real.jpg"));
  using Size = std::optional<std::pair<int, int>>;
  struct Case {
    const char* what;
    fs::path file;
    Size size;
  };
  // The calls to write() run while this table is built, so the files exist before the loop reads
  // them. A PNG starts with an 8-byte signature, then 4 bytes of length, 4 of type and 4 of width,
  // so the one cut to 20 bytes ends just before its height.
  const Case cases[] = {
      {"a PNG the game wrote", dir / "real.png", std::make_pair(37, 21)},
      {"a JPEG the game wrote", dir / "real.jpg", std::make_pair(37, 21)},
      {"a PNG header naming 23,200 pixels a side", write(dir, "huge.png", testsupport::pngHeader(23200, 23200)),
       std::make_pair(23200, 23200)},
      {"a JPEG whose frame comes after 200 KB of other segments",
       write(dir, "late.jpg", testsupport::jpegHeader(30000, 20000, 200000)), std::make_pair(30000, 20000)},
      {"a PNG naming no width", write(dir, "zero.png", testsupport::pngHeader(0, 10)), std::nullopt},
      {"a PNG cut inside its header", write(dir, "cut.png", testsupport::pngHeader(10, 10).substr(0, 20)), std::nullopt},
      {"a JPEG without a frame", write(dir, "noframe.jpg", std::string("\xff\xd8\xff\xd9", 4)), std::nullopt},
      {"a JPEG cut inside a segment", write(dir, "cut.jpg", testsupport::jpegHeader(10, 10, 100).substr(0, 40)),
       std::nullopt},
      {"text", write(dir, "page.png", "<html></html>"), std::nullopt},
      {"no file", dir / "missing.png", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(pictureHeaderSize(c.file), c.size) << c.what;
  // Decoded at four bytes a pixel, 30000 x 20000 would take 2.4 GB.
  EXPECT_EQ(pictureSize(dir / "late.jpg"), std::make_pair(30000, 20000)) << "read from the header, not decoded";
}

// A picture past the ceiling is refused by every loader before a pixel is decoded; one at
// the ceiling's edge still loads.
TEST(PictureHeader, PicturesPastTheCeilingAreNeverDecoded) {
  const fs::path dir = testsupport::freshDir();
  // Each of these two is over the limit on one side only and 2 pixels on the other, so its pixel
  // count is small and only the length of a side can get it refused.
  ASSERT_TRUE(savePixels(filled(kMaxPictureSide + 1, 2), dir / "wide.png"));
  ASSERT_TRUE(savePixels(filled(2, kMaxPictureSide + 1), dir / "tall.png"));
  ASSERT_TRUE(savePixels(filled(kMaxPictureSide, 2), dir / "edge.png"));
  write(dir, "huge.png", testsupport::pngHeader(23200, 23200, 1 << 20));
  write(dir, "huge.jpg", testsupport::jpegHeader(23200, 23200));
  auto software = createSurfaceRenderer(16, 16);
  // The null renderer has to give the same answers as the software one: no texture past the
  // ceiling, a texture at its edge.
  auto none = createNullRenderer(16, 16);
  ASSERT_TRUE(software);
  for (const char* name : {"wide.png", "tall.png", "huge.png", "huge.jpg"}) {
    EXPECT_FALSE(loadPixels(dir / name)) << name;
    EXPECT_EQ(software->loadTexture(dir / name), nullptr) << name;
    EXPECT_EQ(none->loadTexture(dir / name), nullptr) << name;
  }
  auto edge = software->loadTexture(dir / "edge.png");
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->width(), kMaxPictureSide);
  EXPECT_NE(none->loadTexture(dir / "edge.png"), nullptr);
}

}  // namespace
