// The stage screen: when ADVANCE is offered and what it buys, QUICK EQUIP with and without
// its alert, the not-enough alert by the live-version gate, the purchase flash, Back and
// FIGHT, both owners' shows, and clean.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/weapon_data.h"
#include "overlay_alert_freecredit.h"
#include "online/overlay_supportyourcharacter.h"
#include "overlay_alert_quickequip.h"
#include "stage_fixture.h"
#include "support/log_capture.h"

namespace {

// The rival whose belt count makes ADVANCE appear or not. StageWorld::career() looks fighters up
// with at(), so the record must already hold an entry for this one or the test throws.
const std::string kOther = "GRANT HOLLIS";

// A weapon without the isGlobal flag counts as the fighter's own. The FRAME_INDEX values returned
// serve as weapon ids for weaponCount().
std::vector<int> ownWeapons(const std::string& id) {
  std::vector<int> out;
  for (const auto* w : weapon_data::getWeaponsForChar(id))
    if (!w->isGlobal.value_or(false)) out.push_back(w->FRAME_INDEX);
  return out;
}

// Labels are taken by position: in the alerts read here 0 is the title and 1 the message. The
// index isn't checked, so assert that the alert exists first.
std::string alertText(const AlertSkeleton& a, size_t label) { return a.labels()[label]->text()->text(); }

// The layout rules of the whole screen: its panels, an alert's panel when one is open, and the
// pictures sized for wider screens that spill past the edges on purpose.
testsupport::LayoutRules screenRules(const StageWorld& w, const AlertSkeleton* alert = nullptr) {
  testsupport::LayoutRules r;
  // Under an alert only its panel counts (the screen's smaller panels would claim its texts).
  if (alert) r.panels = {alert->panel().get()};
  else r.panelNames = {"stage_container_*", "button_QuickEquip.png"};
  r.ignore = {w.screen->header()->child(0).get()};
  // The background can be absent, so it is tested before use; when the screen opens from the fight
  // scene there is one, to hide the fight.
  if (w.screen->background()) r.ignore.push_back(w.screen->background().get());
  r.panelInset = 0;
  return r;
}

}  // namespace

