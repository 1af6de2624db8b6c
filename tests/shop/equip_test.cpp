// The equipment screen: the shop lock, its tabs, the starting view, weapon purchases with the
// not-enough prompt, the special move bought through the purchase object, and the tutorial
// step that asks for the street-credit button.
#include <gtest/gtest.h>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_INAPP.h"
#include "FW_Modules/FW_Main.h"
#include "career/charProgressManager.h"
#include "effects/weapon_data.h"
#include "menus/character_display.h"
#include "menus/overlay_equip.h"
#include "overlay_alert_shoplocked.h"
#include "shop/shop_fixture.h"
#include "support/log_capture.h"

namespace d = engine::display;
using Tab = overlay_equip::Tab;

namespace {

// The equipment screen on a stage, with counting callbacks and a tutorial state the test can
// change. tutorial is declared before equip, so it is destroyed after it and the screen's pointer
// to it stays valid.
struct EquipWorld : ShopWorld {
  fighter::TutorialState tutorial;
  std::shared_ptr<overlay_equip> equip;
  int closed = 0, backPressed = 0, checked = 0;
  std::vector<InAppResult> purchases;

  // single chooses who owns the showcase: true lets the screen make its own, false expects one to
  // be lent through show.
  explicit EquipWorld(const std::string& who = "ZORBO", bool single = true) {
    overlay_equip::Options o;
    o.character = who;
    o.isUsingSingleChar = single;
    // Passed by address, so what a test later writes into the state, such as the next step,
    // reaches the screen without another call.
    o.tutorial = &tutorial;
    o.onClose = [this] { ++closed; };
    o.onCloseButtonClicked = [this] { ++backPressed; };
    o.OnCheckCredits = [this] { ++checked; };
    // What both owners do after the special move is bought.
    o.onIAPPurchase = [this](bool ok, const InAppTransaction&, const InAppResult& r) {
      if (!ok) return;
      purchases.push_back(r);
      // The purchase changes the record, and these calls bring the screen into line with it: the
      // buy button, the tabs, then the balance. The tabs are reordered only while the screen is
      // up.
      equip->CheckActivateButtonVisibility();
      if (equip->isVisible) equip->CheckTabOrder();
      equip->UpdateCoin();
    };
    equip = overlay_equip::create(ui, o);
    rt->stage().root()->insert(equip);
  }
  // Runs before the runtime in the base goes. A test may already have called clean itself, so
  // clean has to bear a second call.
  ~EquipWorld() { equip->clean(); }
  void open(const std::string& who, const std::string& tab = {}) {
    // A failed ASSERT leaves only this helper, not the test that called it. The test goes on with
    // a closed screen, so read the first failure reported.
    ASSERT_TRUE(equip->show(who, nullptr, tab));
    run(400);
  }
  // Taps a card, scrolling the strip so that it is in view.
  void buy(int slot) {
    // Slots count from 1 and the card list from 0.
    auto& strip = *equip->strip();
    const auto& card = strip.cards().at(size_t(slot - 1));
    // Scroll positions are negative towards the right. A card 300 to the right of the view's
    // middle gives -300, which brings it to the middle; a tap outside the view could not reach it.
    strip.scrollView()->scrollToPosition(-(card.group->x - overlay_equip_slider::kViewW / 2), 0);
    tapNode(*card.group->child(0));  // the card's background
    frames();
  }
  // The tabs at positions 1 and 2 in order, with nullopt for a position that holds none.
  std::vector<std::optional<Tab>> tabs() const { return {equip->tabAt(1), equip->tabAt(2)}; }
};

// Finds the first step of the shop tutorial that waits for the named button. Steps count from 1,
// as the tutorial state does, and -1 means that no step asks for it.
int stepAsking(const std::string& button) {
  // Tutorials are numbered from 1 as well, hence the - 1 for the table's index.
  const auto& steps = FW_Constants::TUTORIAL()[size_t(FW_Constants::shopTutorialIndex()) - 1].MOVEMENT_LIST;
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].NEED_TO_CLICK_BUTTON == std::optional<std::string>(button)) return int(i) + 1;
  return -1;
}

}  // namespace

