// The results screen: its prize list and buttons per result, the balance before and after the
// card lands, the first-win events, the reveal and card sequence on the manual clock, the
// buttons' answers and the lock, the frame's picture, the share row's caption and badge, and
// a clean that stops everything.
#include <gtest/gtest.h>

#include "career/endgame_prize.h"
#include "career/medal_progress.h"
#include "menus/button_streetcred.h"
#include "results_fixture.h"

namespace d = engine::display;
using FW_Constants::IS_DRAW;
using FW_Constants::IS_LOSE;
using FW_Constants::IS_WIN;

namespace {

// Takes the match number counted from 1, as the cases below give it, and copies that match's prize
// row, so a test compares the screen's list with the same table and not with literals.
std::vector<FW_Constants::WeaponPrizeEntry> prizesOfMatch(int n) { return FW_Constants::opponentBonus(n).WEAPON_PRIZE; }
// Belts count from 1 and the table from 0, so belt 1 reads row 0. Belt 0 must not be asked for:
// the index would wrap to the largest size_t.
std::vector<FW_Constants::WeaponPrizeEntry> prizesOfBelt(int b) { return FW_Constants::BELT_BONUS()[size_t(b - 1)].PRIZE; }

// Two lists are the same only in the same order, and only type and total are compared. The size
// check comes first because the loop indexes b by a's length.
bool samePrizes(const std::vector<FW_Constants::WeaponPrizeEntry>& a, const std::vector<FW_Constants::WeaponPrizeEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i]._type != b[i]._type || a[i].total != b[i].total) return false;
  return true;
}

// A button that was never built counts as hidden, so the tests accept either a null pointer or an
// invisible button for a result that does not offer it.
bool visible(const std::shared_ptr<FW_Button>& b) { return b && b->isVisible; }

}  // namespace

