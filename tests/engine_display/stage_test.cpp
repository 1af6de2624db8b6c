// The stage: letterbox metrics, "@2x" choice, drawing on the software renderer, captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/mask.h"
#include "engine/display/painter.h"
#include "engine/display/sprite.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "support/test_support.h"

using namespace engine::display;

namespace {

// A picture file of one colour, with an optional second colour on its left half.
std::filesystem::path writePicture(const std::filesystem::path& file, int w, int h, uint32_t argb,
                                   uint32_t leftHalf = 0) {
  PixelBuffer px;
  px.width = w;
  px.height = h;
  px.argb.assign(size_t(w) * size_t(h), argb);
  if (leftHalf)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w / 2; ++x) px.argb[size_t(y * w + x)] = leftHalf;
  EXPECT_TRUE(savePixels(px, file));
  return file;
}

// Collects log lines while alive.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::setLogSink([this](std::string_view tag, std::string_view text) {
      lines.push_back(std::string(tag) + ": " + std::string(text));
    });
  }
  ~LogCapture() { engine::resetLogSink(); }
  int count(const std::string& part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

constexpr uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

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
      {1920, 1080, 1.6875, -88, 0, 1136, 640, false},  // a hair wider than the largest screen
      {960, 640, 1, 0, 0, 960, 640, false},
      {1024, 768, 1.0666667, 0, -40, 960, 720, false},
      {2048, 1536, 2.1333333, 0, -40, 960, 720, true},
      {1920, 1280, 2, 0, 0, 960, 640, true},
      {1136, 640, 1, -88, 0, 1136, 640, false},
      // Beyond 1136 x 768 the visible area stops, centred: black bars beyond it.
      {2560, 1080, 1.6875, -88, 0, 1136, 640, false},
      {2436, 1125, 1.7578125, -88, 0, 1136, 640, false},
      {640, 960, 0.6666667, 0, -64, 960, 768, false},
      {960, 1600, 1, 0, -64, 960, 768, false},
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
    EXPECT_NEAR(p.x, (c.w - 960 * c.scale) / 2, 1e-4);
    EXPECT_NEAR(p.y, (c.h - 640 * c.scale) / 2, 1e-4);
    EXPECT_TRUE(m.isVisible({c.left, c.top}) && m.isVisible({c.left + c.width, c.top + c.height}));
    EXPECT_FALSE(m.isVisible({c.left - 1, 320}) || m.isVisible({480, c.top + c.height + 1}));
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

// A very wide or a portrait window shows the largest screen centred and nothing beyond it,
// whatever the game draws there.
TEST(StageDrawing, NothingShowsOnTheBarsBeyondTheLargestScreen) {
  struct Case {
    int w, h;
    int inX, inY;    // output pixels just inside the visible area
    int barX, barY;  // on a bar
  } cases[] = {{2560 / 4, 1080 / 4, 640 / 2 - 240 + 2, 135, 4, 135},  // 1136 wide at scale 0.421875
               {640 / 2, 960 / 2, 160, 240 - 128 + 2, 160, 4}};     // 768 tall at scale 1/3
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Stage stage(createSurfaceRenderer(c.w, c.h), testsupport::resources());
    auto everywhere = Rect::create(6000, 6000);
    everywhere->x = 480;
    everywhere->y = 320;
    everywhere->setFillColor(1, 0, 0);
    stage.root()->insert(everywhere);
    auto px = stage.readScreen();
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(rgbAt(*px, c.inX, c.inY), {255, 0, 0}));
    EXPECT_TRUE(near(rgbAt(*px, c.barX, c.barY), {0, 0, 0}));
  }
}

