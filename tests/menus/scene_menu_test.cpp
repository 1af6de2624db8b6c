// The main menu on the whole game (headless, manual clock): which control answers in which
// state, the times of PLAY and the way into a fight, the return's lock, the leaderboards' and
// equipment screen's bookkeeping, the gifts (saved at once), the special-move preview and its
// offer, the purchase result, the party confetti, the first-use events, the rating prompt
// after a belt, the trio at the gate, and that nothing reaches a menu once it is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FW_Modules/FW_INAPP.h"
#include "career/overlay_stage.h"
#include "controls/overlay_movement_list.h"
#include "effects/fight_effect.h"
#include "effects/overlay_special_move_name.h"
#include "effects/weapon_data.h"
#include "fight/fight_fixture.h"
#include "fight/flow_fixture.h"
#include "fighter/character_data.h"
#include "menus/button_streetcred.h"
#include "menus/character_display.h"
#include "menus/overlay_bio.h"
#include "menus/overlay_character_select_slider.h"
#include "menus/overlay_equip.h"
#include "menus/overlay_setting.h"
#include "menus/partymode_button.h"
#include "menus/scene_menu.h"
#include "online/overlay_coin_store.h"
#include "online/overlay_leaderboard.h"
#include "overlay_alert.h"
#include "support/layout_check.h"
#include "utils.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using menus::scene_menu;

// Looks the scene up afresh at each call and gives null when it is gone or of another type. A
// reference kept across a scene change dangles, so tests that leave the menu must ask again.
scene_menu* menuOf(FightWorld& w) { return dynamic_cast<scene_menu*>(w.rt->scenes().find(scene_menu::kName)); }

// The menu built and its black cover gone.
bool settled(FightWorld& w) {
  // A menu without a cover counts as not settled, so the wait cannot end in the gap before the
  // cover exists.
  auto* m = menuOf(w);
  return m && m->built() && m->cover() && !m->cover()->isVisible;
}

// A text anywhere on the screen that holds `part`.
bool onScreen(const engine::display::Node& n, const std::string& part) {
  // A hidden group ends the search for its whole subtree, so a visible text inside a hidden parent
  // is not found. Only isVisible counts here; a text with alpha 0 would still match.
  if (!n.isVisible) return false;
  if (auto* t = dynamic_cast<const engine::display::Text*>(&n); t && t->text().find(part) != std::string::npos) return true;
  if (n.isGroup())
    for (const auto& c : static_cast<const engine::display::Group&>(n).children())
      if (onScreen(*c, part)) return true;
  return false;
}

// Counts lines, not occurrences, so an event named twice on one line counts once. The quotes
// around the name keep a longer event name from matching. A file that cannot be opened gives 0,
// which a check for "no event" cannot tell from an empty log.
size_t analyticsCount(const std::filesystem::path& docs, const std::string& event) {
  std::ifstream in(docs / "analytics.jsonl");
  size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.find("\"" + event + "\"") != std::string::npos;
  return n;
}

// Back to a fresh menu (a new visit), as the fight's way back does.
void visitAgain(FightWorld& w, std::optional<fight::menuReturnParams> back = std::nullopt) {
  // The way leads through scene_game, so the old menu is removed and a new one is built.
  // References and pointers into the old menu must not be used after this call. It waits for
  // built() only, so the black cover may still show on return, unlike in settled().
  fight::fightParams p;
  p.player1Char = w.hub->saveFile.lastChar;
  w.rt->scenes().gotoScene("scene_game", p);
  w.until([&] { return w.fight() != nullptr; }, 60);
  w.frames(5);
  if (back) w.rt->scenes().gotoScene(scene_menu::kName, *back);
  else w.rt->scenes().gotoScene(scene_menu::kName, fight::menuReturnParams{});
  w.until([&] { return menuOf(w) && menuOf(w)->built(); }, 400);
}

// A whole game brought to a settled menu, on a fresh world for each test block. The result of the
// wait is not checked here, and menu() dereferences the lookup, so it may be called only while the
// menu scene exists.
struct MenuGame : FightWorld {
  MenuGame() { until([&] { return settled(*this); }, 300); }
  scene_menu& menu() { return *menuOf(*this); }
};

}  // namespace

