// SANTA's speech bubbles: where they stand, how "hoho" bobs and "ohno" pops, when each goes,
// and RemoveAll and clean at any moment.
#include <gtest/gtest.h>

#include "FW_Modules/FW_Constants.h"
#include "effects/player_bubble_text.h"
#include "effects_fixture.h"

namespace {

using effects::player_bubble_text;
using effectstest::EffectsWorld;

// Drives the bubble keeper by two separate means: step advances the manual clock for the pops and
// fades, and Update moves the bubbles and drops those whose time is up. Tests therefore call
// Update after stepping before they expect a bubble to be gone. RemoveAll and clean need neither
// and take effect at once.
TEST(SpeechBubbles, StandOnTheSideTheFighterFacedAtCreation) {
  struct Case {
    std::string type;
    int facing;
    double x, width;
  };
  const double k = FW_Constants::WEAPON_THROW_SCALE;
  const Case cases[] = {{"hoho", FW_Constants::IS_FACING_RIGHT, 60, 424 * k},
                        {"hoho", FW_Constants::IS_FACING_LEFT, -60, 424 * k},
                        {"ohno", FW_Constants::IS_FACING_RIGHT, 60, 469 * k},
                        {"ohno", FW_Constants::IS_FACING_LEFT, -60, 469 * k}};
  for (const auto& c : cases) {
    EffectsWorld w;
    player_bubble_text keeper(w.ui);
    keeper.Create(c.type, c.facing, w.layer);
    ASSERT_EQ(keeper.bubble().size(), 1u);
    auto b = keeper.bubble()[0];
    EXPECT_DOUBLE_EQ(b->xTarget, c.x);
    EXPECT_NEAR(b->picture->width(), c.width, 1e-9);
    // The 200 ms see the longer entrance, ohno's pop, to its end before the place is read.
    w.step(200);
    keeper.Update();
    EXPECT_DOUBLE_EQ(b->picture->x, c.x) << c.type;
  }
  EffectsWorld w;
  player_bubble_text keeper(w.ui);
  keeper.Create("haha", 0, w.layer);
  EXPECT_TRUE(keeper.bubble().empty()) << "only the two types are made";
}

TEST(SpeechBubbles, HohoBobsTwentyPointsEveryEightFramesAndGoesAfter1010Ms) {
  EffectsWorld w;
  player_bubble_text keeper(w.ui);
  keeper.Create("hoho", 0, w.layer);
  auto pic = keeper.bubble()[0]->picture;
  std::vector<double> ys{pic->y};
  for (int i = 0; i < 9; ++i) {
    keeper.Update();
    ys.push_back(pic->y);
  }
  // Each Update moves the picture 5 points, four times up to -380 and four times back, then starts
  // over. The clock stands still here, so the bob counts Updates and not milliseconds.
  EXPECT_EQ(ys, (std::vector<double>{-360, -365, -370, -375, -380, -375, -370, -365, -360, -365}));
  EXPECT_DOUBLE_EQ(pic->alpha, 1);
  w.step(1009);
  keeper.Update();
  EXPECT_EQ(keeper.bubble().size(), 1u);
  w.step(1);
  EXPECT_EQ(keeper.bubble().size(), 1u) << "removed in the next Update, not by the fade";
  keeper.Update();
  EXPECT_TRUE(keeper.bubble().empty());
  // pic still holds the picture, so its missing parent can be checked after the keeper has let go.
  EXPECT_FALSE(pic->parent());
}

TEST(SpeechBubbles, OhnoPopsOutInTwoHundredMsAndGoesAfter910Ms) {
  EffectsWorld w;
  player_bubble_text keeper(w.ui);
  keeper.Create("ohno", FW_Constants::IS_FACING_LEFT, w.layer);
  keeper.Create("ohno", FW_Constants::IS_FACING_LEFT, w.layer);  // two in a row: two bubbles
  auto pic = keeper.bubble()[0]->picture;
  EXPECT_DOUBLE_EQ(pic->y, -260);
  EXPECT_DOUBLE_EQ(pic->xScale, 0.3);
  EXPECT_EQ(pic->alpha, 0);
  w.step(200);
  EXPECT_DOUBLE_EQ(pic->y, -360);
  EXPECT_DOUBLE_EQ(pic->xScale, 1);
  EXPECT_DOUBLE_EQ(pic->alpha, 1);
  // 200 + 709 = 909 ms, one short of the limit; the next step reaches 910.
  w.step(709);
  keeper.Update();
  EXPECT_EQ(keeper.bubble().size(), 2u);
  w.step(1);
  keeper.Update();
  EXPECT_TRUE(keeper.bubble().empty());
  EXPECT_EQ(w.layer->numChildren(), 0u);
}

TEST(SpeechBubbles, RemoveAllAndCleanTakeEveryBubbleAtOnce) {
  EffectsWorld w;
  player_bubble_text keeper(w.ui);
  keeper.Create("ohno", 0, w.layer);
  keeper.Create("hoho", 0, w.layer);
  w.step(100);  // in the middle of the pop
  keeper.RemoveAll();
  EXPECT_TRUE(keeper.bubble().empty());
  EXPECT_EQ(w.layer->numChildren(), 0u);

  // Cleaned right after its creation, when the fades have not run at all; the count covers every
  // transition in the runtime.
  keeper.Create("ohno", 0, w.layer);
  keeper.clean();
  EXPECT_EQ(w.layer->numChildren(), 0u);
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u) << "its pending fades are stopped";
}

}  // namespace
