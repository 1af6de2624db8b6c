// The owner scope: one clean() (or the scope's end) stops every timer and transition an
// owner started, while what other owners started, under a shared tag too, runs on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/owner_scope.h"
#include "engine/display/shapes.h"

using namespace engine;
using engine::display::Rect;

namespace {
// Two owners start the same timers and transitions on one manual clock; one is cleaned or
// destroyed partway, and its marks and object must then stay still while the other's run on. Time
// moves only through run(), which advances the clock before stepping timers and then transitions,
// so a callback is seen at the first frame at or past its due time. The remaining tests cover
// named slots, and scopes whose managers are gone or were never given.
struct World {
  ManualClock clock;
  Timers timers{clock};
  tween::Transitions transitions{clock};
  // Rounds up to whole frames: run(99) is three steps of 33 ms, run(1000) is 31 steps, or 1023 ms.
  void run(int64_t ms, int64_t frame = 33) {
    for (int64_t t = 0; t < ms; t += frame) {
      clock.advance(frame);
      timers.step();
      transitions.step();
    }
  }
};

// Everything an owner can start, each callback leaving a mark.
struct Started {
  std::vector<std::string> marks;
  std::shared_ptr<Rect> node = Rect::create(10, 10);
  TimerId once = 0, repeating = 0, slot = 0;
  tween::TransitionId moving = 0, chained = 0, value = 0;
  void start(OwnerScope& scope, const std::string& tag) {
    // The callbacks hold this, so a Started must stay at its address while they can still run.
    once = scope.performWithDelay(200, [this] { marks.push_back("once"); });
    repeating = scope.performWithDelay(30, [this](const TimerEvent&) { marks.push_back("repeat"); }, 0);
    slot = scope.performInSlot("blink", 150, [this] { marks.push_back("slot"); });
    tween::Params move;
    move.props.x = 300;
    move.time = 300;
    move.tag = tag;
    move.onComplete = [this] { marks.push_back("moved"); };
    moving = scope.to(node, move);
    // The copy keeps time, tag and onComplete, so a full chain marks "moved" twice; the delay
    // equals the first step's time.
    tween::Params back = move;
    back.props.x = 0;
    back.delay = 300;  // the second step of a chain, still waiting
    back.onStart = [this] { marks.push_back("back"); };
    chained = scope.to(node, back);
    // No tag here, so this transition stays out of the count taken under the shared tag.
    tween::Params v;
    v.time = 300;
    value = scope.value(0, 1, [this](double) { marks.push_back("value"); }, v);
  }
};
}  // namespace

TEST(OwnerScope, CleanOrEndStopsAllItStartedAndLeavesOthersUnderASharedTag) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "scope destroyed" : "clean()");
    World w;
    auto scope = std::make_unique<OwnerScope>(&w.timers, &w.transitions);
    OwnerScope other(&w.timers, &w.transitions);
    Started mine, theirs;
    mine.start(*scope, "game");
    theirs.start(other, "game");  // "game" is shared on purpose
    w.run(99);                    // mid-animation, mid-timer
    // By 99 ms the 30 ms timer has fired, but the 150 and 200 ms ones are still waiting.
    ASSERT_FALSE(mine.marks.empty());
    const auto before = mine.marks;
    const double x = mine.node->x;
    if (destroy) scope.reset();
    else scope->clean();
    for (TimerId id : {mine.once, mine.repeating, mine.slot}) EXPECT_FALSE(w.timers.isActive(id));
    for (auto id : {mine.moving, mine.chained, mine.value}) EXPECT_FALSE(w.transitions.isActive(id));
    EXPECT_EQ(w.transitions.activeCount("game"), 2u) << "the other owner's two steps only";
    // Brings the total to 1122 ms, well past the 600 ms that the two-step chain needs.
    w.run(1000);
    EXPECT_EQ(mine.marks, before) << "nothing of the cleaned owner fired";
    EXPECT_DOUBLE_EQ(mine.node->x, x);
    for (const char* m : {"once", "slot", "moved", "back", "value"})
      EXPECT_NE(std::find(theirs.marks.begin(), theirs.marks.end(), m), theirs.marks.end()) << m;
    // The node also began at 0, so it is the "back" mark above that shows the second step really
    // started.
    EXPECT_DOUBLE_EQ(theirs.node->x, 0) << "the other owner's chain ran to its end";
    if (!destroy) {
      EXPECT_FALSE(scope->alive());
      EXPECT_EQ(scope->performWithDelay(10, [] {}), 0u) << "a cleaned scope starts nothing";
      EXPECT_EQ(scope->to(mine.node, {}), 0u);
      scope->clean();  // again: nothing
    }
  }
}

TEST(OwnerScope, NamedSlotsHoldOneTimerEach) {
  World w;
  OwnerScope scope(&w.timers, &w.transitions);
  std::vector<std::string> fired;
  scope.performInSlot("run", 100, [&] { fired.push_back("run 1"); });
  // With frames at 33 ms, "run 1" is due at 100, "run 2" at 66 + 100 = 166 and "swing" at 116. The
  // look at 132 ms would therefore catch "run 1" had it not been replaced.
  w.run(66);
  scope.performInSlot("run", 100, [&] { fired.push_back("run 2"); });  // restarts the wait
  scope.performInSlot("swing", 50, [&] { fired.push_back("swing"); });
  EXPECT_TRUE(scope.slotActive("run"));
  w.run(66);
  EXPECT_EQ(fired, (std::vector<std::string>{"swing"})) << "the replaced timer never fires";
  EXPECT_FALSE(scope.slotActive("swing")) << "a fired slot is free";
  EXPECT_FALSE(scope.cancelSlot("swing"));
  // Now 198 ms: the frame at 165 came 1 ms too early for "run 2", so this last one fires it.
  w.run(66);
  EXPECT_EQ(fired.back(), "run 2");
  scope.performInSlot("run", 100, [&] { fired.push_back("run 3"); });
  EXPECT_TRUE(scope.cancelSlot("run"));
  EXPECT_FALSE(scope.slotActive("run"));
  EXPECT_FALSE(scope.slotActive("never"));
  w.run(200);
  EXPECT_EQ(fired.size(), 2u);
  scope.clean();
  EXPECT_EQ(scope.performInSlot("run", 10, [] {}), 0u);
  EXPECT_FALSE(scope.slotActive("run"));
}

TEST(OwnerScope, OutlivingItsManagersOrUnboundIsSafe) {
  {
    // The display tree of a runtime can go after its transitions: the scope's end and its
    // clean() reach no manager.
    auto w = std::make_unique<World>();
    auto node = Rect::create(1, 1);
    OwnerScope scope(&w->timers, &w->transitions);
    scope.performWithDelay(10, [] {});
    scope.to(node, {});
    // Destroys both managers while the scope still has work in them; the closing brace then runs
    // the scope's end as well.
    w.reset();
    scope.clean();
  }
  OwnerScope unbound;
  EXPECT_TRUE(unbound.alive());
  EXPECT_EQ(unbound.performWithDelay(10, [] {}), 0u);
  EXPECT_EQ(unbound.to(Rect::create(1, 1), {}), 0u);
  EXPECT_FALSE(unbound.cancelSlot("x"));
  int calls = 0;
  // The wrapper looks at the scope when called, not when made: the same cb counts before clean()
  // and does nothing after it.
  auto cb = unbound.guard([&] { ++calls; });
  cb();
  unbound.clean();
  cb();
  EXPECT_EQ(calls, 1);
}
