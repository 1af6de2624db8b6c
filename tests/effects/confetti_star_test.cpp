// Confetti bursts from the pool of 200 and their per-frame motion, and the special-move
// star's pulses and removal.
#include <gtest/gtest.h>

#include "effects/fight_effect.h"
#include "effects_fixture.h"

namespace {

using effects::ConfettiPiece;
using effects::fight_effect;
using effectstest::EffectsWorld;
namespace d = engine::display;

// Tests the confetti pool, the motion of a single piece, and the star shown for special moves.
// Bursts fill numbered slots behind a cursor, Update moves the pieces and frees the slots of faded
// ones, and the star runs on the manual clock without Update. A cheer may be either of two sounds,
// so the tests count both together through cheers.
int cheers(const EffectsWorld& w) { return w.plays("partyCheering1.mp3") + w.plays("partyCheering2.mp3"); }

TEST(Confetti, BurstsOfSixtyFillThePoolAndAFullPoolPlacesNothingAndStaysSilent) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  std::vector<int> placed;
  for (int i = 0; i < 5; ++i) {
    const int before = fx.confettiCount();
    // Forgets the earlier sounds, so cheers counts this burst alone.
    w.rec->clearCalls();
    fx.CreateConfettiHitEffect(0, 0, w.layer, true);
    placed.push_back(fx.confettiCount() - before);
    EXPECT_EQ(cheers(w), placed.back() > 0 ? 1 : 0) << "one cheer per burst that places a piece";
  }
  // Three bursts use 180 of the 200 slots, the fourth gets the remaining 20 and the fifth none.
  // The fifth stays silent even though its cheer is forced.
  EXPECT_EQ(placed, (std::vector<int>{60, 60, 60, 20, 0}));
  EXPECT_EQ(w.layer->numChildren(), 200u);
}

TEST(Confetti, TheSearchWrapsFromTheLastSlotToTheFirst) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  for (int i = 0; i < 4; ++i) fx.CreateConfettiHitEffect(0, 0, w.layer, false);
  EXPECT_EQ(fx.confettiCursor(), 200);
  fx.confettiPiece(1)->alpha = 0.05;  // slot 1 fades out in the next step
  // The argument moves the confetti outside party mode; without it slot 1 would not be freed.
  fx.Update(true);
  ASSERT_FALSE(fx.confettiPiece(1));
  fx.CreateConfettiHitEffect(0, 0, w.layer, false);
  EXPECT_TRUE(fx.confettiPiece(1)) << "the one free slot is found past slot 200";
  // Of the 60 pieces wanted only one finds room, and the cursor stops at the slot it took.
  EXPECT_EQ(fx.confettiCursor(), 1);
  EXPECT_EQ(fx.confettiCount(), 200);
}

TEST(Confetti, WithoutForceAboutHalfTheBurstsCheerNeverMoreThanOnce) {
  EffectsWorld w;
  int cheered = 0;
  for (int i = 0; i < 200; ++i) {
    fight_effect fx(w.ui);
    w.rec->clearCalls();
    fx.CreateConfettiHitEffect(0, 0, w.layer, false);
    EXPECT_LE(cheers(w), 1);
    cheered += cheers(w);
    fx.Reset();
    w.rt->audio->stopAll();  // the cheer's channel is free for the next burst
  }
  // About 100 of 200 are expected; the wide limits leave room for chance.
  EXPECT_GT(cheered, 60);
  EXPECT_LT(cheered, 140);
}

TEST(Confetti, APieceBurstsSidewaysThenDriftsTurnsAndFades) {
  auto picture = d::Group::create();
  ConfettiPiece p;
  p.picture = picture;
  p.speedX = 3;
  p.breakX = -1.1;
  p.xDirection = "right";
  p.xMovement = -4;
  p.rotateInc = -9;
  p.targetDissapear = 10;
  picture->rotation = 5;
  std::vector<double> moves;
  double x = 0;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(p.step());
    // Stores the distance of each step, not the position, so the change from burst to drift shows
    // directly.
    moves.push_back(picture->x - x);
    x = picture->x;
  }
  ASSERT_EQ(moves.size(), 5u);
  // The burst's speed loses 1.1 a step: 3, 1.9, 0.8. The next value would be -0.3, past zero, so
  // the burst ends and the drift of -4 takes over.
  EXPECT_NEAR(moves[0], 3, 1e-9);
  EXPECT_NEAR(moves[1], 1.9, 1e-9);
  EXPECT_NEAR(moves[2], 0.8, 1e-9);
  EXPECT_NEAR(moves[3], -4, 1e-9) << "the burst has stopped: it drifts";
  EXPECT_NEAR(moves[4], -4, 1e-9);
  EXPECT_EQ(p.speedX, 0);
  EXPECT_EQ(p.breakX, 0);
  // Five turns of -9 take 5 to -40, which is kept as 320.
  EXPECT_NEAR(picture->rotation, 5 - 45 + 360, 1e-9) << "kept within one turn at the same rate";

  // Full alpha for targetDissapear frames, then ten frames of fading.
  int frames = 5;
  // Five steps are already counted. The loop ends with the step that first lowers alpha, which
  // must be the tenth, the value of targetDissapear.
  while (picture->alpha >= 1) {
    ASSERT_TRUE(p.step());
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_DOUBLE_EQ(picture->alpha, 0.99);
  int fading = 0;
  while (p.step()) ++fading;
  // The loop counts only steps that return true; the added 1 is the last step, which returns false
  // to have the piece removed.
  EXPECT_EQ(fading + 1, 10) << "removed on the tenth frame after 0.99";
}

