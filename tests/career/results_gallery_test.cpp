// Screenshots of the results screen in the states a player sees, each put through the layout
// check: a win mid-reveal and settled, a draw, a loss, the free-credit and snap alerts, and
// the share row on iOS and on Android. WIDGETS_SHOTS=dir keeps the pictures.
#include <gtest/gtest.h>

#include "career/endgame_prize.h"
#include "career/medal_progress.h"
#include "career/stone_cracks_effect.h"
#include "results_fixture.h"
#include "screen_rules.h"

namespace {
using FW_Constants::IS_DRAW;
using FW_Constants::IS_LOSE;
using FW_Constants::IS_WIN;

testsupport::LayoutRules rulesFor(const overlay_game_over& s) { return screenrules::results(s); }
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

// The winner's face shows whole: the free-credits tag under the balance and the prize card
// keep off it, for the tallest, shortest, widest poses and those set lower or higher. The
// face is the square around the head the pose pictures draw at their top middle, as wide as
// the lesser of 0.44 of the picture's width and a fifth of its height.
TEST(ResultsGallery, TheWinnersFaceShowsBetweenTheTagAndThePrizeCard) {
  for (const char* who : {"ZORBO", "SIENNA MARLOWE", "MADDOXA", "GIGGLE CLIP CHAMP", "ZID CREWLINE", "SANTA"}) {
    SCOPED_TRACE(who);
    ResultsWorld w;
    w.who = who;
    w.hub.saveFile.lastChar = who;
    w.career().opponentList = someLadder(who);
    w.afterMatch(1, IS_WIN);
    auto s = w.open(IS_WIN, 3000);
    w.run(5800);  // the first prize card is up
    ASSERT_TRUE(s->pose() && s->prizeCard());
    const auto pose = s->pose()->contentBounds();
    const double side = std::min(pose.width() * 0.44, pose.height() / 5), mid = (pose.xMin + pose.xMax) / 2;
    const engine::display::Bounds face{mid - side / 2, pose.yMin, mid + side / 2, pose.yMin + side, true};
    auto tag = s->freeCreditsButton();
    tag->xScale = tag->yScale = 1;  // at rest between two pulses
    EXPECT_FALSE(testsupport::drawnOver(*tag->normalImage(), face))
        << "the tag covers the face at " << face.yMin << " .. " << face.yMax;
    EXPECT_FALSE(testsupport::drawnOver(*s->prizeCard()->child(1), face))
        << "the card covers the face at " << face.yMin << " .. " << face.yMax;
  }
}
