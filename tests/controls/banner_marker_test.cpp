// The instruction banner (strips, line, Next and its conditions) and the mirror-match marker.
#include <gtest/gtest.h>

#include "controls/overlay_player_indicator.h"
#include "controls/overlay_tutorial_title.h"
#include "effects/fighter_neighbours.h"
#include "widgets/ui_fixture.h"

namespace {

using controls::overlay_tutorial_title;
using Kind = FW_Constants::InstructionItem::Kind;

// A world with one banner on its stage. With withSkip false OnSkipPressed stays empty, to try a
// banner whose owner wants no call. The callback holds this, so a world must stay where it was
// built.
struct BannerWorld : UiWorld {
  std::shared_ptr<overlay_tutorial_title> banner;
  int skips = 0;
  explicit BannerWorld(bool withSkip = true) {
    hub.platform.runtime = rt.get();
    overlay_tutorial_title::Options o;
    if (withSkip) o.OnSkipPressed = [this] { ++skips; };
    banner = overlay_tutorial_title::create(ui, o);
    rt->stage().root()->insert(banner);
  }
  // Runs before the UiWorld base is torn down, so the banner is cleaned while the runtime it uses
  // still exists.
  ~BannerWorld() { banner->clean(); }
  // Taps the button's own origin, wherever the banner has put it, then waits 150 ms because Next
  // answers after its press feedback, not at the touch. Timelines in the tests must count these
  // 150 ms.
  void tapNext() {
    auto p = banner->nextButton()->localToContent({0, 0});
    tap(float(p.x), float(p.y));
    run(150);
  }
};

const FW_Constants::InstructionLine kLine{{Kind::Text, "Tap "}, {Kind::Attack, "Punch"}, {Kind::Text, " to punch"}};

TEST(Banner, NextShowsOnlyWhenAllThreeFlagsAreGivenAndFalse) {
  struct Case {
    // An empty optional stands for a flag the caller left out, which hides Next just as true does.
    std::optional<bool> done, shop, first;
    bool next;
  };
  const Case cases[] = {
      {false, false, false, true}, {true, false, false, false},  {false, true, false, false},
      {false, false, true, false}, {std::nullopt, false, false, false}, {false, false, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.done.value_or(9) << c.shop.value_or(9) << c.first.value_or(9));
    BannerWorld w;
    w.banner->show(kLine, {}, c.done, c.shop, c.first, 2);
    w.run(600);
    EXPECT_EQ(w.banner->nextButton()->isVisible, c.next);
  }
}

TEST(Banner, TheBandSettlesThenTheStepIsAnnounced) {
  BannerWorld w;
  std::vector<int> shown;
  // Times below count from here: 200 ms, about 350 after tapNext, then 450, 550 and 850.
  const int64_t start = w.now();
  int64_t shownAt = -1;
  w.banner->show(kLine, [&](int step) {
    shown.push_back(step);
    shownAt = w.now();
  }, false, false, false, 7);
  EXPECT_TRUE(w.banner->isVisible);
  EXPECT_EQ(w.banner->leftStrip()->x, w.banner->leftStart());
  EXPECT_EQ(w.banner->textGroup()->alpha, 0);
  // The Next button grows in, disabled: a press in its first 400 ms does nothing.
  w.run(200);
  // Halfway through its growth the button is larger than its final size: 1.1 here, back to 1 by
  // the time it is enabled.
  EXPECT_NEAR(w.banner->nextButton()->xScale, 1.1, 1e-9);
  w.tapNext();
  EXPECT_EQ(w.skips, 0);
  EXPECT_TRUE(w.banner->nextButton()->isVisible);
  EXPECT_FALSE(w.banner->nextButton()->IsEnabled());
  w.run(100);
  EXPECT_TRUE(w.banner->nextButton()->IsEnabled()) << "enabled 400 ms after show";
  EXPECT_EQ(w.banner->nextButton()->xScale, 1);
  w.run(100);
  EXPECT_EQ(shown, std::vector<int>{7}) << "exactly the step given to show";
  EXPECT_GE(shownAt - start, 500);
  // The step is due 500 ms after show; the other 34 ms allow for the frame that delivers it.
  EXPECT_LT(shownAt - start, 534);
  EXPECT_EQ(w.banner->leftStrip()->x, w.banner->target());
  EXPECT_EQ(w.banner->rightStrip()->x, w.banner->target());
  w.run(300);
  EXPECT_EQ(w.banner->textGroup()->alpha, 1) << "the line fully in at 800 ms";
  // Centred on the screen.
  const auto b = w.banner->textGroup()->contentBounds();
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 480, 0.5);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 180, 0.5);

  const int clicks = w.clicks();
  w.tapNext();
  EXPECT_EQ(w.skips, 1);
  EXPECT_FALSE(w.banner->nextButton()->isVisible);
  EXPECT_EQ(w.clicks() - clicks, 1);
}