TEST(MenuControls, EachControlOpensItsScreenOnlyInTheMainStateAndNeverWhileBusy) {
  // One row per control: how to press it and how to tell that it worked. The presses call the
  // scene's methods directly, so the guards under test are those inside the methods and not those
  // of touch handling.
  struct Control {
    const char* name;
    std::function<void(scene_menu&)> press;
    std::function<bool(scene_menu&)> opened;
  };
  const std::vector<Control> controls = {
      {"balance", [](scene_menu& m) { m.pressBalance(); }, [](scene_menu& m) { return m.store() != nullptr; }},
      {"EQUIP", [](scene_menu& m) { m.pressEquip(); }, [](scene_menu& m) { return m.equip() != nullptr; }},
      // One menu screen at a time: LEADERBOARDS too answers only in the main state.
      {"LEADERBOARDS", [](scene_menu& m) { m.openLeaderboards(); }, [](scene_menu& m) { return m.leaderboards() != nullptr; }},
      {"BIO", [](scene_menu& m) { m.pressBio(); }, [](scene_menu& m) { return m.state() == MENU_STATE_BIO; }},
      {"SETTINGS", [](scene_menu& m) { m.pressSettings(); }, [](scene_menu& m) { return m.settings() != nullptr; }},
      {"MOVE LIST", [](scene_menu& m) { m.pressMoveList(); }, [](scene_menu& m) { return m.moveList() != nullptr; }},
      {"preview", [](scene_menu& m) { m.pressPreview(); }, [](scene_menu& m) { return m.specialMoveTitle() != nullptr; }},
      {"PLAY", [](scene_menu& m) { m.OnPlayTouch(std::nullopt); }, [](scene_menu& m) { return m.fightStarted(); }},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    // A new game for each control, so a screen opened by one row cannot block the next.
    MenuGame w;
    auto& m = w.menu();
    w.hub->saveFile.lastTutorialIndex = shopTutorialIndex();  // the shop open for EQUIP and the balance
    m.onSelect("VOLKARD");                                       // a fighter with a biography and its move
    w.frames(30);
    const std::string name = c.name;
    // The preview is what makes the menu busy, so it cannot be tried against itself; SETTINGS is
    // left out of the next block for the same reason.
    if (name != "preview") {
      // Busy (the preview runs): nothing opens, the state stays.
      m.pressPreview();
      ASSERT_TRUE(m.busy());
      c.press(m);
      w.frames(2);
      EXPECT_FALSE(c.opened(m)) << "while busy";
      EXPECT_EQ(m.state(), MENU_STATE_MAIN);
      ASSERT_TRUE(w.until([&] { return !m.busy(); }, 400));
    }
    if (name != "SETTINGS") {
      // Another state (the settings panel open).
      m.pressSettings();
      ASSERT_EQ(m.state(), MENU_STATE_SETTING);
      c.press(m);
      w.frames(2);
      EXPECT_FALSE(c.opened(m)) << "in the settings' state";
      w.frames(20);
      flowtest::tap(w, *m.settings()->closeButton());
      // Both conditions are needed: the last press must start from the main state with the
      // settings panel gone.
      ASSERT_TRUE(w.until([&] { return m.state() == MENU_STATE_MAIN && !m.settings(); }, 60));
    }
    // The main state, not busy: it opens.
    c.press(m);
    w.frames(30);
    EXPECT_TRUE(c.opened(m)) << "in the main state";
  }
}

TEST(MenuControls, BioNeedsABiographyAndItsReturnHoldsTouchesFor200ms) {
  MenuGame w;
  auto& m = w.menu();
  // A fighter without a biography has no BIO: transparent, and a press does nothing.
  std::string without;
  // Keeps the last selectable fighter whose biography is empty. If there is none, this part of the
  // test is skipped instead of failing.
  for (const auto& [id, text] : character_data::CHAR_BIO())
    if (text.empty() && character_data::isSelectable(id)) without = id;
  if (!without.empty()) {
    m.onSelect(without);
    EXPECT_EQ(m.bioButton()->alpha, 0);
    m.pressBio();
    EXPECT_EQ(m.state(), MENU_STATE_MAIN);
  }
  m.onSelect("VOLKARD");
  EXPECT_EQ(m.bioButton()->alpha, 1);
  m.pressBio();
  EXPECT_EQ(m.state(), MENU_STATE_BIO);
  // pressBio changes the state at once but creates the panel later, so bio() must be waited for
  // before it is used.
  ASSERT_TRUE(w.until([&] { return m.bio() != nullptr; }, 30)) << "the panel opens once the bars are out";
  EXPECT_FALSE(m.bottomBar()->isVisible);
  w.frames(30);
  flowtest::tap(w, *m.bio()->backButton());
  ASSERT_TRUE(w.until([&] { return m.state() == MENU_STATE_MAIN; }, 60));
  // The 200 ms of the return: the menu is locked, a touch on EQUIP does nothing.
  const int64_t returned = w.now();
  EXPECT_TRUE(m.busy());
  m.pressEquip();
  m.pressSettings();
  EXPECT_FALSE(m.equip() || m.settings());
  w.until([&] { return !m.busy(); }, 30);
  // The clock is read when the main state is first seen, and the lock may end 166 to 234 ms later.
  // The lock outlasts the change of state, so a main state alone does not mean that the menu takes
  // touches.
  EXPECT_NEAR(double(w.now() - returned), 200, 34);
  EXPECT_TRUE(m.bottomBar()->isVisible);
  EXPECT_EQ(m.bottomBar()->y, 0) << "home again";
}

