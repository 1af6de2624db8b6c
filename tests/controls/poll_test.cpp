// The fight's poll of the touch controls: light and heavy attacks, the held order, high and
// low attacks, the block window, combinations, the tutorial gates and the mended releases.
#include <gtest/gtest.h>

#include "controls/controls_fixture.h"

namespace {

using FW_Constants::ATTACKS;
using FW_Constants::MOVES;
using engine::input::TouchPhase;

TEST(ControlsPoll, LightAndHeavyPunchesAndKicks) {
  struct Case {
    bool punch;
    int start, light, heavy;
  };
  for (const auto& c : {Case{true, ATTACKS.PUNCHSTART, ATTACKS.PUNCH, ATTACKS.PUNCHHEAVY},
                        Case{false, ATTACKS.KICKSTART, ATTACKS.KICK, ATTACKS.KICKHEAVY}}) {
    SCOPED_TRACE(c.punch ? "punch" : "kick");
    ControlsWorld w;
    auto button = c.punch ? w.controls->punchButton() : w.controls->kickButton();
    // A tap and its release between two polls: one light attack, the charge never seen.
    w.press(button);
    w.release(button);
    EXPECT_EQ(w.poll().action, c.light);
    EXPECT_EQ(w.poll().action, -1) << "taken once";

    // Held: every poll charges; released before the 500 ms hold has passed: light.
    w.press(button);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(w.poll().action, c.start);
      w.frames();
    }
    w.release(button);
    EXPECT_EQ(w.poll().action, c.light);

    // Released after it: heavy, and never recorded.
    const size_t before = w.controls->recogniser().history().size();
    w.press(button);
    w.run(520);
    EXPECT_EQ(w.poll().action, c.start);
    w.release(button);
    EXPECT_EQ(w.poll().action, c.heavy);
    EXPECT_EQ(w.controls->recogniser().history().size(), before);
  }
}

TEST(ControlsPoll, HighAndLowAttacksResolveFromStanding) {
  struct Case {
    const char* what;
    double dx, dy;
    int facing;
    int punch, kick;
    bool horizontalCleared;
  };
  const Case cases[] = {
      {"forward, facing right", 50, 0, 0, ATTACKS.PUNCHHIGH, ATTACKS.KICKHIGH, true},
      {"run forward, facing right", 100, 0, 0, ATTACKS.PUNCHHIGH, ATTACKS.KICKHIGH, true},
      {"right, facing left", 50, 0, 1, ATTACKS.PUNCHLOW, ATTACKS.KICKLOW, true},
      {"left, facing right", -50, 0, 0, ATTACKS.PUNCHLOW, ATTACKS.KICKLOW, true},
      {"left, facing left", -50, 0, 1, ATTACKS.PUNCHHIGH, ATTACKS.KICKHIGH, true},
      {"duck forward does not count", 50, 50, 0, ATTACKS.PUNCH, ATTACKS.KICK, false},
      {"jump forward does not count", 40, -40, 0, ATTACKS.PUNCH, ATTACKS.KICK, false},
      {"no facing, no variant", 50, 0, 7, ATTACKS.PUNCH, ATTACKS.KICK, false},
  };
  for (const auto& c : cases) {
    for (bool punch : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (punch ? " punch" : " kick"));
      ControlsWorld w;
      w.facing = c.facing;
      w.drag(c.dx, c.dy);
      const int held = w.poll().move;
      auto button = punch ? w.controls->punchButton() : w.controls->kickButton();
      w.press(button, 22);
      w.release(button, 22);
      auto p = w.poll();
      EXPECT_EQ(p.action, punch ? c.punch : c.kick);
      const bool horizontal = held == MOVES.LEFT || held == MOVES.RIGHT || held == MOVES.RUN_LEFT || held == MOVES.RUN_RIGHT;
      EXPECT_EQ(p.horizontalLeft, horizontal && !c.horizontalCleared);
      if (!horizontal) {
        EXPECT_EQ(p.move, held) << "the diagonal entry is untouched";
      }
    }
  }
}

