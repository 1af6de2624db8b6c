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

// Each row checks a curve twice, called as elapsed time, duration, start and delta. For inQuad at
// 0.5, 400 of 800 ms gives 0.25 over the plain 0 to 1 range, then 10 - 20 * 0.25 = 5 for the
// second form. The back and elastic rows expect results outside 0 to 1, such as 1.0876975, so
// curves must not be clamped.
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
    // ASSERT rather than EXPECT: an unknown name yields a null Easing, and the calls below would
    // go through it.
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e(c.p * 800, 800, 0, 1), c.expected, 1e-6);
    // The phone engine's form: start and delta scale the curve.
    EXPECT_NEAR(e(c.p * 800, 800, 10, -20), 10 - 20 * c.expected, 1e-5);
  }
  EXPECT_EQ(easing::byName("noSuchCurve"), nullptr);
}

// The ends must hold whatever the shape between them, so a finished transition lands on its
// target. continuousLoop is absent because it returns to its start: the table above expects 0 from
// it at full time.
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
    // Elapsed time and duration are both zero here, so a plain division would give NaN instead of
    // 15.
    EXPECT_NEAR(e(0, 0, 5, 10), 15, 1e-9);  // no duration: the end at once
  }
}

namespace {
// Time moves only when run() is called, and each run() is a single frame however long it is:
// run(500) makes one step of 500 ms, not many small ones. The clock is declared before the manager
// because the manager is constructed from it.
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
  // 400 ms is still inside the 500 ms delay, so neither the properties nor onStart may have been
  // touched.
  run(400);
  EXPECT_EQ(obj->x, 0);
  EXPECT_EQ(started, 0);
  run(200);  // 100 ms in
  EXPECT_EQ(started, 1);
  // 600 ms on the clock less the 500 ms delay is a tenth of the way: x goes 0 to 10, alpha 1 to
  // 0.9, width 10 to 12 and red 1 to 0.9.
  EXPECT_NEAR(obj->x, 10, 1e-9);
  EXPECT_NEAR(obj->alpha, 0.9, 1e-9);
  EXPECT_NEAR(obj->width(), 12, 1e-9);
  EXPECT_NEAR(obj->fill.r, 0.9, 1e-9);
  // This brings the total to 1499 ms, one short of delay plus time, so completion must wait for
  // the next millisecond.
  run(899);
  EXPECT_EQ(completed, 0);
  run(1);
  EXPECT_EQ(completed, 1);
  EXPECT_DOUBLE_EQ(obj->x, 100);
  EXPECT_DOUBLE_EQ(obj->alpha, 0);
  EXPECT_EQ(tr.activeCount(), 0u);
  // A finished transition is dropped from the manager, so more time must not run onComplete again.
  run(1000);
  EXPECT_EQ(completed, 1);
}

TEST_F(TransitionTest, FromShowsGivenValuesAtOnceAndReturns) {
  obj->x = 50;
  Params p;
  p.props.x = 0;
  p.props.yScale = 3;
  p.time = 200;
  // from() takes the object's present values, x 50 and yScale 1, as the end and writes the given
  // ones straight away. The checks that follow run before any step, so no frame shows the object
  // at its old place.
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
  // The start value has to be read when the delay ends, not when to() is called. Read at the call,
  // b would run from 0 to 0 and x would be 0 at 150 ms; read after a has ended, it runs from 100
  // to 0 and x is 50.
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
  // b runs from 0 to -100 over 200 ms, so at 150 ms it stands at -75. It keeps its own start value
  // and does not take up the 100 that a wrote when it ended.
  EXPECT_NEAR(obj->x, -75, 1e-9);
}

