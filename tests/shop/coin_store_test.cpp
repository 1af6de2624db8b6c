// The street-credit screen: what show's arguments open, the shop lock, the free-credit
// chooser on each platform, the reward poll, and the shop tutorial with its gift card on the
// manual clock.
#include <gtest/gtest.h>

#include <limits>

#include "FW_Modules/FW_Constants.h"
#include "career/charProgressManager.h"
#include "online/overlay_coin_store.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_shoplocked.h"
#include "shop/shop_fixture.h"

namespace d = engine::display;

namespace {

// A shop world with the street-credit screen already on the stage. The callbacks only count, so a
// test can tell one call from none or from two. They capture this, so the world has to stay where
// it was built.
struct StoreWorld : ShopWorld {
  std::shared_ptr<overlay_coin_store> store;
  int closed = 0, inPlace = 0, backPressed = 0, checked = 0;
  explicit StoreWorld(const std::string& platform = "Android", const std::string& who = "ZORBO") : ShopWorld(platform) {
    overlay_coin_store::Params p;
    p.character = who;
    p.onClose = [this] { ++closed; };
    p.onFinishedIntroAnimation = [this] { ++inPlace; };
    p.onButtonCloseClicked = [this] { ++backPressed; };
    p.OnCheckCredits = [this] { ++checked; };
    store = overlay_coin_store::create(ui, p);
    rt->stage().root()->insert(store);
  }
  // This body runs before the members and the ShopWorld base are destroyed, so the screen is
  // cleaned while the runtime and the stage it was inserted into still exist.
  ~StoreWorld() { store->clean(); }
  // Back is tapped through its picture rather than by calling its handler, so a button that is
  // disabled or off the screen shows up as a tap without effect.
  void back() { tapNode(*store->backButton()->normalImage()); }
  // The chooser is recognised by its title. Null means either that there is no alert or that the
  // latest one is something else, such as the credits-earned alert.
  std::shared_ptr<AlertSkeleton> chooser() const {
    auto a = lastAlert();
    return a && a->findText("Get Free Street Credit") ? a : nullptr;
  }
  // The text the banner shows, or "" while it shows none.
  std::string caption() const {
    // The banner can be gone altogether, as after the screen closes, or be there but hidden
    // between captions. Both read as an empty string.
    auto b = store->banner();
    if (!b || !b->isVisible) return "";
    std::string s;
    // Joins the text nodes in child order with nothing added between them. Pictures contribute
    // nothing, so a prompt with a picture in the middle reads as its two text pieces run together
    // with their own spaces.
    std::function<void(const d::Node&)> walk = [&](const d::Node& n) {
      if (auto t = dynamic_cast<const d::Text*>(&n)) s += t->text();
      if (n.isGroup())
        for (const auto& c : static_cast<const d::Group&>(n).children()) walk(*c);
    };
    walk(*b->textGroup());
    return s;
  }
};

}  // namespace

TEST(StreetCreditScreen, OnlyTrueOpensTheChooserAndTheLockHoldsUnlessSkipped) {
  struct Case {
    // The offer holds either a bool or a string. The "shop" row opens the screen without the
    // chooser: a string is not taken for true. The trace prints the held alternative's index to
    // tell such rows apart.
    overlay_coin_store::FreeOffer offer;
    bool skip;
    // With skip false, 0 and 1 are refused and 3 is let in. With skip true even 0 opens, so skip
    // overrides the lock whatever the offer is.
    int lastTutorialIndex;
    bool opens, chooser;
  } cases[] = {
      {true, false, 3, true, true},
      {false, false, 3, true, false},
      {std::string("shop"), true, 0, true, false},
      {true, false, 0, false, false},
      {false, false, 1, false, false},
      {false, true, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skip << " " << c.lastTutorialIndex << " " << c.offer.index());
    StoreWorld w;
    w.hub.saveFile.lastTutorialIndex = c.lastTutorialIndex;
    // The return value and the visibility have to agree, because a caller learns of a refusal from
    // the result alone.
    EXPECT_EQ(w.store->show(c.offer, c.skip, "ZORBO"), c.opens);
    EXPECT_EQ(w.store->isVisible, c.opens);
    if (!c.opens) {
      // The cast checks the alert's type, so an ordinary alert carrying the same words would not
      // pass for the lock notice.
      auto notice = std::dynamic_pointer_cast<overlay_alert_shoplocked>(w.lastAlert());
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(notice->findText("EARN SOME FAME FIRST!"));
      EXPECT_EQ(ShopWorld::labels(*notice), std::vector<std::string>{"CONTINUE"});
      continue;
    }
    // The two runs bracket the chooser's delay: at 150 ms it must not be there yet, and at 250 ms
    // it must be, if the offer asks for it.
    w.run(150);
    EXPECT_EQ(w.chooser(), nullptr) << "not before 200 ms";
    w.run(100);
    EXPECT_EQ(w.chooser() != nullptr, c.chooser);
    // At 550 ms in all the slide-in is over. The intro callback has come exactly once, whether or
    // not a chooser opened on the way.
    w.run(300);
    EXPECT_EQ(w.inPlace, 1);
    EXPECT_DOUBLE_EQ(w.store->content()->y, 0);
  }
}

