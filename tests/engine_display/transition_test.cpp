// Transitions: easing curves, timing, tags, callbacks and targets that go away.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/display/shapes.h"
#include "engine/tween/transition.h"

using namespace engine;
using namespace engine::tween;
using engine::display::Rect;

TEST(Easing, ValuesTable) {
  struct Case {
    const char* name;
    double p, expected;
  } cases[] = {
      {"linear", 0.5, 0.5},          {"inSine", 0.5, 0.2928932},     {"outSine", 0.5, 0.7071068},
      {"inOutSine", 0.25, 0.1464466}, {"inOutSine", 0.75, 0.8535534}, {"inQuad", 0.5, 0.25},
      {"outQuad", 0.5, 0.75},        {"inOutQuad", 0.25, 0.125},     {"inOutQuad", 0.75, 0.875},
      {"inExpo", 0.5, 0.03125},      {"outExpo", 0.5, 0.96875},      {"outBack", 0.5, 1.0876975},
      {"inBack", 0.5, -0.0876975},   {"outElastic", 0.5, 1.015625},  {"inQuart", 0.5, 0.0625},
      {"outQuint", 0.5, 0.96875},    {"inCubic", 0.5, 0.125},        {"outBounce", 0.5, 0.765625},
      {"continuousLoop", 0.5, 1},    {"continuousLoop", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.p));
    Easing e = easing::byName(c.name);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e(c.p * 800, 800, 0, 1), c.expected, 1e-6);
    // The phone engine's form: start and delta scale the curve.
    EXPECT_NEAR(e(c.p * 800, 800, 10, -20), 10 - 20 * c.expected, 1e-5);
  }
  EXPECT_EQ(easing::byName("noSuchCurve"), nullptr);
}

TEST(Easing, EveryCurveStartsAtStartAndEndsAtEnd) {
  for (const char* name : {"linear", "inSine", "outSine", "inOutSine", "inQuad", "outQuad", "inOutQuad", "inCubic",
                           "outCubic", "inOutCubic", "inQuart", "outQuart", "inOutQuart", "inQuint", "outQuint",
                           "inOutQuint", "inExpo", "outExpo", "inOutExpo", "inCirc", "outCirc", "inOutCirc", "inBack",
                           "outBack", "inOutBack", "inElastic", "outElastic", "inOutElastic", "inBounce",
                           "outBounce", "inOutBounce"}) {
    SCOPED_TRACE(name);
    Easing e = easing::byName(name);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e(0, 300, 5, 10), 5, 1e-9);
    EXPECT_NEAR(e(300, 300, 5, 10), 15, 1e-9);
    EXPECT_NEAR(e(0, 0, 5, 10), 15, 1e-9);  // no duration: the end at once
  }
}

namespace {
struct Fixture : ::testing::Test {
  ManualClock clock;
  Transitions tr{clock};
  std::shared_ptr<Rect> obj = Rect::create(10, 10);
  void run(int64_t ms) {
    clock.advance(ms);
    tr.step();
  }
};
}  // namespace

using TransitionTest = Fixture;

TEST_F(TransitionTest, ToMovesSeveralPropertiesWithDelayAndCompletes) {
  int completed = 0, started = 0;
  Params p;
  p.props.x = 100;
  p.props.alpha = 0;
  p.props.width = 30;
  p.props.fill = display::Color{0, 0, 0, 1};
  p.time = 1000;
  p.delay = 500;
  p.onStart = [&] { ++started; };
  p.onComplete = [&] { ++completed; };
  tr.to(obj, p);
  run(400);
  EXPECT_EQ(obj->x, 0);
  EXPECT_EQ(started, 0);
  run(200);  // 100 ms in
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(obj->x, 10, 1e-9);
  EXPECT_NEAR(obj->alpha, 0.9, 1e-9);
  EXPECT_NEAR(obj->width(), 12, 1e-9);
  EXPECT_NEAR(obj->fill.r, 0.9, 1e-9);
  run(899);
  EXPECT_EQ(completed, 0);
  run(1);
  EXPECT_EQ(completed, 1);
  EXPECT_DOUBLE_EQ(obj->x, 100);
  EXPECT_DOUBLE_EQ(obj->alpha, 0);
  EXPECT_EQ(tr.activeCount(), 0u);
  run(1000);
  EXPECT_EQ(completed, 1);
}