TEST(Banner, AMessageAloneAndAHideWithoutCallback) {
  BannerWorld w(false);
  w.banner->show({{Kind::Text, "Tap the credit button"}});
  w.run(900);
  EXPECT_FALSE(w.banner->nextButton()->isVisible);
  // show was given no flags, so Next stayed hidden; this call brings it in regardless of them, and
  // the 500 ms wait below outlasts the 400 in which Next is disabled.
  w.banner->SkipButtonVisibility(true);
  EXPECT_TRUE(w.banner->nextButton()->isVisible);
  w.run(500);
  w.tapNext();  // no OnSkipPressed: the click and the hide only
  EXPECT_FALSE(w.banner->nextButton()->isVisible);
  w.banner->hide();
  // The fade takes 300 ms: at 250 the banner is still visible, at 350 it has gone.
  w.run(250);
  EXPECT_TRUE(w.banner->isVisible);
  w.run(100);
  EXPECT_FALSE(w.banner->isVisible);
  EXPECT_EQ(w.banner->textGroup()->numChildren(), 0u) << "the line went with the hide";
  EXPECT_EQ(w.banner->leftStrip()->x, w.banner->leftStart() + 30) << "short of its start place";
  EXPECT_EQ(w.banner->rightStrip()->x, w.banner->rightStart() - 30);
  bool hidden = false;
  w.banner->show(kLine);
  EXPECT_EQ(w.banner->leftStrip()->x, w.banner->leftStart()) << "the next show starts from the start places";
  w.run(900);
  w.banner->hide([&] { hidden = true; });
  w.run(350);
  EXPECT_TRUE(hidden);
}

TEST(Banner, AShowWhileAHideStillFadesKeepsTheNewLine) {
  BannerWorld w;
  w.banner->show({{Kind::Text, "first"}});
  w.run(900);
  bool hidden = false;
  w.banner->hide([&] { hidden = true; });
  w.run(200);  // the fade has 100 ms to go
  w.banner->show({{Kind::Text, "second"}});
  // Long enough for the old fade's end to come due. Had it still run, it would have emptied the
  // text group and hidden the banner under the new line.
  w.run(1000);
  EXPECT_FALSE(hidden) << "the hide was cut short";
  EXPECT_TRUE(w.banner->isVisible);
  EXPECT_DOUBLE_EQ(w.banner->textGroup()->alpha, 1);
  ASSERT_EQ(w.banner->textGroup()->numChildren(), 1u) << "only the new line";
  EXPECT_DOUBLE_EQ(w.banner->leftStrip()->x, w.banner->target());
}

// A special move hides the banner as it starts; the lesson's own hide may follow while that
// fade runs: each caller hears the end, or the next step would never show.
TEST(Banner, AHideWhileAHideFadesCallsBackBothWhenTheBannerHasGone) {
  BannerWorld w;
  w.banner->show(kLine, {}, false, false, false, 2);
  w.run(900);
  int first = 0, second = 0;
  w.banner->hide([&] { ++first; });
  w.run(100);
  w.banner->hide([&] { ++second; });
  // Now 250 ms after the first hide and 150 after the second, so a 300 ms fade is unfinished
  // counted from either. The next wait brings them to 450 and 350, past its end counted from
  // either.
  w.run(150);
  EXPECT_EQ(first + second, 0) << "still fading";
  w.run(200);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(w.banner->isVisible);
  EXPECT_EQ(w.banner->textGroup()->numChildren(), 0u);
}

