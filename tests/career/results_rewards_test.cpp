// The results screen's rewards and prompts: the rating prompt after a win of match 6, the
// once-a-day snap offer after a win of match 3 and what a sent snap pays, and the
// free-credits button with its pulse and its one poll, which outlives navigating.
#include <gtest/gtest.h>

#include "effects/weapon_data.h"
#include "menus/button_streetcred.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_freecredit.h"
#include "overlay_alert_rate.h"
#include "results_fixture.h"

using FW_Constants::IS_DRAW;
using FW_Constants::IS_LOSE;
using FW_Constants::IS_WIN;

namespace {

std::string todayOf(ResultsWorld& w) { return w.rt->clock().dayOfMonthText(); }

// A world where the snap offer would be made after a win of match 3.
void snapReady(ResultsWorld& w) {
  w.hub.SNAPCHATHACK_ON = 1;
  w.hub.SNAPCHAT_MODAL = {"Snap a friend!", "Send a snap, get the weapons."};
}

}  // namespace

TEST(ResultsRewards, AWinOfMatchSixAsksForARatingTwoSecondsLaterEvenWithTheSwitchOff) {
  struct Case {
    const char* what;
    int match, result;
    double lastRated;
    bool asks;
  } cases[] = {
      {"a win of match 6", 6, IS_WIN, 0, true},
      {"a win of match 6, version rated", 6, IS_WIN, FW_Constants::VERSION, false},
      {"a loss in match 6", 6, IS_LOSE, 0, false},
      {"a win of match 5", 5, IS_WIN, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResultsWorld w;
    w.hub.ASKFORRATING = 0;
    w.hub.saveFile.lastVersionRated = c.lastRated;
    w.afterMatch(c.match, c.result);
    auto s = w.open(c.result);
    const bool prompt = c.match == 6 && c.result == IS_WIN;
    EXPECT_EQ(w.hub.ASKFORRATING, std::optional<int>(prompt ? 1 : 0));
    EXPECT_EQ(s->locked(), prompt);
    w.run(1950);
    EXPECT_FALSE(w.topAlert());
    EXPECT_EQ(s->locked(), prompt);
    w.run(100);
    EXPECT_FALSE(s->locked());
    auto alert = std::dynamic_pointer_cast<overlay_alertWithCharPose>(w.topAlert());
    EXPECT_EQ(bool(alert), c.asks);
  }
}

TEST(ResultsRewards, TheSnapOfferNeedsEveryConditionAndComesOnceADay) {
  struct Case {
    const char* what;
    std::function<void(ResultsWorld&)> change;
    int match = 3, result = IS_WIN;
  } cases[] = {
      {"all hold", [](ResultsWorld&) {}},
      {"the switch is off", [](ResultsWorld& w) { w.hub.SNAPCHATHACK_ON = 0; }},
      {"a snap prize today", [](ResultsWorld& w) { w.hub.saveFile.lastDaySnapChatSpecialPrize.day = todayOf(w); }},
      {"no biography",
       [](ResultsWorld& w) {
         w.who = "VORNEY";  // no fighter of the grid goes without one
         FillCharacterDefaults(w.hub.saveFile, w.who);
       }},
      {"no title", [](ResultsWorld& w) { w.hub.SNAPCHAT_MODAL.title.clear(); }},
      {"no body", [](ResultsWorld& w) { w.hub.SNAPCHAT_MODAL.body.clear(); }},
      {"a win of match 4", [](ResultsWorld&) {}, 4},
      {"a draw in match 3", [](ResultsWorld&) {}, 3, IS_DRAW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResultsWorld w;
    snapReady(w);
    w.hub.saveFile.lastDaySnapChatSpecialPrize.day = "99";  // another day
    c.change(w);
    w.hub.saveFile.lastChar = w.who;
    w.career().opponentList = someLadder(w.who);
    w.afterMatch(c.match, c.result);
    auto s = w.open(c.result);
    const bool offers = std::string(c.what) == "all hold";
    EXPECT_EQ(s->locked(), offers);
    w.run(2050);
    EXPECT_EQ(w.alertSays(w.topAlert(), "Snap a friend!"), offers);
    if (!offers) continue;
    EXPECT_TRUE(s->locked());  // modal: the screen's buttons wait another 500 ms
    w.run(500);
    EXPECT_FALSE(s->locked());
  }
}

TEST(ResultsRewards, MaybeLaterComesAgainAndASentSnapPaysTheOwnWeaponsOnce) {
  ResultsWorld w;
  snapReady(w);
  const auto own = weapon_data::GetSpecificWeapons(w.who);
  ASSERT_EQ(own.size(), 3u);

  // MAYBE LATER: nothing now, the offer again with the next win of match 3, the same day.
  w.afterMatch(3, IS_WIN);
  auto first = w.open(IS_WIN);
  w.run(2100);
  w.pressAlert(w.topAlert(), 0);
  EXPECT_EQ(w.addIn->count("sendSnapChat"), 0);
  EXPECT_FALSE(first->snapPollRunning());
  first->clean();

  w.afterMatch(3, IS_WIN);
  auto second = w.open(IS_WIN);
  w.run(2100);
  ASSERT_TRUE(w.alertSays(w.topAlert(), "Snap a friend!"));
  w.pressAlert(w.topAlert(), 1);  // SEND A SNAP
  EXPECT_EQ(w.addIn->count("sendSnapChat"), 1);
  EXPECT_TRUE(second->snapPollRunning());
  w.run(2000);
  EXPECT_TRUE(w.hub.saveFile.lastDaySnapChatSpecialPrize.day != todayOf(w));  // no snap yet, no marker
  const int writes = w.storage->writes;
  w.hub.isSnapChatShare = true;
  w.run(1100);
  EXPECT_FALSE(w.hub.isSnapChatShare);
  EXPECT_FALSE(second->snapPollRunning());
  EXPECT_EQ(w.hub.saveFile.lastDaySnapChatSpecialPrize.day, todayOf(w));
  EXPECT_EQ(w.storage->writes, writes + 1);  // weapons and marker written at once
  const SavedRecord saved = w.written();
  EXPECT_EQ(saved.lastDaySnapChatSpecialPrize.day, todayOf(w));
  for (int id : own) {
    EXPECT_EQ(w.hub.saveFile.weaponCount(id), 1) << id;
    EXPECT_EQ(saved.weaponCount(id), 1) << id;
  }
  auto boom = std::dynamic_pointer_cast<overlay_alert_freeprize>(second->snapPrizeAlert());
  ASSERT_TRUE(boom);
  EXPECT_TRUE(boom->findText("Boom!"));
  ASSERT_EQ(boom->rows().size(), 1u);
  EXPECT_EQ(boom->rows()[0].size(), 3u);
  second->clean();
  EXPECT_TRUE(boom->cleaned());  // the screen closes the prize alert it holds

  // The same day: no offer.
  w.afterMatch(3, IS_WIN);
  auto third = w.open(IS_WIN);
  w.run(2500);
  EXPECT_FALSE(w.topAlert());
  EXPECT_FALSE(third->locked());
}

TEST(ResultsRewards, FreeCreditsPollOnceTakeWaitingCreditsAndLandWithoutCommas) {
  ResultsWorld w;
  w.afterMatch(2, IS_LOSE);
  w.hub.saveFile.coins = 990000;
  auto s = w.open(IS_LOSE);
  // The button pops up with the first pulse, about 2.1 s after it was built.
  EXPECT_DOUBLE_EQ(s->freeCreditsButton()->xScale, 0.01);
  w.run(2050);
  EXPECT_DOUBLE_EQ(s->freeCreditsButton()->xScale, 0.01);
  w.run(500);
  EXPECT_GT(s->freeCreditsButton()->xScale, 1);

  w.run(1000);
  w.hub.videoRewards->rewardCredits = 12500;  // waiting before the press
  w.tapOn(*s->freeCreditsButton());
  const int64_t pressed = w.now();
  w.tapOn(*s->freeCreditsButton());
  EXPECT_EQ(w.videos->videos, 2);
  EXPECT_TRUE(s->freeCreditPollRunning());
  while (w.now() - pressed < 4000 && !w.topAlert()) w.frames();
  // The second press (some 100 ms after the first) restarted the one poll, whose first tick
  // takes the credits.
  EXPECT_GE(w.now() - pressed, 3100);
  auto alert = w.topAlert();
  ASSERT_TRUE(w.alertSays(alert, "Credits earned!"));
  EXPECT_TRUE(w.alertSays(alert, "You got 12500 for watching a video"));
  EXPECT_EQ(w.hub.videoRewards->rewardCredits, 0);
  EXPECT_EQ(w.hub.saveFile.coins, 1002500);
  EXPECT_EQ(w.written().coins, 1002500);  // written at once
  EXPECT_EQ(w.freeCreditReports, 1);
  EXPECT_EQ(s->balance()->balanceText()->text(), "1,002,500");
  EXPECT_FALSE(s->freeCreditPollRunning());

  // MORE CREDITS asks for another video and polls again.
  w.pressAlert(alert, 1);
  EXPECT_EQ(w.videos->videos, 3);
  EXPECT_TRUE(s->freeCreditPollRunning());
}

TEST(ResultsRewards, TheFreeCreditPollOutlivesNavigatingAndEndsWithClean) {
  ResultsWorld w;
  w.afterMatch(2, IS_WIN);
  w.hub.saveFile.coins = 5000;
  auto s = w.open(IS_WIN, 2000);
  w.run(2500);
  w.tapOn(*s->freeCreditsButton());
  w.tapOn(*s->nextButton());
  ASSERT_EQ(w.actions, std::vector<std::string>{"to_stage"});
  const double pulse = s->freeCreditsButton()->xScale;
  w.hub.videoRewards->rewardCredits = 25;  // the video pays while the stage screen is up
  w.run(3100);
  EXPECT_EQ(w.hub.saveFile.coins, 5025);
  EXPECT_TRUE(w.alertSays(w.topAlert(), "Credits earned!"));
  EXPECT_DOUBLE_EQ(s->freeCreditsButton()->xScale, pulse);  // the pulse stopped with the navigation

  // A draw or a loss never prompts, and the button works after every result.
  for (int r : {IS_DRAW, IS_LOSE}) {
    ResultsWorld v;
    v.afterMatch(6, r);
    auto t = v.open(r);
    EXPECT_FALSE(t->locked());
    v.run(2500);
    EXPECT_FALSE(v.topAlert());
    v.tapOn(*t->freeCreditsButton());
    EXPECT_EQ(v.videos->videos, 1);
    t->clean();
    v.hub.videoRewards->rewardCredits = 25;
    v.run(3500);
    EXPECT_EQ(v.hub.videoRewards->rewardCredits, 25);  // nothing polls after clean
  }
}
