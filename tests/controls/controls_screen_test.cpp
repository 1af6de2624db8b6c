// The controls as the fight shows and changes them: showing and hiding, the dizzy smasher,
// the Special button, the Punch face, tutorial pulses and the keyboard's way in.
#include <gtest/gtest.h>

#include "controls/controls_fixture.h"
#include "controls/hud_common.h"
#include "effects/weapon_data.h"
#include "support/log_capture.h"

namespace {

using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

TEST(ControlsScreen, ShowAndHide) {
  ControlsWorld w;
  auto& c = *w.controls;
  // Switched on first so that the show has something to undo.
  c.SpecialMoveEnable(true);
  c.show(false);
  EXPECT_EQ(c.y, c.baseY());
  EXPECT_TRUE(c.isVisible);
  EXPECT_FALSE(c.IsSpecialMoveEnable()) << "every show hides Special";

  c.hide(true);
  w.run(500);
  EXPECT_TRUE(c.isVisible);
  EXPECT_EQ(w.closed, 0);
  // 1050 ms after hide: the slide is over, the controls have gone and onClose has been called
  // once, at the end of the slide rather than at the call.
  w.run(550);
  EXPECT_FALSE(c.isVisible);
  EXPECT_EQ(c.y, c.parkedY());
  EXPECT_DOUBLE_EQ(c.parkedY() - c.baseY(), 640 * 0.75);
  EXPECT_EQ(w.closed, 1);

  c.show(true);
  EXPECT_EQ(c.y, c.parkedY());
  w.run(90);
  EXPECT_EQ(c.y, c.parkedY()) << "100 ms before the slide";
  w.run(730);
  EXPECT_EQ(c.y, c.baseY());

  // Without animation the hide and its onClose happen inside the call, with no frame run.
  c.hide(false);
  EXPECT_FALSE(c.isVisible);
  EXPECT_EQ(w.closed, 2);

  c.show(false);
  c.hideAlpha();
  w.run(520);
  EXPECT_EQ(c.alpha, 0);
  c.showAlpha();
  w.run(520);
  EXPECT_EQ(c.alpha, 1);
}

TEST(ControlsScreen, TheDizzySmasherSwapsInOnceAndPunches) {
  ControlsWorld w;
  auto& c = *w.controls;
  auto& tr = w.rt->transitions();
  c.ShowDizzySmasher(true);
  const size_t pulses = tr.activeCount("dizzyGlow");
  EXPECT_GT(pulses, 0u);
  c.ShowDizzySmasher(true);
  EXPECT_EQ(tr.activeCount("dizzyGlow"), pulses) << "a second call starts nothing";
  EXPECT_FALSE(c.buttonGroup()->isVisible);
  EXPECT_TRUE(c.smasherButton()->isVisible && c.glow()->isVisible);
  w.run(1000);
  EXPECT_NEAR(c.glow()->xScale, 1.1, 0.01) << "the glow swells over 1000 ms";

  // Mashing: each tap charges while held and punches at its release.
  w.pollEveryFrame();
  // A new touch id for each tap. press and release both run frames, so the per-frame poll sees the
  // charge and the punch as separate actions.
  for (int i = 0; i < 3; ++i) {
    w.press(c.smasherButton(), 30 + i);
    w.release(c.smasherButton(), 30 + i);
  }
  const int S = ATTACKS.PUNCHSTART, P = ATTACKS.PUNCH;
  EXPECT_EQ(w.actionsSeen(), (std::vector<int>{S, P, S, P, S, P})) << "each change counts toward waking up";
  w.polls.clear();
  w.key("J", true);
  w.key("J", false);
  EXPECT_EQ(w.actionsSeen(), (std::vector<int>{ATTACKS.PUNCHSTART, ATTACKS.PUNCH})) << "J presses the smasher";

  // Reset must also forget that the smasher is in place; otherwise the guard against repeated
  // calls would ignore the next ShowDizzySmasher(true) and leave the normal buttons up.
  c.Reset();
  EXPECT_TRUE(c.buttonGroup()->isVisible);
  EXPECT_FALSE(c.smasherButton()->isVisible);
  EXPECT_EQ(tr.activeCount("dizzyGlow"), 0u);
  c.ShowDizzySmasher(true);
  EXPECT_TRUE(c.smasherButton()->isVisible) << "still dizzy: the next update swaps it in again";
  c.ShowDizzySmasher(false);
  EXPECT_TRUE(c.buttonGroup()->isVisible);
  EXPECT_EQ(tr.activeCount("dizzyGlow"), 0u);
}

TEST(ControlsScreen, SpecialIsPressableOnlyWhileShown) {
  ControlsWorld w;
  auto& c = *w.controls;
  w.press(c.specialButton());
  w.release(c.specialButton());
  EXPECT_EQ(w.poll().action, -1) << "hidden: the touch falls through";
  w.key("I", true);
  w.key("I", false);
  EXPECT_EQ(w.poll().action, -1) << "and the key touches nothing";
  c.SpecialMoveEnable(true);
  EXPECT_TRUE(c.IsSpecialMoveEnable());
  w.key("I", true);
  w.key("I", false);
  // Nothing polls between the key's release and here, so the action has to wait until a poll
  // fetches it.
  EXPECT_EQ(w.poll().action, ATTACKS.SPECIAL);
}

TEST(ControlsScreen, ThePunchFaceFollowsTheWeaponInHand) {
  ControlsWorld w("GRANT HOLLIS");
  auto& c = *w.controls;
  // The test rests on weapon 2 having data for this character, so it stops here if the table has
  // none.
  const auto* bat = weapon_data::getWeaponForChar("GRANT HOLLIS", 2);
  ASSERT_TRUE(bat);
  c.ChangePunchButton("GRANT HOLLIS", 2);
  auto face = c.punchButton();
  EXPECT_EQ(face->id(), "buttonAttack");
  EXPECT_DOUBLE_EQ(face->alpha, 0.6);
  EXPECT_EQ(c.buttonGroup()->child(c.buttonGroup()->numChildren() - 1), face) << "in front";
  EXPECT_DOUBLE_EQ(face->touchArea().width(), 109 + 150);
  c.ChangePunchButton("GRANT HOLLIS", 0);
  // The button object itself is replaced, not repainted, so a node kept from before the change is
  // no longer the one in use.
  EXPECT_NE(c.punchButton(), face);
  w.key("J", true);
  w.key("J", false);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCH) << "the key follows the new button";
}