TEST(StreetCreditScreen, FreeCreditsPlayAVideoAtOnceOnKindleAndOnIOSBehindTheGateElseTheChooserDecides) {
  struct Case {
    const char* what;
    const char* platform;
    const char* model;
    // 0.5 stands behind the version gate and 9 past it. The gate matters only on iOS here: Android
    // behind it still gets the chooser.
    double liveVersion;
    bool service;
    std::vector<std::string> calls;  // what the network is asked at the press
    bool chooser;
  } cases[] = {
      {"no network", "Android", "Pixel", 9, false, {}, false},
      {"a Kindle Fire", "Android", "Kindle Fire", 9, true, {"video"}, false},
      {"iOS behind the gate", "iPhone OS", "iPhone", 0.5, true, {"video"}, false},
      {"iOS past the gate", "iPhone OS", "iPhone", 9, true, {}, true},
      {"Android behind the gate", "Android", "Pixel", 0.5, true, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreWorld w(c.platform);
    // The platform goes in twice, to the world and to the constants, so that both agree. The model
    // is given only here, and it is what sets the Kindle row apart from the other Android rows.
    w.hub.constants = FW_Constants::evaluate({c.platform, c.model, "dev", "device"}, {}, {});
    w.hub.currentLiveVersion = c.liveVersion;
    // Without the service object a press must do nothing at all: no call, and no chooser offering
    // what could not be delivered.
    if (!c.service) w.hub.SSA.reset();
    // The screen opens with a false offer, so a chooser seen later can only come from the button.
    // Skipping the lock keeps the saved tutorial index out of this test.
    ASSERT_TRUE(w.store->show(false, true, "ZORBO"));
    w.run(400);
    // Forgets whatever the opening asked of the network, so the comparison below covers the press
    // alone.
    w.ssa->calls.clear();
    w.tapNode(*w.store->freeCreditButton()->normalImage());
    w.run(300);
    EXPECT_EQ(w.ssa->calls, c.calls);
    EXPECT_EQ(w.chooser() != nullptr, c.chooser);
  }
  // The chooser's buttons: the offer wall, a video, or nothing from its close button.
  struct Press {
    size_t button;
    std::vector<std::string> calls;
  } presses[] = {{0, {"offerwall"}}, {1, {"video"}}, {2, {}}};
  for (const auto& p : presses) {
    SCOPED_TRACE(p.button);
    StoreWorld w;
    ASSERT_TRUE(w.store->show(true, true, "ZORBO"));
    w.run(600);
    auto chooser = w.chooser();
    ASSERT_NE(chooser, nullptr);
    // Only two labels are expected although three buttons follow: the close button is counted
    // among the buttons but has no label.
    EXPECT_EQ(ShopWorld::labels(*chooser), (std::vector<std::string>{"DOWNLOAD AN APP", "WATCH A VIDEO"}));
    ASSERT_EQ(chooser->buttons().size(), 3u) << "two buttons and the close button";
    w.ssa->calls.clear();
    w.pressButton(*chooser, p.button);
    // The poll's own getOWCredits requests are filtered out, so the result does not depend on
    // whether a poll falls into this window.
    std::vector<std::string> asked;
    for (const auto& call : w.ssa->calls)
      if (call != "getOWCredits") asked.push_back(call);
    EXPECT_EQ(asked, p.calls);
  }
}

TEST(StreetCreditScreen, ThePollCreditsWhatTheNetworkReportedAndElseAsksForOfferWallCredits) {
  StoreWorld w;
  w.hub.saveFile.coins = 700;
  ASSERT_TRUE(w.store->show(false, true, "ZORBO"));
  // Just past the first poll, which comes about 3000 ms after the opening. The next run of 3000 ms
  // reaches the second poll and stops short of a third.
  w.run(3100);
  EXPECT_EQ(w.ssa->count("getOWCredits"), 1) << "nothing reported: offer-wall credits asked for";
  EXPECT_EQ(w.lastAlert(), nullptr);
  // Taken after the first poll, so the write counted later belongs to the credited amount.
  const size_t writes = w.writes();
  w.hub.videoRewards->rewardCredits = 1500;
  w.run(3000);
  // 700 + 1500 = 2200. The report is then set back to 0, without which the next poll would credit
  // the same 1500 again.
  EXPECT_EQ(w.hub.saveFile.coins, 2200);
  EXPECT_EQ(w.hub.videoRewards->rewardCredits, 0);
  ASSERT_EQ(w.writes(), writes + 1) << "credited and saved at once";
  EXPECT_EQ(w.written().coins, 2200);
  EXPECT_EQ(w.checked, 1);
  // The label groups thousands with a comma, while the alert below prints the plain number 1500.
  EXPECT_EQ(w.store->balance()->balanceText()->text(), "2,200");
  auto alert = std::dynamic_pointer_cast<overlay_alertWithCharPose>(w.lastAlert());
  ASSERT_NE(alert, nullptr);
  EXPECT_TRUE(alert->findText("Credits earned!"));
  EXPECT_TRUE(alert->findText("You got 1500 for completing an offer or watching a video"));
  EXPECT_EQ(w.ssa->count("getOWCredits"), 1) << "a poll that credits asks for nothing";
  // "MORE CREDITS" is the chooser again; "AWESOME" only closes.
  w.pressButton(*alert, 1);
  auto chooser = w.chooser();
  ASSERT_NE(chooser, nullptr);
  w.pressButton(*chooser, 2);  // its close button
  // The poll stops with the screen.
  w.back();
  w.run(300);
  // Counted once the screen has closed. The 6100 ms that follow would hold two poll periods, so a
  // timer left running would raise the count.
  const int asked = w.ssa->count("getOWCredits");
  w.run(6100);
  EXPECT_EQ(w.ssa->count("getOWCredits"), asked);
}

TEST(StreetCreditScreen, ThePollNeverLetsTheBalanceGoBelowZeroNorWrap) {
  struct Case {
    const char* what;
    // A report of -50 leaves 100 at 100, not 50. For the other row, adding 1000 to a balance 10
    // below the maximum would overflow a signed 64-bit integer, so the sum stops at the maximum.
    int64_t coins, reported, after;
  } cases[] = {
      {"a negative report", 100, -50, 100},
      {"more than the balance can hold", std::numeric_limits<int64_t>::max() - 10, 1000,
       std::numeric_limits<int64_t>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreWorld w;
    w.hub.saveFile.coins = c.coins;
    w.hub.videoRewards->rewardCredits = c.reported;
    ASSERT_TRUE(w.store->show(false, true, "ZORBO"));
    w.run(3100);
    EXPECT_EQ(w.hub.saveFile.coins, c.after);
    // The report is used up even when little or none of it could be credited, so it does not come
    // back at the next poll.
    EXPECT_EQ(w.hub.videoRewards->rewardCredits, 0);
  }
}

TEST(StreetCreditScreen, BackDuringTheSlideInClosesAndTheNoNetworkPollAsksNobody) {
  StoreWorld w;
  w.hub.SSA.reset();
  ASSERT_TRUE(w.store->show(false, true, "ZORBO"));
  // Late in the slide-in, once Back has come onto the screen where a finger can reach it.
  w.frames(8);
  // A negative y means the content is still above its resting place at 0, so the tap really lands
  // in the middle of the transition.
  ASSERT_LT(w.store->content()->y, 0) << "still sliding in";
  // The picture's top edge is below the top of the screen, so the whole height of Back has arrived
  // and the tap can hit it.
  ASSERT_GT(w.store->backButton()->normalImage()->contentBounds().yMin, 0);
  w.back();
  w.run(500);
  // One press gives one report of the button and one close, even though the slide-in was cut
  // short.
  EXPECT_EQ(w.backPressed, 1);
  EXPECT_EQ(w.closed, 1);
  EXPECT_FALSE(w.store->isVisible);
  EXPECT_TRUE(w.store->backButton()->IsEnabled()) << "enabled again for the next opening";
  EXPECT_EQ(w.touchesBehind, 0);
}

// ---- The shop tutorial ----------------------------------------------------------------

TEST(ShopTutorial, CaptionsThenTheGiftThenTheRevealOnTheClockAndBackOnlyAtTheClosingPrompt) {
  StoreWorld w("Android", "SANTA");
  auto& career = w.hub.saveFile.charProgressData["SANTA"];
  // Opponent 2 is the match being fought and the tutorial index starts at 1, one behind it, so the
  // grant has something to raise.
  career.lastOpponent = 2;
  w.hub.saveFile.lastTutorialIndex = 1;
  w.hub.saveFile.coins = 5000;
  // Three different starting counts, 0, 4 and 1, have to become 1, 5 and 2. A grant that overwrote
  // the counts instead of adding to them would fail.
  w.hub.saveFile.setWeaponCount(1, 0);
  w.hub.saveFile.setWeaponCount(2, 4);
  w.hub.saveFile.setWeaponCount(6, 1);
  // Copied as a number, because career refers into the live record and changes with the grant.
  const int lives = career.lives;
  const auto& gift = FW_Constants::CARD_DETAIL().back();
  ASSERT_TRUE(w.store->show(false, true, "SANTA", true));
  const int64_t start = w.now();
  EXPECT_TRUE(w.store->locked());

  // Every frame: when each caption first shows, when the gift lands, what the reveal does.
  std::vector<std::pair<std::string, int64_t>> shown;
  int64_t grantedAt = -1, closedAt = -1;
  std::map<std::string, int64_t> itemAt;
  // Read after show, so a write made while opening would not be mistaken for the grant.
  size_t writesBefore = w.writes();
  bool backTried = false;
  // Runs for 600 ms after the closing prompt. The 16000 ms limit ends the loop if the prompt never
  // comes, and the checks below then fail instead of hanging.
  while (w.now() - start < 16000 && (closedAt < 0 || w.now() - start < closedAt + 600)) {
    w.frames();
    const int64_t t = w.now() - start;
    const std::string c = w.caption();
    // Adds an entry only when the text differs from the last one recorded. The empty gaps between
    // captions are skipped, so a caption counts once however many frames it lasts.
    if (!c.empty() && (shown.empty() || shown.back().first != c)) shown.push_back({c, t});
    // The first write after the opening is taken as the moment of the grant.
    if (grantedAt < 0 && w.writes() > writesBefore) grantedAt = t;
    // The alpha threshold of 0.05 passes over an item that is set up but still transparent. Only
    // the first time is kept for each name.
    for (const auto& item : w.store->giftCard().items)
      if (item.group->isVisible && item.group->alpha > 0.05 && !itemAt.count(item.group->name)) itemAt[item.group->name] = t;
    if (grantedAt > 0 && t > grantedAt + 500 && !backTried) {
      backTried = true;
      w.back();  // ignored during the reveal
      EXPECT_EQ(w.backPressed, 0);
    }
    // Keeps the first frame on which Back is allowed, which ends the reveal.
    if (w.store->readyToBack() && closedAt < 0) closedAt = t;
  }
  ASSERT_EQ(shown.size(), 4u) << "three captions and the closing prompt";
  const auto& captions = overlay_coin_store::captions();
  // The captions follow each other 2310 ms apart: 300 + 2310 = 2610, and 2610 + 2310 = 4920. Each
  // may show late by up to 34 ms, since time is read once per frame, but never early.
  const int64_t expected[] = {300, 2610, 4920};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i].first, captions[i][0].value);
    EXPECT_GE(shown[i].second, expected[i]);
    EXPECT_LE(shown[i].second, expected[i] + 34) << "within the frame";
  }
  EXPECT_EQ(shown[3].first, "Let's get back to the game  try your new weapons!") << "with the Back picture between";
  // The grant at 6930 ms, in one write, with exact counts.
  EXPECT_GE(grantedAt, 6930);
  EXPECT_LE(grantedAt, 6930 + 34);
  // Weapons, credits, lives and the tutorial index share this one write, so a saved record holds
  // either the whole gift or none of it.
  EXPECT_EQ(w.writes(), writesBefore + 1);
  const auto saved = w.written();
  EXPECT_EQ(saved.weaponCount(1), 1);
  EXPECT_EQ(saved.weaponCount(2), 5);
  EXPECT_EQ(saved.weaponCount(6), 2);
  EXPECT_EQ(saved.coins, 5000 + gift.STREET_CRED);
  EXPECT_EQ(saved.charProgressData.at("SANTA").lives, lives + gift.BONUS[2]);
  EXPECT_EQ(saved.lastTutorialIndex, 2) << "raised to the match being fought";
  // Pins the table's own values, since the sums above would follow any change in it. 5000 + 200000
  // also gives the 205,000 read from the balance below.
  EXPECT_EQ(gift.STREET_CRED, 200000);
  EXPECT_EQ(gift.BONUS[2], 3);
  // The reveal: items at 2400, 3400, 4400 ms from its start; it closes itself near 7200 ms.
  ASSERT_EQ(itemAt.size(), 3u);
  const int64_t reveal = grantedAt;
  const int64_t itemTimes[] = {2400, 3400, 4400};
  size_t i = 0;
  for (const auto& name : {"item 1", "item 2", "item 6"}) {
    ASSERT_TRUE(itemAt.count(name)) << name;
    // The 70 ms allow for frame steps and for the time an item needs to fade in past the alpha
    // threshold.
    EXPECT_NEAR(double(itemAt[name] - reveal), double(itemTimes[i++]), 70) << name;
  }
  // It closes itself at 7200 ms: the card flies into the balance for 200 ms, then the prompt.
  EXPECT_NEAR(double(closedAt - reveal), 7200 + 200, 150);
  EXPECT_FALSE(w.store->giftCard().card->alpha > 0) << "the card is hidden again at rest";
  EXPECT_DOUBLE_EQ(w.store->giftCard().card->xScale, 0.35);
  EXPECT_EQ(w.store->balance()->balanceText()->text(), "205,000");
  EXPECT_GT(w.rt->transitions().activeCount("tutorialButton"), 0u) << "Back pulses";
  // Back now closes the screen.
  w.run(300);
  w.back();
  w.run(400);
  EXPECT_EQ(w.backPressed, 1);
  EXPECT_EQ(w.closed, 1);
  EXPECT_EQ(w.rt->transitions().activeCount("tutorialButton"), 0u);
  // A pulse cut off halfway would leave the button enlarged, so closing has to restore its scale
  // as well as cancel the transition.
  EXPECT_EQ(w.store->backButton()->xScale, 1);
  EXPECT_EQ(w.store->banner(), nullptr) << "the banner goes with the screen";
}