TEST_F(TransitionTest, DeltaAddsToStartValues) {
  obj->x = 10;
  obj->rotation = 90;
  Params p;
  p.props.x = 5;
  p.props.rotation = -90;
  // With delta set, the properties are offsets: x ends at 10 + 5 = 15 and rotation at 90 - 90 = 0.
  // Taken as absolute targets they would end at 5 and -90.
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
  // Calls that take a tag return how many transitions they changed, which is what the counts in
  // this test check.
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
  // "menu" had run 20 + 40 ms before this step, and the 50 ms spent paused are not counted. The
  // untagged one has had 210 of its 1000 ms, so it is still running.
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
  // Cancelling by object takes every transition on that target, here two, and leaves the one on
  // the other object for cancelAll.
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
    // Both transitions are due in this same step, and this one was made first, so its callback
    // runs before "later" has completed. Cancelling "later" here must still stop its onComplete,
    // and the list being stepped must survive both the cancels and the insertion.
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
  // The new transition starts from x = 10 and needs its own full 100 ms to bring it back to 0.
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
  // The group let go of the child earlier, so this drops the last strong reference. The handle
  // expiring shows that a running transition does not keep its target alive.
  child.reset();  // gone
  EXPECT_TRUE(h.expired());
  // This step reaches the full 100 ms, yet onComplete stays silent because the target no longer
  // exists; the entry is simply dropped.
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
  // Once the owner is gone the setter must not be called again, since it may refer to things that
  // went with the owner. The count of seen values therefore stays at one.
  owner.reset();
  run(50);
  EXPECT_EQ(seen.size(), 1u);

  // Without an owner the value runs to its end.
  bool done = false;
  p.onComplete = [&] { done = true; };
  // p still carries the time and the inQuad easing set above, so this runs from 1 to 0 on the same
  // curve.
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
  // Half of a's delay is used up and the other transition is halfway. Pausing a must keep those 50
  // ms of delay, while the other one goes on and ends during the next 500 ms.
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
  // An id stays harmless after its transition has ended: asking about it, resuming it or
  // cancelling it returns false.
  EXPECT_FALSE(tr.isActive(a));
  EXPECT_FALSE(tr.resume(a));
  EXPECT_FALSE(tr.cancel(a));
  // A null target starts nothing and returns id 0.
  EXPECT_EQ(tr.to(nullptr, p), 0u);
}

TEST_F(TransitionTest, ChainByDelayRunsStepsInTurnUnderOneTag) {
  // A swell then a shrink: two calls under one tag, the second delayed by the first's time.
  Params swell;
  swell.props.xScale = 1.1;
  swell.time = 50;
  swell.tag = "close";
  Params shrink;
  shrink.props.xScale = 0.01;
  shrink.time = 250;
  shrink.delay = 50;
  shrink.tag = "close";
  int done = 0;
  shrink.onComplete = [&] { ++done; };
  struct Case {
    int64_t frameMs;
    int64_t cancelAfterMs;  // 0: never
    double scaleAtEnd;
    int completions;
  } cases[] = {
      {10, 0, 0.01, 1},
      {33, 0, 0.01, 1},    // frames overshooting the seam: the shrink takes up exactly at 50 ms
      {10, 30, 1.06, 0},   // cancelled during the swell: the waiting shrink never starts
      {10, 100, 0.882, 0},  // cancelled during the shrink
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameMs) + " ms frames, cancel at " + std::to_string(c.cancelAfterMs));
    // The object, the two Params and the counter are shared by the rows, so scale and counter are
    // put back first. The swell must start from 1 for a cancel at 30 ms to leave 1 + 0.1 * 30 / 50
    // = 1.06.
    obj->xScale = 1;
    done = 0;
    tr.to(obj, swell);
    tr.to(obj, shrink);
    int64_t elapsed = 0;
    bool sawSwellEnd = false;
    // 400 ms outlasts the 50 + 250 ms chain, so a cancelled row also gets time to show that
    // nothing resumes.
    while (elapsed < 400) {
      run(c.frameMs);
      elapsed += c.frameMs;
      // Only 10 ms frames land on 50, and only 33 ms frames land on 66, so each of these two
      // checks applies to one frame length. The exact comparison needs the end value itself to be
      // written, not an interpolated one.
      if (elapsed == 50) sawSwellEnd = obj->xScale == 1.1;
      if (elapsed == 66) {
        // The shrink is 16 ms in, counted from the 50 ms seam and not from the frame that noticed
        // it: 1.1 - 1.09 * 16 / 250 = 1.03024.
        EXPECT_NEAR(obj->xScale, 1.1 + (0.01 - 1.1) * 16 / 250, 1e-9);
      }
      if (c.cancelAfterMs && elapsed == c.cancelAfterMs) {
        // Before 50 ms the tag covers the running swell and the waiting shrink; afterwards only
        // the shrink is left.
        EXPECT_EQ(tr.cancel("close"), elapsed < 50 ? 2 : 1);
      }
    }
    if (c.frameMs == 10 && !c.cancelAfterMs) {
      EXPECT_TRUE(sawSwellEnd) << "the shrink starts from the swell's end";
    }
    EXPECT_NEAR(obj->xScale, c.scaleAtEnd, 1e-9);
    EXPECT_EQ(done, c.completions);
    EXPECT_EQ(tr.activeCount("close"), 0u);
  }
}