TEST(MenuControls, LeaderboardsOpenOnceAndGiveBackTheStateTheyFound) {
  MenuGame w;
  auto& m = w.menu();
  m.openLeaderboards();
  // Kept to compare with the result of the second call: the same object shows that no second
  // screen replaced the first.
  auto first = m.leaderboards();
  ASSERT_TRUE(first);
  w.frames(2);
  m.openLeaderboards();  // again while it slides in
  EXPECT_EQ(m.leaderboards(), first);
  EXPECT_EQ(m.state(), MENU_STATE_LEADER_BOARD);
  ASSERT_TRUE(w.until([&] { return !m.root()->isVisible; }, 60)) << "the menu is not drawn under the boards";
  flowtest::tap(w, *first->backButton());
  ASSERT_TRUE(w.until([&] { return !m.leaderboards(); }, 60));
  EXPECT_EQ(m.state(), MENU_STATE_MAIN);
  EXPECT_TRUE(m.root()->isVisible);
}

TEST(MenuControls, ARefusedEquipmentScreenLeavesTheMenuAsItWas) {
  MenuGame w;
  auto& m = w.menu();
  // Makes sure the refusal below comes from the locked shop: if a new save ever started past this
  // index, the test would stop here and not pass or fail for another reason.
  ASSERT_LT(w.hub->saveFile.lastTutorialIndex, shopTutorialIndex()) << "a new player: the shop is locked";
  m.pressEquip();
  w.frames(5);
  EXPECT_FALSE(m.equip());
  EXPECT_EQ(m.state(), MENU_STATE_MAIN);
  ASSERT_TRUE(m.showcase());
  // The parent is asserted before its name is read, since a showcase that had been taken out of
  // the tree would have none.
  ASSERT_TRUE(m.showcase()->parent());
  EXPECT_EQ(m.showcase()->parent()->name, "charPlace") << "the showcase stayed home";
}

TEST(MenuControls, TheEquipmentScreenBorrowsTheShowcaseAndGivesItBack) {
  MenuGame w;
  auto& m = w.menu();
  w.hub->saveFile.lastTutorialIndex = shopTutorialIndex();
  m.pressEquip();
  ASSERT_TRUE(m.equip());
  EXPECT_EQ(m.state(), MENU_STATE_EQUIP);
  // The showcase is one shared node that moves between parents. "charPlace" is its home in the
  // menu, so any other parent here means that the equipment screen holds it.
  EXPECT_NE(m.showcase()->parent()->name, "charPlace");
  ASSERT_TRUE(w.until([&] { return !m.root()->isVisible; }, 60)) << "the menu is not drawn under it";
  m.equip()->hide();
  // hide() only starts the closing. The state, the menu's visibility and the showcase are checked
  // once equip() has become null, and the showcase must regain its x as well as its parent.
  ASSERT_TRUE(w.until([&] { return !m.equip(); }, 60));
  EXPECT_EQ(m.state(), MENU_STATE_MAIN);
  EXPECT_TRUE(m.root()->isVisible);
  EXPECT_EQ(m.showcase()->parent()->name, "charPlace");
  EXPECT_EQ(m.showcase()->x, scene_menu::Layout::kShowcaseX);
}

