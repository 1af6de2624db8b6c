// Headless screenshots of the controls and HUD screens, each passing the layout check, for a
// person to look at (HUD_SHOTS=dir keeps them there).
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/controls_fixture.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "controls/overlay_movement_list.h"
#include "controls/overlay_player_indicator.h"
#include "controls/overlay_tutorial_title.h"
#include "controls/tutorial_text.h"
#include "effects/weapon_data.h"
#include "spine-data/Code/FighterSkeleton.h"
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
    rules.panelNames = {"UI_Bar.png"};  // the strip the HUD's numbers and the slot row sit on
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

namespace {

struct ScreenWorld : UiWorld {
  ScreenWorld() {
    hub.platform.runtime = rt.get();
    ui.root = rt->stage().root();
  }
};

TEST(HudScreens, PauseScreenOverTheFight) {
  HudWorld w({0, 3, 0, 1, 2, 0});
  w.ui.root = w.rt->stage().root();
  w.run(600);
  w.bar->SetHealthBar(2, 400, false, true);
  auto pause = controls::overlay_game_pause::create(w.ui, {});
  w.rt->stage().root()->insert(pause);
  pause->show();
  w.frames();
  EXPECT_TRUE(w.fits());
  shot(w, "pause");
  pause->clean();
}

// The lesson banner's band keeps clear of what its steps ask for: in play of the weapon slots
// under the top bar ("Tap a weapon to hold it"), on the pause screen of its title and RESUME
// ("Head back to the fight").
TEST(HudScreens, TheLessonBannerKeepsClearOfWhatItAsksFor) {
  using Kind = FW_Constants::InstructionItem::Kind;
  using Banner = controls::overlay_tutorial_title;
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "in play");
    HudWorld w({1, 1, 1, 0, 0, 0});
    w.ui.root = w.rt->stage().root();
    w.run(600);
    std::shared_ptr<controls::overlay_game_pause> pause;
    if (paused) {
      pause = controls::overlay_game_pause::create(w.ui, {});
      w.rt->stage().root()->insert(pause);
      pause->show();
    }
    auto banner = Banner::create(w.ui, {});
    w.rt->stage().root()->insert(banner);
    banner->setBandTop(paused ? Banner::kBandTopPaused : Banner::kBandTopInPlay);
    banner->show({{Kind::Text, paused ? "Head back to the fight" : "Tap a weapon to hold it"}});
    w.run(900);
    const auto band = banner->leftStrip()->contentBounds();
    std::vector<engine::display::NodePtr> asked;
    if (paused) {
      asked = {pause->button(controls::overlay_game_pause::Resume)->normalImage(), pause->title()};
    } else {
      for (const auto& s : w.bar->slots())
        if (s.group->isVisible) asked.push_back(s.group);
    }
    ASSERT_FALSE(asked.empty());
    for (const auto& n : asked) {
      const auto b = n->contentBounds().intersect(band);
      EXPECT_FALSE(b.valid && b.height() > 0.5) << testsupport::nodePath(*n) << " lies under the band from "
                                                 << band.yMin << " to " << band.yMax << ", its box from "
                                                 << n->contentBounds().yMin << " to " << n->contentBounds().yMax;
    }
    EXPECT_TRUE(w.fits());
    shot(w, paused ? "banner_over_pause" : "banner_in_play");
    banner->clean();
    if (pause) pause->clean();
  }
}

TEST(HudScreens, MoveListsWithAndWithoutAUniqueMove) {
  for (const char* who : {"OLLIE PEMBERTON", "GRANT HOLLIS", "JEX-O"}) {
    SCOPED_TRACE(who);
    ScreenWorld w;
    auto page = controls::overlay_movement_list::create(w.ui, {who, {}});
    w.run(400);
    testsupport::LayoutRules rules;
    rules.ignore = {page->background().get()};  // sized for wider screens: it spills on purpose
    if (page->namePicture()) rules.writing = {page->namePicture().get()};
    for (const auto& r : page->rows()) rules.panels.push_back(r.container.get());
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
    shot(w, std::string("movelist_") + who);
    page->clean();
  }
}

TEST(HudScreens, BannerWithNextAndBothLineForms) {
  using Kind = FW_Constants::InstructionItem::Kind;
  ScreenWorld w;
  // A backdrop, so the band's dark strips show.
  auto backdrop = engine::display::Image::create(w.rt->stage().textures(), "Images/Menu/mainmenuBG.jpg", 1136, 768);
  backdrop->x = 480;
  backdrop->y = 320;
  w.rt->stage().root()->insert(backdrop);
  auto banner = controls::overlay_tutorial_title::create(w.ui, {});
  w.rt->stage().root()->insert(banner);
  banner->show({{Kind::Text, "Hold down "}, {Kind::Attack, "Block"}, {Kind::Text, " and "}, {Kind::Move, "Jump"}},
               {}, false, false, false, 1);
  // The compact form as the move list uses it, under the banner.
  auto compact = controls::tutorial_text::create(
      w.ui, {{Kind::Text, "Press"}, {Kind::Attack, "Block"}, {Kind::Move, "Down-Forward"}, {Kind::Button, "Pause"},
             {Kind::Button, "Equipment"}, {Kind::Attack, "Weapon"}},
      3, true);
  auto back = engine::display::Rect::create(compact->width() + 40, 90);
  back->setFillColor(0.95, 0.93, 0.85);
  back->x = 480;
  back->y = 420;
  w.rt->stage().root()->insert(back);
  compact->x = 480 - compact->width() / 2;
  compact->y = 420;
  w.rt->stage().root()->insert(compact);
  w.run(900);
  EXPECT_TRUE(banner->nextButton()->isVisible);
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), {.panels = {back.get()}, .ignore = {backdrop.get()}}));
  shot(w, "banner_and_lines");
  banner->clean();
}

TEST(HudScreens, MirrorMatchMarker) {
  ScreenWorld w;
  auto floor = engine::display::Rect::create(960, 80);
  floor->x = 480;
  floor->y = 600;
  floor->setFillColor(0.3, 0.3, 0.35);
  w.rt->stage().root()->insert(floor);
  // Both sides the same character: side 1 (left, facing right) carries the marker.
  FighterSkeleton::Env env{testsupport::resources(), &w.rt->stage().textures(), &w.hub};
  std::vector<std::unique_ptr<FighterSkeleton>> fighters;
  for (int i = 0; i < 2; ++i) {
    auto f = FighterSkeleton::create("ZORBO", {}, env);
    ASSERT_TRUE(f);
    f->group->x = i == 0 ? 300 : 660;
    f->group->y = 580;
    f->setFlipX(i == 0);  // a mirrored skeleton faces right
    w.rt->stage().root()->insert(f->group);
    f->init();
    fighters.push_back(std::move(f));
  }
  auto marker = controls::overlay_player_indicator::create(w.ui);
  marker->group()->x = 300;
  marker->group()->y = 580;
  w.rt->stage().root()->insert(0, marker->group());
  w.rt->stage().root()->insert(0, floor);
  marker->Update(300, 0, FW_Constants::IS_FACING_RIGHT);
  for (int i = 0; i < 14; ++i) {
    for (auto& f : fighters) f->updateAnim();
    w.frames();
  }
  testsupport::LayoutRules rules;
  for (auto& f : fighters) rules.ignore.push_back(f->group.get());  // the stand-in bodies' own writing
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
  shot(w, "marker");
  marker->clean();
}

}  // namespace