TEST(StageDrawing, ImagesTwinsAndMissingFiles) {
  auto dir = testsupport::freshDir();
  auto plain = writePicture(dir / "ball.png", 10, 10, kRed);
  writePicture(dir / "ball@2x.png", 20, 20, kGreen);
  writePicture(dir / "solo.png", 8, 4, kBlue);

  struct Case {
    int w, h;
    bool twin;
  } cases[] = {{960, 640, false}, {1024, 768, false}, {2048, 1536, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w));
    Stage stage(createSurfaceRenderer(c.w, c.h), testsupport::resources());
    auto img = Image::create(stage.textures(), plain);
    // The twin is mapped onto the plain picture's size: layouts do not change.
    EXPECT_EQ(img->width(), 10);
    EXPECT_EQ(img->height(), 10);
    EXPECT_EQ(stage.textures().chosenFile(plain).filename(), c.twin ? "ball@2x.png" : "ball.png");
    img->x = 100;
    img->y = 100;
    stage.root()->insert(img);
    auto px = stage.readRegion(Bounds{96, 96, 104, 104, true});
    ASSERT_TRUE(px);
    EXPECT_TRUE(near(rgbAt(*px, px->width / 2, px->height / 2), c.twin ? Rgb{0, 255, 0} : Rgb{255, 0, 0}));
    // A picture without a twin stays itself everywhere.
    EXPECT_EQ(stage.textures().chosenFile(dir / "solo.png").filename(), "solo.png");
  }

  LogCapture logs;
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  auto lost = Image::create(stage.textures(), "Images/no/such.png");
  auto again = Image::create(stage.textures(), "Images/no/such.png");
  EXPECT_TRUE(lost->missing());
  EXPECT_EQ(lost->width(), 0);
  auto sized = Image::create(stage.textures(), "Images/no/such.png", 30, 20);
  EXPECT_EQ(sized->width(), 30);  // a given size still lays out
  stage.root()->insert(lost);
  stage.root()->insert(sized);
  stage.draw();  // draws nothing for them, never crashes
  EXPECT_EQ(logs.count("missing picture"), 1);  // once per file
}

TEST(StageDrawing, TintAlphaAndAdditiveBlending) {
  auto dir = testsupport::freshDir();
  auto white = writePicture(dir / "white.png", 20, 20, 0xffffffff);
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  auto base = Rect::create(100, 100);
  base->setFillColor(1, 0, 0);
  base->x = base->y = 50;
  auto glow = Rect::create(20, 20);
  glow->setFillColor(0, 1, 0);
  glow->blendMode = BlendMode::Add;
  glow->x = glow->y = 50;
  auto half = Rect::create(20, 20);
  half->setFillColor(0, 0, 1);
  half->alpha = 0.5;
  half->x = 20;
  half->y = 50;
  auto tinted = Image::create(stage.textures(), white);
  tinted->setFillColor(0, 0, 1);
  tinted->x = 300;
  tinted->y = 300;
  for (auto n : std::initializer_list<NodePtr>{base, glow, half, tinted}) stage.root()->insert(n);
  auto px = stage.readScreen();
  ASSERT_TRUE(px);
  EXPECT_TRUE(near(rgbAt(*px, 50, 50), {255, 255, 0}));  // red + green added
  EXPECT_TRUE(near(rgbAt(*px, 20, 50), {128, 0, 127}));   // half blue over red
  EXPECT_TRUE(near(rgbAt(*px, 300, 300), {0, 0, 255}));   // white picture tinted blue
}

TEST(StageDrawing, ContainersAndMasksClip) {
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  auto box = Container::create(40, 40);
  box->x = box->y = 100;
  auto wide = Rect::create(200, 200);
  wide->setFillColor(1, 1, 1);
  box->insert(wide);
  stage.root()->insert(box);

  auto bar = Rect::create(100, 20);
  bar->setFillColor(0, 1, 0);
  bar->x = 400;
  bar->y = 100;
  bar->mask = Mask::rect(50, 100);
  bar->maskX = 25;  // only the right half of the bar shows
  stage.root()->insert(bar);

  auto px = stage.readScreen();
  ASSERT_TRUE(px);
  EXPECT_TRUE(near(rgbAt(*px, 100, 100), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(*px, 118, 118), {255, 255, 255}));
  EXPECT_TRUE(near(rgbAt(*px, 123, 100), {0, 0, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 100, 150), {0, 0, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 420, 100), {0, 255, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 380, 100), {0, 0, 0}));

  // Sliding the mask (as a health bar does) moves the visible part.
  bar->maskX = -25;
  px = stage.readScreen();
  EXPECT_TRUE(near(rgbAt(*px, 380, 100), {0, 255, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 420, 100), {0, 0, 0}));
}

TEST(StageDrawing, PictureMaskWindowIsItsLightArea) {
  auto dir = testsupport::freshDir();
  // 40 x 20: black left half, white right half -> window x 0..20 around the centre.
  auto maskFile = writePicture(dir / "mask.png", 40, 20, 0xffffffff, 0xff000000);
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  auto m = Mask::fromPicture(stage.textures(), maskFile);
  EXPECT_NEAR(m->window().xMin, 0, 1e-9);
  EXPECT_NEAR(m->window().xMax, 20, 1e-9);
  EXPECT_NEAR(m->window().yMin, -10, 1e-9);

  LogCapture logs;
  auto lost = Mask::fromPicture(stage.textures(), dir / "none.png");
  EXPECT_TRUE(lost->window().empty());
  EXPECT_EQ(logs.count("missing mask"), 1);
  auto r = Rect::create(10, 10);
  r->mask = lost;  // hides everything rather than nothing
  EXPECT_FALSE(r->hitTest(0, 0));
}