TEST(ControlsPoll, HeldButtonsInTheirOrderAndAReleaseThatClearsTheOthers) {
  ControlsWorld w;
  w.press(w.controls->punchButton(), 21);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCHSTART);
  w.press(w.controls->kickButton(), 22);
  EXPECT_EQ(w.poll().action, ATTACKS.KICKSTART) << "Kick's press clears punch held";
  w.frames();
  EXPECT_EQ(w.poll().action, ATTACKS.KICKSTART);
  w.release(w.controls->punchButton(), 21);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCH) << "the release still gives its punch";
  EXPECT_FALSE(w.controls->kickHeld()) << "and the still-held Kick no longer charges";
  w.frames();
  EXPECT_EQ(w.poll().action, -1);
  w.release(w.controls->kickButton(), 22);
  EXPECT_EQ(w.poll().action, ATTACKS.KICK);

  // Held order when set directly: Punch over Kick over Block.
  w.press(w.controls->blockButton(), 23);
  EXPECT_EQ(w.poll().action, ATTACKS.BLOCK);
  w.frames();
  EXPECT_EQ(w.poll().action, ATTACKS.BLOCK) << "every poll while Block is held";
  w.press(w.controls->punchButton(), 24);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCHSTART);
  EXPECT_FALSE(w.controls->blockHeld());
}

TEST(ControlsPoll, TheBlockWindowLastsUntil1000msAfterTheLatestRelease) {
  ControlsWorld w;
  w.press(w.controls->blockButton());
  w.release(w.controls->blockButton());
  const int64_t first = w.now();
  auto p = w.poll();
  EXPECT_EQ(p.action, ATTACKS.BLOCK) << "the release gives BLOCK once more";
  EXPECT_TRUE(p.blockWindow);
  w.run(600 - (w.now() - first));
  w.press(w.controls->blockButton());
  w.release(w.controls->blockButton());
  const int64_t second = w.now();
  w.poll();
  while (w.now() < first + 1050) w.frames();
  EXPECT_TRUE(w.poll().blockWindow) << "the first window's end is gone";
  while (w.now() < second + 960) w.frames();  // frames are 33 or 34 ms
  EXPECT_TRUE(w.poll().blockWindow);
  while (w.now() < second + 1040) w.frames();
  EXPECT_FALSE(w.poll().blockWindow);
}

TEST(ControlsPoll, ACombinationComesAsTheActionAndAsTheQueuedAction) {
  ControlsWorld w;
  w.drag(0, 60);       // DUCK
  w.moveStick(50, 50);  // DUCK_FORWARD
  w.moveStick(50, 0);   // FORWARD
  w.poll();
  w.press(w.controls->punchButton(), 22);
  w.release(w.controls->punchButton(), 22);
  auto p = w.poll();
  EXPECT_EQ(p.action, ATTACKS.PUNCH_COMBO) << "not a high punch: the combination comes first";
  EXPECT_EQ(p.queued, ATTACKS.PUNCH_COMBO);
  EXPECT_EQ(w.poll().queued, std::nullopt) << "handed over once";

  // Completed, then Punch pressed again before the poll: the charge, the combination queued.
  w.lift();
  w.run(1100);
  w.drag(0, 60);
  w.moveStick(50, 50);
  w.moveStick(50, 0);
  w.press(w.controls->kickButton(), 22);
  w.release(w.controls->kickButton(), 22);
  w.press(w.controls->punchButton(), 23);
  p = w.poll();
  EXPECT_EQ(p.action, ATTACKS.PUNCHSTART);
  EXPECT_EQ(p.queued, ATTACKS.KARATE_COMBO);
}

