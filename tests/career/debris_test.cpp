/*
 * Steps a burst of flying pieces by hand, one Update per frame, and checks the path, the end and
 * the clean-up. Pieces get their random values at create and stand still until show, so a test can
 * overwrite vertical and across in between. Screen y grows downward, so a negative vertical rises.
 * The end callback comes once when the burst finishes by itself and not at all after clean.
 */
#include <gtest/gtest.h>

#include "career/stone_cracks_effect.h"
#include "support/log_capture.h"
#include "widget_fixture.h"

namespace {

// Counts the node itself plus its whole subtree, so a lone node gives 1. The cast to Group holds
// only after isGroup has said yes.
size_t countNodes(const engine::display::Node& n) {
  size_t c = 1;
  if (n.isGroup())
    for (const auto& k : static_cast<const engine::display::Group&>(n).children()) c += countNodes(*k);
  return c;
}

}  // namespace

// Each Update moves the piece by its step and then adds 1 to the step. From -15 the moves are 15,
// 14, ... 1, which makes 15 rising frames and a rise of 15 * 16 / 2 = 120.
TEST(DebrisBurst, PiecesRiseAsTheirStepSaysThenFall) {
  struct Case {
    double step;
    int risingFrames;
    double rise;
  } cases[] = {{-15, 15, 120}, {-40, 40, 820}, {-27, 27, 378}};
  for (const auto& c : cases) {
    WidgetStage w;
    auto burst = w.place(stone_cracks_effect::create(w.ui, {.x = 480, .y = 600}), 0, 0);
    auto& piece = burst->pieces()[0];
    piece.vertical = c.step;
    piece.across = 0;
    burst->show();
    double y = piece.image->y, top = y;
    int frames = 0;
    for (;; ++frames) {
      burst->Update();
      // Equality must end the loop too: at the peak the step is 0 and y stays put for one frame,
      // which would otherwise count as a rising one.
      if (piece.image->y >= y) break;
      y = piece.image->y;
      top = std::min(top, y);
    }
    EXPECT_EQ(frames, c.risingFrames) << c.step;
    EXPECT_DOUBLE_EQ(600 - top, c.rise) << c.step;
  }
}

TEST(DebrisBurst, EveryPieceLeavesAndTheEndIsToldOnce) {
  WidgetStage w;
  int finished = 0;
  auto burst = w.place(stone_cracks_effect::create(w.ui, {.onFinishedAnimation = [&] { ++finished; }}), 0, 0);
  ASSERT_EQ(burst->pieces().size(), size_t(FW_Constants::MAX_CRACKS));
  for (const auto& p : burst->pieces()) {
    EXPECT_EQ(p.image->x, 480);
    EXPECT_EQ(p.image->y, 320);
    EXPECT_GE(p.vertical, -40);
    EXPECT_LE(p.vertical, -15);
    EXPECT_LE(std::abs(p.across), 10);
    EXPECT_TRUE(p.spin == 5 || p.spin == 10 || p.spin == 15 || p.spin == 20) << p.spin;
    const bool big = p.image->width() == 31 && p.image->height() == 35;  // fx_debris1, else fx_debris2
    EXPECT_TRUE(big || (p.image->width() == 17 && p.image->height() == 15)) << p.image->width();
  }
  // Before show nothing moves.
  burst->Update();
  EXPECT_EQ(burst->pieces()[0].image->y, 320);
  EXPECT_FALSE(burst->isVisible);

  // Taken over the whole stage before show, so a node added outside the burst's own group would
  // also be noticed.
  const size_t nodes = countNodes(*w.root);
  burst->show();
  EXPECT_TRUE(burst->isVisible);
  int frames = 0;
  bool sawAboveTop = false;
  // The cap of 300 updates turns a burst that never ends into a failed check instead of a hang.
  while (!burst->finished() && frames < 30 * 10) {
    burst->Update();
    ++frames;
    for (const auto& p : burst->pieces())
      if (p.image->isVisible && p.image->y + p.halfHeight < 0) sawAboveTop = true;
    if (!burst->finished()) {
      EXPECT_LE(countNodes(*w.root), nodes) << "firing and stepping make no display object";
    }
  }
  EXPECT_TRUE(burst->finished());
  EXPECT_LT(frames, 30 * 10) << "gone within a few seconds";
  EXPECT_TRUE(sawAboveTop) << "some pieces fly above the top and still count only when they come down";
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(burst->isVisible);
  EXPECT_EQ(burst->numChildren(), 0u);
  for (int i = 0; i < 30; ++i) burst->Update();
  EXPECT_EQ(finished, 1);
}

TEST(DebrisBurst, APieceAboveTheTopIsNotGone) {
  WidgetStage w;
  auto burst = w.place(stone_cracks_effect::create(w.ui, {.x = 480, .y = 100}), 0, 0);
  for (auto& p : burst->pieces()) {
    p.vertical = -40;  // all up past the top
    p.across = 0;
  }
  burst->show();
  // A step of -40 climbs 820 in 40 updates, from y 100 to -720, so the pieces are at their peak
  // and none has come down yet.
  for (int i = 0; i < 40; ++i) burst->Update();
  EXPECT_LT(burst->pieces()[0].image->y, 0);
  EXPECT_EQ(burst->piecesGone(), 0);
}

TEST(DebrisBurst, CleaningDuringTheFlightRemovesItAllAndCallsNothing) {
  WidgetStage w;
  int finished = 0;
  auto burst = w.place(stone_cracks_effect::create(w.ui, {.onFinishedAnimation = [&] { ++finished; }}), 0, 0);
  burst->show();
  for (int i = 0; i < 10; ++i) burst->Update();
  burst->clean();
  EXPECT_EQ(burst->parent(), nullptr);
  EXPECT_EQ(burst->numChildren(), 0u);
  for (int i = 0; i < 300; ++i) burst->Update();
  EXPECT_EQ(finished, 0);
}

TEST(DebrisBurst, DrawsFromTheCosmeticStream) {
  WidgetStage a, b;
  // Equal cosmetic seeds must give equal pieces although only one stage has its gameplay stream
  // seeded.
  a.cosmetic.seed(9);
  b.cosmetic.seed(9);
  a.random.seed(5);
  auto x = stone_cracks_effect::create(a.ui);
  auto y = stone_cracks_effect::create(b.ui);
  for (size_t i = 0; i < x->pieces().size(); ++i) {
    EXPECT_EQ(x->pieces()[i].vertical, y->pieces()[i].vertical);
    EXPECT_EQ(x->pieces()[i].image->width(), y->pieces()[i].image->width());
  }
  engine::Random fresh(5);
  EXPECT_EQ(a.random.next64(), fresh.next64()) << "the gameplay stream is untouched";
}