// Every case gets a world of its own. The list, the buttons, the ring's number and the medals are
// read before any time passes; the cards, the credit card and the share row only after the reveal.
TEST(ResultsScreen, PrizeListAndButtonsFollowTheResult) {
  struct Case {
    const char* what;
    int match, result, belts;
    std::vector<std::string> texts;  // the prize cards' titles; none after a draw or a loss
    // The next row is the match plus one; the belt row is the belts plus one, held at 3, so 2
    // belts and 5 belts both give row 3. The zeros after a draw or a loss are never read, because
    // those cases have no texts.
    int nextRow, beltRow;            // OPPONENT_BONUS row of card 2, BELT_BONUS row of card 3
    // Medals lit as the screen opens, which is one fewer than the match in wins and losses alike.
    // A win of match 4 and a loss in match 5 both leave 12 - 4 = 8 wins to go, yet the win shows 3
    // medals and the loss 4: the medal just won lights later, during the reveal.
    int medalsLit;
    std::string winsLeft;
  } cases[] = {
      {"a loss in match 1", 1, IS_LOSE, 0, {}, 0, 0, 0, "12"},
      {"a draw in match 1", 1, IS_DRAW, 0, {}, 0, 0, 0, "12"},
      {"a loss in match 5 keeps four medals lit", 5, IS_LOSE, 1, {}, 0, 0, 4, "8"},
      {"a win of match 1", 1, IS_WIN, 0, {"YOU'VE EARNED", "NEXT STAGE PRIZES", "BRONZE BELT PRIZES"}, 2, 1, 0, "11"},
      {"a win of match 11", 11, IS_WIN, 0, {"YOU'VE EARNED", "NEXT STAGE PRIZES", "BRONZE BELT PRIZES"}, 12, 1, 10, "1"},
      {"the second ladder", 4, IS_WIN, 1, {"YOU'VE EARNED", "NEXT STAGE PRIZES", "SILVER BELT PRIZES"}, 5, 2, 3, "8"},
      {"the third ladder", 4, IS_WIN, 2, {"YOU'VE EARNED", "NEXT STAGE PRIZES", "GOLD BELT PRIZES"}, 5, 3, 3, "8"},
      {"the sixth ladder", 4, IS_WIN, 5, {"YOU'VE EARNED", "NEXT STAGE PRIZES", "GOLD BELT PRIZES"}, 5, 3, 3, "8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResultsWorld w;
    w.afterMatch(c.match, c.result, c.belts);
    auto s = w.open(c.result, c.result == IS_WIN ? FW_Constants::opponentBonus(c.match).STREET_CRED : 0);
    std::vector<std::string> texts;
    for (const auto& e : s->prizeList()) texts.push_back(e.text);
    EXPECT_EQ(texts, c.texts);
    if (!c.texts.empty()) {
      EXPECT_TRUE(samePrizes(s->prizeList()[0].prizes, prizesOfMatch(c.match)));
      EXPECT_TRUE(samePrizes(s->prizeList()[1].prizes, prizesOfMatch(c.nextRow)));
      EXPECT_TRUE(samePrizes(s->prizeList()[2].prizes, prizesOfBelt(c.beltRow)));
      EXPECT_EQ(s->prizeList()[0].color, 1);
      EXPECT_EQ(s->prizeList()[2].color, 3);
    }
    const bool win = c.result == IS_WIN;
    EXPECT_TRUE(s->balance()->isVisible);
    EXPECT_EQ(visible(s->nextButton()), win);
    EXPECT_EQ(visible(s->menuButton()), !win);
    EXPECT_EQ(visible(s->rematchButton()), !win);
    EXPECT_TRUE(visible(s->freeCreditsButton()));
    EXPECT_EQ(s->ring()->countNumber()->text(), c.winsLeft);
    // Must be counted before the run below, which would light the won match's medal and make a win
    // of match 4 show 4 instead of 3.
    int lit = 0;
    for (const auto& m : s->ring()->medals()) lit += m.state == medal_progress::MedalState::Won;
    EXPECT_EQ(lit, c.medalsLit);
    // The third card comes up about 8 seconds in, so ten seconds are enough for all three to be
    // counted.
    w.run(10000);
    EXPECT_EQ(s->cardsShown(), int(c.texts.size()));
    EXPECT_EQ(s->creditCard()->isVisible, win);
    EXPECT_EQ(s->shareRow()->isVisible, win);
  }
}

TEST(ResultsScreen, TheBalanceShowsTheMatchsCreditsOnlyOnceTheCardHasLanded) {
  ResultsWorld w;
  w.afterMatch(4, IS_WIN);
  // The screen has to take the credits off again for its opening label: 1,234,567 - 13,000 =
  // 1,221,567. The full sum returns between 3600 and 3800 ms, when the card lands.
  w.hub.saveFile.coins = 1234567;  // the fight has paid the match's credits already
  auto s = w.open(IS_WIN, 13000);
  EXPECT_EQ(s->balance()->balanceText()->text(), "1,221,567");
  w.run(3600);
  EXPECT_EQ(s->balance()->balanceText()->text(), "1,221,567");
  w.run(200);
  EXPECT_EQ(s->balance()->balanceText()->text(), "1,234,567");
}

// One world serves all six results, so the saved first-win flags carry over from screen to screen.
// The match is 2 every time, which shows that wins are counted over the whole career and not by
// ladder position.
TEST(ResultsScreen, TheFirstThreeWinsEverSendOneEventEach) {
  ResultsWorld w;
  const int results[] = {IS_WIN, IS_LOSE, IS_WIN, IS_WIN, IS_WIN, IS_DRAW};
  for (int r : results) {
    w.afterMatch(2, r);
    // The screen is cleaned before a single frame runs, so the event must already have gone out
    // while the screen was created and shown.
    auto s = w.open(r);
    s->clean();
  }
  for (auto id : {"ftue:win1", "ftue:win2", "ftue:win3"}) EXPECT_EQ(w.analytics->count(id), 1) << id;
  EXPECT_EQ(w.analytics->events.size(), 3u);  // the fourth win sends none, the others none
  for (const auto& e : w.analytics->events) EXPECT_FALSE(e.area.has_value());
  EXPECT_EQ(w.hub.saveFile.ftu_win1 + w.hub.saveFile.ftu_win2 + w.hub.saveFile.ftu_win3, 3);
}

TEST(ResultsScreen, TheRevealAndThePrizeCardsKeepTheirTimes) {
  ResultsWorld w;
  w.afterMatch(2, IS_WIN);
  const int64_t t0 = w.now();
  // Built by hand because open() passes true to show. This also leaves out the Update call that
  // open() adds to every frame, so the times below hold without it.
  auto s = overlay_game_over::create(w.ui, w.options(IS_WIN, 2000));
  w.root->insert(s);
  s->show(false);  // the argument changes nothing: the whole reveal plays
  std::vector<int64_t> cardAt;
  // -1 means not seen yet; each time is taken once, on the first frame that meets its condition,
  // and later frames leave it alone.
  int64_t flashAt = -1, titleAt = -1, frameAt = -1, cardUp = -1, medalAt = -1;
  int cards = 0;
  while (w.now() - t0 < 10000) {
    w.frames();
    const int64_t t = w.now() - t0;
    if (flashAt < 0 && s->whiteFlash()->alpha > 0.9) flashAt = t;
    if (titleAt < 0 && s->title()->alpha > 0) titleAt = t;
    if (frameAt < 0 && s->pictureFrame()->alpha > 0) frameAt = t;
    if (cardUp < 0 && s->creditCard()->alpha > 0) cardUp = t;
    if (medalAt < 0 && s->ring()->medals()[1].lit->isVisible) medalAt = t;  // the medal of match 2
    // A frame that raised the count by two would record one time only, and the check for three
    // times below would then fail.
    if (s->cardsShown() > cards) {
      cards = s->cardsShown();
      cardAt.push_back(t);
    }
  }
  // Each step starts on the first frame at or after its time; chained steps may add a frame each.
  auto near = [](int64_t got, int64_t want) { return got >= want && got <= want + 70; };
  // The flash is timed near its peak, above 0.9, while the other fades are timed from their first
  // trace of alpha.
  EXPECT_TRUE(near(flashAt, 800)) << flashAt;
  EXPECT_TRUE(near(titleAt, 900)) << titleAt;
  EXPECT_TRUE(near(frameAt, 1350)) << frameAt;  // 150 ms into its fade
  EXPECT_TRUE(near(cardUp, 2050)) << cardUp;
  EXPECT_TRUE(near(medalAt, 4200)) << medalAt;
  // Stops the test here if a card is missing, since the next lines index the list. The cards
  // follow each other by 1410 ms: 5200, 6610, 8020.
  ASSERT_EQ(cardAt.size(), 3u);
  EXPECT_TRUE(near(cardAt[0], 5200)) << cardAt[0];
  EXPECT_TRUE(near(cardAt[1], 6610)) << cardAt[1];
  EXPECT_TRUE(near(cardAt[2], 8020)) << cardAt[2];
  EXPECT_FALSE(s->prizeCard());  // the last one has left
  EXPECT_FALSE(s->creditRays());  // removed when the card landed
  EXPECT_DOUBLE_EQ(s->title()->alpha, 0);
}

TEST(ResultsScreen, NextBeforeTheCardLandsNavigatesAtOnceAndEndsTheReveal) {
  ResultsWorld w;
  w.afterMatch(2, IS_WIN);
  w.hub.saveFile.coins = 9000;
  auto s = w.open(IS_WIN, 2000);
  // The credit card appears at about 2050 ms, so at 1600 ms nothing has landed and the balance has
  // not yet been raised.
  w.run(1600);
  w.tapOn(*s->nextButton());
  EXPECT_EQ(w.actions, std::vector<std::string>{"to_stage"});
  EXPECT_TRUE(s->locked());
  EXPECT_FALSE(s->nextButton()->IsEnabled());
  // Read after the press and compared 9 seconds later, well past the time a card would have landed
  // and changed it.
  const std::string label = s->balance()->balanceText()->text();
  w.run(9000);
  EXPECT_EQ(s->cardsShown(), 0);
  EXPECT_EQ(s->balance()->balanceText()->text(), label);  // kept what it showed
  // Navigating locks the screen for good, unlike a lock set through SetButtonLock, which the same
  // call releases.
  s->SetButtonLock(false);
  EXPECT_TRUE(s->locked());  // locked for good
  w.tapOn(*s->freeCreditsButton());
  EXPECT_EQ(w.videos->videos, 0);
  EXPECT_EQ(w.actions.size(), 1u);
}

TEST(ResultsScreen, ButtonsAnswerAndTheBalanceDebounces) {
  {
    ResultsWorld w;
    w.afterMatch(3, IS_LOSE);
    auto s = w.open(IS_LOSE);
    w.run(2000);
    // Menu asks first; NO gives the button back.
    w.tapOn(*s->menuButton());
    auto ask = w.topAlert();
    ASSERT_TRUE(w.alertSays(ask, "Go to main menu?"));
    EXPECT_FALSE(s->menuButton()->IsEnabled());
    w.pressAlert(ask, 0);
    EXPECT_TRUE(w.actions.empty());
    EXPECT_TRUE(s->menuButton()->IsEnabled());
    // The balance opens the shop; a second press within 100 ms is ignored.
    pressAt(w, centreOf(*s->balance()->button()->normalImage()));
    w.run(150);
    pressAt(w, centreOf(*s->balance()->button()->normalImage()));
    w.run(60);
    EXPECT_EQ(w.tabs, std::vector<std::string>{"shop"});
    w.run(200);
    // The balance answers again after the pause. Opening the shop does not count as leaving the
    // screen, so the menu button below still works.
    w.tapOn(*s->balance()->button()->normalImage());
    EXPECT_EQ(w.tabs.size(), 2u);
    // YES leaves for the menu.
    w.tapOn(*s->menuButton());
    w.pressAlert(w.topAlert(), 1);
    EXPECT_EQ(w.actions, std::vector<std::string>{"back"});
    EXPECT_TRUE(s->navigated());
  }
  {
    ResultsWorld w;
    w.afterMatch(3, IS_DRAW);
    auto s = w.open(IS_DRAW);
    // Without navigation the lock can be undone: the first tap is dropped, not kept for later, and
    // the tap after the release is the only one reported.
    s->SetButtonLock(true);
    w.run(2000);
    w.tapOn(*s->rematchButton());
    EXPECT_TRUE(w.actions.empty());  // locked
    s->SetButtonLock(false);
    w.tapOn(*s->rematchButton());
    EXPECT_EQ(w.actions, std::vector<std::string>{"retry"});
  }
}

TEST(ResultsScreen, TheFrameHoldsTheFinalBlowScaledToItsWindow) {
  ResultsWorld w;
  w.afterMatch(2, IS_WIN);
  auto o = w.options(IS_WIN);
  // A second reference to the picture, taken before the options are moved away, so the test can
  // check that the screen shows this very object and not a copy.
  auto shot = o.captureImage;
  auto s = w.open(std::move(o));
  ASSERT_EQ(s->pictureWindow()->numChildren(), 1u);
  EXPECT_EQ(s->pictureWindow()->child(0), shot);
  EXPECT_TRUE(shot->isVisible);
  EXPECT_DOUBLE_EQ(s->pictureWindow()->width(), 357);
  EXPECT_DOUBLE_EQ(s->pictureWindow()->height(), 359);
  // One scale, set by the width, serves both directions: 357 / 612 is about 0.583, so the square
  // picture comes out 357 high in a window of 359.
  EXPECT_DOUBLE_EQ(shot->width() * shot->xScale, 357);
  EXPECT_DOUBLE_EQ(shot->xScale, shot->yScale);

  // No picture, and below a picture without width that would give no usable scale: in both cases
  // the window stays empty and the screen still opens.
  ResultsWorld empty;
  empty.afterMatch(2, IS_LOSE);
  auto none = empty.options(IS_LOSE);
  none.captureImage = nullptr;
  EXPECT_EQ(empty.open(std::move(none))->pictureWindow()->numChildren(), 0u);
  ResultsWorld flat;
  flat.afterMatch(2, IS_LOSE);
  auto zero = flat.options(IS_LOSE);
  zero.captureImage = d::Group::create();  // no width
  EXPECT_EQ(flat.open(std::move(zero))->pictureWindow()->numChildren(), 0u);
}

TEST(ResultsScreen, WithoutAShareButtonTheCaptionAndBadgeStayHidden) {
  struct Case {
    const char* platform;
    int tw;
    bool shown;
  } cases[] = {{"Android", 1, true}, {"Android", 0, false}, {"iPhone OS", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " TW_ON " + std::to_string(c.tw));
    ResultsWorld w(c.platform);
    w.hub.TW_ON = c.tw;
    w.afterMatch(2, IS_WIN);
    auto s = w.open(IS_WIN);
    w.run(3000);
    // A width above zero means the row holds at least one button; the caption and the badge must
    // agree with it. The caption's text is set even while it is hidden.
    EXPECT_EQ(s->shareRow()->realWidth > 0, c.shown);
    EXPECT_EQ(shown(*s->shareCaption()), c.shown);
    EXPECT_EQ(shown(*s->weaponBadge()), c.shown);
    EXPECT_EQ(s->shareCaption()->text(), "SHARE & GET A FREE WEAPON");
  }
}

TEST(ResultsScreen, TheShareCaptionAndRowStandClearOfTheFrameAndTheButtons) {
  ResultsWorld w("iPhone OS");
  // All four switches are on so that the row is crowded, which is when the caption and buttons
  // could run into their neighbours. Only the horizontal gaps are checked.
  w.hub.FB_ON = w.hub.TW_ON = w.hub.IG_ON = w.hub.SNAPCHATHACK_ON = 1;
  w.afterMatch(2, IS_WIN);
  auto s = w.open(IS_WIN);
  w.run(10000);
  const d::Bounds frame = s->pictureFrame()->child(0)->contentBounds();
  const d::Bounds next = s->nextButton()->contentBounds();
  for (const d::Bounds part : {s->shareCaption()->contentBounds(), s->shareRow()->button("facebook")->contentBounds(),
                               s->shareRow()->button("snapchat")->contentBounds()}) {
    EXPECT_LT(frame.xMax, part.xMin);
    EXPECT_LT(part.xMax, next.xMin);
  }
  EXPECT_GT(s->shareCaption()->xScale, 0.7);  // shrunk to fit, still large
}

TEST(ResultsScreen, AWinsShareRowPaysEachNetworkOnceOnThisScreen) {
  ResultsWorld w("iPhone OS");
  w.hub.TW_ON = w.hub.FB_ON = 1;
  w.career().opponentList = someLadder(w.who);
  w.hub.constants.twitterMessage["gameover"] = "I beat @OT_ID";
  w.afterMatch(3, IS_WIN);
  auto s = w.open(IS_WIN);
  w.run(3000);
  w.tapOn(*s->shareRow()->button("twitter"));
  w.run(300);
  ASSERT_EQ(w.dialogs->socialPosts().size(), 1u);
  // The list counts from 0, so index 2 is the rival of match 3. The win has already moved the
  // ladder on to 4, and a message built from that would name the next opponent. The name replaces
  // the whole of @OT_ID, sign included.
  EXPECT_EQ(w.dialogs->socialPosts()[0].post.message, "I beat " + w.career().opponentList[2]);  // the match just won
  EXPECT_TRUE(s->shareFlags()->twitter);
  EXPECT_FALSE(s->shareFlags()->facebook);
  // The share pays one weapon out of these three, whichever it is, so the counts are summed. They
  // are read from the written save, which shows that the prize was stored and not just held in
  // memory.
  int64_t common = 0;
  for (int id : {1, 2, 6}) common += w.written().weaponCount(id);
  EXPECT_EQ(common, 1);
  // The next results screen starts with fresh flags.
  s->clean();
  w.afterMatch(4, IS_WIN);
  EXPECT_FALSE(w.open(IS_WIN)->shareFlags()->twitter);
}

TEST(ResultsScreen, CleanStopsEverythingAndRemovesTheScreen) {
  ResultsWorld w;
  w.afterMatch(2, IS_WIN);
  auto s = w.open(IS_WIN, 2000);
  // The first prize card comes at about 5200 ms and the second at 6610, so the clean falls in the
  // middle of the sequence with steps still to come.
  w.run(5500);  // a prize card is up
  ASSERT_TRUE(s->prizeCard());
  w.tapOn(*s->freeCreditsButton());
  EXPECT_TRUE(s->freeCreditPollRunning());
  // The test still holds the screen, so the weak pointer in the per-frame call of open() goes on
  // locking; it is the cleaned() check there that ends the updates.
  s->clean();
  EXPECT_FALSE(s->parent());
  EXPECT_FALSE(s->freeCreditPollRunning());
  EXPECT_EQ(w.rt->transitions().activeCount(overlay_game_over::kTag), 0u);
  EXPECT_EQ(w.rt->transitions().activeCount(overlay_game_over::kRaysTag), 0u);
  // Credits put in after the clean would be taken by a poll still running: its first tick comes
  // about 3 seconds after the press, within the 4 seconds run here.
  w.hub.videoRewards->rewardCredits = 100;
  w.run(4000);
  EXPECT_EQ(w.hub.videoRewards->rewardCredits, 100);  // nothing collected any more
  EXPECT_FALSE(w.topAlert());
  s->clean();  // again: nothing happens
}