TEST(ControlsPoll, AHeavyReleaseBetweenTheStepsNeitherBreaksNorCompletes) {
  ControlsWorld w;
  w.drag(0, 60);
  w.moveStick(50, 50);
  w.press(w.controls->kickButton(), 22);
  w.run(510);
  w.release(w.controls->kickButton(), 22);
  EXPECT_EQ(w.poll().action, ATTACKS.KICKHEAVY);
  w.moveStick(50, 0);
  w.press(w.controls->punchButton(), 23);
  w.release(w.controls->punchButton(), 23);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCH_COMBO);
}

// The tutorial steps used: entry 1 step 4 holds a block until its animation ends
// (NEED_TO_FINISH_ANIMATION); entry 3 step 2 asks for the special move.
TEST(ControlsGates, PunchAndSpecialFollowTheTutorialStep) {
  struct Case {
    const char* what;
    int index, step;
    bool active;
    bool punch, kick, block, special;
  };
  const Case cases[] = {
      {"no tutorial", -1, -1, false, true, true, true, true},
      {"between steps", 1, 0, false, true, true, true, true},
      {"finish-animation step, inactive", 1, 4, false, false, true, true, false},
      {"finish-animation step, active", 1, 4, true, true, true, true, false},
      {"special step, inactive", 3, 2, false, true, true, true, false},
      {"special step, active", 3, 2, true, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ControlsWorld w;
    w.tutorial.index = c.index;
    w.tutorial.step = c.step;
    w.tutorial.active = c.active;
    w.controls->SpecialMoveEnable(true);
    auto tap = [&](const engine::display::NodePtr& b) {
      w.press(b, 22);
      w.release(b, 22);
      return w.poll().action;
    };
    EXPECT_EQ(tap(w.controls->punchButton()), c.punch ? ATTACKS.PUNCH : -1);
    EXPECT_EQ(tap(w.controls->kickButton()), c.kick ? ATTACKS.KICK : -1);
    EXPECT_EQ(tap(w.controls->blockButton()), c.block ? ATTACKS.BLOCK : -1);
    EXPECT_EQ(tap(w.controls->specialButton()), c.special ? ATTACKS.SPECIAL : -1);
    w.controls->ShowDizzySmasher(true);
    EXPECT_EQ(tap(w.controls->smasherButton()), c.punch ? ATTACKS.PUNCH : -1) << "the smasher is Punch, gate and all";
  }
}

TEST(ControlsMends, AReleaseWhosePressTheGateRefusedIsIgnored) {
  ControlsWorld w;
  w.tutorial.index = 1;
  w.tutorial.step = 4;
  w.tutorial.active = false;
  // An earlier quick tap left punch light set; a refused press must not reuse it.
  w.press(w.controls->punchButton(), 22);
  w.release(w.controls->punchButton(), 22);
  w.poll();
  w.tutorial.active = true;
  w.press(w.controls->punchButton(), 23);
  w.release(w.controls->punchButton(), 23);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCH) << "active now: a tap punches";

  w.tutorial.active = false;
  w.press(w.controls->punchButton(), 24);  // refused
  w.tutorial.active = true;
  w.run(600);
  w.release(w.controls->punchButton(), 24);
  EXPECT_EQ(w.poll().action, -1) << "no stale PUNCH or PUNCHHEAVY from the refused press";

  // The other way round: a press the gate let through keeps its release when the step's
  // gate closes meanwhile, so Punch never stays held.
  w.press(w.controls->punchButton(), 26);
  w.tutorial.active = false;
  w.release(w.controls->punchButton(), 26);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCH);
  EXPECT_FALSE(w.controls->punchHeld());

  // Special the same way.
  w.tutorial.index = 3;
  w.tutorial.step = 2;
  w.tutorial.active = false;
  w.controls->SpecialMoveEnable(true);
  w.press(w.controls->specialButton(), 25);
  w.tutorial.active = true;
  w.release(w.controls->specialButton(), 25);
  EXPECT_EQ(w.poll().action, -1);
}