TEST_F(TransitionTest, RemoveWhenDoneTakesTheTargetOutAtTheNaturalEndOnly) {
  auto group = display::Group::create();
  std::vector<std::string> seen;
  // The local pointer dies on return, leaving the group as the picture's only owner. The callback
  // and the caller hold weak pointers, because a strong one would keep the picture alive and hide
  // whether removal freed it.
  auto splash = [&](bool remove) {
    auto pic = Rect::create(4, 4);
    group->insert(pic);
    Params p;
    p.props.alpha = 0;
    p.time = 100;
    p.removeWhenDone = remove;
    // Runs after the removal: the picture is already out of its group.
    p.onComplete = [&seen, w = std::weak_ptr<Rect>(pic)] { seen.push_back(w.lock() ? "held" : "gone"); };
    tr.to(pic, p);
    return std::weak_ptr<Rect>(pic);  // nothing but the group holds it
  };
  auto kept = splash(false), fleeting = splash(true), cancelled = splash(true);
  run(50);
  EXPECT_EQ(tr.cancel(*cancelled.lock()), 1);
  run(50);
  // The order follows creation: the kept picture finishes first and is still held, then the
  // fleeting one is removed and freed before its callback runs.
  EXPECT_EQ(seen, (std::vector<std::string>{"held", "gone"})) << "the removed picture is freed with its group's hold";
  EXPECT_TRUE(fleeting.expired());
  EXPECT_EQ(group->numChildren(), 2u) << "kept: no removal asked; cancelled: a cancel removes nothing";
  EXPECT_EQ(cancelled.lock()->parent(), group.get());
  EXPECT_EQ(kept.lock()->parent(), group.get());
}

TEST_F(TransitionTest, AnOwnedTransitionEndsWithItsOwnerWithoutCallbacks) {
  auto owner = std::make_shared<char>(0);
  int calls = 0;
  Params p;
  p.props.x = 100;
  p.time = 100;
  p.tag = "game";  // shared: the unowned one under it keeps running
  // Params must hold the owner weakly: p lives to the end of the test, and a strong reference in
  // it would keep the owner alive after the reset below.
  p.owner = owner;
  p.onStart = [&] { ++calls; };
  p.onComplete = [&] { ++calls; };
  auto running = tr.to(obj, p);
  p.delay = 200;
  auto waiting = tr.to(obj, p);
  auto other = Rect::create(1, 1);
  Params shared = p;
  shared.owner.reset();
  shared.delay = 0;
  // Without this, the unowned transition would add its own start to calls and blur the count kept
  // for the owned pair.
  shared.onStart = nullptr;
  bool sharedDone = false;
  shared.onComplete = [&] { sharedDone = true; };
  tr.to(other, shared);
  run(50);
  EXPECT_EQ(calls, 1);
  owner.reset();
  EXPECT_FALSE(tr.isActive(running));
  EXPECT_FALSE(tr.isActive(waiting));
  EXPECT_EQ(tr.activeCount("game"), 1u) << "gone at once, before the next step";
  EXPECT_EQ(tr.cancel("game"), 1);
  tr.to(other, shared);
  // Long enough for both owned transitions to have gone on, including the one waiting 200 ms.
  // calls stays at the one start seen before the reset, and x stays at 50, where the running one
  // stood.
  run(300);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(obj->x, 50, 1e-9);
  EXPECT_TRUE(sharedDone);
  EXPECT_EQ(tr.activeCount(), 0u);
}

