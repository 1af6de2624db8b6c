// Fight statistics: combo runs and their timer, attacks in a row, tries and hits, clean,
// bonus and accuracy.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/timer.h"
#include "fighter/playerFightMemory.h"

namespace {

using fighter::playerFightMemory;

// The clock moves only when a test moves it, so the three-second run limit is tested without real
// waiting. The timers refer to the clock, which is why the clock is declared before them.
struct MemoryFixture : ::testing::Test {
  engine::ManualClock clock;
  engine::Timers timers{clock};
  std::shared_ptr<fighter::ComboTimerSlots> slots = std::make_shared<fighter::ComboTimerSlots>();
  // Goes in 10 ms ticks, clock first and timers after, so a timer fires within a tick of falling
  // due. A time that is no multiple of 10 is rounded up to the next tick.
  void wait(int64_t ms) {
    for (int64_t t = 0; t < ms; t += 10) {
      clock.advance(10);
      timers.step();
    }
  }
};

TEST_F(MemoryFixture, BlowsWithinThreeSecondsContinueARunLaterOnesStartANewOne) {
  struct Case {
    int64_t gapMs;
    int expectedRun;
  };
  // The two gaps sit 100 ms either side of the limit: after 2900 ms the second blow makes the run
  // 2, after 3100 ms the run has ended and the blow starts again at 1.
  for (const Case c : {Case{2900, 2}, Case{3100, 1}}) {
    playerFightMemory m("player_1", clock, timers, slots);
    m.AddCombo(true);
    wait(c.gapMs);
    m.AddCombo(true);
    EXPECT_EQ(m.GetCombo(), c.expectedRun) << c.gapMs;
    wait(3100);  // let the last run end before the record goes
  }
}

TEST_F(MemoryFixture, BeingHitEndsTheRunKeepsItAndResetsAttacksInARow) {
  playerFightMemory m("player_1", clock, timers, slots);
  for (int i = 0; i < 3; ++i) {
    m.AddCombo(true);
    m.AddAttackInRow(true);
  }
  EXPECT_EQ(m.GetAttackInRow(), 3);
  m.AddCombo(false);
  m.AddAttackInRow(false);
  // The last entry is the running count. Being hit leaves the finished run of 3 in the list and
  // opens a new one at 0, which is what GetCombo then answers.
  EXPECT_EQ(m.combo, (std::vector<int>{3, 0}));
  EXPECT_EQ(m.GetCombo(), 0);
  EXPECT_EQ(m.GetAttackInRow(), 0);
}

TEST_F(MemoryFixture, ComboHitCountsOncePerComboAnimation) {
  playerFightMemory m("player_1", clock, timers, slots);
  m.AddComboCount();
  m.AddAttackCount();
  // No value means a try and true means a hit; the second argument is how many. With the single
  // try above this makes 3 tries.
  m.AddAttackCount(std::nullopt, 2);
  for (int i = 0; i < 3; ++i) {
    m.AddComboCount(true);
    m.AddAttackCount(true, 1);
  }
  EXPECT_EQ(m.GetComboCount().try_, 1);
  EXPECT_EQ(m.GetComboCount().hit, 1);
  EXPECT_EQ(m.GetAttackCount().try_, 3);
  EXPECT_EQ(m.GetAttackCount().hit, 3);
  // Lets the next combo hit count again but keeps the totals, so the hit below makes 2 and not 1.
  m.ResetComboCount();
  m.AddComboCount(true);
  EXPECT_EQ(m.GetComboCount().hit, 2);
  m.AddAttackCount(false, 5);  // any other kind changes nothing
  EXPECT_EQ(m.GetAttackCount().hit, 3);
}

TEST_F(MemoryFixture, CleanStartsAFreshMatchButKeepsTheLastAttackTime) {
  playerFightMemory m("player_1", clock, timers, slots);
  clock.advance(1234);
  m.SetLastAttackTime();
  m.StoreAttack("Special-Attack", 200, false);
  m.AddCombo(true);
  m.AddAttackCount();
  m.AddAttackCount(true);
  m.AddSpecialMoveUsed(1);
  m.clean();
  EXPECT_EQ(m.GetTotalSpecialDamage(), 0);
  EXPECT_EQ(m.GetCombo(), 0);
  EXPECT_EQ(m.GetAttackCount().try_, 0);
  EXPECT_EQ(m.GetAttackCount().hit, 0);
  EXPECT_EQ(m.GetSpecialMoveUsed(), 0);
  EXPECT_EQ(m.GetLastAttackTime(), 1234);
  wait(3100);
}

TEST_F(MemoryFixture, BonusSumsRunsOfTwoOrMoreAndHalfTheSpecialDamage) {
  playerFightMemory m("player_1", clock, timers, slots);
  m.combo = {1, 2, 5};
  m.StoreAttack("Special-Attack", 200, false);
  m.StoreAttack("Punch-Light", 35, false);
  // The run of 1 earns nothing; 2 + 5 = 7, doubled, gives 14. The light punch's 35 adds nothing to
  // the special bonus, which is half of 200.
  EXPECT_EQ(m.getBonus().comboBonus, 14);
  EXPECT_EQ(m.getBonus().specialBonus, 100);
}

TEST_F(MemoryFixture, AccuracyIsZeroWithoutTriesAndNeverAboveOneHundred) {
  struct Case {
    int tries, hits, percent;
  };
  // Zero tries must give 0 even with hits recorded, 5 hits of 3 tries stop at 100, and 1 of 3
  // drops its fraction to 33.
  for (const Case c : {Case{0, 0, 0}, Case{0, 3, 0}, Case{4, 3, 75}, Case{3, 5, 100}, Case{3, 1, 33}}) {
    playerFightMemory m("player_1", clock, timers, slots);
    m.AddAttackCount(std::nullopt, c.tries);
    m.AddAttackCount(true, c.hits);
    EXPECT_EQ(m.accuracyPercent(), c.percent) << c.tries << "/" << c.hits;
  }
}

// The timer slots outlive the record, so a run timer still pending when the record is destroyed
// must not call back into it.
TEST_F(MemoryFixture, ARunningComboTimerNeverReachesAFreedRecord) {
  {
    playerFightMemory m("player_2", clock, timers, slots);
    m.AddCombo(true);
  }
  wait(4000);  // the sanitizers would catch a call into the freed record
  playerFightMemory next("player_2", clock, timers, slots);
  next.AddCombo(true);
  EXPECT_EQ(next.GetCombo(), 1);
}

TEST_F(MemoryFixture, MembersOfOneSideShareTheComboSlot) {
  playerFightMemory a("player_1", clock, timers, slots);
  playerFightMemory b("player_1", clock, timers, slots);
  a.AddCombo(true);
  b.AddCombo(true);  // cancels a's run timer: the slot is the side's
  wait(3100);
  // With its timer cancelled, a's run is never ended and stays at 1, while b's own timer runs out
  // and ends b's run.
  EXPECT_EQ(a.GetCombo(), 1);
  EXPECT_EQ(b.GetCombo(), 0);
}

}  // namespace