TEST(StageDrawing, TrimmedSheetFramesDrawAtTheirUntrimmedSize) {
  auto dir = testsupport::freshDir();
  // Sheet 32 x 16: left 16 px red, right 16 px green.
  auto sheetFile = writePicture(dir / "sheet.png", 32, 16, kGreen, kRed);
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  std::vector<SheetFrame> frames(2);
  frames[0] = {0, 0, 16, 16, 0, 0, 0, 0, "plain"};
  // Trimmed: the green 16 x 16 piece sat at (24, 4) in a 40 x 30 source.
  frames[1] = {16, 0, 16, 16, 24, 4, 40, 30, "trimmed"};
  auto sheet = ImageSheet::load(stage.textures(), sheetFile, frames);
  EXPECT_EQ(sheet->indexOf("trimmed"), 1);
  EXPECT_EQ(sheet->indexOf("nope"), -1);
  auto img = Image::create(sheet, "trimmed");
  EXPECT_EQ(img->width(), 40);
  EXPECT_EQ(img->height(), 30);
  img->anchorX = img->anchorY = 0;
  img->x = 100;
  img->y = 100;
  stage.root()->insert(img);
  auto plain = Image::create(sheet, 0);
  plain->x = 300;
  plain->y = 300;
  stage.root()->insert(plain);
  auto px = stage.readScreen();
  ASSERT_TRUE(px);
  EXPECT_TRUE(near(rgbAt(*px, 100 + 24 + 8, 100 + 4 + 8), {0, 255, 0}));
  EXPECT_TRUE(near(rgbAt(*px, 100 + 10, 100 + 10), {0, 0, 0}));  // trimmed-away area
  EXPECT_TRUE(near(rgbAt(*px, 300, 300), {255, 0, 0}));
  EXPECT_TRUE(Image::create(sheet, 5)->missing());
}

TEST(StageDrawing, TwinSheetMapsOntoTheSingleResolutionTable) {
  auto dir = testsupport::freshDir();
  writePicture(dir / "atlas.png", 32, 16, kGreen, kRed);
  // A twin 20/7 times the size, as some special-move atlases have: mapping goes by the ratio.
  writePicture(dir / "atlas@2x.png", 91, 46, kBlue, kRed);
  Stage stage(createSurfaceRenderer(2048, 1536), testsupport::resources());
  std::vector<SheetFrame> frames = {{0, 0, 16, 16, 0, 0, 0, 0, "left"}, {16, 0, 16, 16, 0, 0, 0, 0, "right"}};
  auto sheet = ImageSheet::load(stage.textures(), dir / "atlas.png", frames);
  EXPECT_NEAR(sheet->picture().pixelRatio, 91.0 / 32, 1e-9);
  auto right = Image::create(sheet, "right");
  EXPECT_EQ(right->width(), 16);
  right->x = right->y = 200;
  stage.root()->insert(right);
  auto px = stage.readRegion(Bounds{196, 196, 204, 204, true});
  ASSERT_TRUE(px);
  EXPECT_TRUE(near(rgbAt(*px, px->width / 2, px->height / 2), {0, 0, 255}));
}

