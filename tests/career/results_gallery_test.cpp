// Screenshots of the results screen in the states a player sees, each put through the layout
// check: a win mid-reveal and settled, a draw, a loss, the free-credit and snap alerts, and
// the share row on iOS and on Android. WIDGETS_SHOTS=dir keeps the pictures.
#include <gtest/gtest.h>

#include "career/endgame_prize.h"
#include "career/medal_progress.h"
#include "career/stone_cracks_effect.h"
#include "results_fixture.h"

namespace {
using FW_Constants::IS_DRAW;
using FW_Constants::IS_LOSE;
using FW_Constants::IS_WIN;

// What may spill over the screen's edges or over other parts by design: the backdrop larger
// than the screen, the pose standing on the bottom edge, turning rays and glows, the debris.
testsupport::LayoutRules rulesFor(const overlay_game_over& s) {
  testsupport::LayoutRules r;
  r.ignore = {s.backdrop().get(), s.pose().get(), s.debris().get()};
  if (s.ring()) {
    r.ignore.push_back(s.ring()->backgroundRays().get());
    for (const auto& m : s.ring()->medals())
      if (m.rays) r.ignore.push_back(m.rays.get());  // the lighting medal's glow
  }
  if (s.creditRays()) r.ignore.push_back(s.creditRays().get());
  if (s.prizeCard()) r.ignore.push_back(s.prizeCard()->rays().get());
  r.panelNames = {"blackcontiner_rewards.png", "milestone_circle.png", "Card_streetcredit_blank.png"};
  return r;
}
}  // namespace

TEST(ResultsGallery, AWinMidRevealAndSettled) {
  ResultsWorld w;
  w.hub.TW_ON = 1;
  w.afterMatch(4, IS_WIN);
  w.hub.saveFile.coins = 42000;
  auto s = w.open(IS_WIN, 13000);
  w.run(2600);  // the credit card is up, the title gone
  EXPECT_TRUE(testsupport::layoutFits(*w.root, rulesFor(*s)));
  EXPECT_TRUE(std::filesystem::exists(w.shoot("results_win_mid_reveal")));
  w.run(3200);  // the first prize card
  EXPECT_TRUE(testsupport::layoutFits(*w.root, rulesFor(*s)));
  EXPECT_TRUE(std::filesystem::exists(w.shoot("results_win_prize_card")));
  w.run(5000);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, rulesFor(*s)));
  EXPECT_TRUE(std::filesystem::exists(w.shoot("results_win_settled")));
}

TEST(ResultsGallery, ADrawAndALoss) {
  for (int result : {IS_DRAW, IS_LOSE}) {
    ResultsWorld w;
    w.afterMatch(5, result, 1);
    auto s = w.open(result);
    const std::string name = result == IS_DRAW ? "results_draw" : "results_loss";
    w.run(1700);  // the title stands over the ring
    EXPECT_TRUE(std::filesystem::exists(w.shoot(name + "_title")));
    w.run(2300);
    EXPECT_TRUE(testsupport::layoutFits(*w.root, rulesFor(*s)));
    EXPECT_TRUE(std::filesystem::exists(w.shoot(name)));
  }
}

TEST(ResultsGallery, TheShareRowOnIOSAndAndroid) {
  {
    ResultsWorld w("iPhone OS");
    w.hub.FB_ON = w.hub.TW_ON = w.hub.IG_ON = w.hub.SNAPCHATHACK_ON = 1;
    w.afterMatch(2, IS_WIN);
    auto s = w.open(IS_WIN, 2000);
    w.run(10000);
    EXPECT_TRUE(testsupport::layoutFits(*w.root, rulesFor(*s)));
    EXPECT_TRUE(std::filesystem::exists(w.shoot("results_row_ios")));
  }
  {
    ResultsWorld w("Android");
    w.hub.TW_ON = 1;
    w.afterMatch(2, IS_WIN);
    auto s = w.open(IS_WIN, 2000);
    w.run(10000);
    EXPECT_TRUE(testsupport::layoutFits(*w.root, rulesFor(*s)));
    EXPECT_TRUE(std::filesystem::exists(w.shoot("results_row_android")));
  }
}

TEST(ResultsGallery, CreditsEarnedAndTheSnapOffer) {
  {
    ResultsWorld w;
    w.afterMatch(1, IS_LOSE);
    auto s = w.open(IS_LOSE);
    w.run(3000);
    w.tapOn(*s->freeCreditsButton());
    w.hub.videoRewards->rewardCredits = 12500;
    w.run(3500);
    EXPECT_TRUE(w.alertSays(w.topAlert(), "Credits earned!"));
    EXPECT_TRUE(testsupport::layoutFits(*w.root, rulesFor(*s)));
    EXPECT_TRUE(std::filesystem::exists(w.shoot("results_credits_earned")));
  }
  {
    ResultsWorld w("iPhone OS");
    w.hub.SNAPCHATHACK_ON = 1;
    w.hub.SNAPCHAT_MODAL = {"Snap a friend!", "Send a snap and get ZORBO's weapons for free."};
    w.afterMatch(3, IS_WIN);
    auto s = w.open(IS_WIN, 4000);
    w.run(2900);
    EXPECT_TRUE(w.alertSays(w.topAlert(), "Snap a friend!"));
    EXPECT_TRUE(testsupport::layoutFits(*w.root, rulesFor(*s)));
    EXPECT_TRUE(std::filesystem::exists(w.shoot("results_snap_offer")));
  }
}