// Next answers a press after its short press feedback; when the step has moved on in between
// (Next hidden by the lesson or by the banner's hide), the press skips nothing.
TEST(Banner, APressOnNextThatAnswersOnceNextIsHiddenSkipsNothing) {
  for (bool byHide : {false, true}) {
    SCOPED_TRACE(byHide ? "banner hidden" : "Next hidden");
    BannerWorld w;
    w.banner->show(kLine, {}, false, false, false, 2);
    w.run(900);
    const auto p = w.banner->nextButton()->localToContent({0, 0});
    w.tap(float(p.x), float(p.y));
    // One frame lets the touch arrive but is too short for the answer, so the step changes in
    // between.
    w.frames(1);
    if (byHide) w.banner->hide();
    else w.banner->SkipButtonVisibility(false);
    w.run(500);
    EXPECT_EQ(w.skips, 0);
  }
}

TEST(Banner, AnInstructionWiderThanTheScreenStaysCentredAndIsMadeToFit) {
  BannerWorld w;
  FW_Constants::InstructionLine wide;
  for (int i = 0; i < 6; ++i) wide.push_back({Kind::Text, "A very long instruction "});
  w.banner->show(wide);
  // Measured with no frame run, so show must have laid out and shrunk the line before it returns.
  // The limits want a width near 920, which leaves 20 points at each side, not merely something
  // small.
  const auto b = w.banner->textGroup()->contentBounds();
  EXPECT_LE(b.width(), 960 - 40 + 0.5) << "smaller, not cut at the edges";
  EXPECT_GT(b.width(), 900);
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 480, 0.5);
  // A line that fits keeps its size.
  w.banner->show(kLine);
  // The last child is the line just shown, and its scale of 1 means the shrinking of the line
  // before did not carry over.
  EXPECT_DOUBLE_EQ(w.banner->textGroup()->child(w.banner->textGroup()->numChildren() - 1)->xScale, 1);
}

TEST(Marker, ArrowAboveTheFighterLeaningTheWayItFaces) {
  UiWorld w;
  auto factories = effects::fighterNeighbours(w.ui);
  ASSERT_TRUE(factories.newPlayerIndicator);
  auto made = factories.newPlayerIndicator();
  // made keeps the ownership; marker is a borrowed view for reaching the parts, and null if the
  // factory built another type.
  auto* marker = dynamic_cast<controls::overlay_player_indicator*>(made.get());
  ASSERT_TRUE(marker);
  w.rt->stage().root()->insert(marker->group());
  struct Case {
    double height;
    int facing;
    double x, y;
  };
  // Facing flips the sign of the 30 point offset, and height lifts the arrow from its -400: 150
  // gives -550.
  for (const auto& c : {Case{0, 0, 30, -400}, Case{0, 1, -30, -400}, Case{150, 0, 30, -550}, Case{150, 1, -30, -550}}) {
    SCOPED_TRACE(testing::Message() << c.height << " " << c.facing);
    marker->Update(999, c.height, c.facing);  // x is the group's business
    EXPECT_EQ(marker->arrowGroup()->x, c.x);
    EXPECT_EQ(marker->arrowGroup()->y, c.y);
    EXPECT_EQ(marker->aura()->x, 0) << "the patch stays on the floor";
    EXPECT_EQ(marker->aura()->y, 0);
  }
  // The loops: the arrow rises 20 points in 300 ms; the patch squashes over 700 and dims
  // over 1500.
  w.run(300);
  EXPECT_NEAR(marker->arrow()->y, -20, 1.5);
  w.run(400);
  EXPECT_NEAR(marker->aura()->xScale, 1.2, 0.01);
  EXPECT_NEAR(marker->aura()->yScale, 0.8, 0.01);
  w.run(800);
  EXPECT_NEAR(marker->aura()->alpha, 0.5, 0.02);
  // 2100 ms in all: three periods of 600 and a half one of 300, so the arrow is at its top again.
  w.run(600);
  EXPECT_NEAR(marker->arrow()->y, -20, 1.5) << "bobbing on: a period of 600 ms";
  const size_t running = w.rt->transitions().activeCount();
  marker->clean();
  EXPECT_EQ(marker->group()->parent(), nullptr);
  w.frames();
  EXPECT_LT(w.rt->transitions().activeCount(), running) << "its loops end with it";
  const double y = marker->arrow()->y;
  // Half a period, which would carry a bobbing arrow from its top to the other end, so an
  // unchanged y means it has stopped.
  w.run(300);
  EXPECT_EQ(marker->arrow()->y, y);
  marker->clean();
}

}  // namespace