TEST(EquipmentScreen, TheShopLockRefusesUntilTheShopTutorialsMatchUnlessOverridden) {
  const int n = FW_Constants::shopTutorialIndex();
  // The cases below are written for 2: indexes 0 and 1 are locked and 2 is open, and the notice
  // names fights 1 through 2. With another value they would test something else.
  ASSERT_EQ(n, 2);
  struct Case {
    int lastTutorialIndex;
    // fromMenu does not affect whether the screen opens. It only changes the notice's button,
    // which sends the player to choose a character instead of continuing.
    bool override, fromMenu;
    bool opens;
    const char* button;
  } cases[] = {
      {0, false, true, false, "CHOOSE A CHARACTER"}, {0, false, false, false, "CONTINUE"},
      {1, false, false, false, "CONTINUE"},          {2, false, true, true, nullptr},
      {0, true, false, true, nullptr},               {1, true, true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lastTutorialIndex << (c.override ? " overridden" : "") << (c.fromMenu ? " from the menu" : ""));
    EquipWorld w;
    w.hub.saveFile.lastTutorialIndex = c.lastTutorialIndex;
    EXPECT_EQ(w.equip->show("ZORBO", nullptr, {}, c.override, c.fromMenu), c.opens);
    // Runs for a refusal too, so that a screen which opened late in spite of the notice would be
    // seen.
    w.run(400);
    EXPECT_EQ(w.equip->isVisible, c.opens);
    auto notice = std::dynamic_pointer_cast<overlay_alert_shoplocked>(w.lastAlert());
    if (c.opens) {
      EXPECT_EQ(notice, nullptr);
      continue;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->findText("EARN SOME FAME FIRST!"));
    EXPECT_TRUE(notice->findText("WIN FIGHTS 1 THROUGH 2 AND COME BACK TO GET:"));
    EXPECT_EQ(ShopWorld::labels(*notice), std::vector<std::string>{c.button});
  }
}

TEST(EquipmentScreen, TabsFollowTheSpecialMoveAndTheAskedTabPicksAPosition) {
  struct Case {
    // SANTA has a special move for sale and ZORBO has none. ZORBO's tabs are therefore the same as
    // SANTA's once the move is unlocked.
    const char* who;
    bool unlocked;
    // The name asks for a tab, but the answer is a position. "inventory" is position 2 while the
    // special tab stands before it and 1 when it does not; an unknown name falls back to 1.
    const char* tab;
    std::vector<std::optional<Tab>> tabs;
    int selected;
  } cases[] = {
      {"SANTA", false, "", {Tab::special, Tab::weapons}, 1},
      {"SANTA", false, "special", {Tab::special, Tab::weapons}, 1},
      {"SANTA", false, "inventory", {Tab::special, Tab::weapons}, 2},
      {"SANTA", false, "anything", {Tab::special, Tab::weapons}, 1},
      {"SANTA", true, "", {Tab::weapons, std::nullopt}, 1},
      {"SANTA", true, "special", {Tab::weapons, std::nullopt}, 1},
      {"ZORBO", false, "", {Tab::weapons, std::nullopt}, 1},
      {"ZORBO", false, "special", {Tab::weapons, std::nullopt}, 1},
      {"ZORBO", false, "inventory", {Tab::weapons, std::nullopt}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.who << (c.unlocked ? " unlocked" : "") << " tab '" << c.tab << "'");
    EquipWorld w(c.who);
    // Set after the screen is created and before it opens, so the tabs have to be worked out from
    // the record at each opening.
    w.hub.saveFile.charProgressData[c.who].unlockSpecialMove = c.unlocked;
    w.open(c.who, c.tab);
    EXPECT_EQ(w.tabs(), c.tabs);
    EXPECT_EQ(w.equip->selectedPosition(), c.selected);
    for (int p = 1; p <= 2; ++p) {
      EXPECT_EQ(w.equip->panel(p)->isVisible, p == c.selected) << "only the selected panel shows";
      // A position without a tab must hide its picture too, or an empty tab would stay on the
      // screen.
      EXPECT_EQ(w.equip->tabPicture(p)->isVisible, p <= int(c.tabs.size()) && c.tabs[size_t(p - 1)].has_value());
    }
  }
  // A tap on the other tab selects it, with the click; on the selected one nothing happens.
  EquipWorld w("SANTA");
  w.open("SANTA");
  // Counted after the opening, so only clicks from the two taps below are compared.
  const int clicks = w.clicks();
  w.tapNode(*w.equip->tabPicture(1));
  EXPECT_EQ(w.clicks(), clicks);
  w.tapNode(*w.equip->tabPicture(2));
  EXPECT_EQ(w.equip->selectedPosition(), 2);
  EXPECT_EQ(w.clicks(), clicks + 1);
}