// A gift the record refuses (its weapons are not in the catalogue) is not shown as given: no
// card, nothing written, and the closing prompt still leads back.
TEST(ShopTutorial, ARefusedGiftShowsNoCardAndStillLeadsBack) {
  StoreWorld w("Android", "SANTA");
  w.hub.saveFile.charProgressData["SANTA"].lastOpponent = 2;
  w.hub.saveFile.lastTutorialIndex = 1;
  w.hub.saveFile.coins = 5000;
  // Only weapon 1 is known now. One unknown weapon refuses the whole gift: credits, lives and the
  // tutorial index stay back along with the weapons.
  w.hub.platform.roster.weaponCount = 1;  // the bat and the grenade are unknown
  const size_t writes = w.writes();
  ASSERT_TRUE(w.store->show(false, true, "SANTA", true));
  // Past the grant time of 6930 ms, so the refusal has happened. Without a reveal the prompt is
  // due at once, not some 7400 ms later.
  w.run(8000);
  EXPECT_EQ(w.writes(), writes);
  EXPECT_EQ(w.hub.saveFile.coins, 5000);
  EXPECT_EQ(w.hub.saveFile.lastTutorialIndex, 1);
  EXPECT_TRUE(w.store->giftCard().items.empty()) << "no reveal of what was not given";
  EXPECT_FALSE(w.store->giftCard().card->alpha > 0);
  EXPECT_EQ(w.store->balance()->balanceText()->text(), "5,000");
  ASSERT_TRUE(w.store->readyToBack());
  w.back();
  w.run(400);
  EXPECT_EQ(w.closed, 1);
}