// Two conditions must hold together: fewer than three belts, and fewer than the best of the other
// fighters. 3 against 5 fails the first, 2 against 2 the second, 4 against 1 both, while 2 against
// 5 passes.
TEST(StageScreen, AdvanceIsOfferedOnlyBelowTheMostBeltsOfAnyFighterUpToThree) {
  struct Case {
    const char* what;
    int mine, highestElsewhere;
    bool offered;
  } cases[] = {
      {"no belts anywhere", 0, 0, false}, {"one belt against a best of two", 1, 2, true},
      {"three belts", 3, 5, false},       {"two belts against a best of five", 2, 5, true},
      {"level with the best", 2, 2, false}, {"the best", 4, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, with the belts set before open(), because the screen decides on
    // ADVANCE when it is shown.
    StageWorld w;
    w.career().endingTotal = c.mine;
    w.career(kOther).endingTotal = c.highestElsewhere;
    w.open(true);
    EXPECT_EQ(w.screen->advanceButton() != nullptr, c.offered);
    // The price goes with the button: it reads 0 whenever ADVANCE isn't offered.
    EXPECT_EQ(w.screen->advancePrice(), c.offered ? FW_Constants::PRICE_TO_SKIP_A_BELT : 0);
    if (c.offered) {
      auto label = w.screen->advanceButton()->labelText();
      EXPECT_EQ(label->text(), "ADVANCE");
      EXPECT_GT(w.screen->advanceButton()->x, w.screen->strip()->contentBounds().xMax) << "right of the strip";
    }
  }
}

// The belt bought is the one after those held, and the level named is one further on. At 2 belts
// the purchase is gold and the next level gold again, written x2. There is no case for 3 belts,
// where ADVANCE is no longer offered.
TEST(StageScreen, AdvanceTextsNameTheBeltBoughtAndTheNext) {
  struct Case {
    int belts;
    const char* message;
    const char* stay;
  } cases[] = {
      {0, "Buy the BRONZE BELT and skip to SILVER BELT level difficulty for 100,000 street credits.", "STAY BRONZE"},
      {1, "Buy the SILVER BELT and skip to GOLD BELT level difficulty for 100,000 street credits.", "STAY SILVER"},
      {2, "Buy the GOLD BELT and skip to GOLD BELT x2 level difficulty for 100,000 street credits.", "STAY GOLD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.belts);
    StageWorld w;
    w.career().endingTotal = c.belts;
    // Three belts elsewhere keep ADVANCE on offer for all the cases, 0 to 2.
    w.career(kOther).endingTotal = 3;
    w.open(true);
    ASSERT_TRUE(w.screen->advanceButton());
    const int clicks = w.clicks();
    w.press(w.screen->advanceButton());
    EXPECT_EQ(w.clicks() - clicks, 1);
    auto a = w.alert();
    ASSERT_TRUE(a);
    EXPECT_EQ(alertText(*a, 0), "Advance Level");
    EXPECT_EQ(alertText(*a, 1), c.message);
    // The order matters as well as the texts: BUY is the second button, and the flash test below
    // presses it by that index.
    EXPECT_EQ(w.alertLabels(), (std::vector<std::string>{c.stay, "BUY"}));
    EXPECT_EQ(a->parent(), w.screen.get()) << "on top of the screen";
    // The alert pops in; its layout is measured once it has reached full size.
    w.run(400);
    EXPECT_TRUE(testsupport::layoutFits(*w.root, screenRules(w, a.get())));
    w.pressAlert(c.stay);
    EXPECT_EQ(w.career().endingTotal, c.belts) << "staying buys nothing";
    EXPECT_TRUE(w.saves->mainWrites.empty());
  }
}

TEST(StageScreen, AdvanceAtMatchFiveBuysTheBeltInOneWrite) {
  StageWorld w;
  auto& r = w.hub.saveFile;
  // Exactly the price, so the purchase must accept equality and leave 0.
  r.coins = FW_Constants::PRICE_TO_SKIP_A_BELT;
  // One belt elsewhere puts ADVANCE on offer at 0 belts and takes it away at 1, so the same
  // purchase shows both sides of the rule.
  w.career(kOther).endingTotal = 1;
  auto& me = w.career();
  me.lastOpponent = 5;
  me.winTotal = 4;
  // The checkpoint and the share flag get values a new belt run doesn't have, so that their reset
  // by the purchase can be seen.
  me.checkPoint = 3;
  me.firstShare = true;
  // A copy, because me refers to the live record and its ladder is replaced by the purchase.
  const auto oldLadder = me.opponentList;
  w.hub.playerName = "Puncher";
  w.hub.playerID = "player-7";
  w.open(true);
  ASSERT_TRUE(w.screen->advanceButton());
  EXPECT_FALSE(w.screen->ribbons()->numChildren()) << "no belts, no ribbons";
  w.press(w.screen->advanceButton());
  w.pressAlert("BUY");

  EXPECT_EQ(me.endingTotal, 1);
  // Four medals from matches 1 to 4 plus the eight skipped make the full twelve, as if the belt
  // had been won by fighting.
  EXPECT_EQ(me.winTotal, 12) << "eight medals, matches 5 to 12";
  EXPECT_EQ(me.lastOpponent, 1);
  EXPECT_EQ(me.checkPoint, 0);
  EXPECT_FALSE(me.firstShare);
  ASSERT_EQ(me.opponentList.size(), 12u);
  EXPECT_EQ(me.opponentList.back(), "ZOV I DIVEVID");
  EXPECT_NE(me.opponentList, oldLadder) << "a new ladder";
  EXPECT_EQ(r.coins, 0);
  // With two writes, a game ended between them could leave the price paid and no belt, or the
  // reverse.
  ASSERT_EQ(w.saves->mainWrites.size(), 1u) << "the price and the belt in one write";
  const auto saved = w.written();
  EXPECT_EQ(saved.coins, 0);
  EXPECT_EQ(saved.charProgressData.at(StageWorld::kWho).endingTotal, 1);
  EXPECT_EQ(saved.charProgressData.at(StageWorld::kWho).opponentList, me.opponentList);
  EXPECT_EQ(w.skips, 1);

  // The screen follows: ribbons, the ladder at its first match without animation, no ADVANCE
  // (one belt is now the most of any fighter).
  EXPECT_EQ(w.screen->ribbons()->numChildren(), 2u);
  EXPECT_EQ(w.screen->ribbons()->child(0)->name, "banner_top_Bronze_small.png");
  // Slots are counted from 1 here, while slots() is an array from 0: marked slot 1 is slots()[0].
  EXPECT_EQ(w.screen->ladder()->markedSlot(), 1);
  EXPECT_EQ(w.screen->ladder()->slots()[0].state, overlay_stage_opponent_list::SlotState::Next);
  EXPECT_EQ(w.screen->ladder()->beltIndex(), 2);
  EXPECT_FALSE(w.screen->advanceButton());
  // The web board hears the new standing.
  w.http.poll();
  // One purchase sends one request. ASSERT, since the next line reads the first element.
  ASSERT_EQ(w.http.sent().size(), 1u);
  const auto& sent = w.http.sent()[0].request;
  EXPECT_NE(sent.url.find("score/"), std::string::npos);
  for (const char* field : {"\"user_id\":\"player-7\"", "\"belts\":1", "\"medals\":12", "\"score\":0"})
    EXPECT_NE(sent.body.find(field), std::string::npos) << field << " in " << sent.body;
}

// ADVANCE is still offered to a player who can't pay, as the offer goes by belts alone; the money
// is checked when BUY is pressed, and then nothing may change in memory, in the file or on the web
// board.
TEST(StageScreen, AdvanceOneCreditShortChangesNothing) {
  StageWorld w;
  w.hub.saveFile.coins = FW_Constants::PRICE_TO_SKIP_A_BELT - 1;
  w.career(kOther).endingTotal = 1;
  w.career().lastOpponent = 5;
  const auto before = w.career().opponentList;
  w.open(true);
  w.press(w.screen->advanceButton());
  w.pressAlert("BUY");
  EXPECT_EQ(w.career().endingTotal, 0);
  EXPECT_EQ(w.career().lastOpponent, 5);
  EXPECT_EQ(w.career().opponentList, before);
  EXPECT_EQ(w.hub.saveFile.coins, FW_Constants::PRICE_TO_SKIP_A_BELT - 1);
  EXPECT_TRUE(w.saves->mainWrites.empty());
  EXPECT_EQ(w.skips, 0);
  // pressAlert has let the first alert close, so the newest one is now the refusal.
  ASSERT_TRUE(w.alert());
  EXPECT_EQ(alertText(*w.alert(), 0), "Not enough Street Credits");
  EXPECT_TRUE(w.http.sent().empty());
}

TEST(StageScreen, QuickEquipAtTheExactPriceBuysThreeOwnWeaponsInOneWrite) {
  StageWorld w;
  auto& r = w.hub.saveFile;
  r.coins = overlay_stage::kQuickEquipPrice;
  const auto own = ownWeapons(StageWorld::kWho);
  // The count the alert's text promises. Fail here if the weapon data changes, before the later
  // checks become confusing.
  ASSERT_EQ(own.size(), 3u);
  std::map<int, int64_t> before;
  // Counts for all weapons, not just the three, so that a purchase that also touches a stranger's
  // weapon is caught. Ids run from 1 up to and including the size.
  for (int id = 1; id <= int(weapon_data::WEAPONS().size()); ++id) before[id] = r.weaponCount(id);
  w.open(true);
  w.pressQuickEquip();
  auto ask = std::dynamic_pointer_cast<overlay_alert_quickequip>(w.alert());
  ASSERT_TRUE(ask) << "the alert asks first";
  EXPECT_TRUE(ask->findText("Quick Equip"));
  EXPECT_TRUE(ask->findText("Get 3 Premium Weapons for 120,000 Street Credits Instantly. Suit up or Shut up"));
  ASSERT_TRUE(ask->avatar()) << "with the fighter's avatar";
  // The box is tapped by its coordinates, so the alert has to finish popping in before they are
  // read.
  w.run(400);
  w.tap(float((ask->box()->contentBounds().xMin + ask->box()->contentBounds().xMax) / 2),
        float((ask->box()->contentBounds().yMin + ask->box()->contentBounds().yMax) / 2));
  w.frames();
  w.pressAlert("GET WEAPONS");

  EXPECT_EQ(r.coins, 0);
  for (int id = 1; id <= int(weapon_data::WEAPONS().size()); ++id) {
    const bool mine = std::find(own.begin(), own.end(), id) != own.end();
    EXPECT_EQ(r.weaponCount(id), before[id] + (mine ? 1 : 0)) << "weapon " << id;
  }
  // The tick was made before the purchase, so a count of one also shows that ticking the box
  // writes nothing by itself.
  ASSERT_EQ(w.saves->mainWrites.size(), 1u);
  const auto saved = w.written();
  EXPECT_EQ(saved.coins, 0);
  for (int id : own) EXPECT_EQ(saved.weaponCount(id), before[id] + 1);
  EXPECT_EQ(w.equips, 1);
  auto prize = std::dynamic_pointer_cast<overlay_alert_freeprize>(w.alert());
  ASSERT_TRUE(prize) << "SUITED UP!";
  EXPECT_TRUE(prize->findText("SUITED UP!"));
  ASSERT_EQ(prize->rows().size(), 1u);
  EXPECT_EQ(prize->rows()[0].size(), 3u);
  EXPECT_EQ(w.alertLabels(), std::vector<std::string>{"OK"});
  EXPECT_FALSE(r.showQuickEquipAlert) << "the box was ticked";
  w.pressAlert("OK");

  // Ticked away: the next QUICK EQUIP buys at once.
  r.coins = overlay_stage::kQuickEquipPrice + 5;
  // The controls ignore presses during the 350 ms purchase flash; this wait is longer, so the next
  // press counts.
  w.run(400);
  w.pressQuickEquip();
  EXPECT_EQ(r.coins, 5);
  // An alert may well be open, the one with the prize, so its type is tested and not whether there
  // is one.
  EXPECT_FALSE(std::dynamic_pointer_cast<overlay_alert_quickequip>(w.alert()));
  EXPECT_EQ(w.equips, 2);
  EXPECT_EQ(w.saves->mainWrites.size(), 2u);
}

// The refusal alert has BUY alone while the gate is closed and FREE in front of it once open. The
// cases use live versions 0.5 and 2.0, on either side of the 1.1 the fixture gives its API client.
TEST(StageScreen, OneCreditShortTheNotEnoughAlertFollowsTheGate) {
  struct Case {
    const char* what;
    double liveVersion;
    std::vector<std::string> labels;
    std::string press;
    bool isFree;
  } cases[] = {
      {"gate closed", 0.5, {"BUY STREET CRED"}, "BUY STREET CRED", false},
      {"gate open, free", 2.0, {"FREE STREET CRED", "BUY STREET CRED"}, "FREE STREET CRED", true},
      {"gate open, buy", 2.0, {"FREE STREET CRED", "BUY STREET CRED"}, "BUY STREET CRED", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StageWorld w;
    w.hub.currentLiveVersion = c.liveVersion;
    w.hub.saveFile.coins = overlay_stage::kQuickEquipPrice - 1;
    // Without the asking alert, QUICK EQUIP goes straight to the money check, so the first alert
    // to appear is the refusal.
    w.hub.saveFile.showQuickEquipAlert = false;
    const auto weapons = w.hub.saveFile.weapondata;
    w.open(true);
    w.pressQuickEquip();
    ASSERT_TRUE(w.alert());
    EXPECT_EQ(alertText(*w.alert(), 0), "Not enough Street Credits");
    EXPECT_EQ(alertText(*w.alert(), 1), "Do you want more street cred?");
    EXPECT_EQ(w.alertLabels(), c.labels);
    EXPECT_TRUE(w.noCred.empty()) << "the alert reports only once it has closed";
    w.pressAlert(c.press);
    // One report with the right flag: true for FREE, false for BUY. Comparing the whole vector
    // also catches a callback that runs twice.
    EXPECT_EQ(w.noCred, std::vector<bool>{c.isFree});
    EXPECT_EQ(w.hub.saveFile.coins, overlay_stage::kQuickEquipPrice - 1);
    EXPECT_EQ(w.hub.saveFile.weapondata, weapons);
    EXPECT_TRUE(w.saves->mainWrites.empty());
    EXPECT_EQ(w.equips, 0);
  }
}

TEST(StageScreen, APurchaseFlashesForThreeHundredFiftyMillisecondsAndTheControlsWait) {
  StageWorld w;
  // Enough money for several purchases, so a control that wrongly worked during the flash would
  // show up as a change in coins.
  w.hub.saveFile.coins = 10 * overlay_stage::kQuickEquipPrice;
  w.hub.saveFile.showQuickEquipAlert = false;
  // Two belts elsewhere keep ADVANCE on offer after one has been bought (1 is still below 2), so
  // it can be tapped during the flash as well.
  w.career(kOther).endingTotal = 2;
  w.open(true);
  auto fightSounds = [&] {
    int n = 0;
    // Counts recorded calls that begin with "start" and name the sound file, so other calls on the
    // same sound are left out. The condition adds 1 or 0.
    for (const auto& c : w.rec->calls()) n += c.find("Fight_btn.mp3") != std::string::npos && c.rfind("start", 0) == 0;
    return n;
  };
  const int sounds = fightSounds();
  // ADVANCE bought: the flash starts as its alert leaves, and nothing covers the screen.
  w.press(w.screen->advanceButton());
  w.run(400);
  // pressAlert isn't used here: it runs 150 ms after the tap and 500 ms more, and the 350 ms flash
  // would be over before it could be examined.
  auto buy = w.alert()->buttons()[1]->normalImage()->contentBounds();
  w.tap(float((buy.xMin + buy.xMax) / 2), float((buy.yMin + buy.yMax) / 2));
  // Steps in small bites until the purchase is reported, so the time taken just below is close to
  // the start of the flash. The limit of 60 keeps a purchase that never comes from hanging the
  // test.
  for (int i = 0; i < 60 && !w.skips; ++i) w.frames();
  ASSERT_EQ(w.skips, 1);
  const int64_t start = w.now();
  ASSERT_TRUE(w.screen->busy());
  ASSERT_TRUE(w.screen->flash());
  EXPECT_EQ(fightSounds() - sounds, 1);
  EXPECT_DOUBLE_EQ(w.screen->flash()->alpha, 1);
  const int64_t coins = w.hub.saveFile.coins;
  // Every control ignores presses while it lasts.
  w.tap(float(w.screen->quickEquipButton()->x), float(w.screen->quickEquipButton()->y));
  w.tap(float(w.screen->fightButton()->x), float(w.screen->fightButton()->y));
  w.tap(float(w.screen->backButton()->x), float(w.screen->backButton()->y));
  if (w.screen->advanceButton()) w.tap(float(w.screen->advanceButton()->x), float(w.screen->advanceButton()->y));
  // More than the 100 ms a picture button takes to report, yet short enough for the flash still to
  // be on.
  w.run(130);  // the picture buttons would have reported by now
  EXPECT_EQ(w.hub.saveFile.coins, coins);
  EXPECT_EQ(w.fights, 0);
  EXPECT_EQ(w.closed, 0);
  EXPECT_TRUE(w.screen->openAlerts().empty());
  EXPECT_TRUE(w.screen->busy());
  EXPECT_LT(w.screen->flash()->alpha, 1) << "fading after 50 ms";
  // Runs just the rest, to 360 ms after the start: if 200 ms have gone by, 160 more. That is 10 ms
  // past the end of the flash.
  w.run(360 - (w.now() - start));
  EXPECT_FALSE(w.screen->busy());
  EXPECT_FALSE(w.screen->flash()) << "the white cover leaves";
  w.press(w.screen->fightButton());
  EXPECT_EQ(w.fights, 1);

  // Shown again in the middle of a flash, the screen starts afresh: no cover, not busy.
  w.screen->show(StageWorld::kWho);
  w.run(1200);
  w.tap(float(w.screen->quickEquipButton()->x), float(w.screen->quickEquipButton()->y));
  // A few frames and no longer run, so that show() below comes while the flash is still on.
  w.frames();
  ASSERT_TRUE(w.screen->busy());
  w.screen->show(StageWorld::kWho);
  EXPECT_FALSE(w.screen->busy());
  EXPECT_FALSE(w.screen->flash());
  // Well past the point where the interrupted flash would have ended, to show that nothing left
  // over from it disturbs the new show.
  w.run(1200);
  EXPECT_FALSE(w.screen->busy());
}

TEST(StageScreen, FightStartsTheMatchOnceAndRecordsTheFirstFight) {
  StageWorld w;
  w.open(true);
  w.press(w.screen->fightButton());
  EXPECT_EQ(w.fights, 1);
  // The flag is kept in the save record, which is why the second fight further down adds no
  // analytics event.
  EXPECT_EQ(w.hub.saveFile.ftu_clickFight, 1);
  ASSERT_EQ(w.analytics->events.size(), 1u);
  EXPECT_EQ(w.analytics->events[0].event_id, "ftue:clickFight");
  EXPECT_FALSE(w.analytics->events[0].area) << "first-use events carry no area";
  EXPECT_EQ(w.rt->transitions().activeCount(std::string(overlay_stage_opponent_list::kArrowTag)), 0u)
      << "the arrow stops";
  // Everything stays off until the next show.
  w.press(w.screen->fightButton());
  // Controls stay off after FIGHT so that a second press can't start another match or close the
  // screen under the one starting; show() turns them on again.
  w.press(w.screen->backButton());
  w.pressQuickEquip();
  EXPECT_EQ(w.fights, 1);
  EXPECT_EQ(w.closed, 0);
  EXPECT_TRUE(w.screen->openAlerts().empty());
  w.screen->show(StageWorld::kWho);
  w.run(1200);
  w.press(w.screen->fightButton());
  EXPECT_EQ(w.fights, 2);
  EXPECT_EQ(w.analytics->events.size(), 1u) << "the first fight is told once";
}

TEST(StageScreen, BackLeavesEveryControlOffUntilTheNextShow) {
  for (bool fromGameplay : {true, false}) {
    SCOPED_TRACE(fromGameplay ? "fight scene" : "menu");
    StageWorld w;
    // With money at hand and the asking alert off, a QUICK EQUIP that still worked would spend
    // coins at once.
    w.hub.saveFile.coins = 10 * overlay_stage::kQuickEquipPrice;
    w.hub.saveFile.showQuickEquipAlert = false;
    w.career(kOther).endingTotal = 1;
    w.open(fromGameplay);
    const int clicks = w.clicks();
    w.tapOn(*w.screen->backButton()->normalImage());
    EXPECT_EQ(w.clicks() - clicks, 1);
    EXPECT_FALSE(w.screen->backButton()->isVisible);
    // tapOn has already run 150 ms. The menu's exit animation takes longer than that, so its
    // onClose is still to come.
    EXPECT_EQ(w.closed, fromGameplay ? 1 : 0) << "the fight scene hears at once, the menu after the exit";
    // While the owner takes the screen away, nothing starts.
    const int64_t coins = w.hub.saveFile.coins;
    w.tap(float(w.screen->fightButton()->x), float(w.screen->fightButton()->y));
    w.tap(float(w.screen->quickEquipButton()->x), float(w.screen->quickEquipButton()->y));
    if (w.screen->advanceButton()) w.tap(float(w.screen->advanceButton()->x), float(w.screen->advanceButton()->y));
    w.run(400);
    // One in both cases: the menu has now been told, and the fight scene hasn't been told twice.
    EXPECT_EQ(w.closed, 1);
    EXPECT_EQ(w.fights, 0);
    EXPECT_EQ(w.hub.saveFile.coins, coins);
    EXPECT_TRUE(w.screen->openAlerts().empty());
    // The next show brings them back.
    w.screen->show(StageWorld::kWho);
    w.run(1200);
    EXPECT_TRUE(w.screen->backButton()->isVisible);
    w.press(w.screen->fightButton());
    EXPECT_EQ(w.fights, 1);
  }
}

TEST(StageScreen, FromTheMenuItComesInAndGoesOutAnimated) {
  StageWorld w;
  w.career().endingTotal = 2;
  // No settling time, so the starting positions can be checked before the entry animation moves
  // them. y grows downwards.
  w.open(false, false);
  auto& s = *w.screen;
  EXPECT_LT(s.header()->y, 0) << "above the top edge";
  EXPECT_GT(s.fightButton()->y, 640);
  EXPECT_GT(s.quickEquipButton()->y, 640);
  EXPECT_DOUBLE_EQ(s.ladder()->alpha, 0);
  EXPECT_DOUBLE_EQ(s.avatar()->alpha, 0);
  EXPECT_DOUBLE_EQ(s.avatar()->xScale, 0.8);
  EXPECT_FALSE(s.backButton()->isVisible);
  w.run(100);
  w.shoot("stage_menu_entry");
  w.run(150);
  // 250 ms since the show: the ladder is fully visible, and Back appears now and not earlier, so
  // the screen can't be left halfway through its entry.
  EXPECT_DOUBLE_EQ(s.ladder()->alpha, 1);
  EXPECT_TRUE(s.backButton()->isVisible) << "shown once the ladder has faded in";
  w.run(200);
  EXPECT_DOUBLE_EQ(s.header()->y, 0);
  EXPECT_DOUBLE_EQ(s.avatar()->xScale, 1);
  EXPECT_DOUBLE_EQ(s.ribbons()->child(0)->alpha, 1);
  EXPECT_EQ(s.ribbons()->child(0)->name, "banner_top_Silver_small.png");
  w.run(800);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, screenRules(w)));
  w.shoot("stage_menu_settled");

  s.hide();
  w.run(100);
  EXPECT_EQ(w.closed, 0);
  // The owner is told between 100 and 250 ms after hide(), once the pieces are back where the
  // entry began.
  w.run(150);
  EXPECT_EQ(w.closed, 1);
  EXPECT_GT(s.fightButton()->y, 640);
  EXPECT_LT(s.header()->y, 0);
  EXPECT_DOUBLE_EQ(s.avatar()->alpha, 0);
}

TEST(StageScreen, InTheFightSceneItShowsTheLastWinInPlace) {
  StageWorld w;
  // The next match is 5, so the one just won is 4: the marker starts there and moves to 5 while
  // the test runs.
  w.career().lastOpponent = 5;
  w.career().endingTotal = 1;
  w.open(true, false);
  auto& s = *w.screen;
  ASSERT_TRUE(s.background()) << "the menu background hides the fight";
  EXPECT_DOUBLE_EQ(s.header()->y, 0);
  EXPECT_DOUBLE_EQ(s.ladder()->alpha, 1);
  EXPECT_TRUE(s.backButton()->isVisible);
  EXPECT_EQ(s.ladder()->markedSlot(), 4) << "the marker starts on the match just won";
  w.run(500);
  w.shoot("stage_after_win_moving");
  // 1200 ms in all, the time open() allows for the after-win animation when it settles the screen
  // itself.
  w.run(700);
  EXPECT_EQ(s.ladder()->markedSlot(), 5);
  EXPECT_EQ(s.ladder()->slots()[3].state, overlay_stage_opponent_list::SlotState::Beaten);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, screenRules(w)));
  w.shoot("stage_after_win");
  // The fight hides it at the next match.
  s.CancelAnimation();
  EXPECT_EQ(w.rt->transitions().activeCount(std::string(overlay_stage_opponent_list::kArrowTag)), 0u);
}