TEST(MenuPlay, TheFirstPlayGoesStraightInLaterOnesThroughTheStageScreenAndTheWayRunsOnce) {
  {
    MenuGame w;
    auto& m = w.menu();
    ASSERT_EQ(w.hub->saveFile.ftu_clickPlay, 0);
    // Measured from the press to the change of scene: 1250 ms, give or take 34. No stage screen
    // comes in between, so no further input is needed.
    const int64_t t0 = w.now();
    m.OnPlayTouch(std::nullopt);
    EXPECT_EQ(w.hub->saveFile.ftu_clickPlay, 1);
    EXPECT_EQ(m.state(), MENU_STATE_GO_FIGHT);
    EXPECT_FALSE(m.stage()) << "no stage screen";
    // The first press has already set ftu_clickPlay to 1, so a second one that got through would
    // take the later route by way of the stage screen. The time and the single event below show
    // that it did not.
    m.OnPlayTouch(std::string("arcade"));  // a second PLAY does nothing
    ASSERT_TRUE(w.until([&] { return w.rt->scenes().currentName() == "scene_game"; }, 80));
    EXPECT_NEAR(double(w.now() - t0), 1250, 34);
    EXPECT_EQ(analyticsCount(w.docs, "ftue:clickPlay"), 1u);
  }
  {
    MenuGame w;
    // Set before the press, so this new game behaves as one whose first PLAY was made earlier.
    w.hub->saveFile.ftu_clickPlay = 1;
    auto& m = w.menu();
    const int64_t t0 = w.now();
    m.OnPlayTouch(std::nullopt);
    EXPECT_EQ(m.state(), MENU_STATE_MULTIPLAYER);
    ASSERT_TRUE(w.until([&] { return m.stage() != nullptr; }, 40));
    EXPECT_NEAR(double(w.now() - t0), 650, 34);
    w.frames(60);
    flowtest::tap(w, *m.stage()->fightButton());
    ASSERT_TRUE(w.until([&] { return m.state() == MENU_STATE_GO_FIGHT; }, 30));
    const int64_t fight = w.now();
    // Both ways of asking again are tried, PLAY itself and the stage screen's button; neither may
    // restart the 1750 ms that are counted from the first tap on FIGHT.
    m.OnPlayTouch(std::nullopt);
    flowtest::tap(w, *m.stage()->fightButton());
    ASSERT_TRUE(w.until([&] { return w.rt->scenes().currentName() == "scene_game"; }, 80));
    EXPECT_NEAR(double(w.now() - fight), 1750, 34);
    EXPECT_EQ(analyticsCount(w.docs, "ftue:clickPlay"), 0u) << "only the first PLAY ever";
  }
}

// Each gift is handed over as the hub's pending prize and collected through the hook. The test
// then compares three things with the record from before: the file on disk, the save in memory and
// the alert.
TEST(MenuGifts, EachGiftIsGrantedSavedAtOnceAndCleared) {
  struct Case {
    std::string gift;
    int64_t credits;   // added
    int weaponRows;    // rows of the prize alert
    int each;          // weapons added per row
  };
  // The weapons added in all are rows times each: weapon2 gives 6 x 2 = 12 and weapon3 gives 6 x 4
  // = 24. "gold bars" is a name that grants nothing, but it must still be cleared.
  const std::vector<Case> cases = {
      {"weapon1", 0, 1, 1}, {"weapon2", 0, 6, 2}, {"weapon3", 0, 6, 4},
      {"streetcredits", 50000, 0, 0}, {"streetcredits2", 100000, 0, 0}, {"gold bars", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gift);
    MenuGame w;
    auto& m = w.menu();
    const std::string who = w.hub->saveFile.lastChar;
    ASSERT_TRUE(w.hub->saveGame());
    // A copy, not a reference, since the hook changes saveFile in place. The save just before it
    // puts the same values on disk, so differences found in the file come from the gift.
    const auto before = w.hub->saveFile;
    w.hub->notifcationPrize = c.gift;
    w.hub->SceneMenu_CheckBackToGame();
    EXPECT_FALSE(w.hub->notifcationPrize) << "cleared, whatever it was";
    // In the file at once, before any other save.
    const auto file = fighttest::savedRecord(w.docs);
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["coins"].get<int64_t>(), before.coins + c.credits);
    EXPECT_EQ(w.hub->saveFile.coins, before.coins + c.credits);
    int64_t added = 0;
    int rows = 0;
    for (size_t i = 0; i < before.weapondata.size(); ++i) {
      const int64_t more = file["weapondata"][i].get<int64_t>() - before.weapondata[i];
      // The comma keeps both updates under the one if, so unchanged weapons count neither as a row
      // nor in the sum.
      if (more > 0) ++rows, added += more;
    }
    EXPECT_EQ(rows, c.weaponRows);
    EXPECT_EQ(added, c.weaponRows * c.each);
    if (c.gift == "weapon2")
      for (const auto* wpn : weapon_data::getWeaponsForChar(who)) {
        // The list may hold null entries. FRAME_INDEX counts from 1 and weapondata from 0, so
        // frame 1 is slot 0.
        if (!wpn) continue;
        const auto i = size_t(wpn->FRAME_INDEX - 1);
        EXPECT_EQ(file["weapondata"][i].get<int64_t>(), before.weapondata[i] + 2);
      }
    const bool granted = c.credits > 0 || c.weaponRows > 0;
    EXPECT_EQ(m.giftAlert() != nullptr, granted);
    if (c.credits > 0) {
      w.frames(2);
      EXPECT_EQ(m.balance()->balanceText()->text(), utils::DotNumber(static_cast<long long>(before.coins + c.credits)));
    }
  }
}

