/*
 * Drives the belt strip through Update(m, b) on a headless stage and reads its parts back. The
 * first test feeds a table of inputs to one strip in turn, so later rows also show that nothing is
 * left over from the row before, and compares through expectStrip. The others measure where the
 * slots stand, and look at the strip before its first Update and after clean.
 */
#include <gtest/gtest.h>

#include "career/progress_indicator.h"
#include "support/log_capture.h"
#include "widget_fixture.h"

namespace {

struct Expect {
  std::array<bool, 3> coloured;
  int fractionSlot;  // 0..2
  std::string won;
  // Steps won out of 36, twelve to a belt: m 7, b 0 gives 6/36 = 16.67, and m 12, b 2 gives (24 +
  // 11)/36 = 97.22. With b at 3 or 5 it is 100, whatever m adds.
  double percent;
  // One less than b once three belts are won: b 3 reads x2, b 5 reads x4.
  std::string extra;  // "" when hidden
};

void expectStrip(const progress_indicator& s, const Expect& e) {
  for (int i = 0; i < 3; ++i) {
    const auto& slot = s.slots()[size_t(i)];
    EXPECT_EQ(shown(*slot.belt), e.coloured[size_t(i)]) << "slot " << i;
    EXPECT_EQ(shown(*slot.greyBelt), !e.coloured[size_t(i)]) << "slot " << i;
    EXPECT_EQ(shown(*slot.medal), i == e.fractionSlot) << "slot " << i;
    EXPECT_EQ(shown(*slot.fraction), i == e.fractionSlot) << "slot " << i;
    EXPECT_TRUE(shown(*slot.name));
  }
  EXPECT_EQ(s.slots()[size_t(e.fractionSlot)].won->text(), e.won);
  EXPECT_NEAR(s.fillPercent(), e.percent, 0.05);
  // The fill slides in from the left: x is -333 at 0 percent, -277.5 at 16.67 and 0 at 100.
  EXPECT_NEAR(s.barFill()->x, -333 + 333 * e.percent / 100, 0.2);
  EXPECT_EQ(shown(*s.extraCount()), !e.extra.empty());
  if (!e.extra.empty()) {
    EXPECT_EQ(s.extraCount()->text(), e.extra);
  }
}

}  // namespace

TEST(BeltStrip, ShowsTheBeltsWonTheMedalsOfTheLadderAndTheBar) {
  struct Case {
    int m, b;
    Expect e;
  } cases[] = {
      {1, 0, {{false, false, false}, 0, "0", 0, ""}},
      {7, 0, {{false, false, false}, 0, "6", 16.67, ""}},
      {1, 1, {{true, false, false}, 1, "0", 33.33, ""}},
      {12, 2, {{true, true, false}, 2, "11", 97.22, ""}},
      {4, 3, {{true, true, true}, 2, "3", 100, "x2"}},
      {1, 5, {{true, true, true}, 2, "0", 100, "x4"}},
      // Outside the ladder or below zero: the nearest valid state.
      {0, 0, {{false, false, false}, 0, "0", 0, ""}},
      {15, 0, {{false, false, false}, 0, "11", 30.56, ""}},
      {3, -2, {{false, false, false}, 0, "2", 5.56, ""}},
  };
  WidgetStage w;
  auto strip = w.place(progress_indicator::create(w.ui), 480, 300);
  for (const auto& c : cases) {
    SCOPED_TRACE("m " + std::to_string(c.m) + ", b " + std::to_string(c.b));
    strip->Update(c.m, c.b);
    expectStrip(*strip, c.e);
    w.frames();
    EXPECT_TRUE(testsupport::layoutFits(*w.root));
  }
}

TEST(BeltStrip, TheSlotWithTheFractionIsWiderAndTheRowStaysCentred) {
  WidgetStage w;
  auto strip = w.place(progress_indicator::create(w.ui), 480, 300);
  // The left edge comes from the first slot's whole group, because the fraction lies left of its
  // belt; the right edge is that of the belt reaching furthest.
  auto rowBounds = [&] {
    auto b = strip->slots()[0].group->contentBounds();
    for (const auto& s : strip->slots()) {
      auto sb = s.belt->contentBounds();
      b.xMax = std::max(b.xMax, sb.xMax);
    }
    return b;
  };
  strip->Update(1, 0);  // fraction on bronze
  auto gapAfterBronze = strip->slots()[1].group->x - strip->slots()[0].group->x;
  auto row = rowBounds();
  EXPECT_NEAR((row.xMin + row.xMax) / 2, 480, 25);
  strip->Update(1, 2);  // fraction on gold
  // Slot 0 no longer holds the fraction, so the step to slot 1 must shrink.
  EXPECT_LT(strip->slots()[1].group->x - strip->slots()[0].group->x, gapAfterBronze);
  EXPECT_GT(strip->slots()[2].belt->contentBounds().xMin, strip->slots()[2].fraction->contentBounds().xMax);
}

TEST(BeltStrip, BeforeTheFirstUpdateEveryPartShowsAndCleanSaysDestroyed) {
  WidgetStage w;
  auto strip = w.place(progress_indicator::create(w.ui), 480, 300);
  for (const auto& s : strip->slots())
    for (const engine::display::Node* n : {(engine::display::Node*)s.medal.get(), (engine::display::Node*)s.fraction.get(),
                                           (engine::display::Node*)s.belt.get(), (engine::display::Node*)s.greyBelt.get()})
      EXPECT_TRUE(shown(*n));
  // Capturing starts after create, so the exact comparison below admits one line, from clean.
  testsupport::LogCapture log;
  strip->clean();
  EXPECT_EQ(strip->parent(), nullptr);
  EXPECT_EQ(strip->numChildren(), 0u);
  EXPECT_EQ(log.lines, std::vector<std::string>{"progress_indicator: Destroyed"});
}
