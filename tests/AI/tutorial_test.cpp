// The tutorial opponent: it stands still, and punches only while the player holds the block
// in an active step that teaches blocking.
#include <gtest/gtest.h>

#include "AI/ai_tutorial.h"
#include "ai_support.h"

namespace {

using namespace aitest;

// The first lesson's fourth step asks for a block; its third (a kick) does not.
constexpr int kLesson = 1, kBlockStep = 4, kKickStep = 3;

// The first case meets every condition for a punch. The others break the block, the active flag,
// or the lesson and step, and each must silence the opponent.
TEST(TutorialOpponent, PunchesOnlyWhileTheBlockIsHeldInAnActiveBlockingStep) {
  // Lessons and steps count from 1 while the tables count from 0, hence the - 1. If the lesson
  // data changes, these asserts stop the test before its cases lose their meaning.
  ASSERT_TRUE(FW_Constants::TUTORIAL()[kLesson - 1].MOVEMENT_LIST[kBlockStep - 1].NEED_TO_BLOCK);
  ASSERT_FALSE(FW_Constants::TUTORIAL()[kLesson - 1].MOVEMENT_LIST[kKickStep - 1].NEED_TO_BLOCK);
  struct Case {
    const char* what;
    int index, step;
    bool active, blocking;
    bool punches;
  };
  // Step 40, lesson 9 and step -1 lie outside the tables and must give no action.
  for (const Case& c : {
           Case{"blocking in the blocking step", kLesson, kBlockStep, true, true, true},
           Case{"not blocking", kLesson, kBlockStep, true, false, false},
           Case{"the step not yet active", kLesson, kBlockStep, false, true, false},
           Case{"a step without a block", kLesson, kKickStep, true, true, false},
           Case{"another lesson's step of that number", 2, kBlockStep, true, true, false},
           Case{"a step past the lesson's end", kLesson, 40, true, true, false},
           Case{"no such lesson", 9, kBlockStep, true, true, false},
           Case{"no step running", kLesson, -1, true, true, false},
       }) {
    // The opponent remembers its last answer, so each case needs a new one.
    auto ai = ai_tutorial::New();
    fighter::TutorialState state;
    state.index = c.index;
    state.step = c.step;
    state.active = c.active;
    const auto me = idleAt(100), player = idleAt(-100);
    // The same input is given three times, because the punch must go on for as long as the block
    // is held.
    for (int t = 0; t < 3; ++t) {
      const auto cmd = ai->get_move(me, player, &state, c.blocking);
      EXPECT_EQ(cmd.action, c.punches ? ATTACKS.PUNCH : FW_Constants::NO_ACTION) << c.what;
      EXPECT_EQ(heldOf(cmd), MOVES.IDLE) << c.what;
    }
  }
}

// A null state leaves the previous answer standing, whatever the block argument says. The calls
// share one opponent, so their order matters.
TEST(TutorialOpponent, WithoutATutorialStateItRepeatsItsLastAnswer) {
  auto ai = ai_tutorial::New();
  fighter::TutorialState state;
  state.index = kLesson;
  state.step = kBlockStep;
  state.active = true;
  const auto me = idleAt(100), player = idleAt(-100);
  EXPECT_EQ(ai->get_move(me, player, nullptr, true).action, FW_Constants::NO_ACTION) << "nothing yet";
  EXPECT_EQ(ai->get_move(me, player, &state, true).action, ATTACKS.PUNCH);
  // With a state, blocking = false would give no action, as the next call shows.
  EXPECT_EQ(ai->get_move(me, player, nullptr, false).action, ATTACKS.PUNCH) << "unchanged";
  EXPECT_EQ(ai->get_move(me, player, &state, false).action, FW_Constants::NO_ACTION);
  EXPECT_EQ(ai->get_move(me, player, nullptr, true).action, FW_Constants::NO_ACTION);
}

}  // namespace
