// The stick's outputs for a finger's drags, and the directions the controls take from them.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/controls_fixture.h"

namespace {

using FW_Constants::MOVES;
using engine::input::TouchPhase;

// Simulated fingers drag the stick, and the tests check its raw outputs and the direction that
// poll() derives from them. A drag in pixels is divided by the reach of 78.5 and cut to length 1,
// with y growing downwards and the angle running clockwise from straight up. At rest the outputs
// are empty, not zero, so they must be tested before they are dereferenced. drag() begins a touch,
// and moveStick() moves a finger that is already down.
TEST(Joystick, OutputsOfADrag) {
  struct Case {
    double dx, dy;
    double angle, x, y, vector;
    // Left empty, the knob's place on that axis is not compared.
    std::optional<double> knobX, knobY;
  };
  // joyMax is 78.5 (ring 221, knob 64); the knob stands at the floor of centre + output x joyMax.
  const Case cases[] = {
      {40, 0, 90, 0.5096, 0, 0.5096, {}, {}},
      {0, -50, 0, 0, -0.6369, 0.6369, 0, {}},
      {0, 50, 180, 0, 0.6369, 0.6369, {}, {}},
      {30, -30, 45, 0.3822, -0.3822, 0.5405, {}, {}},
      {60, 80, 143.13, 0.6, 0.8, 1, 47, 62},
      {-200, 0, 270, -1, 0, 1, -79, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
    ControlsWorld w;
    auto& s = *w.controls->stick();
    EXPECT_DOUBLE_EQ(s.joyMax, 78.5);
    w.drag(c.dx, c.dy);
    ASSERT_TRUE(s.joyX && s.joyY && s.joyAngle && s.joyVector);
    EXPECT_NEAR(*s.joyAngle, c.angle, 0.01);
    EXPECT_NEAR(*s.joyX, c.x, 1e-4);
    EXPECT_NEAR(*s.joyY, c.y, 1e-4);
    EXPECT_NEAR(*s.joyVector, c.vector, 1e-4);
    if (c.knobX) {
      EXPECT_EQ(s.joystickInner->x - s.joyCentreX, *c.knobX);
    }
    // Flooring can push the knob up to a pixel further left or up, as -78.5 becomes -79. On both
    // axes together that is at most about 1.41, which the 1.5 in the last check allows for.
    if (c.knobY) {
      EXPECT_EQ(s.joystickInner->y - s.joyCentreY, *c.knobY);
    }
    // However far the finger goes, the knob stays inside the ring.
    EXPECT_LE(std::hypot(s.joystickInner->x - s.joyCentreX, s.joystickInner->y - s.joyCentreY), s.joyMax + 1.5);
  }
}

TEST(Joystick, AxisPushesLeaveAResidueExceptStraightUp) {
  ControlsWorld w;
  auto& s = *w.controls->stick();
  w.drag(0, -50);
  EXPECT_EQ(*s.joyX, 0.0) << "straight up: exactly 0";
  EXPECT_EQ(*s.joyAngle, 0.0);
  w.moveStick(0, 50);
  // The residue fits a sine taken of the angle: sin(pi) in doubles is about 1.2e-16, times 50 /
  // 78.5. Code that reads joyX therefore cannot count on an exact 0 for a vertical push.
  EXPECT_NE(*s.joyX, 0.0) << "straight down leaves about 8e-17";
  EXPECT_LT(std::fabs(*s.joyX), 1e-15);
  w.moveStick(40, 0);
  EXPECT_LT(*s.joyY, 0.0) << "right leaves a tiny negative y";
  EXPECT_GT(*s.joyY, -1e-15);
}

TEST(Joystick, ATouchWithoutMovementAndTheRelease) {
  ControlsWorld w;
  auto& s = *w.controls->stick();
  int releases = 0;
  // The old handler is copied into the lambda before the assignment replaces it, so the controls'
  // own release work still runs after the count.
  s.onRelease = [&, inner = s.onRelease] {
    ++releases;
    inner();
  };
  auto c = w.stickCentre();
  w.touch(TouchPhase::Began, float(c.x), float(c.y), 11);
  w.frames();
  EXPECT_FALSE(s.joyX || s.joyY || s.joyAngle || s.joyVector) << "touched, not moved: at rest";
  EXPECT_DOUBLE_EQ(s.joystickPress->alpha, 0.8);
  w.touch(TouchPhase::Ended, float(c.x), float(c.y), 11);
  w.frames();
  EXPECT_EQ(releases, 1);
  EXPECT_DOUBLE_EQ(s.joystickPress->alpha, 0.01);

  w.drag(60, 80);
  w.lift();
  EXPECT_EQ(releases, 2);
  EXPECT_FALSE(s.joyX || s.joyY || s.joyAngle || s.joyVector);
  EXPECT_EQ(s.joystickInner->x, s.joyCentreX);
  EXPECT_EQ(s.joystickInner->y, s.joyCentreY);
  EXPECT_EQ(s.joystickTouch->x, s.joyCentreX);
  EXPECT_DOUBLE_EQ(s.joystickTouch->alpha, 0.01);
  EXPECT_DOUBLE_EQ(s.joystickPress->alpha, 0.01);
}

TEST(Joystick, FollowsOneFingerWhileOthersPressButtons) {
  ControlsWorld w;
  auto& s = *w.controls->stick();
  // Finger 11 holds the stick at 60 px, so joyX has to stay at about 0.764 through whatever finger
  // 12 does.
  w.drag(60, 0, 11);
  w.press(w.controls->punchButton(), 12);
  auto c = w.stickCentre();
  w.touch(TouchPhase::Moved, float(c.x + 400), float(c.y), 12);  // the Punch finger slides away
  w.frames();
  EXPECT_NEAR(*s.joyX, 60 / 78.5, 1e-9) << "another finger's movement is not the stick's";
  w.release(w.controls->punchButton(), 12);
  EXPECT_TRUE(s.joyX) << "nor is its release";
  w.lift(11);
  EXPECT_FALSE(s.joyX);
}

TEST(StickDirections, TheFirstRowThatHolds) {
  struct Case {
    double x, y;  // as fractions of the reach
    int expected;
  };
  // Order matters where rows overlap: (0.95, -0.31) reaches far enough sideways to run, but the
  // upward part is matched first and gives JUMP_RIGHT. Down needs a longer push than up: 0.45 is
  // not yet a duck, while -0.31 already jumps.
  const Case cases[] = {
      {-0.35, -0.35, MOVES.JUMP_LEFT}, {0.35, -0.35, MOVES.JUMP_RIGHT}, {-0.45, 0.45, MOVES.LEFT},
      {-0.55, 0.55, MOVES.DUCK_LEFT},  {0.55, 0.55, MOVES.DUCK_RIGHT},  {0.2, 0.6, MOVES.DUCK},
      {0.2, 0.45, 0},                  {0.95, 0.2, MOVES.RUN_RIGHT},   {0.95, -0.31, MOVES.JUMP_RIGHT},
      {0.2, -0.31, MOVES.JUMP},        {-0.95, 0.1, MOVES.RUN_LEFT},   {-0.5, 0.1, MOVES.LEFT},
      {0.5, -0.1, MOVES.RIGHT},        {0.25, 0.1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ControlsWorld w;
    // Multiplying by the reach undoes the stick's division, so its outputs equal the fractions in
    // the table. Even (0.95, -0.31) has a length of 0.9993, just short of being cut.
    w.drag(c.x * 78.5, c.y * 78.5);
    EXPECT_EQ(w.poll().move, c.expected);
  }
}

TEST(StickDirections, AxisPushesAndTheCentre) {
  struct Case {
    double dx, dy;
    int expected;
  };
  // A push of 78.5 px is the full reach and 100 px is cut to it, so both run; 40 px gives about
  // 0.51 and walks.
  const Case cases[] = {
      {0, 50, MOVES.DUCK},    {-40, 0, MOVES.LEFT},  {-78.5, 0, MOVES.RUN_LEFT}, {40, 0, MOVES.RIGHT},
      {100, 0, MOVES.RUN_RIGHT},
      {0, -50, MOVES.JUMP},  // decided: straight up jumps; only a centred knob selects nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    ControlsWorld w;
    w.drag(c.dx, c.dy);
    EXPECT_EQ(w.poll().move, c.expected);
  }

  ControlsWorld w;
  EXPECT_EQ(w.poll().move, 0) << "untouched";
  auto c = w.stickCentre();
  w.touch(TouchPhase::Began, float(c.x), float(c.y), 11);
  w.frames();
  EXPECT_EQ(w.poll().move, 0) << "touched, not moved";
  w.moveStick(40, 0);
  EXPECT_EQ(w.poll().move, MOVES.RIGHT);
  // Unlike a lift, this leaves the recogniser's last name in place, so a push to the right from
  // here would not record a second FORWARD.
  w.moveStick(0, 0);
  EXPECT_EQ(w.poll().move, 0) << "back at the dead centre, finger down";
  EXPECT_EQ(w.controls->recogniser().lastMovement(), std::optional<std::string>("FORWARD"))
      << "the centre keeps the last name";
  EXPECT_EQ(w.controls->recogniser().history().size(), 1u) << "nothing recorded for an idle stick";
  w.lift();
  EXPECT_EQ(w.controls->recogniser().lastMovement(), std::nullopt) << "the lift forgets it";
}

}  // namespace