TEST_F(TransitionTest, FromShowsGivenValuesAtOnceAndReturns) {
  obj->x = 50;
  Params p;
  p.props.x = 0;
  p.props.yScale = 3;
  p.time = 200;
  tr.from(obj, p);
  EXPECT_DOUBLE_EQ(obj->x, 0);
  EXPECT_DOUBLE_EQ(obj->yScale, 3);
  run(100);
  EXPECT_NEAR(obj->x, 25, 1e-9);
  run(100);
  EXPECT_DOUBLE_EQ(obj->x, 50);
  EXPECT_DOUBLE_EQ(obj->yScale, 1);
}

TEST_F(TransitionTest, DelayedTransitionStartsFromWhereThePreviousEnded) {
  Params a;
  a.props.x = 100;
  a.time = 100;
  Params b;
  b.props.x = 0;
  b.time = 100;
  b.delay = 100;
  tr.to(obj, a);
  tr.to(obj, b);
  run(100);
  EXPECT_DOUBLE_EQ(obj->x, 100);
  run(50);
  EXPECT_NEAR(obj->x, 50, 1e-9);
}

TEST_F(TransitionTest, LaterMadeTransitionWinsASharedProperty) {
  Params a;
  a.props.x = 100;
  a.props.y = 100;
  a.time = 100;
  Params b;
  b.props.x = -100;
  b.time = 200;
  tr.to(obj, a);
  tr.to(obj, b);
  run(50);
  EXPECT_NEAR(obj->x, -25, 1e-9);  // b's value each frame
  EXPECT_NEAR(obj->y, 50, 1e-9);   // a still animates what b leaves alone
  run(50);                         // a ends: its end value shows for this frame, then b holds
  run(50);
  EXPECT_NEAR(obj->x, -75, 1e-9);
}

TEST_F(TransitionTest, DeltaAddsToStartValues) {
  obj->x = 10;
  obj->rotation = 90;
  Params p;
  p.props.x = 5;
  p.props.rotation = -90;
  p.delta = true;
  p.time = 100;
  tr.to(obj, p);
  run(100);
  EXPECT_DOUBLE_EQ(obj->x, 15);
  EXPECT_DOUBLE_EQ(obj->rotation, 0);
}

TEST_F(TransitionTest, TagsCancelPauseAndResume) {
  auto other = Rect::create(1, 1);
  int completed = 0;
  auto make = [&](std::shared_ptr<Rect> target, const std::string& tag, int64_t time) {
    Params p;
    p.props.x = 100;
    p.time = time;
    p.tag = tag;
    p.onComplete = [&] { ++completed; };
    return tr.to(target, p);
  };
  make(obj, "menu", 100);
  make(other, "fight", 1000);
  TransitionId untagged = make(other, "", 1000);
  run(20);
  EXPECT_EQ(tr.pause("menu"), 1);
  EXPECT_EQ(tr.activeCount("menu"), 1u);  // paused counts as alive
  run(50);
  EXPECT_NEAR(obj->x, 20, 1e-9);  // held where it was
  EXPECT_EQ(tr.resume("menu"), 1);
  run(40);
  EXPECT_NEAR(obj->x, 60, 1e-9);  // continues from its place, not from the clock
  EXPECT_EQ(tr.cancel("fight"), 1);
  EXPECT_EQ(tr.cancel(""), 0);  // the empty tag is no group
  EXPECT_TRUE(tr.isActive(untagged));
  run(100);
  EXPECT_EQ(completed, 1);  // "menu", 100 ms of running after its pause
  EXPECT_EQ(tr.cancel("menu"), 0);
  run(1000);
  EXPECT_EQ(completed, 2);  // and the untagged one; the cancelled one never completes
}