TEST(EquipmentScreen, AWeaponCostsItsCategorysPriceInOneWriteAndOneCreditShortOnlyPrompts) {
  // A weapon of every category among the fighters' lists.
  struct Pick {
    std::string who;
    int slot;
  };
  // Holds the first weapon found for each category, with the fighter and slot through which it can
  // be bought.
  std::map<int, Pick> byCategory;
  for (const auto& who : character_data::CHARACTER_SELECT_LIST()) {
    // A fighter's list can have empty places. The slot is the place in the list plus 1, so gaps
    // are skipped without renumbering what follows.
    auto list = weapon_data::getWeaponsForChar(who);
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] && !byCategory.count(list[i]->CATEGORY)) byCategory[list[i]->CATEGORY] = {who, int(i) + 1};
  }
  // Guards the loop below, which would pass without a word for a category that no fighter's list
  // contains.
  ASSERT_EQ(byCategory.size(), 6u);
  for (const auto& [category, pick] : byCategory) {
    const auto* weapon = weapon_data::getWeaponForChar(pick.who, pick.slot);
    const int price = weapon_data::categoryPrice(*weapon);
    const int id = *weapon->indexWeapon;
    SCOPED_TRACE(testing::Message() << weapon->NAME << ", category " << category << ", " << price);
    // The two sides of the price check: exactly the price buys and leaves 0, and one credit less
    // buys nothing.
    for (int shortBy : {0, 1}) {
      // A new world for each attempt, so the event list and the alerts start empty and the counts
      // below are exact.
      EquipWorld w(pick.who);
      w.hub.currentLiveVersion = 9;  // the gate open: both prompt buttons
      w.open(pick.who, "inventory");
      // Set after the screen has opened, so the purchase has to look at the record and not at a
      // balance remembered from the opening.
      w.hub.saveFile.coins = price - shortBy;
      // Starting from 2 makes the expected 3 a proof of adding one, not of setting the count to
      // one.
      w.hub.saveFile.setWeaponCount(id, 2);
      const size_t writes = w.writes();
      w.buy(pick.slot);
      if (shortBy == 0) {
        EXPECT_EQ(w.hub.saveFile.coins, 0);
        EXPECT_EQ(w.hub.saveFile.weaponCount(id), 3);
        ASSERT_EQ(w.writes(), writes + 1) << "one write";
        EXPECT_EQ(w.written().coins, 0);
        EXPECT_EQ(w.written().weaponCount(id), 3);
        ASSERT_EQ(w.analytics->events.size(), 1u);
        EXPECT_EQ(w.analytics->events[0].event_id, "PurchaseWeapon:" + weapon->NAME);
        EXPECT_EQ(w.analytics->events[0].area, std::optional<std::string>("Equipment"));
        // The card and the balance are refreshed in place, without the screen being opened again.
        EXPECT_EQ(w.equip->strip()->cards()[size_t(pick.slot - 1)].count->text(), "3");
        EXPECT_EQ(w.equip->balance()->balanceText()->text(), "0");
        EXPECT_EQ(w.lastAlert(), nullptr);
      } else {
        EXPECT_EQ(w.hub.saveFile.coins, price - 1);
        EXPECT_EQ(w.hub.saveFile.weaponCount(id), 2);
        // A refused purchase must leave no trace: credits, count, saved record and analytics all
        // stay as they were.
        EXPECT_EQ(w.writes(), writes);
        EXPECT_TRUE(w.analytics->events.empty());
        auto prompt = w.lastAlert();
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->findText("Not enough Street Credits"));
        EXPECT_TRUE(prompt->findText("Do you want more street cred?"));
        EXPECT_EQ(ShopWorld::labels(*prompt), (std::vector<std::string>{"FREE STREET CRED", "BUY STREET CRED"}));
      }
    }
  }
}