TEST(StageScreen, CleanReachesTheOpenAlertAndStopsEverything) {
  StageWorld w;
  // Coins for several belts, so that a purchase surviving clean() would go through and be seen
  // below.
  w.hub.saveFile.coins = 5 * FW_Constants::PRICE_TO_SKIP_A_BELT;
  w.career(kOther).endingTotal = 1;
  w.open(true);
  w.press(w.screen->advanceButton());
  auto a = w.alert();
  ASSERT_TRUE(a);
  // Captures from here on, so the line searched for must come from the clean() that follows.
  testsupport::LogCapture log;
  w.screen->clean();
  // The test's own shared pointer keeps the alert alive, so it can still be asked after the screen
  // has let go of it.
  EXPECT_TRUE(a->cleaned());
  EXPECT_EQ(w.screen->parent(), nullptr);
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "overlay_stage: destroyed"), log.lines.end());
  w.run(1000);
  EXPECT_EQ(w.skips, 0);
  EXPECT_EQ(w.career().endingTotal, 0);
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u);
  // The fixture's destructor cleans the screen again, so a repeated call has to be allowed.
  w.screen->clean();  // twice is harmless
  w.tap(480, 400);
  w.frames();
  EXPECT_EQ(w.touchesBehind, 1) << "nothing of it takes touches any more";
}

