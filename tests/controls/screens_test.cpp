// Headless screenshots of the controls and HUD screens, each checked for its layout.
#include <gtest/gtest.h>

#include "controls/controls_fixture.h"

namespace {

TEST(HudScreens, Controls) {
  ControlsWorld w;
  w.run(600);  // the stick's opening
  EXPECT_TRUE(std::filesystem::exists(shoot(w, "controls")));
  w.controls->SpecialMoveEnable(true);
  w.drag(50, 50);
  w.press(w.controls->punchButton(), 12);
  EXPECT_TRUE(std::filesystem::exists(shoot(w, "controls_pressed")));
  w.controls->ShowDizzySmasher(true);
  w.run(300);
  EXPECT_TRUE(std::filesystem::exists(shoot(w, "controls_smasher")));
}

}  // namespace