TEST(EquipmentScreen, TheNotEnoughPromptLeadsToTheStreetCreditScreen) {
  struct Case {
    // At 0.5 the gate is closed and the free button is missing from the prompt. At 9 both are
    // there, and which one is pressed decides how the street-credit screen opens.
    double liveVersion;
    std::vector<std::string> buttons;
    const char* press;
    bool chooser;
  } cases[] = {
      {0.5, {"BUY STREET CRED"}, "BUY STREET CRED", false},  // the gate closed: only buying
      {9, {"FREE STREET CRED", "BUY STREET CRED"}, "BUY STREET CRED", false},
      {9, {"FREE STREET CRED", "BUY STREET CRED"}, "FREE STREET CRED", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    EquipWorld w;
    w.hub.currentLiveVersion = c.liveVersion;
    w.open("ZORBO");
    // With no credits the first card's weapon is out of reach, so its tap leads to the prompt.
    w.hub.saveFile.coins = 0;
    w.buy(1);
    auto prompt = w.lastAlert();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(ShopWorld::labels(*prompt), c.buttons);
    ASSERT_TRUE(w.pressAlert(*prompt, c.press));
    EXPECT_TRUE(w.equip->store()->isVisible) << "the street-credit screen is up";
    // Read again after the press. The buying route need not leave an alert behind, so null is
    // tested before the title is looked for.
    auto chooser = w.lastAlert();
    EXPECT_EQ(chooser != nullptr && chooser->findText("Get Free Street Credit") != nullptr, c.chooser);
  }
}

TEST(EquipmentScreen, TheSpecialMoveIsBoughtThroughThePurchaseObjectAndItsTabThenGoes) {
  for (int64_t shortBy : {0, 1}) {
    SCOPED_TRACE(shortBy);
    EquipWorld w("SANTA");
    w.open("SANTA");
    ASSERT_TRUE(w.equip->buyButton());
    EXPECT_TRUE(w.equip->buyButton()->isVisible);
    // The button is already on the screen when the balance is set, so affordability is judged at
    // the tap.
    w.hub.saveFile.coins = FW_Constants::SPECIAL_MOVE_PRICE - shortBy;
    w.tapNode(*w.equip->buyButton()->normalImage());
    // Long enough for the press and for the short delay between taking the credits and unlocking
    // the move.
    w.run(200);
    if (shortBy) {
      EXPECT_TRUE(w.purchases.empty());
      EXPECT_EQ(w.hub.saveFile.coins, FW_Constants::SPECIAL_MOVE_PRICE - 1);
      auto prompt = w.lastAlert();
      ASSERT_NE(prompt, nullptr);
      EXPECT_TRUE(prompt->findText("Not enough Street Credits"));
      // After a refusal the special tab stays in front, so the player can try again with more
      // credits.
      EXPECT_EQ(w.tabs(), (std::vector<std::optional<Tab>>{Tab::special, Tab::weapons}));
      continue;
    }
    ASSERT_EQ(w.purchases.size(), 1u);
    EXPECT_EQ(w.purchases[0].specialMove, "SANTA");
    EXPECT_EQ(w.hub.saveFile.coins, 0);
    EXPECT_TRUE(w.hub.saveFile.charProgressData["SANTA"].unlockSpecialMove);
    // Checked in the saved record as well as in memory, since an unlock kept only in memory would
    // be lost on the next start.
    EXPECT_TRUE(w.written().charProgressData["SANTA"].unlockSpecialMove);
    EXPECT_FALSE(w.equip->buyButton()->isVisible);
    // With the special tab gone the weapons move from position 2 to 1. The selection has to end at
    // 1 with that panel showing, or the screen would point at an empty position.
    EXPECT_EQ(w.tabs(), (std::vector<std::optional<Tab>>{Tab::weapons, std::nullopt}));
    EXPECT_EQ(w.equip->selectedPosition(), 1);
    EXPECT_TRUE(w.equip->panel(1)->isVisible);
    EXPECT_EQ(w.equip->balance()->balanceText()->text(), "0");
  }
}

TEST(EquipmentScreen, TheStreetCreditStepLetsOnlyTheBalanceThroughAndClosesBothScreensAfter) {
  const int asks = stepAsking("StreetCredit_Button");
  // Finding the steps by button keeps the test right if the table gains steps. Being greater than
  // a result that is at least -1 also proves that the step exists.
  ASSERT_GT(asks, stepAsking("Equip_Button")) << "the street-credit step follows the equipment step";
  EquipWorld w("SANTA");
  w.hub.saveFile.lastTutorialIndex = 1;  // in the shop tutorial's match: the lock is passed
  w.tutorial.index = FW_Constants::shopTutorialIndex();
  w.tutorial.step = asks;
  w.tutorial.active = true;
  // Enough for the special move, so when the buy button does nothing below it is the tutorial that
  // holds it back and not a lack of credits.
  w.hub.saveFile.coins = FW_Constants::SPECIAL_MOVE_PRICE;
  // The last argument overrides the shop lock, which would refuse here because the saved index is
  // 1 and the lock asks for 2.
  ASSERT_TRUE(w.equip->show("SANTA", nullptr, {}, true));
  w.run(400);
  w.equip->SetButtonAnimationForTutorial("StreetCredit_Button");
  w.run(300);
  // Looks at the scale in the middle of the pulse, so anything other than 1 shows that it is
  // running.
  EXPECT_NE(w.equip->balance()->xScale, 1) << "the balance pulses";

  // Back, the tabs, the cards and the buy button ignore taps.
  w.tapNode(*w.equip->backButton()->normalImage());
  // The first tab is already selected, so only a tap on the second can show that the tabs are
  // blocked.
  w.tapNode(*w.equip->tabPicture(2));
  w.tapNode(*w.equip->buyButton()->normalImage());
  w.run(300);
  EXPECT_EQ(w.backPressed, 0);
  EXPECT_EQ(w.equip->selectedPosition(), 1);
  EXPECT_TRUE(w.purchases.empty());
  EXPECT_EQ(w.hub.saveFile.coins, FW_Constants::SPECIAL_MOVE_PRICE);
  EXPECT_TRUE(w.equip->isVisible);

  // The balance opens the street-credit screen in its tutorial mode and reports the click.
  w.tapNode(*w.equip->balance());
  w.run(400);
  // The screen only notes which button was pressed. Moving on to the next step is left to the
  // owner of the tutorial state, whose part the test plays below.
  EXPECT_EQ(w.tutorial.clickedButton, "StreetCredit_Button");
  EXPECT_EQ(w.equip->balance()->xScale, 1) << "the pulse stopped";
  ASSERT_TRUE(w.equip->store()->isVisible);
  EXPECT_TRUE(w.equip->store()->locked());
  EXPECT_FALSE(w.equip->animating()) << "the showcase stands still under it";
  // The fight moves its tutorial on to the next step; the store runs its tutorial to the end.
  w.tutorial.step = asks + 1;
  w.tutorial.clickedButton.clear();
  // The store's tutorial grants its gift near 6930 ms and shows Back about 7400 ms later, some
  // 14330 ms in all, so 15000 ms reaches the closing prompt.
  w.run(15000);
  ASSERT_TRUE(w.equip->store()->readyToBack());
  w.tapNode(*w.equip->store()->backButton()->normalImage());
  w.run(600);
  // A single press on the store's Back has to close two screens, and the owner hears of it once
  // through onClose.
  EXPECT_FALSE(w.equip->store()->isVisible);
  EXPECT_FALSE(w.equip->isVisible) << "the equipment screen closed after it";
  EXPECT_EQ(w.closed, 1);
}

TEST(EquipmentScreen, TheShopViewOpensTheStoreOverAHiddenScreenAndClosesBoth) {
  EquipWorld w("ZORBO");
  ASSERT_TRUE(w.equip->show("ZORBO", nullptr, "shop"));
  w.run(400);
  EXPECT_TRUE(w.equip->isVisible);
  // The equipment object stays visible while its inner screen is hidden, so the two flags have to
  // be checked apart.
  EXPECT_FALSE(w.equip->screen()->isVisible) << "hidden under the street-credit screen";
  ASSERT_TRUE(w.equip->store()->isVisible);
  EXPECT_EQ(w.lastAlert(), nullptr) << "no chooser";
  w.tapNode(*w.equip->store()->backButton()->normalImage());
  // Leaves time for both screens to close, one after the other.
  w.run(600);
  EXPECT_FALSE(w.equip->store()->isVisible);
  EXPECT_FALSE(w.equip->isVisible);
  EXPECT_EQ(w.closed, 1);
  // A second opening shows the counts bought meanwhile: the strip is made anew.
  w.hub.saveFile.setWeaponCount(1, 9);
  w.open("ZORBO");
  // The first card is that of weapon 1, whose count was set to 9 while the screen was closed.
  EXPECT_EQ(w.equip->strip()->cards()[0].count->text(), "9");
  w.tapNode(*w.equip->backButton()->normalImage());
  w.run(600);
  // Still 1 after two closings: leaving through the store's Back did not report a press of this
  // screen's own Back, though both closings reached onClose.
  EXPECT_EQ(w.backPressed, 1);
  EXPECT_EQ(w.closed, 2);
}

// ---- The purchase object --------------------------------------------------------------

TEST(EquipmentScreen, TheSpecialTabShowsALiveShowcaseItsOwnKeptAndALentOneNeverCleaned) {
  // Its own (single-character mode): a one-at-a-time showcase of the character at fighter
  // scale 1, the special move on the 20th frame, kept for the next opening at scale 1 again.
  {
    // The block ends this world before the lent case builds its own, so the two never share a
    // stage.
    EquipWorld w("SANTA");
    w.open("SANTA");
    // The showcase gives out a general node. The cast reaches the fighter display behind it and
    // fails if something else was put there.
    auto own = std::dynamic_pointer_cast<menus::character_display>(w.equip->showcase()->node());
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->isLoadAll());
    EXPECT_TRUE(own->isInside(*w.equip));
    auto* santa = own->currentFighter();
    ASSERT_TRUE(santa);
    EXPECT_EQ(santa->ID, "SANTA");
    EXPECT_DOUBLE_EQ(santa->texture->xScale, 1);
    // Update is called by hand to make the count exact: after 19 calls the special move has not
    // begun, and the 20th starts it.
    for (int f = 1; f < 20; ++f) w.equip->Update();
    EXPECT_NE(santa->lastAnimationState, "Special-Attack");
    w.equip->Update();
    EXPECT_EQ(santa->lastAnimationState, "Special-Attack") << "20 frames after the opening";
    w.equip->hide();
    w.run(400);
    ASSERT_TRUE(w.equip->show("BIG ROLO"));
    w.run(400);
    // Comparing the pointers shows that the same display was used again, with only the fighter in
    // it changed.
    EXPECT_EQ(w.equip->showcase()->node(), own) << "kept";
    ASSERT_TRUE(own->currentFighter());
    EXPECT_EQ(own->currentFighter()->ID, "BIG ROLO");
    EXPECT_DOUBLE_EQ(own->currentFighter()->texture->xScale, 1) << "not the menu's scale";
  }
  // Lent (the menu's load-all showcase): taken into the tab at scale 1, never cleaned by the
  // screen.
  EquipWorld w("SANTA", false);
  menus::character_display::Params p;
  // Unlike the screen's own display, this one has all its fighters loaded, and it stays the
  // property of the test, which plays the menu.
  p.isLoadAll = true;
  p.selected = "SANTA";
  auto menus = menus::character_display::create(w.ui, p);
  w.rt->stage().root()->insert(menus);
  menus->SelectChar("SANTA");
  ASSERT_TRUE(w.equip->show("SANTA", lentShowcase(menus)));
  w.run(400);
  // Lending moves the display into the equipment screen for as long as it is shown; it is not
  // copied.
  EXPECT_TRUE(menus->isInside(*w.equip));
  EXPECT_DOUBLE_EQ(menus->currentFighter()->texture->xScale, 1);
  w.equip->clean();
  // A current fighter still being there shows that clean left the lent display's content alone.
  // Whoever made it has to clean it, as the next line does.
  EXPECT_TRUE(menus->currentFighter()) << "the owner's showcase outlives the screen";
  menus->clean();
}

