// Lesson 3's Next stands clear of the Special button: a second press of Special, made while
// the throw step shows, plays no Next (by an input script on the game, from a record after
// match 2), and no step's Next covers any of the fight's buttons.
#include <gtest/gtest.h>

#include "controls/overlay_game_control.h"
#include "controls/overlay_tutorial_title.h"
#include "fight/registry.h"
#include "scripted_game.h"
#include "support/log_capture.h"

namespace {

using namespace FW_Constants;

bool overlaps(const engine::display::Bounds& a, const engine::display::Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

TEST(LessonNext, ASecondPressOfSpecialDoesNotPassTheThrowStep) {
  testsupport::LogCapture log;
  const auto docs = testsupport::freshDir("lesson_next");
  fighttest::writeRecord(docs, "ZORBO", 3, [](SavedRecord& r) { r.lastTutorialIndex = 2; });
  fighttest::ScriptedGame s(docs, "fight_lesson3_next");
  ASSERT_TRUE(s.toPlay());
  fight::game& g = *s.fight();
  ASSERT_TRUE(g.isTutorialFight);
  bool checkedPlace = false;
  int overButtons = 0;  // frames in which Next covered a fight button
  // The second press comes at 20 s; a little after it.
  ASSERT_TRUE(s.until(
      [&] {
        auto banner = g.registry.get<controls::overlay_tutorial_title>(fight::keys::overlay_tutorial_title_OBJ);
        auto next = banner ? banner->nextButton() : nullptr;
        if (next && next->isVisibleInTree()) {
          checkedPlace = true;
          const auto n = next->contentBounds();
          auto c = g.controls();
          for (const auto& b : {c->specialButton(), c->punchButton(), c->kickButton(), c->blockButton()})
            if (b && overlaps(n, b->contentBounds())) ++overButtons;
        }
        return s.rt.clock().nowMs() > 21500;
      },
      900));
  EXPECT_TRUE(checkedPlace) << "Next was offered";
  EXPECT_EQ(overButtons, 0) << "Next over a fight button";
  EXPECT_TRUE(fighttest::logged(log, "fight_tutorial: lesson 3 step 3 shows")) << "the special move landed";
  EXPECT_FALSE(fighttest::logged(log, "fight_tutorial: lesson 3 step 3 skipped"));
  EXPECT_EQ(g.tutorialState.step, 3) << "the throw step still waits";
}

// Next pressed and, before it has answered, Special: the special move hides the banner while
// Next skips its step. The throw step still shows, and the move's objects striking during it
// do not pass it.
TEST(LessonNext, SpecialPressedAsNextAnswersLeavesTheThrowStepToAThrow) {
  for (const char* who : {"ZORBO", "BIG ROLO"}) {
    SCOPED_TRACE(who);
    testsupport::LogCapture log;
    const auto docs = testsupport::freshDir("next_then_special");
    fighttest::writeRecord(docs, who, 3, [](SavedRecord& r) { r.lastTutorialIndex = 2; });
    fighttest::ScriptedGame s(docs, "fight_lesson3_next_then_special");
    ASSERT_TRUE(s.toPlay());
    fight::game& g = *s.fight();
    // The move and its objects are over by 28 s.
    ASSERT_TRUE(s.until([&] { return s.rt.clock().nowMs() > 28000; }, 1000));
    EXPECT_TRUE(fighttest::logged(log, "fight_tutorial: lesson 3 step 3 is active"));
    EXPECT_FALSE(fighttest::logged(log, "fight_tutorial: lesson 3 step 3 done")) << "no throw was made";
    EXPECT_EQ(g.tutorialState.step, 3);
  }
}

}  // namespace
