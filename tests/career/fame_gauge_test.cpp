/*
 * Checks a gauge whose fill rises with wins and whose banner depends on belts. UpdateGauge may be
 * called repeatedly on one gauge, and each call has to replace the earlier avatar and banner
 * instead of adding to them. The shine shares the fill's height and pulses through a running
 * transition, which clean must stop.
 */
#include <gtest/gtest.h>

#include "career/fame_gauge.h"
#include "widget_fixture.h"

// The fill moves 26.25 per win, from 373 when empty to 58 at twelve: 6 wins give 373 - 157.5 =
// 215.5. Wins beyond 0 to 12 are clamped, and 4 belts still show the gold banner.
TEST(FameGauge, FillStandsOneTwelfthHigherPerWinAndTheBannerFollowsTheBelts) {
  struct Case {
    int wins, belts;
    double fillY;
    std::string bannerTop;  // "" when hidden
  } cases[] = {
      {0, 0, 373, ""},
      {11, 1, 84.25, "banner_top_Bronze_small.png"},
      {12, 2, 58, "banner_top_Silver_small.png"},
      {6, 4, 215.5, "banner_top_Gold_small.png"},
      {-3, -1, 373, ""},   // out of range: the nearest valid state
      {40, 0, 58, ""},
  };
  WidgetStage w;
  auto gauge = w.place(fame_gauge::create(w.ui, {.character = "ZORBO"}), 480, 320);
  EXPECT_DOUBLE_EQ(gauge->fill()->y, 373) << "made empty";
  EXPECT_EQ(gauge->banner(), nullptr);
  // One gauge runs through the rows in order, so going from 4 belts to -1 also proves that an
  // existing banner is taken away.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.wins) + " wins, " + std::to_string(c.belts) + " belts");
    gauge->UpdateGauge("VOLKARD", 123456, c.wins, c.belts);
    EXPECT_DOUBLE_EQ(gauge->fill()->y, c.fillY);
    EXPECT_DOUBLE_EQ(gauge->shine()->y, c.fillY);
    EXPECT_EQ(bool(gauge->banner()), !c.bannerTop.empty());
    if (gauge->banner()) {
      EXPECT_EQ(gauge->banner()->child(0)->name, c.bannerTop);
      EXPECT_EQ(gauge->banner()->child(1)->name, "banner_champion_small.png");
    }
    w.frames();
    EXPECT_TRUE(testsupport::layoutFits(*w.root));
  }
}

TEST(FameGauge, UpdatesLeaveOneAvatarAndOneBanner) {
  WidgetStage w;
  auto gauge = w.place(fame_gauge::create(w.ui, {.character = "ZORBO", .totalBelt = 1}), 480, 320);
  auto count = [&](const std::string& prefix) {
    int n = 0;
    std::function<void(const engine::display::Node&)> walk = [&](const engine::display::Node& node) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (node.name.rfind(prefix, 0) == 0) ++n;
      if (node.isGroup())
        for (const auto& c : static_cast<const engine::display::Group&>(node).children()) walk(*c);
    };
    walk(*gauge);
    return n;
  };
  ASSERT_TRUE(gauge->avatar());
  // Kept from before the updates, because avatar() answers the new portrait afterwards and the old
  // one must be seen to have lost its parent.
  const auto first = gauge->avatar();
  gauge->UpdateGauge("VOLKARD", 0, 3, 3);
  gauge->UpdateGauge("SIENNA MARLOWE", 0, 4, 3);
  EXPECT_NE(gauge->avatar(), first);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(count("banner_top_"), 1);
  EXPECT_EQ(count("banner_champion"), 1);
  EXPECT_EQ(gauge->avatar()->parent()->numChildren(), 1u);
}

TEST(FameGauge, TheShinePulsesUntilCleanedAndTouchesStopAtTheGauge) {
  WidgetStage w;
  auto gauge = w.place(fame_gauge::create(w.ui), 480, 320);
  EXPECT_DOUBLE_EQ(gauge->shine()->alpha, 1);
  w.run(700);
  EXPECT_NEAR(gauge->shine()->alpha, 1, 1e-9) << "the first 700 ms hold it full";
  w.run(350);
  EXPECT_LT(gauge->shine()->alpha, 0.8);
  w.tap(480, 400);
  w.tap(100, 100);
  w.frames(2);
  EXPECT_EQ(w.touchesBehind, 1) << "only the touch beside the gauge gets through";
  w.run(2000);
  gauge->clean();
  // Read after clean, so the check covers only what still changes the alpha during the next 800
  // ms.
  const double mid = gauge->shine()->alpha;
  EXPECT_EQ(gauge->parent(), nullptr);
  w.run(800);
  EXPECT_DOUBLE_EQ(gauge->shine()->alpha, mid);
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u);
}
