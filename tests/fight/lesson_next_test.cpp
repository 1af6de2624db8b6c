// Lesson 3's Next stands clear of the Special button and of the stick: a second press of
// Special, made while the throw step shows, plays no Next (by an input script on the game,
// from a record after match 2), no step's Next covers any of the fight's buttons, and no
// touch on Next lies on the stick's touch disc.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/overlay_game_control.h"
#include "controls/overlay_tutorial_title.h"
#include "fight/registry.h"
#include "scripted_game.h"
#include "support/layout_check.h"
#include "support/log_capture.h"

namespace {

using namespace FW_Constants;

bool overlaps(const engine::display::Bounds& a, const engine::display::Bounds& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Touches over Next's face all press Next, and none of them lands on the stick's touch disc
// (it reaches well beyond the drawn ring): a thumb going for the stick never presses Next,
// and a tap on Next never moves the stick.
void touchGrid(fighttest::ScriptedGame& s, const engine::display::Node& next, const engine::display::Node& disc) {
  const auto root = s.rt.stage().root();
  const auto n = next.contentBounds(), c = disc.contentBounds();
  const double r = c.width() / 2, cx = (c.xMin + c.xMax) / 2, cy = (c.yMin + c.yMax) / 2;
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) {
      const double x = n.xMin + 0.5 + (n.width() - 1) * i / kSteps, y = n.yMin + 0.5 + (n.height() - 1) * j / kSteps;
      auto hit = engine::display::topmostAt(root, x, y);
      EXPECT_TRUE(hit && hit->isInside(next)) << "a touch at (" << x << ", " << y << ") on Next reaches "
                                              << (hit ? testsupport::nodePath(*hit) : "nothing");
      EXPECT_GT(std::hypot(x - cx, y - cy), r) << "a touch at (" << x << ", " << y
                                               << ") on Next lies on the stick's disc";
    }
}

TEST(LessonNext, ASecondPressOfSpecialDoesNotPassTheThrowStep) {
  testsupport::LogCapture log;
  const auto docs = testsupport::freshDir("lesson_next");
  fighttest::writeRecord(docs, "ZORBO", 3, [](SavedRecord& r) { r.lastTutorialIndex = 2; });
  fighttest::ScriptedGame s(docs, "fight_lesson3_next");
  ASSERT_TRUE(s.toPlay());
  fight::game& g = *s.fight();
  ASSERT_TRUE(g.isTutorialFight);
  bool checkedPlace = false, touchesChecked = false;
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
          if (next->xScale == 1 && !touchesChecked) {  // popped in
            touchesChecked = true;
            touchGrid(s, *next, *c->stick()->joystickTouch);
          }
        }
        return s.rt.clock().nowMs() > 21500;
      },
      900));
  EXPECT_TRUE(checkedPlace) << "Next was offered";
  EXPECT_TRUE(touchesChecked) << "Next popped in";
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
    // The script's tap at 17.5 s lands on Next; the move and its objects are over by 28 s.
    bool nextUnderTap = false;
    ASSERT_TRUE(s.until(
        [&] {
          const int64_t now = s.rt.clock().nowMs();
          auto banner = g.registry.get<controls::overlay_tutorial_title>(fight::keys::overlay_tutorial_title_OBJ);
          auto next = banner ? banner->nextButton() : nullptr;
          if (now >= 17400 && now <= 17500 && next && next->isVisibleInTree()) {
            const auto b = next->contentBounds();
            nextUnderTap = nextUnderTap || (b.xMin < 480 && 480 < b.xMax && b.yMin < 286 && 286 < b.yMax);
          }
          return now > 28000;
        },
        1000));
    EXPECT_TRUE(nextUnderTap) << "the tap meant for Next missed it";
    EXPECT_TRUE(fighttest::logged(log, "fight_tutorial: lesson 3 step 3 is active"));
    EXPECT_FALSE(fighttest::logged(log, "fight_tutorial: lesson 3 step 3 done")) << "no throw was made";
    EXPECT_EQ(g.tutorialState.step, 3);
  }
}

}  // namespace