TEST(StageDrawing, TextIsDrawnAlignedAndWrapped) {
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  TextOptions o;
  o.text = "Starpunch";
  o.fontSize = 40;
  o.font = "FONT_HEADER_BOLD";
  auto t = Text::create(stage.fonts(), o);
  EXPECT_GT(t->width(), 100);
  EXPECT_GT(t->height(), 40);
  t->x = 480;
  t->y = 100;
  stage.root()->insert(t);

  TextOptions w;
  w.text = "one two three four five six seven";
  w.fontSize = 20;
  w.width = 120;
  w.align = TextAlign::Right;
  auto para = Text::create(stage.fonts(), w);
  EXPECT_GT(para->lines().size(), 2u);
  EXPECT_EQ(para->width(), 120);
  para->anchorX = para->anchorY = 0;
  para->x = 100;
  para->y = 300;
  para->setFillColor(1, 1, 0);
  stage.root()->insert(para);

  auto px = stage.readScreen();
  ASSERT_TRUE(px);
  auto lit = [&](const Bounds& b) {
    int n = 0;
    for (int y = int(b.yMin); y < int(b.yMax); ++y)
      for (int x = int(b.xMin); x < int(b.xMax); ++x) n += rgbAt(*px, x, y).r > 128;
    return n;
  };
  EXPECT_GT(lit(t->contentBounds()), 200);
  EXPECT_EQ(lit(Bounds{0, 0, 200, 60, true}), 0);
  // Right-aligned: every line reaches the right edge, the left edge stays partly empty.
  Bounds rightStrip{100 + 100, 300, 100 + 120, 300 + para->height(), true};
  Bounds leftStrip{100, 300, 100 + 20, 300 + para->height(), true};
  EXPECT_GT(lit(rightStrip), lit(leftStrip));
  EXPECT_TRUE(near(rgbAt(*px, 0, 0), {0, 0, 0}));

  // Unknown names stand in with the bundled faces; explicit names map by alias.
  EXPECT_EQ(stage.fonts()->fileFor("FONT_HEADER_BOLD"), FontLibrary::kBold);
  EXPECT_EQ(stage.fonts()->fileFor("Agency FB"), FontLibrary::kRegular);
  stage.fonts()->alias("Agency FB", FontLibrary::kBold);
  EXPECT_EQ(stage.fonts()->fileFor("Agency FB"), FontLibrary::kBold);
  EXPECT_EQ(stage.fonts()->fileFor("../../etc/passwd"), FontLibrary::kRegular);
  EXPECT_EQ(stage.fonts()->fileFor(".."), FontLibrary::kRegular);
  EXPECT_EQ(stage.fonts()->fileFor(FontLibrary::kBold), FontLibrary::kBold);
  // The game's own names give the face's place in the resource folder.
  EXPECT_EQ(stage.fonts()->fileFor("fonts/DejaVuSansCondensed-Bold.ttf"), "DejaVuSansCondensed-Bold.ttf");
  EXPECT_EQ(stage.fonts()->fileFor("fonts/../fonts/DejaVuSans.ttf"), FontLibrary::kRegular);
  EXPECT_EQ(stage.fonts()->fileFor("fonts/"), FontLibrary::kRegular);
}

// Letters the game's face lacks come from the fallback face: two different katakana draw
// two different pictures (the face alone draws the same empty box for both), in a line that
// mixes them with Latin letters.
// A text changed several times before anything looks at it (it is laid out when first looked
// at) shows, measures and draws what a text made with its last words and size does, whichever
// look comes first; a stretch set after a change applies to the new words' box.
TEST(StageDrawing, ATextChangedBeforeAnyLookIsTheTextOfItsLastWords) {
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  TextOptions o;
  o.text = "one two three four";
  o.fontSize = 20;
  o.width = 90;
  TextOptions last = o;
  last.text = "a much longer last line of words";
  last.fontSize = 26;
  auto changed = [&] {
    auto t = Text::create(stage.fonts(), o);
    t->setText("12345");
    t->setFontSize(33);
    t->setText(last.text);
    t->setFontSize(last.fontSize);
    return t;
  };
  struct Look {
    const char* what;
    void (*look)(const Text&);
  };
  const Look looks[] = {{"width", [](const Text& t) { (void)t.width(); }},
                        {"height", [](const Text& t) { (void)t.height(); }},
                        {"lines", [](const Text& t) { (void)t.lines(); }},
                        {"ink", [](const Text& t) { (void)t.lineInkBoxes(); }},
                        {"bounds", [](const Text& t) { (void)t.localBounds(); }}};
  const auto fresh = Text::create(stage.fonts(), last);
  for (const Look& l : looks) {
    SCOPED_TRACE(l.what);
    auto t = changed();
    l.look(*t);
    EXPECT_EQ(t->lines(), fresh->lines());
    EXPECT_EQ(t->width(), fresh->width());
    EXPECT_EQ(t->height(), fresh->height());
    ASSERT_EQ(t->lineInkBoxes().size(), fresh->lineInkBoxes().size());
    for (size_t i = 0; i < fresh->lineInkBoxes().size(); ++i) {
      EXPECT_EQ(t->lineInkBoxes()[i].xMin, fresh->lineInkBoxes()[i].xMin);
      EXPECT_EQ(t->lineInkBoxes()[i].yMax, fresh->lineInkBoxes()[i].yMax);
    }
  }
  // Drawn first: the same pixels as the fresh text.
  auto drawn = [&](const std::shared_ptr<Text>& t) {
    t->x = 480;
    t->y = 320;
    stage.root()->insert(t);
    auto px = stage.readScreen();
    t->removeSelf();
    return px;
  };
  auto a = drawn(changed()), b = drawn(Text::create(stage.fonts(), last));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->argb, b->argb);
  // A stretch after a change is the new box's; the next change measures afresh.
  auto t = changed();
  t->setWidth(400);
  EXPECT_EQ(t->width(), 400);
  EXPECT_EQ(t->lines(), fresh->lines());
  t->setText(o.text);
  EXPECT_EQ(t->width(), 90);
}

