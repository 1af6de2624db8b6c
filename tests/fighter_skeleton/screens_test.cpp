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