TEST(StageScreen, ScreenshotsOfItsAlerts) {
  StageWorld w;
  // No coins, so GET WEAPONS leads to the refusal alert; the open gate below gives that alert both
  // its buttons for the picture.
  w.hub.saveFile.coins = 0;
  w.career(kOther).endingTotal = 1;
  w.hub.currentLiveVersion = 2.0;
  w.open(true);
  w.pressQuickEquip();
  w.run(400);
  w.shoot("stage_alert_quickequip");
  w.pressAlert("GET WEAPONS");
  w.run(400);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, screenRules(w, w.alert().get())));
  w.shoot("stage_alert_not_enough");
  w.pressAlert("BUY STREET CRED");
  w.press(w.screen->advanceButton());
  w.run(400);
  w.shoot("stage_alert_advance");
  w.pressAlert("STAY BRONZE");
  // The exact price with the asking alert off goes straight to the prize alert.
  w.hub.saveFile.coins = overlay_stage::kQuickEquipPrice;
  w.hub.saveFile.showQuickEquipAlert = false;
  w.pressQuickEquip();
  w.run(400);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, screenRules(w, w.alert().get())));
  w.shoot("stage_alert_suited_up");
}

TEST(StageScreen, TheSupportPopupComesOnceABeltRunBeforeTheFirstFight) {
  // A fighter without a biography (a roster member that is not selectable), given a career.
  std::string noBio;
  for (const auto& [id, bio] : character_data::CHAR_BIO())
    if (bio.empty()) noBio = id;
  ASSERT_FALSE(noBio.empty());
  struct Case {
    const char* what;
    bool sharesOn;
    bool firstShare;
    bool withBio;
    bool prompts;
  } cases[] = {
      {"shares on, a biography, not yet offered", true, false, true, true},
      {"no share network", false, false, true, false},
      {"already offered this belt run", true, true, true, false},
      {"no biography", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StageWorld w;
    w.hub.isAllShareHide = !c.sharesOn;
    const std::string who = c.withBio ? StageWorld::kWho : noBio;
    // Indexing creates the career if the fighter has none, which a roster member who can't be
    // selected may well lack.
    w.hub.saveFile.charProgressData[who].opponentList = someLadder(who);
    w.hub.saveFile.charProgressData[who].firstShare = c.firstShare;
    w.hub.saveFile.lastChar = who;
    w.open(true);
    // open() shows the fixture's own fighter, so the screen is shown a second time for the one
    // under test.
    w.screen->show(who);
    w.run(1200);
    w.press(w.screen->fightButton());
    EXPECT_EQ(bool(w.screen->supportPopup()), c.prompts);
    // The popup takes the place of the fight: FIGHT on the screen starts nothing until the popup
    // has been answered.
    EXPECT_EQ(w.fights, c.prompts ? 0 : 1);
    // Set by the offer, whatever the player then does: the first case goes from false to true, the
    // third stays true, the others stay false.
    EXPECT_EQ(w.hub.saveFile.charProgressData[who].firstShare, c.firstShare || c.prompts)
        << "set when the popup is offered, never otherwise";
    if (!c.prompts) continue;
    auto popup = w.screen->supportPopup();
    EXPECT_EQ(popup->parent(), w.screen.get()) << "on top of the screen";
    ASSERT_TRUE(popup->fightButton()) << "opened from the stage screen it has FIGHT";
    w.run(400);
    w.shoot("stage_support_popup");
    // The popup's FIGHT starts the fight at once, while the popup shrinks away.
    w.tapOn(*popup->fightButton()->normalImage());
    EXPECT_EQ(w.fights, 1);
    w.run(400);
    EXPECT_FALSE(w.screen->supportPopup()) << "cleaned once it has closed";
  }
}

TEST(StageScreen, ClosingTheSupportPopupReturnsToTheScreenAndTheNextFightAsksNoMore) {
  StageWorld w;
  w.hub.isAllShareHide = false;
  w.career(kOther).endingTotal = 1;  // ADVANCE offered
  w.open(true);
  w.press(w.screen->fightButton());
  auto popup = w.screen->supportPopup();
  ASSERT_TRUE(popup);
  w.run(400);
  w.tapOn(*popup->closeButton()->normalImage());
  w.run(400);
  EXPECT_FALSE(w.screen->supportPopup());
  EXPECT_EQ(w.fights, 0);
  // Every control under the popup works again, ADVANCE too.
  ASSERT_TRUE(w.screen->advanceButton());
  // The alert is left with STAY BRONZE, since buying the belt would clear firstShare and the popup
  // would be due again.
  w.press(w.screen->advanceButton());
  ASSERT_TRUE(w.alert()) << "ADVANCE opens its alert";
  w.pressAlert("STAY BRONZE");
  w.press(w.screen->fightButton());
  EXPECT_EQ(w.fights, 1) << "no second prompt";
  EXPECT_FALSE(w.screen->supportPopup());
}