TEST(SpecialMovePurchase, KeysBelongToTheThreeFightersWhoseMoveIsSold) {
  ShopWorld w;
  auto& inapp = *w.hub.INAPP;
  // A set drops duplicates, so two fighters sharing a key would bring the size below 3.
  std::set<std::string> keys;
  for (const auto& who : {"BIG ROLO", "MADDOXA", "SANTA"}) {
    const auto key = inapp.GetStoreDataID({"SPECIAL MOVE", who});
    EXPECT_FALSE(key.empty()) << who;
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 3u) << "one key each";
  // An empty key is the answer whenever nothing is for sale: a fighter without a move on offer, an
  // unknown name, or another kind of goods. Callers have to check for it before buying.
  EXPECT_EQ(inapp.GetStoreDataID({"SPECIAL MOVE", "ZORBO"}), "");
  EXPECT_EQ(inapp.GetStoreDataID({"SPECIAL MOVE", "NOBODY"}), "");
  EXPECT_EQ(inapp.GetStoreDataID({"LIVES", "SANTA"}), "");
}

TEST(SpecialMovePurchase, AtThePriceTheBalanceDropsAtOnceAndTheMoveUnlocks10msLaterInOneWrite) {
  // With 0 extra the balance is exactly the price. With 1234 it shows that the price is subtracted
  // and the balance is not simply cleared.
  for (int64_t extra : {0, 1234}) {
    SCOPED_TRACE(extra);
    ShopWorld w;
    auto& inapp = *w.hub.INAPP;
    const auto key = inapp.GetStoreDataID({"SPECIAL MOVE", "BIG ROLO"});
    w.hub.saveFile.coins = FW_Constants::SPECIAL_MOVE_PRICE + extra;
    int notEnough = 0;
    // Keeps copies of what the callback was given together with the clock's time at the call, so
    // order and delay can be checked afterwards.
    std::vector<std::tuple<bool, InAppTransaction, InAppResult, int64_t>> results;
    const size_t writes = w.writes();
    inapp.buySpecialMoveStreetCred(
        key, [&](bool ok, const InAppTransaction& t, const InAppResult& r) { results.push_back({ok, t, r, w.now()}); },
        FW_Constants::SPECIAL_MOVE_PRICE, [&] { ++notEnough; });
    const int64_t start = w.now();
    // Taking the credits before the move is there keeps them from being spent twice during the
    // delay. isBuying marks the fighter for the same time.
    EXPECT_EQ(w.hub.saveFile.coins, extra) << "taken at once";
    EXPECT_FALSE(w.hub.saveFile.charProgressData["BIG ROLO"].unlockSpecialMove);
    EXPECT_TRUE(inapp.isBuying("BIG ROLO"));
    EXPECT_EQ(w.writes(), writes) << "nothing written before the move is there";
    // A single frame is longer than the 10 ms delay, so the timer has fired by the end of it.
    w.frames();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_GE(std::get<3>(results[0]) - start, InAppPurchases::kUnlockDelayMs);
    EXPECT_TRUE(std::get<0>(results[0]));
    EXPECT_EQ(std::get<1>(results[0]).productIdentifier, key);
    EXPECT_EQ(std::get<1>(results[0]).state, "purchased");
    EXPECT_EQ(std::get<2>(results[0]).specialMove, "BIG ROLO");
    EXPECT_TRUE(w.hub.saveFile.charProgressData["BIG ROLO"].unlockSpecialMove);
    // Asks through the manager as well, so the flag in the record and the manager's answer are
    // shown to agree.
    EXPECT_TRUE(charProgressManager(w.hub, "BIG ROLO").IsActivatedSpecialMove());
    ASSERT_EQ(w.writes(), writes + 1);
    EXPECT_EQ(w.written().coins, extra) << "balance and move in the same write";
    EXPECT_TRUE(w.written().charProgressData["BIG ROLO"].unlockSpecialMove);
    EXPECT_EQ(notEnough, 0);
  }
  // One credit short: only the not-enough callback, nothing changes.
  ShopWorld w;
  w.hub.saveFile.coins = FW_Constants::SPECIAL_MOVE_PRICE - 1;
  int notEnough = 0, results = 0;
  w.hub.INAPP->buySpecialMoveStreetCred(w.hub.INAPP->GetStoreDataID({"SPECIAL MOVE", "SANTA"}),
                                        [&](bool, const InAppTransaction&, const InAppResult&) { ++results; },
                                        FW_Constants::SPECIAL_MOVE_PRICE, [&] { ++notEnough; });
  // Well past the unlock delay, so a purchase that had wrongly been started would have been
  // reported by now.
  w.run(100);
  EXPECT_EQ(notEnough, 1);
  EXPECT_EQ(results, 0);
  EXPECT_EQ(w.hub.saveFile.coins, FW_Constants::SPECIAL_MOVE_PRICE - 1);
  EXPECT_FALSE(w.hub.saveFile.charProgressData["SANTA"].unlockSpecialMove);
  EXPECT_EQ(w.writes(), 0u);
}

