// The stage: letterbox metrics, "@2x" choice, drawing on the software renderer, captures.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "support/test_support.h"

using namespace engine::display;

namespace {

// A picture file of one colour with an optional differently coloured square in its middle.
std::filesystem::path writePicture(const std::filesystem::path& file, int w, int h, uint32_t argb) {
  PixelBuffer px;
  px.width = w;
  px.height = h;
  px.argb.assign(size_t(w) * size_t(h), argb);
  EXPECT_TRUE(savePixels(px, file));
  return file;
}

struct Rgb {
  int r, g, b;
};
Rgb rgbAt(const PixelBuffer& px, int x, int y) {
  uint32_t p = px.at(x, y);
  return {PixelBuffer::redOf(p), PixelBuffer::greenOf(p), PixelBuffer::blueOf(p)};
}
bool near(Rgb a, Rgb b, int tol = 8) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace

TEST(ScreenMetrics, LetterBoxTable) {
  struct Case {
    int w, h;
    double scale, left, top, width, height;
    bool twin;
  } cases[] = {
      {1920, 1080, 1.6875, -88.888889, 0, 1137.777778, 640, false},
      {960, 640, 1, 0, 0, 960, 640, false},
      {1024, 768, 1.0666667, 0, -40, 960, 720, false},
      {2048, 1536, 2.1333333, 0, -40, 960, 720, true},
      {1920, 1280, 2, 0, 0, 960, 640, true},
      {1136, 640, 1, -88, 0, 1136, 640, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto m = ScreenMetrics::letterBox(c.w, c.h, StageConfig{});
    EXPECT_NEAR(m.scale, c.scale, 1e-6);
    EXPECT_NEAR(m.screenLeftX, c.left, 1e-5);
    EXPECT_NEAR(m.screenTopY, c.top, 1e-5);
    EXPECT_NEAR(m.screenWidth, c.width, 1e-5);
    EXPECT_NEAR(m.screenHeight, c.height, 1e-5);
    EXPECT_NEAR(m.screenRightX, c.left + c.width, 1e-5);
    EXPECT_NEAR(m.screenBottomY, c.top + c.height, 1e-5);
    EXPECT_NEAR(m.screenHalfWidth, c.width / 2, 1e-5);
    EXPECT_DOUBLE_EQ(m.screenCenterX, 480);
    EXPECT_DOUBLE_EQ(m.screenCenterY, 320);
    EXPECT_EQ(m.useImageSuffix, c.twin);
    // Content corners land where the letterbox puts them.
    Point p = m.contentToPixel({0, 0});
    EXPECT_NEAR(p.x, -c.left * c.scale, 1e-4);
    Point back = m.pixelToContent(m.contentToPixel({123, 45}));
    EXPECT_NEAR(back.x, 123, 1e-9);
    EXPECT_NEAR(back.y, 45, 1e-9);
  }
}

TEST(StageDrawing, FilledRectOnSoftwareRendererIncludingLetterboxStrips) {
  // 1136 x 640: content 960 wide in the middle, 88-point strips at both sides stay drawn.
  Stage stage(createSurfaceRenderer(1136, 640), testsupport::resources());
  auto inside = Rect::create(100, 50);
  inside->x = 200;
  inside->y = 100;
  inside->setFillColor(1, 0, 0);
  auto strip = Rect::create(40, 40);
  strip->anchorX = 0;
  strip->anchorY = 0;
  strip->x = stage.metrics().screenLeftX;  // in the left strip, outside the content area
  strip->y = 0;
  strip->setFillColor(0, 0, 1);
  stage.root()->insert(inside);
  stage.root()->insert(strip);

  auto px = stage.readScreen();
  ASSERT_TRUE(px);
  ASSERT_EQ(px->width, 1136);
  // Rect centre at content (200, 100) -> pixel (288, 100); spans 150..250 x 75..125 in content.
  EXPECT_TRUE(near(rgbAt(*px, 88 + 200, 100), {255, 0, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 88 + 151, 76), {255, 0, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 88 + 148, 100), {0, 0, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 88 + 200, 128), {0, 0, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 10, 10), {0, 0, 255}));
}