TEST(ControlsScreen, TutorialPulsesAndTheirSharedCancel) {
  ControlsWorld w;
  auto& c = *w.controls;
  c.SetButtonAnimationForTutorial("Joystick");
  // An unknown name is ignored; the stick's pulse goes on.
  c.SetButtonAnimationForTutorial("Nonsense");
  w.run(200);
  EXPECT_GT(c.stick()->xScale, 1.0);
  // Another screen's pulse under the same tag.
  engine::OwnerScope other(&w.rt->timers(), &w.rt->transitions());
  auto elsewhere = engine::display::Group::create();
  // A separate owner on the same runtime. The cancel finds pulses by tag across the runtime, so it
  // reaches this one as well, but it puts only the controls' own scales back to 1.
  controls::startTutorialPulse(other, elsewhere, 1.3, 0.9);
  c.SetButtonAnimationForTutorial("Block");
  w.run(200);
  c.CancelButtonAnimationForTutorial();
  EXPECT_EQ(c.stick()->xScale, 1.0);
  EXPECT_EQ(c.blockButton()->xScale, 1.0);
  EXPECT_EQ(w.rt->transitions().activeCount(controls::kTutorialPulseTag), 0u) << "the other screen's stops too";
  const double left = elsewhere->xScale;
  w.run(500);
  EXPECT_EQ(elsewhere->xScale, left) << "and stays where it stood";
}

TEST(ControlsScreen, KeysPlayTheControlsAsFingers) {
  ControlsWorld w;
  w.pollEveryFrame();
  // Every direction and both runs.
  struct Step {
    std::vector<std::string> down;
    int expected;
  };
  const Step steps[] = {
      {{"Right"}, MOVES.RIGHT},        {{"Right", "Left Shift"}, MOVES.RUN_RIGHT}, {{"Left"}, MOVES.LEFT},
      {{"Left", "Left Shift"}, MOVES.RUN_LEFT}, {{"Up"}, MOVES.JUMP},              {{"Down"}, MOVES.DUCK},
      {{"Up", "Left"}, MOVES.JUMP_LEFT},        {{"Up", "Right"}, MOVES.JUMP_RIGHT},
      {{"Down", "Left"}, MOVES.DUCK_LEFT},      {{"Down", "Right"}, MOVES.DUCK_RIGHT},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.down.front());
    w.polls.clear();
    for (const auto& k : s.down) w.key(k, true);
    // Only the state with the whole combination down is checked; Right alone, on the way to Right
    // with Left Shift, is a move of its own.
    EXPECT_EQ(w.polls.back().move, s.expected);
    for (const auto& k : s.down) w.key(k, false);
    EXPECT_EQ(w.polls.back().move, 0);
  }
}

TEST(ControlsScreen, CleanStopsEverything) {
  testsupport::LogCapture log;
  ControlsWorld w;
  // This second pointer keeps the controls alive for the checks once the world's is reset, and the
  // reset keeps the world's destructor from cleaning them again.
  auto c = w.controls;
  c->ShowDizzySmasher(true);
  // Leaves a slide and its onClose pending, for clean to cancel.
  c->hide(true);
  const size_t frameListeners = w.rt->frameEvents().count();
  c->clean();
  w.controls.reset();
  EXPECT_EQ(w.rt->frameEvents().count(), frameListeners - 1) << "the stick's per-frame call is gone";
  EXPECT_EQ(c->parent(), nullptr);
  // Longer than the 1050 ms within which an animated hide calls onClose, so a callback that
  // survived clean would have come by now.
  w.run(1200);
  EXPECT_EQ(w.closed, 0) << "no late onClose";
  EXPECT_EQ(w.rt->transitions().activeCount("dizzyGlow"), 0u);
  bool destroyed = false;
  // A match on the start of the line; whatever follows it is left open.
  for (const auto& l : log.lines) destroyed |= l.rfind("overlay_game_control: destroyed", 0) == 0;
  EXPECT_TRUE(destroyed);
  c->clean();  // twice is harmless
}

}  // namespace
