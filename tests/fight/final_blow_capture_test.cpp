// The final-blow capture draws only what its square shows: its pixels are those of the
// whole frame at the square's place, wherever the blow lands (the square pushed inside at
// each edge) and whatever the frame holds (play, the KO's white flash and sliding HUD).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "effects/fight_effect.h"
#include "engine/display/renderer.h"
#include "fight_fixture.h"

namespace d = engine::display;
using fighttest::FightWorld;

namespace {

struct Blow {
  const char* where;
  fight::ScreenPoint at;  // the hit point, in content units
};

// Counts the pixels of `square` (read alone) that differ from the same pixels of `whole`.
int differingPixels(const d::PixelBuffer& whole, const d::PixelBuffer& square, const d::PixelRect& at) {
  int differ = 0;
  for (int y = 0; y < square.height; ++y)
    for (int x = 0; x < square.width; ++x) differ += square.at(x, y) != whole.at(at.x + x, at.y + y);
  return differ;
}


// Checks squares at the screen's middle, edges and corners, and `blows`, against the whole
// frame as it stands.
void expectSquaresMatchTheFrame(FightWorld& w, const std::string& moment, std::vector<Blow> blows) {
  const auto& k = w.hub->constants;
  for (const Blow& b : std::vector<Blow>{{"the middle", {k.ScreenCenterX + 0.4, k.ScreenCenterY - 0.6}},
                                         {"the left edge", {k.ScreenLeftX + 20, k.ScreenCenterY}},
                                         {"the right edge", {k.ScreenRightX - 3, k.ScreenCenterY + 40}},
                                         {"the top left corner", {k.ScreenLeftX, k.ScreenTopY}},
                                         {"the bottom right corner", {k.ScreenRightX, k.ScreenBottomY}},
                                         {"the fighters' feet", {k.ScreenCenterX - 130, k.ScreenHeight - 306.0}}})
    blows.push_back(b);
  auto& stage = w.rt->stage();
  const auto& m = stage.metrics();
  const auto whole = stage.readScreen();
  ASSERT_TRUE(whole) << moment;
  for (const auto& b : blows) {
    const d::Bounds square = fight::finalHitSquare(b.at, k);
    const auto px = stage.readRegion(square);
    ASSERT_TRUE(px) << moment << ", " << b.where;
    const d::Point a = m.contentToPixel({square.xMin, square.yMin});
    const d::PixelRect at{int(a.x + 0.5), int(a.y + 0.5), px->width, px->height};
    EXPECT_EQ(px->width, int(std::lround(square.width() * m.scale))) << moment << ", " << b.where;
    EXPECT_EQ(differingPixels(*whole, *px, at), 0) << moment << ", " << b.where;
  }
}

// Side 1 punches every 20 ticks; side 2 stands.
void puncher(fight::game& g) {
  auto count = std::make_shared<int>(0);
  g.commandSources[1] = [count](fight::game&, int) {
    auto c = fighttest::standing(1);
    if ((*count)++ % 20 == 0) c.command.action = FW_Constants::ATTACKS.PUNCH;
    return c;
  };
  g.commandSources[2] = fighttest::stand();
}

}  // namespace

TEST(FinalBlowCapture, TheSquareHoldsThePixelsOfTheWholeFrameWhereverTheBlowLands) {
  FightWorld w;
  auto& g = w.start("ZORBO", 6, fighttest::kAllTutorials);
  ASSERT_TRUE(w.toPlay());
  const auto& k = w.hub->constants;
  w.frames(20);
  expectSquaresMatchTheFrame(w, "in play", {});
  // The KO's look: the white flash over the stage, controls and top bar sliding away.
  if (auto pad = g.controls()) pad->hide(true);
  if (auto bar = g.topBar()) bar->hide(true);
  ASSERT_TRUE(g.effect());
  g.effect()->ShowWhiteFlash(k.ScreenCenterX, k.ScreenCenterY, 50, 250, g.backLayer, 0.1);
  w.frames(4);
  expectSquaresMatchTheFrame(w, "the KO's flash", {});
}

TEST(FinalBlowCapture, EachFrameUpToTheCaptureOfARealKnockOutReadsAlikeOnEveryStage) {
  for (int match : {4, 11}) {
    FightWorld w;
    auto& g = w.start("ZORBO", match, fighttest::kAllTutorials);
    puncher(g);
    ASSERT_TRUE(w.toPlay()) << "match " << match;
    fighttest::place(g, -90, 90);
    g.players[2]->health = 20;
    ASSERT_TRUE(w.until([&] { return g.koStarted; }, 90)) << "match " << match;
    ASSERT_TRUE(g.lastHitPoint) << "match " << match;
    for (int frame = 0; frame < 8 && w.hub->gameOverTakingPicture; ++frame) {
      expectSquaresMatchTheFrame(w, "match " + std::to_string(match) + ", KO frame " + std::to_string(frame),
                                 {{"the blow", *g.lastHitPoint}});
      w.frames(1);
    }
  }
}