TEST(StageDrawing, LettersInOtherScriptsDrawWithTheFallbackFace) {
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  auto picture = [&](const std::string& s) {
    for (const auto& c : std::vector<NodePtr>(stage.root()->children())) c->removeSelf();
    TextOptions o;
    o.text = s;
    o.fontSize = 60;
    auto t = Text::create(stage.fonts(), o);
    t->anchorX = t->anchorY = 0;
    t->x = t->y = 10;
    stage.root()->insert(t);
    auto px = stage.readRegion(Bounds{0, 0, 200, 100, true});
    std::vector<int> lit;
    for (int y = 0; px && y < px->height; ++y)
      for (int x = 0; x < px->width; ++x) lit.push_back(PixelBuffer::redOf(px->at(x, y)) > 128);
    return std::make_pair(lit, t->width());
  };
  const auto a = picture("\u30a2"), i = picture("\u30a4");  // ア, イ
  EXPECT_NE(a.first, i.first);
  EXPECT_GT(std::count(a.first.begin(), a.first.end(), 1), 50);
  // Mixed: each part keeps its width, on one baseline.
  const auto mixed = picture("A\u30a2"), latin = picture("A");
  EXPECT_NEAR(mixed.second, latin.second + a.second, 2);
}

// A name too wide for its column shrinks as far as the smallest size given, then is cut in
// whole letters and ends in an ellipsis; one that fits keeps its size.
TEST(StageDrawing, TextFittingShrinksThenEndsInAnEllipsis) {
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  struct Case {
    std::string text;
    bool shrinks, cut;
  } cases[] = {
      {"bob", false, false},
      {"Zo\u00eb \u00c5ngstr\u00f6m", true, false},
      {"xXx_TheUltimateChampionOfTheStreets_xXx", true, true},
      {"\u30b9\u30bf\u30fc\u30d1\u30f3\u30c1\u30a2\u30ec\u30fc\u30b9\u30bf\u30fc\u30d1\u30f3\u30c1", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextOptions o;
    auto t = Text::create(stage.fonts(), o);
    EXPECT_EQ(setTextFitting(*t, c.text, 29, 14, 180), c.cut);
    EXPECT_LE(t->width(), 180);
    EXPECT_GE(t->options().fontSize, 14);
    EXPECT_EQ(t->options().fontSize < 29, c.shrinks);
    const std::string ellipsis = "\u2026";
    const bool ends = t->text().size() >= ellipsis.size() &&
                      t->text().compare(t->text().size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
    EXPECT_EQ(ends, c.cut);
    if (c.cut) {
      EXPECT_EQ(t->options().fontSize, 14);
      EXPECT_EQ(c.text.compare(0, t->text().size() - ellipsis.size(), t->text(), 0, t->text().size() - ellipsis.size()), 0)
          << "the start of the name, cut between letters";
      EXPECT_GT(t->text().size(), ellipsis.size() + 6);
    } else {
      EXPECT_EQ(t->text(), c.text);
    }
  }
}

TEST(StageCapture, RegionToPngAndJpegReloadsWithSameContent) {
  auto out = testsupport::freshDir();
  Stage stage(createSurfaceRenderer(1136, 640), testsupport::resources());
  auto r = Rect::create(100, 100);
  r->setFillColor(0, 0, 1);
  r->x = 306;
  r->y = 306;  // a 612-point square around the blow, as the KO picture takes
  stage.root()->insert(r);
  Bounds region{0, 0, 612, 612, true};
  ASSERT_TRUE(stage.captureRegion(region, out, "finalHit.png"));
  ASSERT_TRUE(stage.captureRegion(region, out, "finalHit.jpg", 80));
  for (const char* name : {"finalHit.png", "finalHit.jpg"}) {
    SCOPED_TRACE(name);
    auto back = loadPixels(out / name);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 612);
    EXPECT_EQ(back->height, 612);
    EXPECT_TRUE(near(rgbAt(*back, 306, 306), {0, 0, 255}, 20));
    EXPECT_TRUE(near(rgbAt(*back, 10, 10), {0, 0, 0}, 20));
  }
  // The share copy: the same JPEG under its own extension.
  ASSERT_TRUE(stage.captureRegion(region, out, "finalHit.igo", 80, PictureFormat::Jpeg));
  auto jpg = loadPixels(out / "finalHit.igo");
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->width, 612);
  {
    std::ifstream f(out / "finalHit.igo", std::ios::binary);
    unsigned char magic[2] = {};
    f.read(reinterpret_cast<char*>(magic), 2);
    EXPECT_EQ(magic[0], 0xff);  // JPEG start-of-image
    EXPECT_EQ(magic[1], 0xd8);
  }
  // As a picture object, shown at the region's content size.
  auto shot = stage.captureImage(region);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 612);
  EXPECT_FALSE(shot->missing());
  ASSERT_TRUE(stage.captureScreen(out / "screen.png"));
  EXPECT_EQ(pictureSize(out / "screen.png"), std::make_pair(1136, 640));

  LogCapture logs;
  EXPECT_FALSE(stage.captureRegion(region, out, "../escape.png"));
  EXPECT_FALSE(stage.captureRegion(Bounds{2000, 2000, 2100, 2100, true}, out, "off.png"));
  Stage none(createNullRenderer(960, 640), testsupport::resources());
  EXPECT_FALSE(none.captureRegion(region, out, "none.png"));
  EXPECT_FALSE(std::filesystem::exists(out / "none.png"));
  EXPECT_EQ(logs.count("capture"), 3);
}