TEST_F(TransitionTest, CancelByObjectAndAllNeverRunsOnComplete) {
  auto other = Rect::create(1, 1);
  bool completed = false;
  Params p;
  p.props.x = 1;
  p.onComplete = [&] { completed = true; };
  tr.to(obj, p);
  tr.to(obj, p);
  tr.to(other, p);
  EXPECT_EQ(tr.cancel(*obj), 2);
  EXPECT_EQ(tr.cancelAll(), 1);
  run(1000);
  EXPECT_FALSE(completed);
}

TEST_F(TransitionTest, CallbacksMayCancelAndStartTransitions) {
  std::vector<std::string> order;
  Params later;
  later.props.y = 10;
  later.tag = "later";
  later.time = 100;
  later.onComplete = [&] { order.push_back("later"); };
  Params first;
  first.props.x = 10;
  first.time = 100;
  first.tag = "pulse";
  // Cancels its own tag (itself, already done) and the sibling, then starts a new one.
  first.onComplete = [&] {
    order.push_back("first");
    tr.cancel("pulse");
    tr.cancel("later");
    Params again;
    again.props.x = 0;
    again.time = 100;
    again.onComplete = [&] { order.push_back("again"); };
    tr.to(obj, again);
  };
  tr.to(obj, first);
  tr.to(obj, later);
  run(100);
  EXPECT_EQ(order, std::vector<std::string>({"first"}));
  EXPECT_DOUBLE_EQ(obj->x, 10);  // the new transition waits for the next step
  run(100);
  EXPECT_EQ(order, std::vector<std::string>({"first", "again"}));
  EXPECT_DOUBLE_EQ(obj->x, 0);
}

TEST_F(TransitionTest, RemovedObjectKeepsAnimatingFreedObjectJustEnds) {
  auto group = display::Group::create();
  auto child = Rect::create(1, 1);
  group->insert(child);
  bool completed = false;
  Params p;
  p.props.x = 100;
  p.time = 100;
  p.onComplete = [&] { completed = true; };
  tr.to(child, p);
  child->removeSelf();  // still held here: it keeps moving, as in the phone engine
  run(50);
  EXPECT_NEAR(child->x, 50, 1e-9);

  display::NodeHandle h = child;
  child.reset();  // gone
  EXPECT_TRUE(h.expired());
  run(50);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tr.activeCount(), 0u);
}

TEST_F(TransitionTest, ValueTransitionsFollowTheirOwner) {
  auto owner = std::make_shared<int>(0);
  std::vector<double> seen;
  Params p;
  p.time = 100;
  p.easing = easing::inQuad;
  tr.value(owner, 0, 293, [&](double v) { seen.push_back(v); }, p);
  run(50);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NEAR(seen[0], 293 * 0.25, 1e-9);
  owner.reset();
  run(50);
  EXPECT_EQ(seen.size(), 1u);

  // Without an owner the value runs to its end.
  bool done = false;
  p.onComplete = [&] { done = true; };
  tr.value({}, 1, 0, [&](double v) { seen.push_back(v); }, p);
  run(100);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(seen.back(), 0);
}

TEST_F(TransitionTest, PausingByIdOrAllHoldsDelaysToo) {
  Params p;
  p.props.x = 100;
  p.time = 100;
  p.delay = 100;
  TransitionId a = tr.to(obj, p);
  auto other = Rect::create(1, 1);
  p.delay = 0;
  tr.to(other, p);
  run(50);
  EXPECT_TRUE(tr.pause(a));
  EXPECT_FALSE(tr.pause(a));  // already paused
  run(500);
  EXPECT_TRUE(tr.resume(a));
  run(60);  // 110 ms of delay counted: 10 ms in
  EXPECT_NEAR(obj->x, 10, 1e-9);
  EXPECT_EQ(tr.pauseAll(), 1);  // the other one has finished
  run(500);
  EXPECT_NEAR(obj->x, 10, 1e-9);
  EXPECT_EQ(tr.resumeAll(), 1);
  run(90);
  EXPECT_DOUBLE_EQ(obj->x, 100);
  EXPECT_FALSE(tr.isActive(a));
  EXPECT_FALSE(tr.resume(a));
  EXPECT_FALSE(tr.cancel(a));
  EXPECT_EQ(tr.to(nullptr, p), 0u);
}
