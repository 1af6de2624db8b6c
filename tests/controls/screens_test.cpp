// Headless screenshots of the controls and HUD screens, each passing the layout check, for a
// person to look at (HUD_SHOTS=dir keeps them there).
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/controls_fixture.h"
#include "controls/overlay_game_info.h"
#include "effects/weapon_data.h"
#include "support/layout_check.h"

namespace {

namespace d = engine::display;

std::filesystem::path shot(UiWorld& w, const std::string& name) {
  std::filesystem::path dir;
  if (const char* env = std::getenv("HUD_SHOTS")) dir = env;
  else dir = testsupport::freshDir("shots");
  std::filesystem::create_directories(dir);
  auto file = dir / (name + ".png");
  EXPECT_TRUE(w.rt->screenshot(file.string())) << name;
  return file;
}

// The fight's HUD as it stands in play: the top bar behind the controls.
struct HudWorld : ControlsWorld {
  std::shared_ptr<controls::overlay_game_info> bar;
  explicit HudWorld(std::vector<long long> counts) : ControlsWorld("GRANT HOLLIS") {
    hub.saveFile.weapondata.resize(weapon_data::WEAPONS().size(), 0);
    const auto weapons = weapon_data::getWeaponsForChar("GRANT HOLLIS");
    for (size_t i = 0; i < counts.size(); ++i) hub.saveFile.weapondata[size_t(weapons[i]->FRAME_INDEX - 1)] = counts[i];
    controls::overlay_game_info::Options o;
    o.player = {"GRANT HOLLIS", "SIENNA MARLOWE"};
    o.health = {1000, 1000};
    bar = controls::overlay_game_info::create(ui, o);
    rt->stage().root()->insert(0, bar);
    bar->show(false);
    bar->ShowWeaponsGroup();
  }
  ~HudWorld() { bar->clean(); }
  testing::AssertionResult fits() {
    testsupport::LayoutRules rules;
    for (int s = 1; s <= 2; ++s)
      if (bar->side(s).avatar) rules.writing.push_back(bar->side(s).avatar.get());
    // Meant to spill: the stick's touch disc (a fill of 0.01, twice the ring's size, so a
    // finger may land outside the ring) and the smasher's soft glow at the screen's edge.
    rules.ignore = {controls->stick()->joystickTouch.get(), controls->glow().get()};
    return testsupport::layoutFits(*rt->stage().root(), rules);
  }
};

TEST(HudScreens, ControlsAndTopBar) {
  HudWorld w({0, 3, 0, 1, 2, 0});
  w.run(600);  // the stick's opening
  w.bar->SetHealthBar(1, 1000, false, true);
  w.bar->SetHealthBar(2, 500, false, true);
  w.bar->SetRageBar(1, 700, false);
  w.bar->SetRageBar(2, 1000, false);
  w.run(300);
  EXPECT_TRUE(w.fits());
  shot(w, "hud_full_and_half");

  // Red health with its number, Special shown, the stick pushed and Punch held.
  w.bar->SetHealthBar(1, 140, false, true);
  w.bar->SetHealthBar(2, 20, false, true);
  w.controls->SpecialMoveEnable(true);
  w.drag(50, 50);
  w.press(w.controls->punchButton(), 12);
  w.run(300);
  EXPECT_TRUE(w.fits());
  shot(w, "hud_red_special_pressed");
}

TEST(HudScreens, DizzySmasher) {
  HudWorld w({1, 1, 1, 1, 1, 1});
  w.run(600);
  w.controls->ShowDizzySmasher(true);
  w.run(500);
  EXPECT_TRUE(w.fits());
  shot(w, "hud_smasher");
}

}  // namespace
