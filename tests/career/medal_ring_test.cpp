/*
 * Checks how the medal ring turns a career position and a number of belts into twelve medals, a
 * count and a banner, and how it then moves. The parameters settle at creation which medals are
 * won, waiting or open. NewMedalAnimation later lights the waiting one and, in the championship
 * form, goes on to the belt. The tests step the clock to marks just before and after each stage,
 * and use the number of active transitions to see that clean() leaves nothing running.
 */
#include <gtest/gtest.h>

#include "career/medal_progress.h"
#include "widget_fixture.h"

namespace {

using State = medal_progress::MedalState;

// A missing picture gives a readable name in the failure text instead of a null dereference.
std::string fileOf(const std::shared_ptr<engine::display::Image>& i) { return i ? i->name : "<none>"; }

int countState(const medal_progress& r, State s) {
  int n = 0;
  for (const auto& m : r.medals()) n += m.state == s;
  return n;
}

// Runs the program until `ms` after `start`.
void until(UiWorld& w, int64_t start, int64_t ms) {
  while (w.now() < start + ms) w.frames();
}

}  // namespace

TEST(MedalRing, MedalsCountAndBannerFollowThePositionAndBelts) {
  // Position n means n - 1 wins, of which the latest waits for its animation. So 7 gives five won,
  // one waiting and six open, and 13, after all twelve matches, gives eleven won and one waiting.
  // With lightWaiting the latest counts as won at once: position 4 gives three won and none
  // waiting.
  struct Case {
    medal_progress::Params p;
    int won, waiting;
    std::string count;  // "" when the count is hidden
    std::string banner;
  } cases[] = {
      {{.lastOpponent = 1}, 0, 0, "12", "banner_belt_BronzeDark.png"},
      {{.lastOpponent = 2}, 0, 1, "11", "banner_belt_BronzeDark.png"},
      {{.lastOpponent = 7, .totalBelt = 1}, 5, 1, "6", "banner_belt_SilverDark.png"},
      {{.lastOpponent = 13, .totalBelt = 2, .ending = true}, 11, 1, "", "banner_belt_GoldDark.png"},
      {{.lastOpponent = 4, .totalBelt = 6}, 2, 1, "9", "banner_belt_GoldDark.png"},
      // After a draw or a loss no animation follows: the medal of the earlier win shows lit.
      {{.lastOpponent = 4, .lightWaiting = true}, 3, 0, "9", "banner_belt_BronzeDark.png"},
      // Out of range: the nearest valid state.
      {{.lastOpponent = 0, .totalBelt = -3}, 0, 0, "12", "banner_belt_BronzeDark.png"},
      {{.lastOpponent = 20}, 11, 1, "0", "banner_belt_BronzeDark.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("lastOpponent " + std::to_string(c.p.lastOpponent) + " belts " + std::to_string(c.p.totalBelt));
    WidgetStage w;
    auto ring = w.place(medal_progress::create(w.ui, c.p), 480, 320);
    EXPECT_EQ(countState(*ring, State::Won), c.won);
    EXPECT_EQ(countState(*ring, State::Waiting), c.waiting);
    // Whatever is neither won nor waiting is open. Where the count is visible, its number is the
    // same: position 7 leaves 12 - 5 - 1 = 6.
    EXPECT_EQ(countState(*ring, State::Open), 12 - c.won - c.waiting);
    for (int i = 1; i <= 12; ++i) {
      const auto& m = ring->medals()[size_t(i - 1)];
      if (m.state == State::Won) {
        EXPECT_TRUE(shown(*m.lit)) << i;
      }
      // The lit picture and the rays of a waiting medal already exist but stay hidden until
      // NewMedalAnimation brings them out.
      if (m.state == State::Waiting) {
        EXPECT_TRUE(shown(*m.dark)) << i;
        EXPECT_FALSE(shown(*m.lit)) << i;
        EXPECT_FALSE(shown(*m.rays)) << i;
      }
      if (m.state == State::Open) {
        EXPECT_EQ(fileOf(m.dark), "stage_screen2_medalDark.png") << i;
      }
      const auto at = medal_progress::medalOffset(i);
      // A won medal is judged by its lit picture, the others by the dark one, and both must sit
      // exactly on the medal's place.
      const auto& pic = m.lit && m.state == State::Won ? m.lit : m.dark;
      EXPECT_DOUBLE_EQ(pic->x, at.x);
      EXPECT_DOUBLE_EQ(pic->y, at.y);
    }
    EXPECT_EQ(shown(*ring->countText()), !c.count.empty());
    if (!c.count.empty()) {
      EXPECT_EQ(ring->countNumber()->text(), c.count);
    }
    EXPECT_EQ(fileOf(ring->darkBanner()), c.banner);
    EXPECT_FALSE(shown(*ring->litBanner()));
    w.frames();
    EXPECT_TRUE(testsupport::layoutFits(*w.root, {.panelNames = {"milestone_circle.png"}}));
  }
}

TEST(MedalRing, ANewMedalLightsInTwoSecondsAndTheBeltFollowsInTheChampionshipForm) {
  for (bool ending : {false, true}) {
    SCOPED_TRACE(ending ? "championship" : "results");
    WidgetStage w;
    // Position 13 makes the twelfth medal the waiting one and position 5 the fourth, which are the
    // indexes 11 and 3 used below.
    auto ring = w.place(medal_progress::create(w.ui, {.lastOpponent = ending ? 13 : 5, .ending = ending}), 480, 320);
    ring->alpha = 0;
    ring->show(true, true);
    w.run(1000);
    EXPECT_DOUBLE_EQ(ring->alpha, 1);
    const auto& medal = ring->medals()[ending ? 11 : 3];
    ASSERT_EQ(medal.state, State::Waiting);
    // Forgets the sounds up to here, so the shimmer count at the end covers only the lighting.
    w.rec->clearCalls();
    const int64_t start = w.now();
    ring->NewMedalAnimation();
    // Kept in a variable of its own because the picture is asked for its parent after the ring has
    // taken it off.
    auto rays = medal.rays;
    until(w, start, 400);
    EXPECT_NEAR(medal.lit->xScale, 1.5, 1e-9) << "grown at 400 ms";
    EXPECT_LT(medal.lit->alpha, 1) << "still fading in";
    // until stops at the first frame at or past its mark, so it can run slightly over. Looking 40
    // ms before the end leaves room for that.
    until(w, start, 1960);
    EXPECT_GT(medal.lit->xScale, 1) << "still shrinking";
    EXPECT_EQ(rays->parent(), nullptr) << "the medal's rays are gone by 1700 ms";
    until(w, start, 2000);
    w.frames();
    EXPECT_DOUBLE_EQ(medal.lit->xScale, 1);
    EXPECT_DOUBLE_EQ(medal.lit->alpha, 1);
    EXPECT_EQ(shown(*ring->litBanner()), ending);
    if (!ending) {
      // Reaches about 5000 ms after the start, past the 3500 ms at which the championship form has
      // its belt lit.
      w.run(3000);
      EXPECT_FALSE(shown(*ring->litBanner())) << "no belt outside the championship";
      continue;
    }
    auto beltRays = ring->beltRays();
    // The belt starts when the medal is done, so it is complete at 2000 + 1500 = 3500 ms and its
    // rays leave 1000 ms after that, which is why the last mark is 4510.
    until(w, start, 3460);
    EXPECT_LT(ring->litBanner()->alpha, 1);
    until(w, start, 3500);
    w.frames();
    EXPECT_DOUBLE_EQ(ring->litBanner()->alpha, 1) << "the belt is lit 1500 ms after the medal";
    EXPECT_NE(beltRays->parent(), nullptr);
    until(w, start, 4510);
    EXPECT_EQ(beltRays->parent(), nullptr) << "its rays gone 1000 ms later";
    int shimmers = 0;
    for (const auto& call : w.rec->calls()) shimmers += call.rfind("start", 0) == 0 && call.find("Shimmer.mp3") != std::string::npos;
    EXPECT_EQ(shimmers, 2);
  }
}

TEST(MedalRing, CleaningStopsEveryRotationAndMayBeRepeated) {
  WidgetStage w;
  auto ring = w.place(medal_progress::create(w.ui, {.lastOpponent = 13, .ending = true}), 480, 320);
  ring->show(true, true);
  ring->NewMedalAnimation();
  w.run(2600);  // background, medal and belt rays turning
  // Both handles are taken before clean(), since the rotation is read again once the ring has been
  // taken down.
  auto bg = ring->backgroundRays();
  auto belt = ring->beltRays();
  ASSERT_TRUE(bg && belt);
  // Without something running beforehand, the zero after clean() would prove nothing.
  ASSERT_GT(w.rt->transitions().activeCount(), 0u);
  ring->clean();
  EXPECT_EQ(ring->parent(), nullptr);
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u);
  const double turned = bg->rotation;
  w.run(1000);
  EXPECT_DOUBLE_EQ(bg->rotation, turned);
  ring->clean();
  // A cleaned ring must ignore later calls, as a screen may still send them while it closes; a
  // transition started now would have no one left to end it.
  ring->hide(true);
  ring->NewMedalAnimation();
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u);
}

