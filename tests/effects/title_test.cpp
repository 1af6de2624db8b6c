// The special-move title in the fight and in the menu: the drop, the fade, the sizes, the
// shield taking every touch, the showcase moved in, and one onTextComplete after Hide.
#include <gtest/gtest.h>

#include "effects/overlay_special_move_name.h"
#include "effects_fixture.h"
#include "engine/input/touch_router.h"
#include "fighter/character_data.h"

namespace {

using effects::overlay_special_move_name;
using effectstest::EffectsWorld;
namespace d = engine::display;

// Puts one title into a fresh world and counts its completions. The title is created but not
// shown, so a test can read its starting state before calling Show().
struct TitleRig {
  EffectsWorld w;
  int completed = 0;
  std::shared_ptr<overlay_special_move_name> title;
  explicit TitleRig(bool game, std::string id = "ZORBO", d::NodePtr charDisplay = nullptr) {
    overlay_special_move_name::Params p;
    p.char_ = std::move(id);
    p.isGame = game;
    // The resting height is given in the fight alone; in the menu the title works out its own from
    // its height.
    if (game) p.targetY = w.c().ScreenCenterY - 80;
    // The callback holds the rig's address, so the rig must stay where it was built as long as the
    // title can still complete.
    p.onTextComplete = [this] { ++completed; };
    p.charDisplay = std::move(charDisplay);
    title = overlay_special_move_name::create(w.ui, p);
    w.layer->insert(title);
  }
};

TEST(SpecialMoveTitle, InTheFightDropsInTwoMsAPointThenFadesSevenHundredMsAfterLanding) {
  TitleRig r(true);
  auto t = r.title->title();
  const auto& c = r.w.c();
  EXPECT_EQ(t->text(), character_data::SPECIAL_MOVE_NAME().at("ZORBO"));
  EXPECT_DOUBLE_EQ(t->options().fontSize, 90);
  EXPECT_DOUBLE_EQ(t->x, c.ScreenCenterX);
  const double start = c.ScreenTopY - t->height();
  EXPECT_DOUBLE_EQ(t->y, start) << "its centre one height above the top edge";
  EXPECT_EQ(t->alpha, 0);
  EXPECT_FALSE(r.title->dimmer()->isVisible);
  ASSERT_TRUE(r.title->particles());
  EXPECT_EQ(r.title->particles()->numChildren(), 16u) << "10 streaks and 6 pieces of debris";
  EXPECT_EQ(r.title->particles()->alpha, 0);

  r.title->Show();
  // The distance from start to rest, at 2 ms a point: a fall of 380 points would take 760 ms.
  const int64_t drop = int64_t((c.ScreenCenterY - 80 - start) * 2);
  // The dimmer takes these first 200 ms, and the title starts to fall after them. The times below
  // are therefore counted from 200 ms after Show().
  r.w.step(200);
  EXPECT_NEAR(r.title->dimmer()->alpha, 0.8, 1e-9);
  r.w.step(drop / 2);
  EXPECT_NEAR(t->alpha, 1, 1e-9) << "full alpha half way down";
  // The remainder is used rather than drop / 2 again, because an odd time would lose 1 ms: 761 is
  // split into 380 and 381.
  r.w.step(drop - drop / 2);
  EXPECT_NEAR(t->y, c.ScreenCenterY - 80, 1e-9) << "landed after " << drop << " ms";
  r.w.step(700);
  EXPECT_NEAR(t->alpha, 1, 1e-9);
  r.w.step(250);
  EXPECT_NEAR(t->alpha, 0.5, 1e-6) << "fading over 500 ms";
  EXPECT_GT(r.title->particles()->alpha, 0) << "the particles fade in after it lands";
  // The second half of the 500 ms fade. At its end the title is hidden, not just transparent.
  r.w.step(250);
  EXPECT_FALSE(t->isVisible);
  EXPECT_NEAR(r.title->dimmer()->alpha, 0.8, 1e-9) << "the dimmer stays until Hide";
}

TEST(SpecialMoveTitle, InTheMenuRestsBelowTheTopEdgeAndStaysUntilHide) {
  TitleRig r(false, "BRICK TALLOWAY");
  auto t = r.title->title();
  EXPECT_DOUBLE_EQ(t->options().fontSize, 70) << "BRICK TALLOWAY's title is smaller";
  EXPECT_FALSE(r.title->particles());
  // Half the title's height plus 20, which leaves a gap of 20 between y 0 and the top of the text.
  const double rest = t->height() * 0.5 + 20;
  EXPECT_DOUBLE_EQ(r.title->restY(), rest);
  // Taken before Show(), while the title still stands at its starting height.
  const int64_t drop = int64_t((rest - t->y) * 2);
  r.title->Show();
  // In the menu the dimmer has its full 0.7 after a single millisecond, and the drop does not wait
  // 200 ms as it does in the fight.
  r.w.step(1);
  EXPECT_NEAR(r.title->dimmer()->alpha, 0.7, 1e-9);
  r.w.step(drop);
  EXPECT_NEAR(t->y, rest, 1e-9);
  r.w.step(5000);
  EXPECT_NEAR(t->alpha, 1, 1e-9) << "it never fades by itself";
  EXPECT_TRUE(t->isVisible);
  EXPECT_EQ(r.completed, 0);
}

TEST(SpecialMoveTitle, HideFadesCleansAndCompletesOnce) {
  // Hide comes before any time has passed, during the 200 ms before the drop, and long after
  // Show().
  for (int64_t hideAt : {0, 150, 3000}) {
    TitleRig r(true);
    r.title->Show();
    r.w.step(hideAt);
    r.title->Hide();
    // The second call must neither restart the fade nor bring a second completion.
    r.title->Hide();
    r.w.step(100);
    EXPECT_NEAR(r.title->alpha, 0.5, 1e-6);
    // 100 + 99 = 199 ms into the fade: one short of its end, so nothing may have completed yet.
    r.w.step(99);
    EXPECT_EQ(r.completed, 0);
    r.w.step(1);
    EXPECT_EQ(r.completed, 1) << "after the 200 ms fade";
    EXPECT_TRUE(r.title->cleaned());
    EXPECT_FALSE(r.title->parent());
    EXPECT_EQ(r.title->numChildren(), 0u);
    // Time enough for a forgotten timer or transition of the drop to fire and show itself in the
    // counts below.
    r.w.step(3000);
    EXPECT_EQ(r.completed, 1) << "exactly once";
    EXPECT_EQ(r.w.rt->transitions().activeCount(), 0u) << "nothing of it runs on";
    EXPECT_EQ(r.w.rt->timers().activeCount(), 0u);
  }
}

TEST(SpecialMoveTitle, NoTouchPassesWhileItExists) {
  TitleRig r(false);
  auto button = d::Rect::create(200, 100);
  button->x = 480;
  button->y = 320;
  r.w.layer->insert(0, button);  // beneath the title
  int pressed = 0, global = 0;
  r.w.rt->touch().addListener(button->handle(), [&](const engine::input::TouchEvent&) {
    ++pressed;
    return true;
  });
  r.w.rt->touch().addGlobalListener([&](const engine::input::TouchEvent&) {
    ++global;
    return true;
  });
  const auto& c = r.w.c();
  // One point over the button, one in the top left corner and one at the right edge near the
  // bottom, so the shield has to cover the whole screen and not just the title.
  for (auto [x, y] : {std::pair{480.0, 320.0}, {c.ScreenLeftX + 1, c.ScreenTopY + 1}, {c.ScreenRightX - 1, 639.0}}) {
    engine::input::TouchEvent e;
    e.x = float(x);
    e.y = float(y);
    r.w.rt->touch().deliver(e);
    // The same touch is sent again as its end, since a shield that took only the start would let
    // the release through.
    e.phase = engine::input::TouchPhase::Ended;
    r.w.rt->touch().deliver(e);
  }
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(global, 0);
  // clean() is called directly, without Hide(), so the shield must go at once and not after a
  // fade.
  r.title->clean();
  engine::input::TouchEvent e;
  e.x = 480;
  e.y = 320;
  r.w.rt->touch().deliver(e);
  EXPECT_EQ(pressed, 1) << "once it is gone, touches reach the screen again";
}

TEST(SpecialMoveTitle, TheShowcaseIsMovedInAboveTheDimmer) {
  auto showcase = d::Group::create();
  showcase->name = "character_display";
  EffectsWorld w;
  auto menu = d::Group::create();
  menu->insert(showcase);
  overlay_special_move_name::Params p;
  // No character is named in these parameters, so the title's text has to come from the saved one.
  p.charDisplay = showcase;
  auto title = overlay_special_move_name::create(w.ui, p);
  // Inserting the showcase into the title also takes it out of the menu group, since a node has
  // one parent.
  EXPECT_EQ(showcase->parent(), title.get());
  EXPECT_EQ(title->children().back(), showcase) << "on top of everything in it";
  EXPECT_EQ(title->title()->text(), character_data::SPECIAL_MOVE_NAME().at("ZORBO")) << "the saved lastChar";
}

}  // namespace