TEST(ShopTutorial, ASkipAt4000msLaysEverythingOutAtOnceAndOnlyThePlayerClosesTheCard) {
  StoreWorld w("Android", "SANTA");
  w.hub.saveFile.lastTutorialIndex = 1;
  ASSERT_TRUE(w.store->show(false, true, "SANTA", true));
  // Stops at the grant time and then goes on frame by frame, so the reveal's start is caught to
  // within one frame.
  w.run(6930);
  while (!w.store->revealPlaying()) w.frames();
  const int64_t reveal = w.now();
  while (w.now() - reveal < 4000) w.frames();
  const auto& card = w.store->giftCard();
  ASSERT_NE(card.close, nullptr) << "the close button is there from 3800 ms";
  w.tapNode(*card.close->normalImage());
  // The handler runs only after the press has been shown and has settled. The 20 ms on top leave
  // room for the last frame.
  w.run(FW_pressTimings(true).shownMs + FW_pressTimings(true).settleMs + 20);  // the button's press
  EXPECT_FALSE(w.store->revealPlaying());
  ASSERT_EQ(card.items.size(), 3u);
  for (const auto& item : card.items) {
    EXPECT_TRUE(item.group->isVisible);
    EXPECT_DOUBLE_EQ(item.group->alpha, 1);
    EXPECT_DOUBLE_EQ(item.group->xScale, 0.7);
    EXPECT_FALSE(item.name->isVisible);
    EXPECT_EQ(item.countText->text(), "1");
  }
  // Laid out from the card's lower right (120 in, so the last count stays on the face) leftwards, 100 apart.
  const double w2 = card.face->width() / 2, h2 = card.face->height() / 2;
  EXPECT_DOUBLE_EQ(card.items[0].group->x, w2 - 120);
  EXPECT_DOUBLE_EQ(card.items[1].group->x, w2 - 220);
  EXPECT_DOUBLE_EQ(card.items[2].group->x, w2 - 320);
  for (const auto& item : card.items) EXPECT_DOUBLE_EQ(item.group->y, h2 - 70);
  ASSERT_NE(card.lives, nullptr);
  EXPECT_DOUBLE_EQ(card.lives->alpha, 1);
  EXPECT_DOUBLE_EQ(card.stamp->alpha, 1);
  // No automatic close follows.
  w.run(6000);
  EXPECT_FALSE(w.store->readyToBack());
  EXPECT_DOUBLE_EQ(card.card->alpha, 1);
  // The next press closes it.
  w.tapNode(*card.close->normalImage());
  w.run(400);
  EXPECT_TRUE(w.store->readyToBack());
  EXPECT_DOUBLE_EQ(w.store->giftCard().card->alpha, 0);
  EXPECT_TRUE(w.store->giftCard().items.empty());
}

