// The renderer's quicker paths for upright quads (a filled rectangle, one texture copy) draw
// what the general triangle path draws, and quarter turns keep their turn.
#include <gtest/gtest.h>

#include <functional>

#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "support/test_support.h"

using namespace engine::display;

namespace {

// A picture with something different in every texel: colours that change texel to texel,
// opaque, translucent and clear areas, so a texel taken from the wrong place shows.
// Opaque: every texel at full alpha (such pictures are copied without blending).
std::filesystem::path detailedPicture(const std::filesystem::path& file, int w, int h, bool opaque = false) {
  PixelBuffer px;
  px.width = w;
  px.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The clear columns win over the translucent rows: texel (3, 1) has alpha 0, while (0, 1)
      // has 128 and (0, 0) has 255.
      const uint32_t a = opaque ? 255 : x % 7 == 3 ? 0 : (y % 5 == 1 ? 128 : 255);
      // The factors make neighbouring texels differ by large steps and wrap at 256: red is 253 at
      // x = 11 and 20 at x = 12. Clear texels are given a colour as well.
      px.argb.push_back(a << 24 | uint32_t(x * 23 % 256) << 16 | uint32_t(y * 41 % 256) << 8 | uint32_t((x ^ y) * 9 % 256));
    }
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(savePixels(px, file));
  return file;
}

// Largest difference of one channel (alpha included) between two frames; -1 if sizes differ.
int largestDifference(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int worst = 0;
  // The shifts 0, 8, 16 and 24 pick out blue, green, red and alpha. Each channel becomes an int
  // before the subtraction, so a negative difference does not wrap around.
  for (size_t i = 0; i < a.argb.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      worst = std::max(worst, std::abs(int((a.argb[i] >> shift) & 0xff) - int((b.argb[i] >> shift) & 0xff)));
  return worst;
}

// Guards the comparisons below: two frames that are both empty would match without proving
// anything.
int pixelsUnlike(const PixelBuffer& px, uint32_t background) {
  int n = 0;
  for (uint32_t p : px.argb) n += p != background;
  return n;
}

// Members are initialised in the order they are declared, so dir has to stay first: the pictures
// are written into it. One Scenes serves both stages of a comparison, and each stage loads the
// files through its own textures.
struct Scenes {
  std::filesystem::path dir = testsupport::freshDir();
  std::filesystem::path picture = detailedPicture(dir / "detail.png", 24, 16);
  // A sheet of four 16 x 16 frames in a row; "trimmed" is the third, cut from a 30 x 26 source.
  std::filesystem::path sheetFile = detailedPicture(dir / "sheet.png", 64, 16);
  std::filesystem::path opaque = detailedPicture(dir / "opaque.png", 24, 16, true);

  // With the anchor at 0, x and y give the picture's top left corner, and a negative scale flips
  // it to the other side of that point: at x = 40 with xScale -1 the 24-pixel picture covers 16 to
  // 40. The node is already in the stage when it is returned, so callers only adjust it.
  std::shared_ptr<Image> image(Stage& s, double x, double y) {
    auto img = Image::create(s.textures(), picture);
    img->anchorX = img->anchorY = 0;
    img->x = x;
    img->y = y;
    s.root()->insert(img);
    return img;
  }
  std::shared_ptr<Rect> rect(Stage& s, double x, double y, double w, double h, Color c) {
    auto r = Rect::create(w, h);
    r->anchorX = r->anchorY = 0;
    r->x = x;
    r->y = y;
    r->fill = c;
    s.root()->insert(r);
    return r;
  }
};

}  // namespace