TEST_F(TransitionTest, PausedInItsOwnOnStartItHoldsInsteadOfEnding) {
  Params p;
  p.props.x = 100;
  p.time = 100;
  TransitionId id = 0;
  // id is captured by reference and is still 0 when the lambda is made. This works because onStart
  // runs in a later step, after to() has returned and id has been assigned.
  p.onStart = [&] { tr.pause(id); };
  id = tr.to(obj, p);
  run(50);
  EXPECT_TRUE(tr.isActive(id));
  // A pause made inside onStart takes effect in that same step, so no value is written and x keeps
  // its start.
  EXPECT_DOUBLE_EQ(obj->x, 0);
  tr.resume(id);
  run(100);
  EXPECT_DOUBLE_EQ(obj->x, 100);
}

// The manager makes new transitions in the room finished ones had: one made after many others
// have run (to their end, cancelled, paused, with callbacks, colours, tags and values) must run
// as one made on a manager that never ran any.
TEST(TransitionReuse, AMadeAfterOthersEndedRunsAsOnAFreshManager) {
  struct Case {
    const char* what;
    bool from = false, value = false;
    Params params;
  };
  // Builds each row's Params from the defaults, so a row names only what it sets. The "delta" and
  // "removed when done" rows leave the time at its default, which must fit in the 700 ms run
  // below.
  auto with = [](auto fill) {
    Params p;
    fill(p);
    return p;
  };
  const Case cases[] = {
      {"x and alpha", false, false, with([](Params& p) { p.props.x = 40, p.props.alpha = 0.2, p.time = 300; })},
      {"delayed, eased", false, false,
       with([](Params& p) { p.props.y = -30, p.delay = 120, p.time = 200, p.easing = easing::outBack; })},
      {"delta", false, false, with([](Params& p) { p.props.rotation = 90, p.props.xScale = 1, p.delta = true; })},
      {"a colour only", false, false, with([](Params& p) { p.props.fill = display::Color{1, 0, 0, 1}, p.time = 100; })},
      {"no time", false, false, with([](Params& p) { p.props.width = 30, p.time = 0; })},
      {"tagged", false, false, with([](Params& p) { p.props.x = 5, p.tag = "t", p.time = 250; })},
      {"from", true, false, with([](Params& p) { p.props.y = 70, p.props.alpha = 0, p.time = 150; })},
      {"a value", false, true, with([](Params& p) { p.time = 200, p.delay = 30; })},
      {"removed when done", false, false, with([](Params& p) { p.props.yScale = 3, p.removeWhenDone = true; })},
  };
  ManualClock usedClock, freshClock;
  Transitions used{usedClock}, fresh{freshClock};
  // Earlier work on `used`: every kind of entry, ended every way.
  auto parent = display::Group::create();
  // Holds the rectangles so that those removed from the parent when done are not freed during the
  // earlier work.
  std::vector<std::shared_ptr<Rect>> earlier;
  int earlierCalls = 0;
  for (int i = 0; i < 40; ++i) {
    auto r = Rect::create(5, 5);
    parent->insert(r);
    earlier.push_back(r);
    Params p;
    p.props.x = i;
    // A fill left behind in reused room would show later: the "x and alpha" row sets no colour, so
    // its red must stay equal on both sides.
    p.props.fill = display::Color{0, 1, 0, 1};
    p.props.maskX = 3;
    p.time = 10 + i;
    p.delay = i % 3 * 5;
    p.tag = i % 2 ? "old" : "";
    p.onStart = [&earlierCalls] { ++earlierCalls; };
    p.onComplete = [&earlierCalls] { ++earlierCalls; };
    p.removeWhenDone = i % 5 == 0;
    const TransitionId id = used.to(r, p);
    // Of the paused ones, 0, 14 and 28 are untagged and so survive the cancel of "old". They never
    // finish and are left for cancelAll.
    if (i % 7 == 0) used.pause(id);
    used.value(r, 0, 1, [](double) {}, p);
  }
  used.cancel("old");
  // The longest untagged entry is i = 38, with 10 ms of delay and 48 ms of time. Its 58 ms fit in
  // these 80 steps, so everything not paused or cancelled ends naturally.
  for (int i = 0; i < 80; ++i) {
    usedClock.advance(1);
    used.step();
  }
  used.cancelAll();
  used.step();
  ASSERT_EQ(used.activeCount(), 0u);

  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto groupA = display::Group::create(), groupB = display::Group::create();
    auto a = Rect::create(10, 10), b = Rect::create(10, 10);
    groupA->insert(a);
    groupB->insert(b);
    int startsA = 0, startsB = 0, endsA = 0, endsB = 0;
    // -1 lies outside the 2 to 9 range of the value row, so a setter called on one side only shows
    // as a difference.
    double seenA = -1, seenB = -1;
    auto start = [&](Transitions& tr, const std::shared_ptr<Rect>& r, int& starts, int& ends, double& seen) {
      // The row is const and used for both managers, so each call copies it and ties the callbacks
      // to that side's own counters.
      Params p = k.params;
      p.onStart = [&starts] { ++starts; };
      p.onComplete = [&ends] { ++ends; };
      if (k.value) return tr.value(r, 2, 9, [&seen](double v) { seen = v; }, p);
      return k.from ? tr.from(r, p) : tr.to(r, p);
    };
    const TransitionId ia = start(used, a, startsA, endsA, seenA);
    const TransitionId ib = start(fresh, b, startsB, endsB, seenB);
    // The comparison comes before the steps, so the first round sees what from() writes at once.
    // Values are compared exactly because both sides take the same 1 ms steps and do the same
    // arithmetic. The used clock is already ahead, so only elapsed time may matter.
    for (int t = 0; t < 700; t += 10) {
      const std::string at = std::to_string(t) + " ms";
      EXPECT_EQ(a->x, b->x) << at;
      EXPECT_EQ(a->y, b->y) << at;
      EXPECT_EQ(a->alpha, b->alpha) << at;
      EXPECT_EQ(a->rotation, b->rotation) << at;
      EXPECT_EQ(a->xScale, b->xScale) << at;
      EXPECT_EQ(a->yScale, b->yScale) << at;
      EXPECT_EQ(a->width(), b->width()) << at;
      EXPECT_EQ(a->fill.r, b->fill.r) << at;
      EXPECT_EQ(a->fill.g, b->fill.g) << at;
      EXPECT_EQ(a->fill.a, b->fill.a) << at;
      // The parents are different groups, so only having one or not can be compared.
      EXPECT_EQ(bool(a->parent()), bool(b->parent())) << at;
      EXPECT_EQ(seenA, seenB) << at;
      EXPECT_EQ(startsA, startsB) << at;
      EXPECT_EQ(endsA, endsB) << at;
      EXPECT_EQ(used.isActive(ia), fresh.isActive(ib)) << at;
      EXPECT_EQ(used.activeCount("t"), fresh.activeCount("t")) << at;
      for (int i = 0; i < 10; ++i) {
        usedClock.advance(1);
        freshClock.advance(1);
        used.step();
        fresh.step();
      }
    }
    // Equality alone would also hold if neither side ran at all; this requires that the transition
    // really completed, and just once.
    EXPECT_EQ(endsA, 1);
  }
  // Confirms that the earlier callbacks did run, so the reused entries had held live ones.
  EXPECT_GT(earlierCalls, 0);
}