TEST(MenuGifts, AGiftArrivingWhileTheLoadingScreenShowsIsGrantedOnceTheMenuIsBuilt) {
  // The runtime is set up by hand here because the notification has to be in the launch options
  // before the game starts; MenuGame offers a menu that is already settled.
  engine::app::LaunchOptions lo;
  lo.headless = true;
  const auto docs = testsupport::freshDir("launchgift");
  lo.documents = docs.string();
  lo.resources = testsupport::resources().string();
  lo.notification = "streetcredits2";
  engine::app::Runtime rt(lo, true);
  rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
  rt.settings->set("API_URL", "");
  FW_Globals* hub = FW_Startup::launch(rt);
  auto menu = [&] { return dynamic_cast<scene_menu*>(rt.scenes().find(scene_menu::kName)); };
  // The hook is not called in this test: launching and ticking alone must deliver the gift. The
  // loop looks the menu up on each round, as it does not exist at first.
  for (int i = 0; i < 200 && !(menu() && menu()->built()); ++i) rt.tick();
  ASSERT_TRUE(menu() && menu()->built());
  // A new save holds 5000, so the total is 105000, in memory and on disk alike.
  EXPECT_EQ(hub->saveFile.coins, 5000 + 100000);
  EXPECT_TRUE(menu()->giftAlert()) << "Boom!";
  EXPECT_EQ(fighttest::savedRecord(docs)["coins"], 5000 + 100000);
  rt.requestExit();
  rt.tick();
}

TEST(MenuPreview, AFighterWithItsMoveEndsFreeOneWithoutIsOfferedItAndStaysLocked) {
  MenuGame w;
  auto& m = w.menu();
  // With the move: the showcase plays it once, then the menu is free and nothing is offered.
  m.onSelect("VOLKARD");
  w.frames(30);
  // attackRequest() is set while the move is asked for and empties when it completes, so the tests
  // use it as the end of the preview. busy() can last longer: with an offer to come it stays true
  // past that point.
  m.pressPreview();
  EXPECT_TRUE(m.busy());
  EXPECT_EQ(m.attackRequest(), ATTACKS.SPECIAL);
  ASSERT_TRUE(m.specialMoveTitle());
  ASSERT_TRUE(w.until([&] { return !m.attackRequest(); }, 400)) << "the special move completes";
  EXPECT_FALSE(m.busy());
  w.frames(10);
  EXPECT_FALSE(m.offerAlert());
  EXPECT_EQ(m.showcase()->parent()->name, "charPlace");
  // Without it (BIG ROLO before it is bought): the offer 200 ms after the move, locked till a button.
  w.hub->saveFile.hideChar = 0;
  m.onSelect("BIG ROLO");
  w.frames(30);
  ASSERT_FALSE(w.career("BIG ROLO").IsActivatedSpecialMove());
  m.pressPreview();
  ASSERT_TRUE(w.until([&] { return !m.attackRequest(); }, 400));
  const int64_t ended = w.now();
  EXPECT_TRUE(m.busy());
  ASSERT_TRUE(w.until([&] { return m.offerAlert() != nullptr; }, 20));
  EXPECT_NEAR(double(w.now() - ended), 200, 34);
  EXPECT_TRUE(m.busy());
  // Answers the alert without a tap: the number in the event is the button's place, 1 for MAYBE
  // LATER and 2 for GET MOVE.
  m.offerAlert()->hide(AlertEvent{"clicked", 1});  // MAYBE LATER
  ASSERT_TRUE(w.until([&] { return !m.busy(); }, 30));
  EXPECT_FALSE(m.offerAlert());
}