TEST(QuadPaths, FastPathsDrawWhatTheGeneralPathDraws) {
  Scenes sc;
  struct Case {
    const char* name;
    int w, h;  // the screen; other than 960 x 640 letterboxes
    std::function<void(Stage&)> build;
    int fills, copies;  // what the fast paths must have taken
  } cases[] = {
      {"plain rectangles: opaque, translucent, half off-screen, at quarter points", 960, 640,
       [&](Stage& s) {
         sc.rect(s, 100.25, 40.75, 50.5, 30.25, {0.9, 0.2, 0.1, 1});
         sc.rect(s, 120, 50, 80, 40, {0.1, 0.4, 0.9, 0.5});
         // Hangs over two edges of the screen: 20.5 units past the left one, and 40 past the
         // bottom, since 600 + 80 is 680 against a height of 640.
         sc.rect(s, -20.5, 600, 60, 80, {0.2, 0.8, 0.3, 0.25});
       },
       3, 0},
      {"pictures at their size, at half points and scaled", 960, 640,
       [&](Stage& s) {
         sc.image(s, 10, 10);
         sc.image(s, 50.5, 10.5);
         sc.image(s, 100, 10)->xScale = 2;
         auto big = sc.image(s, 200, 10);
         big->xScale = big->yScale = 1.5;
         auto small = sc.image(s, 300, 10);
         small->xScale = small->yScale = 0.75;
       },
       0, 5},
      {"trimmed sheet frames, one anchored at its centre", 960, 640,
       [&](Stage& s) {
         std::vector<SheetFrame> frames = {{0, 0, 16, 16, 0, 0, 0, 0, "a"},
                                           {16, 0, 16, 16, 0, 0, 0, 0, "b"},
                                           {32, 0, 16, 16, 6, 4, 30, 26, "trimmed"},
                                           {48, 0, 16, 16, 0, 0, 0, 0, "d"}};
         auto sheet = ImageSheet::load(s.textures(), sc.sheetFile, frames);
         for (int i = 0; i < 4; ++i) {
           auto f = Image::create(sheet, i);
           f->x = 40 + 50 * i;
           f->y = 100;
           s.root()->insert(f);
         }
         // The frame that index 2 placed at x = 140 in the loop, this time found by name and
         // scaled differently on each axis. It is the fifth copy expected.
         auto stretched = Image::create(sheet, "trimmed");
         stretched->x = 300;
         stretched->y = 100;
         stretched->xScale = 2;
         stretched->yScale = 1.5;
         s.root()->insert(stretched);
       },
       0, 5},
      {"mirrored pictures: across, upside down, both, half a turn, mirrored and scaled", 960, 640,
       [&](Stage& s) {
         sc.image(s, 40, 40)->xScale = -1;
         sc.image(s, 80, 40)->yScale = -1;
         auto both = sc.image(s, 120, 40);
         both->xScale = both->yScale = -1;
         // A half turn leaves the quad upright, so it has to be drawn as a copy just like the
         // picture flipped on both axes before it. The expected counts would catch it going
         // through triangles.
         sc.image(s, 160, 40)->rotation = 180;
         auto wide = sc.image(s, 260, 40);
         // 24 x 2.5 is 60, so the picture reaches back from x = 260 to 200.
         wide->xScale = -2.5;
         wide->yScale = 2;
       },
       0, 5},
      {"tinted and translucent pictures over a rectangle, in a faded group", 960, 640,
       [&](Stage& s) {
         sc.rect(s, 0, 0, 400, 100, {0.3, 0.3, 0.3, 1});
         auto tinted = sc.image(s, 10, 10);
         tinted->setFillColor(1, 0.5, 0.25);
         auto faint = sc.image(s, 50, 10);
         faint->alpha = 0.3;
         auto both = sc.image(s, 90, 10);
         both->setFillColor(0.2, 0.9, 0.6);
         both->alpha = 0.6;
         both->xScale = -2;
         // The group adds nothing to the counts itself; only its picture does, which makes the
         // fourth copy. The group's alpha still has to reach that picture.
         auto group = Group::create();
         group->alpha = 0.5;
         auto inner = Image::create(s.textures(), sc.picture);
         inner->x = 200;
         inner->y = 30;
         group->insert(inner);
         s.root()->insert(group);
       },
       1, 4},
      {"letterbox strips at 1920 x 1080: content scaled 1.6875, pictures in the strips", 1920, 1080,
       [&](Stage& s) {
         // 1080 / 640 gives the scale 1.6875, and 1920 / 1.6875 is about 1137.8 units, which
         // leaves a strip of about 88.9 on each side of the 960. The edge is read from the metrics
         // because it is not a whole number.
         const auto& m = s.metrics();
         sc.rect(s, m.screenLeftX, 0, 60, 200, {0.8, 0.8, 0.1, 1});
         sc.rect(s, 940, 300, 60, 40, {0.1, 0.8, 0.8, 0.5});  // across the right edge of the content
         sc.image(s, m.screenLeftX + 4, 300);
         sc.image(s, 950, 100)->xScale = -1;
         auto scaled = sc.image(s, 400, 400);
         scaled->xScale = scaled->yScale = 3;
       },
       2, 3},
      {"opaque pictures over a rectangle: at their size, at half points, scaled, mirrored, tinted, faded", 960, 640,
       [&](Stage& s) {
         sc.rect(s, 0, 0, 500, 120, {0.3, 0.6, 0.3, 1});
         // Like Scenes::image, but with the picture that has no clear or translucent texels, so
         // that pictures copied without blending are compared too. The tinted and faded ones below
         // start from the same opaque texels.
         auto at = [&](double x, double y) {
           auto img = Image::create(s.textures(), sc.opaque);
           img->anchorX = img->anchorY = 0;
           img->x = x;
           img->y = y;
           s.root()->insert(img);
           return img;
         };
         at(10, 10);
         at(50.5, 10.5);
         auto big = at(100, 10);
         big->xScale = 2.5;
         big->yScale = 1.5;
         at(200, 10)->xScale = -1;
         at(250, 10)->setFillColor(0.9, 0.5, 0.2);
         at(300, 10)->alpha = 0.5;
       },
       1, 6},
      {"draws too faint for one level of alpha draw nothing", 960, 640,
       [&](Stage& s) {
         sc.rect(s, 0, 0, 400, 100, {0.3, 0.3, 0.3, 1});
         // 0.001 x 255 is about 0.26 and rounds to no alpha at all, as does the picture's 0.0015 x
         // 255, about 0.38. Only the background rectangle is counted.
         sc.rect(s, 10, 10, 300, 80, {1, 1, 1, 0.001});
         sc.image(s, 20, 20)->alpha = 0.0015;
         auto faint = Group::create();
         // Neither alpha is too faint alone: 0.01 is 2.55 levels and 0.1 is 25.5. Their product,
         // 0.001, is what falls below one level, so the decision has to be made on the combined
         // alpha.
         faint->alpha = 0.01;
         auto inside = Rect::create(100, 50);
         inside->fill = {0, 0, 0, 0.1};
         faint->insert(inside);
         s.root()->insert(faint);
       },
       1, 0},
      {"letterbox strips at 1136 x 640, a clipped container", 1136, 640,
       [&](Stage& s) {
         // At 1136 wide the scale is 1 and each strip is (1136 - 960) / 2 = 88 units, so this
         // rectangle fills the left one exactly.
         sc.rect(s, -88, 0, 88, 640, {0.5, 0.1, 0.5, 1});
         sc.image(s, -60, 100);
         auto box = Container::create(30, 20);
         box->x = 500;
         box->y = 500;
         auto inside = Image::create(s.textures(), sc.picture);
         // Doubled to 48 x 32, the picture is larger than the 30 x 20 box, so the clip has to cut
         // it. It must still count as a copy.
         inside->xScale = 2;
         box->insert(inside);
         s.root()->insert(box);
       },
       1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage fast(createSurfaceRenderer(c.w, c.h, QuadPaths::Fast), testsupport::resources());
    Stage general(createSurfaceRenderer(c.w, c.h, QuadPaths::Geometry), testsupport::resources());
    // The scene is built once for each stage, so the two share no nodes and differ only in the
    // renderer's path.
    c.build(fast);
    c.build(general);
    auto a = fast.readScreen(), b = general.readScreen();
    ASSERT_TRUE(a && b);
    // One level per channel is allowed for rounding, since the two paths compute their colours
    // separately.
    EXPECT_LE(largestDifference(*a, *b), 1);
    EXPECT_GT(pixelsUnlike(*a, 0xff000000), 200);  // there is something to compare
    // Exact counts, because matching pixels alone would not show that a quad had dropped back to
    // the triangle path.
    EXPECT_EQ(fast.renderer().pathCounts().fills, c.fills);
    EXPECT_EQ(fast.renderer().pathCounts().copies, c.copies);
    EXPECT_EQ(fast.renderer().pathCounts().triangles, 0);
    // If the general stage took a quick path as well, the comparison above would only set that
    // path against itself.
    EXPECT_EQ(general.renderer().pathCounts().fills + general.renderer().pathCounts().copies, 0);
  }
}

TEST(QuadPaths, MirroredPictureIsTheUprightOneReversed) {
  Scenes sc;
  Stage stage(createSurfaceRenderer(960, 640), testsupport::resources());
  auto upright = sc.image(stage, 20, 20);
  auto across = sc.image(stage, 100, 20);
  across->xScale = -1;
  // Anchored at its right edge and flipped, the picture covers x 100 to 123, so column 0 of the
  // upright one appears at 123 and column 23 at 100.
  across->anchorX = 1;  // mirrored about its own box: the same pixels, reversed
  auto down = sc.image(stage, 20, 100);
  down->yScale = -1;
  down->anchorY = 1;
  auto px = stage.readScreen();
  ASSERT_TRUE(px);
  int wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) {
      // The pixels must be equal exactly, with no tolerance: the three pictures lie on whole
      // pixels at their own size over the same background.
      const uint32_t want = px->at(20 + x, 20 + y);
      wrong += px->at(100 + 23 - x, 20 + y) != want;
      wrong += px->at(20 + x, 100 + 15 - y) != want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(stage.renderer().pathCounts().copies, 3);
}

TEST(QuadPaths, QuarterTurnsKeepTheirTurn) {
  // 20 x 10: red left half, green right half. Turned a quarter clockwise, red is on top;
  // mirrored first, then turned, red is below.
  auto dir = testsupport::freshDir();
  PixelBuffer halves;
  halves.width = 20;
  halves.height = 10;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) halves.argb.push_back(x < 10 ? 0xffff0000 : 0xff00ff00);
  ASSERT_TRUE(savePixels(halves, dir / "halves.png"));
  for (auto paths : {QuadPaths::Fast, QuadPaths::Geometry}) {
    SCOPED_TRACE(paths == QuadPaths::Fast ? "fast" : "geometry");
    Stage stage(createSurfaceRenderer(960, 640, paths), testsupport::resources());
    // The mirroring comes before the turn. At x = 400 the flip puts red on the right, and 270
    // degrees, the same as -90, lifts the right side to the top, so red is on top.
    struct Case {
      double x, rotation, xScale;
      bool redOnTop;
    } cases[] = {{100, 90, 1, true}, {200, -90, 1, false}, {300, 90, -1, false}, {400, 270, -1, true}};
    for (const auto& c : cases) {
      auto img = Image::create(stage.textures(), dir / "halves.png");
      img->x = c.x;
      img->y = 100;
      img->rotation = c.rotation;
      img->xScale = c.xScale;
      stage.root()->insert(img);
    }
    auto px = stage.readScreen();
    ASSERT_TRUE(px);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.x);
      // Turned, the 20 x 10 picture is 10 wide and 20 high around (x, 100), so it covers y from 90
      // to 110. Rows 95 and 105 lie in the middle of each half, clear of the seam and the outer
      // edges.
      const uint32_t above = px->at(int(c.x), 100 - 5), below = px->at(int(c.x), 100 + 5);
      EXPECT_EQ(above, c.redOnTop ? 0xffff0000u : 0xff00ff00u);
      EXPECT_EQ(below, c.redOnTop ? 0xff00ff00u : 0xffff0000u);
    }
  }
}