TEST(ShopTutorial, TheRevealGroupsRepeatsCommonFirstAndRowsUpWhenAFullRowIsLaidOut) {
  StoreWorld w;
  ASSERT_TRUE(w.store->show(false, true, "ZORBO"));
  w.run(400);
  // Two bats, a bottle; then premium ones, one of them twice; eight in all, so a row change.
  w.store->OnStreetCredTransactionSuccess({2, 1, 2}, {59, 35, 59, 8, 12, 13, 14}, 2, 1000);
  // A reference to the screen's own list, so the positions read after the skip are the current
  // ones.
  const auto& items = w.store->giftCard().items;
  std::vector<std::pair<int, int>> got;
  for (const auto& i : items) got.push_back({i.id, i.count});
  // Groups keep the order in which an id first appears, the first list before the second. The two
  // 59s merge although 35 stands between them, so ten ids make eight groups.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}, {59, 2}, {35, 1}, {8, 1}, {12, 1}, {13, 1}, {14, 1}}));
  w.run(3800);
  w.tapNode(*w.store->giftCard().close->normalImage());
  w.run(150);
  const double w2 = w.store->giftCard().face->width() / 2, h2 = w.store->giftCard().face->height() / 2;
  std::vector<std::pair<double, double>> at;
  for (const auto& i : items) at.push_back({i.group->x, i.group->y});
  // x0 = w/2 - 120 leftwards by 100 while right of the card's left edge; then one row up.
  for (size_t k = 0; k + 1 < at.size(); ++k) {
    // Seven items fit in the first row, the last of them at w2 - 720. The eighth would stand at w2
    // - 820, past the left edge, so it moves up by 110 and starts again at the right.
    EXPECT_DOUBLE_EQ(at[k].first, w2 - 120 - 100 * double(k)) << k;
    EXPECT_DOUBLE_EQ(at[k].second, h2 - 70) << k;
  }
  EXPECT_DOUBLE_EQ(at.back().first, w2 - 120) << "the row change restarts the column";
  EXPECT_DOUBLE_EQ(at.back().second, h2 - 70 - 110);
}
