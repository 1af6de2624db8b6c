/*
 * Checks the engine's random numbers, clock, timers, frame listeners and guarded callbacks without
 * real time passing. Timers read a ManualClock and fire only inside step(), so a test first
 * advances the clock and then steps; advancing alone runs nothing. Frame listeners need no clock
 * and run when dispatch() is called. Much of the code covers callbacks that change the list they
 * are called from, or whose owner ends before they are due.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/lifetime.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"

using namespace engine;

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    auto x = a.random(1, 1000);
    EXPECT_EQ(x, b.random(1, 1000));
    // Two seeds may give the same number now and then, so one difference in the hundred draws is
    // enough.
    differs |= x != c.random(1, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, RangesAndEmptyRanges) {
  Random r(7);
  std::set<int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    auto v = r.random(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 6);
    seen.insert(v);
    auto w = r.random(5);
    ASSERT_GE(w, 1);
    ASSERT_LE(w, 5);
    double d = r.random();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
  // All of 3, 4, 5 and 6 were drawn, so both ends belong to the range.
  EXPECT_EQ(seen.size(), 4u);
  // An empty range gives its lower end instead of failing: random(0) means 1 to 0 and gives 1, and
  // random(9, 2) gives 9.
  EXPECT_EQ(r.random(0), 1);
  EXPECT_EQ(r.random(-4), 1);
  EXPECT_EQ(r.random(9, 2), 9);
  EXPECT_EQ(r.random(5, 5), 5);
}

TEST(Clock, ManualClockMovesCalendar) {
  ManualClock c(ManualClock::kDefaultEpochStart);
  // nowMs() counts from zero at construction, while the calendar starts from the epoch passed in.
  EXPECT_EQ(c.nowMs(), 0);
  auto day0 = c.civilNow();
  EXPECT_EQ(day0.year, 2026);
  EXPECT_EQ(day0.month, 1);
  EXPECT_EQ(c.dayOfMonthText(), "05");
  c.advance(24 * 3600 * 1000);
  EXPECT_EQ(c.dayOfMonthText(), "06");
  c.advance(-5);  // never backwards
  EXPECT_EQ(c.nowMs(), 24 * 3600 * 1000);
}

TEST(Timers, OneShotRepeatingAndCounted) {
  ManualClock clock;
  Timers timers(clock);
  std::vector<std::string> log;
  timers.performWithDelay(100, [&] { log.push_back("once"); });
  // The last argument is the number of runs: 0 repeats until cancelled, and leaving it out means
  // one run.
  auto rep = timers.performWithDelay(50, [&](const TimerEvent& e) { log.push_back("rep" + std::to_string(e.count)); }, 0);
  timers.performWithDelay(30, [&] { log.push_back("x3"); }, 3);
  // The steps fall at 33, 66, 99, 132, 165 and 198 ms. A timer fires at the first step on or after
  // its due time, so the one due at 100 runs at 132.
  for (int f = 0; f < 6; ++f) {
    clock.advance(33);
    timers.step();
  }
  // 198 ms elapsed: once at 100, rep at 50,100,150; x3 at 30,60,90
  EXPECT_EQ(std::count(log.begin(), log.end(), "once"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "x3"), 3);
  EXPECT_TRUE(timers.isActive(rep));
  EXPECT_TRUE(timers.cancel(rep));
  EXPECT_FALSE(timers.cancel(rep));
  // The one-shot and the counted timer left the list by themselves after their last run, so
  // cancelling the repeating one empties it.
  EXPECT_EQ(timers.activeCount(), 0u);
}

TEST(Timers, CancelFromInsideCallbacks) {
  ManualClock clock;
  Timers timers(clock);
  int a = 0, b = 0;
  // Declared before the first timer, whose callback captures it by reference and reads it only
  // once the second timer has its id.
  TimerId tb = 0;
  TimerId ta = timers.performWithDelay(10, [&] {
    ++a;
    timers.cancel(tb);
    timers.cancel(ta);  // its own
  }, 0);
  tb = timers.performWithDelay(10, [&] { ++b; }, 0);
  clock.advance(10);
  // Both timers are due in this step. The first one made runs first and cancels the second, which
  // must then stay quiet although its time has come.
  timers.step();
  clock.advance(10);
  timers.step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(Timers, PauseResumeKeepsRemainingTime) {
  ManualClock clock;
  Timers timers(clock);
  int fired = 0;
  auto t = timers.performWithDelay(100, [&] { ++fired; });
  clock.advance(60);
  // 60 of the 100 ms are used up, so 40 remain. The 500 ms spent paused do not count, and after
  // resume the timer fires at 39 + 1 ms.
  timers.pause(t);
  clock.advance(500);
  timers.step();
  EXPECT_EQ(fired, 0);
  timers.resume(t);
  clock.advance(39);
  timers.step();
  EXPECT_EQ(fired, 0);
  clock.advance(1);
  timers.step();
  EXPECT_EQ(fired, 1);
}

TEST(FrameEvents, OrderAndRemovalDuringDispatch) {
  FrameEvents fe;
  std::vector<int> order;
  FrameEvents::ListenerId second = 0;
  fe.add([&] { order.push_back(1); fe.remove(second); });
  second = fe.add([&] { order.push_back(2); });
  // A listener added during a dispatch waits for the next one, so 4 is missing from the first
  // order. The second dispatch adds another such listener, yet 4 appears there once.
  fe.add([&] { order.push_back(3); fe.add([&] { order.push_back(4); }); });
  fe.dispatch();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  order.clear();
  fe.dispatch();
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

// A listener running while it adds enough listeners to move the list, removes itself and
// reads its own capture afterwards: its call must stand where it is until it returns (the
// capture is one pointer, kept inside the listener's own storage).
TEST(FrameEvents, AListenerOutlivesItsOwnCallWhateverItChanges) {
  struct World {
    FrameEvents fe;
    std::vector<std::string> order;
    FrameEvents::ListenerId self = 0, later = 0;
    // Lets only the first call of the last listener dispatch again; otherwise it would call itself
    // without end.
    int nested = 0;
  } w;
  w.self = w.fe.add([at = &w] {
    for (int i = 0; i < 64; ++i) at->fe.add([at, i] { at->order.push_back("added " + std::to_string(i)); });
    at->fe.remove(at->self);
    at->fe.remove(at->later);
    at->order.push_back("first");
  });
  w.later = w.fe.add([at = &w] { at->order.push_back("later"); });
  w.fe.add([at = &w] {
    // A dispatch from inside a listener: the removed ones stay out, the ones added before it run.
    if (at->nested++ == 0) at->fe.dispatch();
    at->order.push_back("last");
  });
  w.fe.dispatch();
  // 67 entries: "first", then "last" and the 64 added ones from the inner dispatch, then "last" as
  // the outer call ends. The outer dispatch does not run the added ones itself.
  ASSERT_EQ(w.order.size(), 67u);
  EXPECT_EQ(w.order[0], "first");
  EXPECT_EQ(w.order[1], "last");
  EXPECT_EQ(w.order[2], "added 0");
  EXPECT_EQ(w.order[65], "added 63");
  EXPECT_EQ(w.order[66], "last");
  w.order.clear();
  w.fe.dispatch();
  ASSERT_EQ(w.order.size(), 65u) << "the removed listeners are gone; the others run in the order they came";
  EXPECT_EQ(w.order[0], "last");
  EXPECT_EQ(w.order[1], "added 0");
  EXPECT_EQ(w.order[64], "added 63");
  EXPECT_EQ(w.fe.count(), 65u);
}

TEST(Lifetime, GuardedCallbackStopsAfterOwnerDies) {
  int calls = 0;
  std::function<void()> cb;
  {
    Lifetime life;
    // The guarded callback is kept outside the block, so it is still there to be called after its
    // Lifetime is destroyed.
    cb = life.guard([&] { ++calls; });
    cb();
  }
  cb();
  EXPECT_EQ(calls, 1);
}

TEST(Lifetime, AGuardedAnswerIsTheDefaultOnceEnded) {
  Lifetime life;
  std::function<bool(int)> taken = life.guard([](int touch) { return touch > 0; });
  std::function<std::string()> name = life.guard([] { return std::string("button"); });
  EXPECT_TRUE(taken(1));
  EXPECT_EQ(name(), "button");
  // end() has the same effect as destroying the Lifetime, but the object lives on. The guarded
  // functions then give false and an empty string without running their bodies.
  life.end();
  EXPECT_FALSE(taken(1)) << "an ended listener lets the touch through";
  EXPECT_EQ(name(), "");
}

TEST(Timers, AnOwnedTimerStopsWhenItsOwnerGoes) {
  ManualClock clock;
  Timers timers(clock);
  std::vector<std::string> log;
  // The timers must not keep the owner alive: this is its one strong reference, and resetting it
  // has to end both owned timers.
  auto owner = std::make_shared<char>(0);
  TimerId mine = 0;
  // The first to fire ends the owner: the owner's other timer due in the same step stays quiet.
  mine = timers.performWithDelay(10, [&] {
    log.push_back("first");
    owner.reset();
  }, 0, owner);
  TimerId second = timers.performWithDelay(10, [&] { log.push_back("second"); }, 0, owner);
  TimerId free = timers.performWithDelay(10, [&] { log.push_back("free"); }, 0);
  clock.advance(10);
  timers.step();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "free"}));
  EXPECT_FALSE(timers.isActive(mine));
  EXPECT_FALSE(timers.isActive(second));
  EXPECT_FALSE(timers.cancel(second));
  // The one left is the timer without an owner. The ended ones count as inactive at once, without
  // being cancelled.
  EXPECT_EQ(timers.activeCount(), 1u);
  clock.advance(10);
  timers.step();
  EXPECT_EQ(log.back(), "free");
  EXPECT_EQ(log.size(), 3u);
  EXPECT_TRUE(timers.isActive(free));
}

TEST(Lifetime, AGuardedFunctionPicksTheTimerFormItFits) {
  ManualClock clock;
  Timers timers(clock);
  Lifetime life;
  std::vector<int> seen;
  timers.performWithDelay(10, life.guard([&] { seen.push_back(0); }));
  timers.performWithDelay(10, life.guard([&](const TimerEvent& e) { seen.push_back(e.count); }), 2);
  clock.advance(10);
  timers.step();
  clock.advance(10);
  timers.step();
  // The plain callback adds the 0. The other receives the event, whose count starts at 1, and so
  // adds 1 and then 2.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}