TEST(MenuPreview, GetMoveShortOfCreditsOffersOnlyToBuyUntilTheLiveVersionCatchesUp) {
  // Two rounds, one with a live version below the game's own and one with the two equal. Equal
  // already counts as caught up, so the second round expects both buttons.
  for (double live : {0.5, VERSION}) {
    SCOPED_TRACE(live);
    MenuGame w;
    auto& m = w.menu();
    std::vector<std::string> shown;
    auto real = w.hub->showAlert;
    // Wraps the hub's alert function: it notes the buttons of the one title of interest, then
    // passes the call on with its listener, so the alerts on the way still appear and answer as
    // usual.
    w.hub->showAlert = [&](const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                           std::function<void(int)> listener) {
      if (title == "Not enough Street Credits") shown = buttons;
      real(title, message, buttons, std::move(listener));
    };
    w.hub->currentLiveVersion = live;
    w.hub->saveFile.hideChar = 0;
    m.onSelect("BIG ROLO");
    w.frames(30);
    m.pressPreview();
    ASSERT_TRUE(w.until([&] { return m.offerAlert() != nullptr; }, 400));
    m.offerAlert()->hide(AlertEvent{"clicked", 2});  // GET MOVE with 5,000
    w.until([&] { return !shown.empty(); }, 30);
    const std::vector<std::string> buyOnly{"BUY STREET CRED"}, both{"FREE STREET CRED", "BUY STREET CRED"};
    EXPECT_EQ(shown, live < VERSION ? buyOnly : both);
    EXPECT_EQ(w.hub->saveFile.coins, 5000) << "nothing taken";
    EXPECT_FALSE(w.career("BIG ROLO").IsActivatedSpecialMove());
  }
}

TEST(MenuPurchase, TheMoveBoughtInTheMainStateOrTheEquipmentScreenIsShownAndWritten) {
  {
    MenuGame w;
    auto& m = w.menu();
    // The move costs 500000, so 600000 leaves the 100000 that is checked on the balance and in the
    // file.
    w.hub->saveFile.coins = 600000;
    w.hub->saveFile.hideChar = 0;
    m.onSelect("BIG ROLO");
    w.frames(30);
    m.pressPreview();
    ASSERT_TRUE(w.until([&] { return m.offerAlert() != nullptr; }, 400));
    m.offerAlert()->hide(AlertEvent{"clicked", 2});
    // The purchase finishes some time after the button, so the test waits for the career to
    // change. The three frames that follow let the balance and the message reach the screen.
    ASSERT_TRUE(w.until([&] { return w.career("BIG ROLO").IsActivatedSpecialMove(); }, 40));
    w.frames(3);
    EXPECT_EQ(m.balance()->balanceText()->text(), "100,000");
    EXPECT_TRUE(onScreen(*w.rt->stage().root(), character_data::SPECIAL_MOVE_NAME().at("BIG ROLO") + " now active!"));
    const auto file = fighttest::savedRecord(w.docs);
    EXPECT_EQ(file["coins"], 100000);
    EXPECT_EQ(file["charProgressData"]["BIG ROLO"]["unlockSpecialMove"], true);
  }
  {
    MenuGame w;
    auto& m = w.menu();
    w.hub->saveFile.coins = 600000;
    w.hub->saveFile.hideChar = 0;
    w.hub->saveFile.lastTutorialIndex = shopTutorialIndex();
    m.onSelect("BIG ROLO");
    m.pressEquip();
    ASSERT_TRUE(m.equip());
    // The tab count tells whether the move is still for sale: 2 before the purchase, 1 after it,
    // on the same open screen.
    EXPECT_EQ(m.equip()->shownTabs(), 2) << "the special tab while the move is not bought";
    w.frames(40);
    ASSERT_TRUE(m.equip()->buyButton());
    flowtest::tap(w, *m.equip()->buyButton());
    ASSERT_TRUE(w.until([&] { return w.career("BIG ROLO").IsActivatedSpecialMove(); }, 40));
    w.frames(3);
    EXPECT_EQ(m.equip()->shownTabs(), 1) << "the weapons tab alone";
    EXPECT_EQ(m.equip()->balance()->balanceText()->text(), "100,000");
    EXPECT_TRUE(onScreen(*w.rt->stage().root(), character_data::SPECIAL_MOVE_NAME().at("BIG ROLO") + " now active!"));
    const auto file = fighttest::savedRecord(w.docs);
    EXPECT_EQ(file["coins"], 100000);
    EXPECT_EQ(file["charProgressData"]["BIG ROLO"]["unlockSpecialMove"], true);
  }
}

TEST(MenuParty, OnOffOnWithinASecondBurstsConfettiOnlyAtTheFirstTurn) {
  MenuGame w;
  auto& m = w.menu();
  // The effect is fetched from the menu's registry, so the pieces counted are those of the menu's
  // own confetti, which the switch must reach.
  auto fx = m.get<effects::fight_effect>(menus::menu_keys::fight_effect);
  ASSERT_TRUE(fx && m.partySwitch());
  std::vector<int> bursts;
  // The three turns go on, off, on, so party mode ends on. Six frames a turn keep them close
  // together; a burst is seen as a count higher than before the tap.
  for (int turn = 0; turn < 3; ++turn) {
    const int before = fx->confettiCount();
    flowtest::tap(w, *m.partySwitch());
    w.frames(6);
    bursts.push_back(fx->confettiCount() > before ? 1 : 0);
  }
  EXPECT_TRUE(w.hub->isPartyMode);
  EXPECT_EQ(bursts, (std::vector<int>{1, 0, 0}));
}