// A suspension or an exit inside the 10 ms writes the record: the move goes with the credits
// already taken, reported once, and the timer that follows does nothing more.
TEST(SpecialMovePurchase, ASuspensionOrExitBeforeTheUnlockWritesTheMoveWithTheCredits) {
  for (auto event : {engine::LifecycleEvent::Suspend, engine::LifecycleEvent::Exit}) {
    SCOPED_TRACE(int(event));
    ShopWorld w;
    w.hub.saveFile.coins = FW_Constants::SPECIAL_MOVE_PRICE;
    int results = 0;
    w.hub.INAPP->buySpecialMoveStreetCred(w.hub.INAPP->GetStoreDataID({"SPECIAL MOVE", "SANTA"}),
                                          [&](bool ok, const InAppTransaction&, const InAppResult& r) {
                                            // Adds 1 only for a successful result that names
                                            // SANTA, so a failure or another fighter would leave
                                            // the total at 0.
                                            results += ok && r.specialMove == "SANTA";
                                          },
                                          FW_Constants::SPECIAL_MOVE_PRICE, [] {});
    // No frame has run since the purchase, so the unlock timer is still waiting when the event
    // arrives.
    FW_Main::onLifecycle(w.hub, event);
    // At least one write, since the event may save more than once. What matters is that the last
    // record holds the zero balance and the move together.
    ASSERT_GE(w.writes(), 1u);
    EXPECT_EQ(w.written().coins, 0);
    EXPECT_TRUE(w.written().charProgressData["SANTA"].unlockSpecialMove) << "never the credits without the move";
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(w.hub.INAPP->isBuying("SANTA"));
    const size_t writes = w.writes();
    // Lets the timer's moment go by. A second report or write would mean that the purchase had
    // been completed twice.
    w.run(100);
    EXPECT_EQ(results, 1) << "reported once";
    EXPECT_EQ(w.writes(), writes);
  }
}

