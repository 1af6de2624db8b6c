/*
 * Draws the arm fixture through a skeleton drawable on a stage and checks the result by reading
 * back pixels, counting draw calls and asking for boxes and hits. Small pictures with plain
 * colours are written to a fresh folder, so the colour at a point tells which picture, and which
 * half of it, landed there. A helper puts stage, skeleton and node together in the order they
 * depend on each other. The same scene also runs on a null renderer and without pictures, to show
 * that the geometry comes from the skeleton and not from what is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/skeleton/skeleton_drawable.h"
#include "engine/system/files.h"
#include "fixture.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

// Any two of these differ by well over 10 in some channel, so the tolerance of near() can't mix
// them up.
constexpr uint32_t kBody = 0xff2040c0, kFist = 0xffe03020, kFistLow = 0xffe0e020, kSword = 0xff20c040,
                   kBackground = 0xff000000;

// A 16 x 16 picture: its top half in one colour, its bottom half in another.
void writePicture(const std::filesystem::path& file, uint32_t top, uint32_t bottom = 0) {
  display::PixelBuffer px;
  px.width = 16;
  px.height = 16;
  px.argb.assign(256, top);
  // Rows run from the top, so index 128 is the start of row 8 of 16. A bottom of 0 leaves the
  // picture in one colour.
  if (bottom) std::fill(px.argb.begin() + 128, px.argb.end(), bottom);
  ASSERT_TRUE(display::savePixels(px, file));
}

// The arm fixture's pictures, one colour each.
std::filesystem::path pictureFolder() {
  auto dir = testsupport::freshDir("arm");
  writePicture(dir / "plain_body.png", kBody);
  writePicture(dir / "fist.png", kFist, kFistLow);
  writePicture(dir / "sword.png", kSword);
  for (const char* other : {"open", "red_body", "blue_body", "blue_fist", "blue_hat"})
    writePicture(dir / (std::string(other) + ".png"), 0xff808080);
  return dir;
}

using MakerFor = std::function<PictureMaker(display::Stage&)>;

// The arm fixture holding its sword, its group at (480, 400) on a stage.
struct Drawn {
  // First of the members, because the picture maker used while loading takes its textures from
  // this stage.
  display::Stage stage;
  std::shared_ptr<Skeleton> skeleton;
  std::shared_ptr<SkeletonDrawable> node;

  Drawn(std::unique_ptr<display::Renderer> renderer, const std::filesystem::path& dir, bool mirrored,
        const MakerFor& makerFor)
      : stage(std::move(renderer), dir) {
    // An empty makerFor loads the skeleton without pictures to draw, only with their geometry. The
    // check below is an EXPECT because a fatal assertion can't be used in a constructor.
    auto load = readSkeletonFile(skeletontest::fixture("arm.json"), 1, makerFor ? makerFor(stage) : PictureMaker{});
    EXPECT_TRUE(load) << load.error;
    skeleton = std::make_shared<Skeleton>(load.data);
    skeleton->setFlipX(mirrored);
    skeleton->setAttachment("l_weapon", "sword");
    // Gives the newly attached sword its place before anything is drawn or measured.
    skeleton->updateWorldTransform();
    node = SkeletonDrawable::create(skeleton);
    auto group = display::Group::create();
    group->x = 480;
    group->y = 400;
    group->insert(node);
    stage.root()->insert(group);
  }
  // In stage coordinates, so the group's (480, 400) is included.
  display::Bounds bounds(const char* picture) const { return node->contentBounds(skeleton->findPicture(picture)); }
};

// Takes the stage only when called, as a Drawn creates its own and the textures have to come from
// that one.
MakerFor fromFolder(const std::filesystem::path& dir) {
  return [dir](display::Stage& stage) { return picturesFromFolder(stage.textures(), dir); };
}

// Allows for small rounding in drawing. Alpha is not compared.
bool near(uint32_t a, uint32_t b) {
  using P = display::PixelBuffer;
  return std::abs(P::redOf(a) - P::redOf(b)) < 10 && std::abs(P::greenOf(a) - P::greenOf(b)) < 10 &&
         std::abs(P::blueOf(a) - P::blueOf(b)) < 10;
}

void expectSameBox(const display::Bounds& a, const display::Bounds& b) {
  // Two empty boxes pass only if their limits agree as well; one empty and one filled stop here.
  ASSERT_EQ(a.empty(), b.empty());
  EXPECT_NEAR(a.xMin, b.xMin, 1e-4);
  EXPECT_NEAR(a.yMin, b.yMin, 1e-4);
  EXPECT_NEAR(a.xMax, b.xMax, 1e-4);
  EXPECT_NEAR(a.yMax, b.yMax, 1e-4);
}

}  // namespace

TEST(SkeletonDrawing, PicturesLandWhereTheGeometrySays) {
  const auto dir = pictureFolder();
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "plain");
    Drawn d(display::createSurfaceRenderer(960, 640), dir, mirrored, fromFolder(dir));
    d.stage.render();
    auto px = d.stage.readScreen();
    ASSERT_TRUE(px);
    display::savePixels(*px, testsupport::freshDir("shot") / (mirrored ? "mirrored.png" : "plain.png"));
    // Mirroring turns x about the group's origin: a probe at 35 is read at pixel 515 plain and at
    // 445 mirrored, with the same colour expected.
    const int m = mirrored ? -1 : 1;
    struct Probe {
      int x, y;  // from the group's origin, unmirrored
      uint32_t colour;
    };
    // Body 80 x 120 centred 100 up; fist upright 10 x 40 centred at (50, -160), the top of its
    // picture turned to the left (to the right when mirrored); sword lying flat, 60 x 16,
    // centred at (50, -200).
    for (const Probe& p : {Probe{0, -100, kBody}, Probe{35, -45, kBody}, Probe{47, -175, kFist}, Probe{47, -145, kFist},
                           Probe{53, -175, kFistLow}, Probe{53, -145, kFistLow},
                           Probe{58, -160, kBackground}, Probe{25, -200, kSword}, Probe{75, -195, kSword},
                           Probe{50, -212, kBackground}, Probe{-45, -100, kBackground}}) {
      EXPECT_TRUE(near(px->at(480 + m * p.x, 400 + p.y), p.colour))
          << "at (" << p.x << ", " << p.y << "): " << std::hex << px->at(480 + m * p.x, 400 + p.y);
    }
    auto sword = d.bounds("sword");
    EXPECT_NEAR(sword.width(), 60, 1e-3);
    EXPECT_NEAR(sword.height(), 16, 1e-3);
    EXPECT_NEAR((sword.xMin + sword.xMax) / 2, 480 + m * 50, 1e-3);
    EXPECT_NEAR((sword.yMin + sword.yMax) / 2, 200, 1e-3);
  }
}

// The arm shows three pictures, body, fist and sword. Three textures need three draw calls, while
// one texture shared by all of them needs one. Pictures without a texture cost none.
TEST(SkeletonDrawing, ConsecutivePicturesOfOneTextureGoOutAsOneBatch) {
  const auto dir = pictureFolder();
  struct Case {
    const char* what;
    MakerFor maker;
    int drawCalls;
  };
  const Case cases[] = {
      {"one texture each", fromFolder(dir), 3},
      {"one shared texture",
       [dir](display::Stage& stage) -> PictureMaker {
         // Holds the stage by reference, so the maker must not outlive it. It ignores the
         // attachment and gives all of them the same texture.
         return [&stage, dir](const RegionAttachment&) {
           auto p = std::make_shared<TexturePicture>();
           p->picture = stage.textures().picture(dir / "fist.png");
           return p;
         };
       },
       1},
      {"missing pictures draw nothing", fromFolder(dir / "nowhere"), 0},
      {"no picture maker", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawn d(display::createSurfaceRenderer(960, 640), dir, false, c.maker);
    d.stage.render();
    EXPECT_EQ(d.stage.lastDrawCalls(), c.drawCalls);
  }
}

// Compares three set-ups of the same mirrored arm: drawn, with a null renderer, and with a null
// renderer and no picture maker. Their boxes have to agree, so layout and hits can be relied on
// without a screen.
TEST(SkeletonDrawing, HeadlessGeometryMatchesTheDrawnOne) {
  const auto dir = pictureFolder();
  Drawn drawn(display::createSurfaceRenderer(960, 640), dir, true, fromFolder(dir));
  Drawn none(display::createNullRenderer(960, 640), dir, true, fromFolder(dir));
  Drawn bare(display::createNullRenderer(960, 640), dir, true, nullptr);
  for (const char* name : {"plain_body", "fist", "sword"}) {
    SCOPED_TRACE(name);
    expectSameBox(none.bounds(name), drawn.bounds(name));
    expectSameBox(bare.bounds(name), drawn.bounds(name));
  }
  expectSameBox(bare.node->contentBounds(), drawn.node->contentBounds());
  // Body x [-40, 40] and sword x [-80, -20] mirrored; top at the sword (-208), bottom at the body (-40).
  auto all = bare.node->contentBounds();
  EXPECT_NEAR(all.xMin, 480 - 80, 1e-3);
  EXPECT_NEAR(all.xMax, 480 + 40, 1e-3);
  EXPECT_NEAR(all.yMin, 400 - 208, 1e-3);
  EXPECT_NEAR(all.yMax, 400 - 40, 1e-3);
  // From the sword's far end at -80 to the body's edge at 40.
  EXPECT_NEAR(bare.node->width(), 120, 1e-3);

  // Hits fall on pictures only, not on the gaps inside the box around them.
  EXPECT_TRUE(bare.node->hitTest(480, 300));
  // On the fist, which spans x -55 to -45 once mirrored. The next point lies inside the overall
  // box, but below the sword and beside the fist.
  EXPECT_TRUE(bare.node->hitTest(480 - 50, 400 - 170));
  EXPECT_FALSE(bare.node->hitTest(480 - 70, 400 - 170));

  // A picture that is gone has no box.
  bare.skeleton->setAttachment("l_weapon", "");
  // Looked up after the slot is emptied and used after the update: a handle without a picture
  // gives an empty box, not a failure.
  auto sword = bare.skeleton->findPicture("sword");
  bare.skeleton->updateWorldTransform();
  EXPECT_TRUE(bare.node->contentBounds(sword).empty());
}

TEST(SkeletonDrawing, PicturesKeepTheirOrientationAtAnyTurnAndMirror) {
  const auto dir = pictureFolder();
  for (float turn : {0.0f, 30.0f, 90.0f, 200.0f}) {
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(std::to_string(turn) + (mirrored ? " mirrored" : ""));
      Drawn d(display::createSurfaceRenderer(960, 640), dir, mirrored, fromFolder(dir));
      // No animation is applied here, so the added turn stays in the local pose.
      d.skeleton->findBone("arm")->rotation += turn;
      // Without the body, the turned fist can't overlap it and confuse the colours.
      d.skeleton->setAttachment("body", "");
      d.skeleton->updateWorldTransform();
      d.stage.render();
      auto px = d.stage.readScreen();
      ASSERT_TRUE(px);
      // Halfway from the fist's centre towards the middle of its picture's top edge, and of its bottom edge.
      auto pic = d.skeleton->findPicture("fist").lock();
      ASSERT_TRUE(pic);
      const auto& c = pic->corners;
      // The picture's top edge is 5 px from its centre, so a probe halfway lies 2.5 px from the
      // line between the colours and rounding to a pixel keeps it in its own half. Unturned and
      // unmirrored, the first probe is at about x 47.5. Corners 0 and 1 bound the top edge, 2 and
      // 3 the bottom one.
      auto probe = [&](const Point& a, const Point& b) {
        const double x = pic->x + ((a.x + b.x) / 2 - pic->x) / 2, y = pic->y + ((a.y + b.y) / 2 - pic->y) / 2;
        return px->at(480 + int(std::lround(x)), 400 + int(std::lround(y)));
      };
      EXPECT_TRUE(near(probe(c[0], c[1]), kFist)) << std::hex << probe(c[0], c[1]);
      EXPECT_TRUE(near(probe(c[2], c[3]), kFistLow)) << std::hex << probe(c[2], c[3]);
    }
  }
}

TEST(SkeletonDrawing, UprightPicturesReadTheSameWayInEitherFacing) {
  // One picture, red on its left half and blue on its right, shown twice on a turned bone:
  // once marked upright, once not.
  const auto dir = testsupport::freshDir("upright");
  display::PixelBuffer sign;
  sign.width = 40;
  sign.height = 20;
  sign.argb.resize(800);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) sign.argb[size_t(y * 40 + x)] = x < 20 ? 0xffe02020 : 0xff2020e0;
  ASSERT_TRUE(display::savePixels(sign, dir / "sign.png"));
  ASSERT_TRUE(display::savePixels(sign, dir / "plain_sign.png"));
  // Both pictures sit on a bone turned by 20 degrees, 60 to either side of it and 80 wide. Their
  // upright boxes reach about 44 from centres about 56 from the bone, so they don't overlap, and
  // scanning one box meets only its own picture.
  const std::string json = R"({
    "skeleton": {"name": "signs"},
    "bones": [{"name": "root"}, {"name": "hip", "parent": "root", "y": 100, "rotation": 20}],
    "slots": [{"name": "upright", "bone": "hip", "attachment": "a"}, {"name": "plain", "bone": "hip", "attachment": "b"}],
    "skins": {"default": {
      "upright": {"a": {"name": "sign", "x": -60, "width": 80, "height": 40, "upright": true}},
      "plain": {"b": {"name": "plain_sign", "x": 60, "width": 80, "height": 40}}
    }},
    "animations": {}
  })";
  ASSERT_TRUE(engine::Files::write(dir / "signs.json", json));
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "plain");
    display::Stage stage(display::createSurfaceRenderer(960, 640), dir);
    auto load = readSkeletonFile(dir / "signs.json", 1, picturesFromFolder(stage.textures(), dir));
    ASSERT_TRUE(load) << load.error;
    auto skeleton = std::make_shared<Skeleton>(load.data);
    skeleton->setFlipX(mirrored);
    skeleton->updateWorldTransform();
    auto node = SkeletonDrawable::create(skeleton);
    node->x = 480;
    node->y = 320;
    stage.root()->insert(node);
    stage.render();
    auto px = stage.readScreen();
    ASSERT_TRUE(px);
    // Which way the picture reads on screen: from its red half's centre to its blue half's.
    auto readsRightwards = [&](const char* picture) {
      const auto b = node->contentBounds(skeleton->findPicture(picture));
      double rx = 0, rn = 0, bx = 0, bn = 0;
      for (int y = int(b.yMin); y < int(b.yMax); ++y)
        for (int x = int(b.xMin); x < int(b.xMax); ++x) {
          const uint32_t p = px->at(x, y);
          if (near(p, 0xffe02020)) rx += x, ++rn;
          if (near(p, 0xff2020e0)) bx += x, ++bn;
        }
      EXPECT_GT(rn, 100);
      EXPECT_GT(bn, 100);
      return bx / std::max(bn, 1.0) > rx / std::max(rn, 1.0);
    };
    EXPECT_TRUE(readsRightwards("sign")) << "drawn mirrored back";
    // Unmirrored, both pictures read red to blue from left to right. Mirrored, only the one marked
    // upright still does.
    EXPECT_EQ(readsRightwards("plain_sign"), !mirrored) << "mirrors with the skeleton";
  }
}