TEST(MenuVisits, FirstUseEventsOnceEverTheRatingPromptAfterABeltOnlyAndTheTrioAtTheGate) {
  MenuGame w;
  EXPECT_EQ(analyticsCount(w.docs, "ftue:selectChar"), 1u) << "the first build selects";
  EXPECT_EQ(analyticsCount(w.docs, "ftue:opensGame"), 1u);
  w.menu().onSelect("VOLKARD");
  // The new visit builds another menu, which must not log the first-use events again although a
  // fighter was also chosen by hand in between.
  visitAgain(w);
  EXPECT_EQ(analyticsCount(w.docs, "ftue:selectChar"), 1u) << "once ever";
  EXPECT_EQ(analyticsCount(w.docs, "ftue:opensGame"), 1u);
  // The rating prompt: 1000 ms after a visit that follows a belt, not after any other.
  w.hub->ASKFORRATING = 1;
  // The plain visit comes first, so a prompt seen in the second round can only come from the belt.
  // VOLKARD is the name carried back and the one looked for in the text.
  for (bool belt : {false, true}) {
    SCOPED_TRACE(belt);
    fight::menuReturnParams back;
    if (belt) back.fromEndingChar = "VOLKARD";
    visitAgain(w, back);
    const auto rated = [&] { return onScreen(*w.rt->stage().root(), "VOLKARD & "); };
    // Two looks bracket the delay: nothing after 20 frames in either round, and after 40 the
    // prompt only if a belt was won.
    w.frames(20);
    EXPECT_FALSE(rated());
    w.frames(20);
    EXPECT_EQ(rated(), belt);
  }
  // The gate: the three server-controlled fighters show once the settings clear hideChar.
  w.hub->saveFile.hideChar = 1;
  visitAgain(w);
  auto grid = menuOf(w)->grid();
  ASSERT_TRUE(grid);
  for (const char* id : {"BIG ROLO", "MADDOXA", "SANTA"}) EXPECT_FALSE(grid->cell(id)->group->isVisible) << id;
  w.hub->saveFile.hideChar = 0;
  w.hub->SceneMenu_SettingLoaded();
  for (const char* id : {"BIG ROLO", "MADDOXA", "SANTA"}) EXPECT_TRUE(grid->cell(id)->group->isVisible) << id;
}

TEST(MenuLifetime, NothingReachesAMenuThatIsGone) {
  MenuGame w;
  auto& m = w.menu();
  w.hub->saveFile.coins = 600000;
  w.hub->saveFile.hideChar = 0;
  m.onSelect("BIG ROLO");
  w.frames(30);
  m.pressPreview();
  ASSERT_TRUE(w.until([&] { return m.offerAlert() != nullptr; }, 400));
  // A copy taken while the menu lives, so the call below still reaches the menu's own function, as
  // a late caller would, whatever the hub holds by then.
  auto hook = w.hub->SceneMenu_CheckBackToGame;
  m.offerAlert()->hide(AlertEvent{"clicked", 2});  // the purchase's result comes 10 ms after the charge
  // Stops between the charge and its result: the credits are gone, but the menu has not yet been
  // told. This is the moment at which leaving must do no harm.
  ASSERT_TRUE(w.until([&] { return w.hub->saveFile.coins < 600000; }, 30));
  // The menu goes now (the fight's creation removes it): its result, hook and timers find no menu.
  fight::fightParams p;
  p.player1Char = "BIG ROLO";
  w.rt->scenes().gotoScene("scene_game", p);
  // From here on m refers to a scene that is gone, so only the world and the hub are used.
  ASSERT_TRUE(w.until([&] { return !menuOf(w); }, 60));
  w.hub->notifcationPrize = "streetcredits";
  hook();
  w.hub->SceneMenu_SettingLoaded();
  w.frames(30);
  EXPECT_TRUE(w.career("BIG ROLO").IsActivatedSpecialMove()) << "the purchase itself completes";
  // A living menu clears the prize on this call; the prize still waiting shows that the hook
  // returned without granting it.
  EXPECT_EQ(w.hub->notifcationPrize, std::optional<std::string>("streetcredits")) << "no menu granted it";
}