TEST(Confetti, MovesOnlyInPartyModeOrWithForce) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  fx.CreateConfettiHitEffect(0, 0, w.layer, true);
  auto piece = fx.confettiPiece(1);
  const double y = piece->y;
  fx.Update();
  EXPECT_EQ(piece->y, y);
  fx.Update(true);
  EXPECT_NE(piece->y, y);
  const double y2 = piece->y;
  w.hub.isPartyMode = true;
  fx.Update();
  EXPECT_NE(piece->y, y2);
  // 60 frames are more than the longest life of a piece, so none may be left.
  for (int i = 0; i < 60; ++i) fx.Update();
  EXPECT_EQ(fx.confettiCount(), 0) << "every piece fades within 40 frames";
  EXPECT_EQ(w.layer->numChildren(), 0u);
}

TEST(SpecialMoveStar, PulsesOnTopForItsStepsAndIsRemovedAt2200Ms) {
  EffectsWorld w;
  auto later = d::Group::create();
  fight_effect fx(w.ui);
  fx.SpecialMoveScreenEffect();
  auto star = fx.star();
  ASSERT_TRUE(star);
  EXPECT_EQ(star->parent(), w.rt->stage().root().get()) << "on the top level";
  EXPECT_EQ(star->blendMode, d::BlendMode::Add);
  EXPECT_DOUBLE_EQ(star->xScale, 3);
  EXPECT_DOUBLE_EQ(star->alpha, 0.5);
  EXPECT_DOUBLE_EQ(star->width(), w.c().ScreenWidth);
  struct At {
    int64_t ms;
    double scale, alpha;
  };
  int64_t now = 0;
  for (At a : {At{200, 1.5, 0.3}, At{400, 2.5, 0.4}, At{550, 1, 0.25}, At{700, 3, 0.4}, At{750, 1, 0.25},
               At{800, 3, 0.4}, At{830, 0.5, 0.2}, At{1830, 3, 0.01}}) {
    // The table gives times since the star appeared, so each step covers only the difference from
    // the previous entry.
    w.step(a.ms - now);
    now = a.ms;
    EXPECT_NEAR(star->xScale, a.scale, 1e-9) << a.ms;
    EXPECT_NEAR(star->alpha, a.alpha, 1e-9) << a.ms;
  }
  fx.SpecialMoveScreenEffect();
  EXPECT_EQ(fx.star(), star) << "a second request while it shows is ignored";
  w.step(2199 - now);
  EXPECT_TRUE(star->parent());
  w.step(1);
  EXPECT_FALSE(star->parent());
  fx.SpecialMoveScreenEffect();
  EXPECT_TRUE(fx.star()) << "after its removal a new one may show";
  // star still holds the old object, so the new one cannot be given the same address and the
  // comparison is reliable.
  EXPECT_NE(fx.star(), star);
}

TEST(SpecialMoveStar, TheKnockOutsLaterRequestsFindTheFirstStillShowing) {
  EffectsWorld w;
  fight_effect fighter1(w.ui);
  std::vector<bool> shown;
  // The KO asks at once, 500 ms and 1000 ms later.
  for (int i = 0; i < 3; ++i) {
    auto before = fighter1.star();
    fighter1.SpecialMoveScreenEffect();
    // A changed pointer means that a new star was made. The requests at 500 and 1000 ms fall
    // within the first one's 2200 ms.
    shown.push_back(fighter1.star() != before);
    w.step(500);
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
}

}  // namespace