TEST(SpecialMovePurchase, APurchaseThatCannotBeRightTakesNothingAndCallsNoCallback) {
  struct Case {
    const char* what;
    // "SANTA" here means the key looked up for that fighter below. The other values, the empty one
    // included, are handed over as they stand.
    std::string key;
    int64_t price;
    bool unlockedBefore, buyTwice;
    // A part of the expected log line, which tells why the purchase was refused. Without it a
    // refusal for the wrong reason would pass.
    const char* log;
  } cases[] = {
      {"an unknown key", "no.such.move", FW_Constants::SPECIAL_MOVE_PRICE, false, false, "no special move has the key"},
      {"the empty key of a fighter without a row", "", FW_Constants::SPECIAL_MOVE_PRICE, false, false,
       "no special move has the key"},
      {"a move already unlocked", "SANTA", FW_Constants::SPECIAL_MOVE_PRICE, true, false, "already active"},
      {"a move still being bought", "SANTA", FW_Constants::SPECIAL_MOVE_PRICE, false, true, "is being bought"},
      {"a price of 0", "SANTA", 0, false, false, "a price of 0"},
      {"a negative price", "SANTA", -500, false, false, "a price of -500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShopWorld w;
    testsupport::LogCapture log;
    auto& inapp = *w.hub.INAPP;
    const std::string key = c.key == "SANTA" ? inapp.GetStoreDataID({"SPECIAL MOVE", "SANTA"}) : c.key;
    // Twice the price, so even the second of two purchases could be paid for and no refusal can be
    // put down to missing credits.
    w.hub.saveFile.coins = 2 * FW_Constants::SPECIAL_MOVE_PRICE;
    w.hub.saveFile.charProgressData["SANTA"].unlockSpecialMove = c.unlockedBefore;
    int results = 0, notEnough = 0;
    auto buy = [&] {
      inapp.buySpecialMoveStreetCred(key, [&](bool, const InAppTransaction&, const InAppResult&) { ++results; },
                                     c.price, [&] { ++notEnough; });
    };
    // When bought twice only the first purchase is paid: two prices less one leaves one. In the
    // other rows the balance stays whole.
    const int64_t expectCoins = c.buyTwice ? FW_Constants::SPECIAL_MOVE_PRICE : 2 * FW_Constants::SPECIAL_MOVE_PRICE;
    if (c.buyTwice) buy();  // the first one goes through
    // Lines logged by the first, accepted purchase are left out, so the count covers the refusal
    // alone.
    const size_t linesBefore = log.lines.size();
    buy();
    w.run(100);
    EXPECT_EQ(w.hub.saveFile.coins, expectCoins);
    EXPECT_EQ(results, c.buyTwice ? 1 : 0);
    // The not-enough callback stays silent as well, because it would offer the player credits for
    // something that more credits cannot buy.
    EXPECT_EQ(notEnough, 0);
    int lines = 0;
    // Counts the new lines that both begin with the module's prefix and contain the expected
    // reason; other lines do not disturb the result.
    for (size_t i = linesBefore; i < log.lines.size(); ++i)
      lines += log.lines[i].rfind("FW_INAPP: ", 0) == 0 && log.lines[i].find(c.log) != std::string::npos;
    EXPECT_EQ(lines, 1) << "one log line";
  }
}