TEST(StageCapture, PngHoldsTheFrameExactlyAndAFailedWriteLeavesNothing) {
  auto out = testsupport::freshDir();
  Stage stage(createSurfaceRenderer(1136, 640), testsupport::resources());
  auto ball = Image::create(stage.textures(), "Images/Demo/ball.png");
  ball->x = 200;
  ball->y = 120;
  auto veil = Rect::create(300, 100);
  veil->setFillColor(0.2, 0.6, 1);
  veil->alpha = 0.4;  // leaves translucent pixels: alpha is kept too
  veil->x = veil->y = 150;
  stage.root()->insert(ball);
  stage.root()->insert(veil);
  // A region off the frame's corner is encoded from the frame's own rows.
  const Bounds region{101, 53, 351, 243, true};
  ASSERT_TRUE(stage.captureRegion(region, out, "region.png"));
  ASSERT_TRUE(stage.captureScreen(out / "screen.png"));
  auto region1 = loadPixels(out / "region.png"), screen = loadPixels(out / "screen.png");
  auto wantRegion = stage.readRegion(region), wantScreen = stage.readScreen();
  ASSERT_TRUE(region1 && screen && wantRegion && wantScreen);
  EXPECT_EQ(region1->width, wantRegion->width);
  EXPECT_TRUE(region1->argb == wantRegion->argb);
  EXPECT_TRUE(screen->argb == wantScreen->argb);

  LogCapture logs;
  EXPECT_FALSE(savePixels(*wantScreen, out / "no such folder" / "shot.png"));
  EXPECT_FALSE(std::filesystem::exists(out / "no such folder"));
  std::filesystem::create_directories(out / "taken.png");  // a folder where the file would go
  EXPECT_FALSE(stage.captureScreen(out / "taken.png"));
  EXPECT_TRUE(std::filesystem::is_directory(out / "taken.png"));
  EXPECT_EQ(logs.count("could not write"), 2);
}

TEST(StageDrawing, DemoPicturesComposeIntoAScreenshot) {
  auto out = testsupport::freshDir();
  for (auto [w, h] : {std::pair{1136, 640}, std::pair{2048, 1536}}) {
    SCOPED_TRACE(w);
    Stage stage(createSurfaceRenderer(w, h), testsupport::resources());
    const auto& m = stage.metrics();
    auto bg = Rect::create(m.screenWidth, m.screenHeight);
    bg->x = m.screenCenterX;
    bg->y = m.screenCenterY;
    bg->setFillColor(0.15, 0.1, 0.2);
    stage.root()->insert(bg);
    auto frame = Rect::create(960, 640);
    frame->anchorX = frame->anchorY = 0;
    frame->fill = {0, 0, 0, 0};
    frame->setStrokeColor(1, 1, 1);
    frame->strokeWidth = 2;
    stage.root()->insert(frame);

    auto panel = Image::create(stage.textures(), "Images/Demo/panel.png");
    EXPECT_EQ(panel->width(), 300);
    panel->x = 480;
    panel->y = 120;
    stage.root()->insert(panel);
    TextOptions o;
    o.text = "Starpunch Alley";
    o.font = "FONT_HEADER";
    o.fontSize = 36;
    auto title = Text::create(stage.fonts(), o);
    title->x = 480;
    title->y = 120;
    stage.root()->insert(title);

    auto turned = Group::create();
    turned->x = 250;
    turned->y = 400;
    turned->rotation = 20;
    for (int i = 0; i < 3; ++i) {
      auto ball = Image::create(stage.textures(), "Images/Demo/ball.png");
      ball->x = i * 80.0;
      ball->alpha = 1 - i * 0.3;
      turned->insert(ball);
    }
    stage.root()->insert(turned);

    std::vector<SheetFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({32 * i, 0, 32, 32, 0, 0, 0, 0, "spark" + std::to_string(i + 1)});
    auto sheet = ImageSheet::load(stage.textures(), "Images/Demo/spark_sheet.png", frames);
    for (int i = 0; i < 4; ++i) {
      auto s = Image::create(sheet, i);
      s->x = 650 + 50.0 * i;
      s->y = 400;
      s->xScale = s->yScale = 1.5;
      s->blendMode = BlendMode::Add;
      stage.root()->insert(s);
    }
    auto pill = Rect::create(200, 60);
    pill->cornerRadius = 30;
    pill->setFillColor(0.2, 0.7, 0.3);
    pill->setStrokeColor(1, 1, 1);
    pill->strokeWidth = 3;
    pill->x = 480;
    pill->y = 560;
    stage.root()->insert(pill);
    auto ring = Circle::create(40);
    ring->fill = {0, 0, 0, 0};
    ring->setStrokeColor(1, 0.5, 0);
    ring->strokeWidth = 6;
    ring->x = m.screenLeftX + 50;
    ring->y = 560;
    stage.root()->insert(ring);

    auto file = out / ("demo_" + std::to_string(w) + ".png");
    ASSERT_TRUE(stage.captureScreen(file));
    auto px = loadPixels(file);
    ASSERT_TRUE(px);
    // The panel's gold border shows at its top edge; the ball's red at its rim.
    Point edge = m.contentToPixel({480, 120 - 59});
    Rgb gold = rgbAt(*px, int(edge.x), int(edge.y));
    EXPECT_GT(gold.r, 150);
    EXPECT_GT(gold.g, 100);
    Point ball = m.contentToPixel({250, 400 + 20});
    EXPECT_GT(rgbAt(*px, int(ball.x), int(ball.y)).r, 150);
  }
}