TEST(ControlsMends, ANewPunchFaceWhilePunchIsHeldLetsGo) {
  ControlsWorld w("GRANT HOLLIS");
  auto old = w.controls->punchButton();
  w.press(old, 22);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCHSTART);
  w.controls->ChangePunchButton("GRANT HOLLIS", 2);
  EXPECT_NE(w.controls->punchButton(), old);
  EXPECT_FALSE(w.controls->punchHeld());
  w.frames();
  EXPECT_EQ(w.poll().action, -1) << "no endless charge: the removed button's release never comes";
  w.run(600);
  w.release(old, 22);  // the finger lifts over the new face
  EXPECT_EQ(w.poll().action, -1) << "nor a late heavy punch";
  // The new face works as the old one did, at the same place.
  EXPECT_EQ(w.controls->punchButton()->x, old->x);
  w.press(w.controls->punchButton(), 23);
  w.release(w.controls->punchButton(), 23);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCH);
}

// A match start lets Punch go and closes the throw window; what the player has under way
// (the pending action, the queued combination, the history, the Special button) carries on.
TEST(ControlsPoll, AMatchStartClosesTheBlockWindowAndKeepsWhatIsUnderWay) {
  ControlsWorld w;
  w.drag(0, 60);
  w.moveStick(50, 50);
  w.moveStick(50, 0);
  w.press(w.controls->kickButton(), 22);
  w.release(w.controls->kickButton(), 22);  // the karate combo, queued
  w.lift();
  w.press(w.controls->blockButton(), 23);
  w.release(w.controls->blockButton(), 23);  // the throw window opens
  w.press(w.controls->punchButton(), 24);
  w.controls->SpecialMoveEnable(true);
  ASSERT_TRUE(w.controls->blockJustReleased());
  ASSERT_TRUE(w.controls->punchHeld());

  w.controls->Reset();
  EXPECT_FALSE(w.controls->punchHeld());
  EXPECT_TRUE(w.controls->IsSpecialMoveEnable());
  auto p = w.poll();
  EXPECT_FALSE(p.blockWindow) << "closed at once";
  EXPECT_EQ(p.action, ATTACKS.PUNCHSTART) << "the pending action as the press left it, not a held charge";
  EXPECT_EQ(p.queued, ATTACKS.KARATE_COMBO);
  EXPECT_EQ(w.poll().action, -1) << "Punch no longer counts as held";
  w.release(w.controls->punchButton(), 24);
  EXPECT_EQ(w.poll().action, ATTACKS.PUNCH) << "its release still punches";
  w.run(1100);
  EXPECT_FALSE(w.poll().blockWindow);
}

TEST(ControlsMends, KickAndBlockHeldAcrossAHideAndAMatchStartAreFreedByTheirRelease) {
  for (bool kick : {true, false}) {
    SCOPED_TRACE(kick ? "kick" : "block");
    ControlsWorld w;
    auto button = kick ? w.controls->kickButton() : w.controls->blockButton();
    w.press(button, 22);
    // A restart from the pause screen, then the next match start.
    w.controls->hide(false);
    w.controls->Reset();
    w.controls->show(true);
    w.run(900);
    EXPECT_EQ(w.poll().action, kick ? ATTACKS.KICKSTART : ATTACKS.BLOCK) << "Reset keeps it held";
    // The finger lifts far from the button (the kick), or the system cancels the touch (the
    // block): the release still reaches it.
    auto p = ControlsWorld::centre(button);
    w.touch(kick ? TouchPhase::Ended : TouchPhase::Cancelled, float(p.x - 300), float(p.y - 200), 22);
    w.frames();
    EXPECT_EQ(w.poll().action, kick ? ATTACKS.KICKHEAVY : ATTACKS.BLOCK);
    w.frames();
    EXPECT_EQ(w.poll().action, -1) << "free again";
  }
}

}  // namespace
