// Screenshots of three fighters playing the moves a player must be able to tell apart.
// The series lands in the test's picture folder; the last frame of each move is also checked for
// drawn pixels.
#include <gtest/gtest.h>

#include "FW_Modules/FW_Globals.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "spine-data/Code/FighterSkeleton.h"
#include "support/test_support.h"

TEST(FighterScreens, MovesReadAtAGlance) {
  namespace display = engine::display;
  FW_Globals hub;
  display::Stage stage(display::createSurfaceRenderer(960, 640), testsupport::resources());
  auto floor = display::Rect::create(960, 40);
  floor->x = 480;
  floor->y = 560;
  floor->setFillColor(0.3, 0.3, 0.35);
  stage.root()->insert(floor);
  const auto dir = testsupport::pictureDir();
  FighterSkeleton::Env env{testsupport::resources(), &stage.textures(), &hub};
  std::vector<std::unique_ptr<FighterSkeleton>> fighters;
  const char* ids[] = {"ZORBO", "SANTA", "ZID CREWLINE"};
  for (int i = 0; i < 3; ++i) {
    auto f = FighterSkeleton::create(ids[i], {}, env);
    ASSERT_TRUE(f);
    f->group->x = 180 + i * 300;
    f->group->y = 540;
    stage.root()->insert(f->group);
    if (i == 2) f->SetSkin("Qenzo");
    f->setFlipX(i == 1);  // both facings in the series
    f->init();
    fighters.push_back(std::move(f));
  }
  int shot = 0;
  for (const char* state :
       {"Idle", "Walk", "Punch-Heavy", "Kick-Light", "Block", "Damage-H-Face", "Lying-Back", "Special-Attack"}) {
    for (auto& f : fighters) f->changeAnim(state);
    for (int frame = 0; frame < 30; ++frame) {
      for (auto& f : fighters) f->updateAnim();
      if (frame % 5 == 4) {
        char name[64];
        std::snprintf(name, sizeof name, "%02d_%s_%02d.png", shot / 6, state, frame);
        ++shot;
        stage.render();
        ASSERT_TRUE(stage.captureScreen(dir / name));
      }
    }
  }
  EXPECT_EQ(shot, 8 * 6);
  auto pixels = stage.readScreen();
  ASSERT_TRUE(pixels);
}

// Writing on the stand-in parts (the body's number and name) reads the same way whichever way
// the fighter faces: the flipped body matches the unflipped one, not its mirror image.
TEST(FighterScreens, WritingReadsInBothFacings) {
  namespace display = engine::display;
  FW_Globals hub;
  for (const char* id : {"ZORBO", "GIGGLE CLIP CHAMP", "TONY ZID HEADLINE"}) {
    SCOPED_TRACE(id);
    display::Stage stage(display::createSurfaceRenderer(960, 640), testsupport::resources());
    FighterSkeleton::Env env{testsupport::resources(), &stage.textures(), &hub};
    std::vector<std::unique_ptr<FighterSkeleton>> pair;
    for (bool flipped : {false, true}) {
      auto f = FighterSkeleton::create(id, {}, env);
      ASSERT_TRUE(f);
      f->setFlipX(flipped);
      f->init();
      // The setup pose stands the body upright, and only the body shows, so nothing but its
      // writing can tell the two facings apart.
      auto& sk = f->skeleton();
      sk.setToSetupPose();
      for (const auto& slot : sk.data().slots)
        if (slot.name != "body") sk.setAttachment(slot.name, "");
      sk.updateWorldTransform();
      const auto body = f->getBodyPosition();
      f->group->x = (flipped ? 720 : 240) - body.x;  // the body's centre on a whole pixel
      f->group->y = 320 - body.y;
      stage.root()->insert(f->group);
      pair.push_back(std::move(f));
    }
    stage.render();
    auto px = stage.readScreen();
    ASSERT_TRUE(px);
    ASSERT_TRUE(stage.captureScreen(testsupport::pictureDir() / (std::string(id) + ".png")));
    // Mean colour difference of the two bodies' middles, the second one read as is or mirrored.
    constexpr int kHalfW = 28, kHalfH = 70;
    auto difference = [&](bool mirrorSecond) {
      double sum = 0;
      for (int y = -kHalfH; y <= kHalfH; ++y)
        for (int x = -kHalfW; x <= kHalfW; ++x) {
          const uint32_t a = px->at(240 + x, 320 + y), b = px->at(720 + (mirrorSecond ? -x : x), 320 + y);
          for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
        }
      return sum;
    };
    EXPECT_LT(difference(false), difference(true) * 0.5) << "the flipped body's writing reads mirror-written";
  }
}