TEST(StageDrawing, PicturesOutsideTheResourceFolderAreReadAfresh) {
  auto docs = testsupport::freshDir();
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  auto file = writePicture(docs / "finalHit.png", 10, 10, kRed);
  auto first = Image::create(stage.textures(), file);
  writePicture(file, 20, 10, kGreen);  // the next KO rewrites it
  auto second = Image::create(stage.textures(), file);
  EXPECT_EQ(first->width(), 10);
  EXPECT_EQ(second->width(), 20);
  // Resource pictures load once.
  auto a = Image::create(stage.textures(), "Images/Demo/ball.png");
  size_t cached = stage.textures().size();
  auto b = Image::create(stage.textures(), "Images/Demo/ball.png");
  EXPECT_EQ(stage.textures().size(), cached);
  EXPECT_EQ(stage.textures().size(), 1u);
}

// A release frees the pictures only the cache holds; whatever still shows one, a sheet or an
// object, keeps it, and a freed one is read again, the same, when next asked for.
TEST(StageDrawing, ReleasingFreesOnlyPicturesNothingHolds) {
  auto dir = testsupport::freshDir();
  writePicture(dir / "shown.png", 10, 10, kRed);
  writePicture(dir / "sheet.png", 16, 8, kGreen);
  writePicture(dir / "gone.png", 12, 6, kBlue);
  LogCapture logs;
  Stage stage(createSurfaceRenderer(960, 640), dir);
  auto& cache = stage.textures();
  auto shown = Image::create(cache, "shown.png");
  stage.root()->insert(shown);
  const std::weak_ptr<Texture> shownTexture = cache.picture("shown.png").texture;
  auto sheet = ImageSheet::load(cache, "sheet.png", {{0, 0, 8, 8, 0, 0, 0, 0, "left"}});
  std::weak_ptr<Texture> gone = cache.picture("gone.png").texture;
  Image::create(cache, "no/such.png");
  ASSERT_FALSE(gone.expired());
  ASSERT_EQ(cache.size(), 4u);

  EXPECT_EQ(cache.releaseUnused(), 1u);
  EXPECT_TRUE(gone.expired()) << "nothing held it: freed";
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.picture("shown.png").texture, shownTexture.lock()) << "the shown picture stays, not read again";
  EXPECT_EQ(cache.picture("sheet.png").texture, sheet->picture().texture) << "the sheet keeps its picture cached";
  Image::create(cache, "no/such.png");
  EXPECT_EQ(logs.count("missing picture"), 1) << "a missing file stays known as missing";

  auto again = Image::create(cache, "gone.png");
  EXPECT_FALSE(again->missing());
  EXPECT_EQ(again->width(), 12);
  again->x = again->y = 200;
  stage.root()->insert(again);
  auto px = stage.readRegion(Bounds{198, 198, 202, 202, true});
  ASSERT_TRUE(px);
  EXPECT_TRUE(near(rgbAt(*px, px->width / 2, px->height / 2), {0, 0, 255}));

  // Once the objects go, so do their pictures.
  shown->removeSelf();
  shown.reset();
  sheet.reset();
  EXPECT_EQ(cache.releaseUnused(), 2u);
  EXPECT_EQ(cache.size(), 2u);  // the one on the stage, and the missing file's note
}