// The first argument of show and hide decides whether the call acts at all, the second argument of
// show whether the rays behind the ring appear.
TEST(MedalRing, ShowHideAndTheBackgroundShine) {
  WidgetStage w;
  auto ring = w.place(medal_progress::create(w.ui, {.lastOpponent = 3}), 480, 320);
  ring->alpha = 0;
  ring->show(false, true);
  w.run(200);
  EXPECT_DOUBLE_EQ(ring->alpha, 0) << "show(false, ...) does nothing";
  ring->show(true, false);
  w.run(1100);
  EXPECT_DOUBLE_EQ(ring->alpha, 1);
  EXPECT_DOUBLE_EQ(ring->backgroundRays()->alpha, 0) << "no rays after a draw or a loss";
  ring->show(true, true);
  w.run(1100);
  auto bg = ring->backgroundRays();
  EXPECT_DOUBLE_EQ(bg->alpha, 1);
  EXPECT_GT(bg->rotation, 0);
  ring->HideBGShine(300);
  w.run(400);
  EXPECT_EQ(bg->parent(), nullptr);
  EXPECT_EQ(ring->backgroundRays(), nullptr);
  ring->hide(false);
  EXPECT_NE(ring->parent(), nullptr) << "hide(false) does nothing";
  ring->hide(true);
  // Brackets the fade-out: the ring is still in place after 900 ms and has cleaned itself by 1100
  // ms.
  w.run(900);
  EXPECT_NE(ring->parent(), nullptr);
  w.run(200);
  EXPECT_TRUE(ring->cleaned());
  EXPECT_EQ(ring->parent(), nullptr);
}

TEST(MedalRing, NothingToLightWithoutAWaitingMedal) {
  WidgetStage w;
  // Two ways to have no waiting medal: no match won yet, or the latest win already lit by
  // lightWaiting. Both rings share one stage, and activeCount covers all of it, so the first is
  // cleaned before the next is made.
  for (medal_progress::Params p : {medal_progress::Params{.lastOpponent = 1},
                                   medal_progress::Params{.lastOpponent = 5, .lightWaiting = true}}) {
    auto ring = w.place(medal_progress::create(w.ui, p), 480, 320);
    ring->NewMedalAnimation();
    EXPECT_EQ(w.rt->transitions().activeCount(), 0u);
    ring->clean();
  }
}
