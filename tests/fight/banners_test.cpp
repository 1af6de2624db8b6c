// The banners that frame a match: the countdown (names in around the versus picture, FIGHT
// with its shake, then play, some 3.3 s after it was made) and the WIN, DRAW or LOSE title
// (1600 ms). Both take every touch while they show.
#include <gtest/gtest.h>

#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "engine/display/shapes.h"
#include "fight/overlay_game_countdown.h"
#include "fight/overlay_game_result.h"
#include "support/layout_check.h"
#include "widgets/alert_fixture.h"

namespace {

using FW_Constants::IS_DRAW;
using FW_Constants::IS_LOSE;
using FW_Constants::IS_WIN;

// A touchable rectangle under the banner: it counts the touches that reach it.
struct Under {
  std::shared_ptr<engine::display::Rect> rect = engine::display::Rect::create(960, 640);
  int touches = 0;
  explicit Under(UiWorld& w) {
    rect->x = 480;
    rect->y = 320;
    w.rt->stage().root()->insert(rect);
    w.rt->touch().addListener(rect, [this](const engine::input::TouchEvent&) {
      ++touches;
      return true;
    });
  }
};

TEST(CountdownBanner, NamesComeInThenFightShakesAndPlayStartsAboutThreeAndAThirdSecondsOn) {
  UiWorld w;
  Under under(w);
  int64_t finishedAt = -1;
  fight::overlay_game_countdown::Options o;
  o.player = {"ZORBO", "TEDDY QUILL"};
  o.onFinishAnimation = [&] { finishedAt = w.now(); };
  const int64_t made = w.now();
  auto banner = fight::overlay_game_countdown::create(w.ui, o);
  w.rt->stage().root()->insert(banner);
  EXPECT_FALSE(banner->isVisible) << "made hidden";
  // Both names start fully outside the screen, whatever their width.
  EXPECT_GE(banner->playerName()->localToContent({0, 0}).x - banner->playerName()->width(), 960);
  EXPECT_LE(banner->opponentName()->localToContent({0, 0}).x + banner->opponentName()->width(), 0);
  w.run(500);
  banner->show();
  w.rt->frameEvents().add([&] {
    if (banner) banner->Update();
  });
  double strayed = 0;
  bool tapped = false;
  while (finishedAt < 0 && w.now() - made < 5000) {
    w.frames();
    if (banner->shakeCounter() > 0) {
      strayed = std::max({strayed, std::abs(banner->fightPicture()->x - banner->fightBaseX()),
                          std::abs(banner->fightPicture()->y - banner->fightBaseY())});
    }
    if (!tapped && w.now() - made > 2200) {
      // The names have arrived: a look at the banner, and a tap that must reach nothing.
      EXPECT_NEAR(banner->playerName()->x, -50, 1e-9);
      EXPECT_NEAR(banner->opponentName()->x, 50, 1e-9);
      EXPECT_NEAR(banner->versus()->alpha, 1, 1e-9);
      EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(),
                                          {.writing = {banner->playerName().get(), banner->opponentName().get()}}));
      shoot(w, "countdown_names");
      w.tap(480, 320);
      tapped = true;
    }
    if (banner->fightPicture()->isVisible && std::abs(banner->fightPicture()->xScale - 1) < 1e-9 && w.now() - made < 2800)
      shoot(w, "countdown_fight");
  }
  EXPECT_EQ(under.touches, 0) << "the banner takes every touch";
  ASSERT_GE(finishedAt, 0);
  // FIGHT has grown at 2700 ms; then 19 frames of shake at 30 a second.
  EXPECT_NEAR(double(finishedAt - made), 2700 + 19 * 1000.0 / 30, 40);
  EXPECT_GE(strayed, 2);
  EXPECT_LE(strayed, 4) << "never more than 4 points from its place";
  banner->clean();
}

TEST(ResultTitle, PopsHoldsAndHandsTheResultBackAfter1600ms) {
  struct Case {
    int result;
    double w, h;
  };
  for (const Case c : {Case{IS_WIN, 446, 161}, Case{IS_DRAW, 323, 153}, Case{IS_LOSE, 453, 155}}) {
    UiWorld w;
    Under under(w);
    int handed = 0;
    int64_t at = -1;
    const int64_t made = w.now();
    fight::overlay_game_result::Options o;
    o.userCondition = c.result;
    o.onFinishAnimation = [&](int r) {
      handed = r;
      at = w.now();
    };
    auto title = fight::overlay_game_result::create(w.ui, o);
    EXPECT_TRUE(title->isInside(*w.rt->stage().root())) << "over everything on screen";
    EXPECT_DOUBLE_EQ(title->title()->width(), c.w);
    EXPECT_DOUBLE_EQ(title->title()->height(), c.h);
    w.run(500);
    EXPECT_NEAR(title->title()->xScale, 1, 1e-9);
    EXPECT_NEAR(title->title()->alpha, 1, 1e-9);
    if (c.result == IS_WIN) shoot(w, "result_win");
    w.tap(480, 320);
    w.run(1200);
    EXPECT_EQ(under.touches, 0);
    EXPECT_EQ(handed, c.result);
    EXPECT_NEAR(double(at - made), 1600, 34);
    title->clean();
    EXPECT_FALSE(title->isInside(*w.rt->stage().root()));
  }
}

}  // namespace