TEST(MenuLifetime, CleaningTwiceIsHarmless) {
  MenuGame w;
  // The scene stays in place after both calls, so the frames that follow also show that a released
  // menu can go on being ticked.
  w.menu().releaseHub();
  w.menu().releaseHub();
  w.frames(5);
  EXPECT_TRUE(w.menu().registry().keys().empty());
}

// Pictures of the menu's panels and states as a player meets them (build/test/pictures), the
// main menu held to the layout check.
TEST(MenuGallery, EachPanelAndStateOnScreen) {
  MenuGame w;
  auto& m = w.menu();
  const auto dir = testsupport::pictureDir();
  // EXPECT and not ASSERT: a picture that cannot be written fails the test, but the rest are still
  // taken. "main" becomes menu_main.png.
  auto shoot = [&](const std::string& name) { EXPECT_TRUE(w.rt->screenshot((dir / ("menu_" + name + ".png")).string())); };
  w.hub->saveFile.lastTutorialIndex = shopTutorialIndex();
  w.hub->saveFile.hideChar = 0;
  m.onSelect("BIG ROLO");
  w.frames(40);
  testsupport::LayoutRules rules;
  // The backdrops are left out of the check, and the name picture is held to the rules for
  // writing, though it is an image.
  for (const auto& n : m.backdrops()) rules.ignore.push_back(n.get());
  if (m.namePicture()) rules.writing.push_back(m.namePicture().get());
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
  shoot("main");
  // The preview: the title over the dimmed menu, then the offer.
  m.pressPreview();
  w.frames(20);
  shoot("preview_title");
  ASSERT_TRUE(w.until([&] { return m.offerAlert() != nullptr; }, 400));
  w.frames(15);
  shoot("preview_offer");
  m.offerAlert()->hide(AlertEvent{"clicked", 1});
  ASSERT_TRUE(w.until([&] { return !m.busy(); }, 30));
  w.frames(10);
  // A gift's alert.
  w.hub->notifcationPrize = "weapon2";
  w.hub->SceneMenu_CheckBackToGame();
  w.frames(15);
  shoot("gift_weapon2");
  m.giftAlert()->hide(AlertEvent{"clicked", 1});
  w.frames(20);
  // The screens the top bar opens.
  m.pressEquip();
  w.frames(40);
  shoot("equipment");
  m.equip()->hide();
  ASSERT_TRUE(w.until([&] { return !m.equip(); }, 60));
  m.pressBalance();
  w.frames(40);
  shoot("street_credits");
  ASSERT_TRUE(m.store());
  m.store()->hide();
  ASSERT_TRUE(w.until([&] { return !m.store(); }, 60));
  m.pressMoveList();
  w.frames(30);
  shoot("move_list");
  m.moveList()->hide();
  ASSERT_TRUE(w.until([&] { return !m.moveList(); }, 60));
  // PLAY's way: the menu leaving, then the stage screen.
  w.hub->saveFile.ftu_clickPlay = 1;
  m.OnPlayTouch(std::nullopt);
  w.frames(16);
  shoot("leaving");
  ASSERT_TRUE(w.until([&] { return m.stage() != nullptr; }, 30));
  w.frames(40);
  shoot("stage");
}

TEST(MenuGifts, AGiftWhileTheEquipmentScreenIsOpenShowsItsNewCountsThere) {
  MenuGame w;
  auto& m = w.menu();
  w.hub->saveFile.lastTutorialIndex = shopTutorialIndex();
  m.pressEquip();
  ASSERT_TRUE(m.equip() && m.equip()->strip());
  w.frames(40);
  // Reads the counts off the cards as a player sees them. Only digits are kept, so "x12" would
  // give 12, and a card without a count gives 0, which also keeps std::stoi from throwing on an
  // empty string.
  auto counts = [&] {
    std::vector<int> n;
    for (const auto& card : m.equip()->strip()->cards()) {
      std::string digits;
      for (char ch : card.count ? card.count->text() : std::string()) if (ch >= '0' && ch <= '9') digits += ch;
      n.push_back(digits.empty() ? 0 : std::stoi(digits));
    }
    return n;
  };
  const auto before = counts();
  w.hub->notifcationPrize = "weapon3";
  w.hub->SceneMenu_CheckBackToGame();
  // Read with no frame in between, so the strip must be updated within the hook's own call.
  const auto after = counts();
  // An assertion, because the loop below reads both lists by the same index. Each card must gain
  // 4: one that showed 3 now shows 7.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i] + 4) << "card " << i;
}