namespace {
// A custom drawable as the skeleton runtime makes: a sheared textured mesh.
class Mesh : public Node {
 public:
  static std::shared_ptr<Mesh> create(Picture pic) {
    auto m = std::shared_ptr<Mesh>(new Mesh());
    m->pic_ = std::move(pic);
    return m;
  }
  Bounds localBounds() const override { return Bounds{0, 0, 60, 40, true}; }
  void paint(Painter& painter, const Transform& world, double alpha) const override {
    // A parallelogram: the top edge shifted 20 to the right.
    std::vector<Vertex> v = {{20, 0, 0, 0}, {60, 0, 1, 0}, {40, 40, 1, 1}, {0, 40, 0, 1}};
    painter.triangles(pic_.texture.get(), v, {0, 1, 2, 0, 2, 3}, world, fill, alpha, blendMode);
    painter.triangles(pic_.texture.get(), v, {0, 1, 9}, world, fill, alpha, blendMode);  // bad index: skipped
  }

 private:
  Mesh() = default;
  Picture pic_;
};
}  // namespace

TEST(StageDrawing, CustomNodesPaintShearedMeshes) {
  auto dir = testsupport::freshDir();
  auto file = writePicture(dir / "skin.png", 8, 8, kGreen);
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  auto mesh = Mesh::create(stage.textures().picture(file));
  mesh->x = 100;
  mesh->y = 100;
  stage.root()->insert(mesh);
  auto px = stage.readScreen();
  ASSERT_TRUE(px);
  EXPECT_TRUE(near(rgbAt(*px, 100 + 50, 100 + 5), {0, 255, 0}));   // under the shifted top edge
  EXPECT_TRUE(near(rgbAt(*px, 100 + 5, 100 + 5), {0, 0, 0}));      // left of the slanted side
  EXPECT_TRUE(near(rgbAt(*px, 100 + 10, 100 + 35), {0, 255, 0}));
  EXPECT_EQ(stage.lastDrawCalls(), 1);
  Bounds b = mesh->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMax, 160);
  EXPECT_TRUE(mesh->hitTest(150, 105));  // by its own bounds
  EXPECT_FALSE(mesh->hitTest(170, 105));
}

TEST(StageDrawing, WindowRendererFallsBackToSoftwareWithoutAcceleratedDriver) {
  // Under the dummy video driver no accelerated renderer exists: the window still opens.
  WindowOptions o;
  o.width = 480;
  o.height = 320;
  auto r = createWindowRenderer(o);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind(), "window");
  EXPECT_EQ(r->pixelWidth(), 480);
  Stage stage(std::move(r), testsupport::resources());
  EXPECT_DOUBLE_EQ(stage.metrics().scale, 0.5);
  auto rect = Rect::create(100, 100);
  rect->setFillColor(0, 1, 0);
  rect->x = rect->y = 100;
  stage.root()->insert(rect);
  auto px = stage.readScreen();
  ASSERT_TRUE(px);
  EXPECT_TRUE(near(rgbAt(*px, 50, 50), {0, 255, 0}));
  stage.draw();
}

// An additive picture grown far past the screen (the special-move star at three times its
// size) draws cut to the output, its middle where it was.
TEST(StageDrawing, AnAdditivePictureMuchLargerThanTheScreenDraws) {
  namespace d = engine::display;
  d::Stage stage(d::createSurfaceRenderer(1136, 640), testsupport::resources());
  auto back = d::Rect::create(2000, 2000);
  back->setFillColor(0.2, 0.2, 0.2);
  stage.root()->insert(back);
  auto star = d::Image::create(stage.textures(), "Images/Effect/star.png", 1136, 640);
  ASSERT_FALSE(star->missing());
  star->x = 480;
  star->y = 320;
  star->blendMode = d::BlendMode::Add;
  for (double scale : {1.0, 2.0, 3.0, -3.0}) {
    star->xScale = scale;
    star->yScale = std::abs(scale);
    if (!star->parent()) stage.root()->insert(star);
    stage.render();
    auto px = stage.readScreen();
    ASSERT_TRUE(px) << scale;
    const auto mid = px->at(568, 320);  // the star's bright centre, added over the grey
    EXPECT_GT(d::PixelBuffer::redOf(mid), 0x80) << scale;
  }
}
