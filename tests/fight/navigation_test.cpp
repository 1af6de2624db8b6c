// The way between matches: rematch, the stage screen and the next match, the ways back to
// the menu with their return parameters; the notification gifts.
#include <gtest/gtest.h>

#include "career/overlay_game_over.h"
#include "career/overlay_stage.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "effects/weapon_data.h"
#include "flow_fixture.h"
#include "menus/character_display.h"
#include "menus/overlay_equip.h"
#include "online/overlay_coin_store.h"
#include "overlay_alert_freecredit.h"
#include "menus/scene_menu.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using fighttest::kAllTutorials;
using flowtest::finish;

// Null when the lookup or the cast yields nothing, so callers assert on the result before they
// read its return parameters.
menus::scene_menu* menu(FightWorld& w) {
  return dynamic_cast<menus::scene_menu*>(w.rt->scenes().find(menus::scene_menu::kName));
}

}  // namespace

TEST(Navigation, ARematchAfterALossKeepsStageAndOpponentAndStartsAtFullHealthWithTheCountdown) {
  FightWorld w;
  // Match 4 with its opponent named outright; the same 4 comes back below as the index of the
  // health multiplier and as the ladder position a loss must leave alone.
  auto& g = w.start("ZORBO", 4, kAllTutorials, 0, "TEDDY QUILL");
  const int stage = g.selectedStage;
  // The last argument is the side that wins: 2 gives the player IS_LOSE, while the 1 used by the
  // other tests gives a win.
  ASSERT_TRUE(finish(w, g, 2));
  ASSERT_EQ(g.matchResult, IS_LOSE);
  auto results = g.registry.get<overlay_game_over>(fight::keys::overlay_game_over_OBJ);
  ASSERT_TRUE(results);
  // Rematch as the screen reports it: the black fade first, the state unchanged meanwhile.
  const size_t before = g.stateTrace.size();
  g.Navigate(fight::NavigationAction::retry);
  w.frames(5);
  EXPECT_EQ(g.gameState, GAME_STATE_SUMMARY);
  EXPECT_TRUE(g.blackCover->isVisible);
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_COUNTDOWN; }, 120));
  // Only the states added since the rematch was asked for are compared. The first match's states
  // lie before that mark, and a detour through another state, or a second LOADING, would fail
  // here.
  EXPECT_EQ(std::vector<int>(g.stateTrace.begin() + long(before), g.stateTrace.end()),
            (std::vector<int>{GAME_STATE_LOADING, GAME_STATE_COUNTDOWN}));
  EXPECT_FALSE(g.registry.has(fight::keys::overlay_game_over_OBJ)) << "the results screen went";
  EXPECT_EQ(g.selectedStage, stage);
  EXPECT_EQ(g.opponentId, "TEDDY QUILL");
  EXPECT_EQ(g.players[2]->ID, "TEDDY QUILL");
  EXPECT_EQ(g.players[1]->health, HEALTH.MAX);
  // The opponent's full health is scaled by the match's multiplier while the player's is plain
  // HEALTH.MAX, so a rematch that reset both sides alike would show here whenever the multiplier
  // is not 1.
  EXPECT_DOUBLE_EQ(g.players[2]->health, HEALTH.MAX * opponentBonus(4).HEALTH_MULTIPLE);
  EXPECT_TRUE(g.registry.has(fight::keys::overlay_game_countdown_OBJ));
  EXPECT_EQ(w.career("ZORBO").GetLastOpponent(), 4) << "a loss moves nothing";
  // The countdown must also run out into play: a rematch stuck in it would pass the checks above.
  ASSERT_TRUE(w.toPlay());
}

TEST(Navigation, NextThenFightLoadsTheNextLaddersStageOpponentAndAvatar) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials, 0, "TEDDY QUILL");
  ASSERT_TRUE(finish(w, g, 1));
  ASSERT_EQ(g.gameState, GAME_STATE_SUMMARY);
  // Taken from the career's own ladder, so the test follows its order. The opponent of match 3 was
  // named by hand and says nothing about who stands fourth.
  const std::string next = *w.career("ZORBO").GetOpponent(4);
  // Next on the results screen: the stage screen inside the fight scene.
  g.Navigate(fight::NavigationAction::to_stage);
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_OPPONENT_LIST; }, 60));
  auto stage = g.registry.get<overlay_stage>(fight::keys::overlay_stage_OBJ);
  ASSERT_TRUE(stage);
  EXPECT_TRUE(stage->isVisible);
  EXPECT_EQ(w.rt->scenes().currentName(), fight::scene_game::kName);
  // Its FIGHT: the white fade, the black one, then the next match.
  w.frames(40);
  ASSERT_TRUE(stage->fightButton());
  flowtest::tap(w, *stage->fightButton());
  // Two waits instead of one prove the order: the match passes through LOADING before its
  // countdown. The first has the longer limit because both fades run before LOADING is set.
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_LOADING; }, 200));
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_COUNTDOWN; }, 120));
  EXPECT_FALSE(stage->isVisible);
  EXPECT_EQ(g.matchNumber, 4);
  // selectedStage counts from 1 and the list from 0, so the left side subtracts one: a
  // selectedStage of 4 reads entry 3, the entry named on the right.
  EXPECT_EQ(stageIDS()[size_t(g.selectedStage - 1)], stageIDS()[3]) << "match 4's stage";
  EXPECT_EQ(g.opponentId, next);
  EXPECT_EQ(g.players[2]->ID, next);
  ASSERT_TRUE(g.topBar());
  EXPECT_EQ(g.topBar()->side(2).character, next) << "the top bar shows the new opponent";
}

TEST(Navigation, TheWaysBackReachTheMenuWithTheirReturnParameters) {
  struct Case {
    const char* name;
    bool belt;
  };
  // Both ways run in a world of their own, so the menu and its parameters from the first case
  // cannot satisfy the second.
  for (const Case k : {Case{"the stage screen's back", false}, Case{"the championship's button", true}}) {
    SCOPED_TRACE(k.name);
    FightWorld w;
    // Winning match 12 leads to GAME_STATE_ENDING, the championship; winning match 3 leads to the
    // ordinary results, from which the menu is reached through the stage screen.
    auto& g = w.start("ZORBO", k.belt ? 12 : 3, kAllTutorials);
    ASSERT_TRUE(finish(w, g, 1));
    if (k.belt) {
      ASSERT_EQ(g.gameState, GAME_STATE_ENDING);
      // The true belongs to the return from the championship, the case in which the menu must
      // learn which fighter has finished the ladder.
      g.Navigate(fight::NavigationAction::back, true);
    } else {
      g.Navigate(fight::NavigationAction::to_stage);
      ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_OPPONENT_LIST; }, 60));
      auto stage = g.registry.get<overlay_stage>(fight::keys::overlay_stage_OBJ);
      w.frames(40);
      ASSERT_TRUE(stage->backButton());
      flowtest::tap(w, *stage->backButton());
    }
    // The limit leaves room for the change of scene. Two more frames then pass before the test
    // asks whether the fight is gone and the menu stands.
    ASSERT_TRUE(w.until([&] { return w.rt->scenes().currentName() == menus::scene_menu::kName; }, 200));
    w.frames(2);
    EXPECT_EQ(w.fight(), nullptr) << "the fight scene went with its fight";
    ASSERT_TRUE(menu(w));
    ASSERT_TRUE(menu(w)->returnParams());
    EXPECT_TRUE(menu(w)->returnParams()->fromGameplay);
    // After the championship the fighter's name travels along; after an ordinary match the
    // optional must be empty, which is not the same as holding an empty string.
    EXPECT_EQ(menu(w)->returnParams()->fromEndingChar, k.belt ? std::optional<std::string>("ZORBO") : std::nullopt);
  }
}

TEST(Navigation, TheFightsWaysIntoTheShopOpenTheRealScreens) {
  // The results screen's balance and the stage screen's way on when credits are short open the
  // street-credit shop over a hidden equipment screen; the pause screen's Equip opens the
  // equipment screen itself, with the live fighter in its special tab.
  enum class Way { resultsBalance, stageShortOfCredits, pauseEquip };
  struct Case {
    const char* name;
    Way way;
    const char* who;
    int fightState;  // where the fight stays meanwhile
  } cases[] = {
      {"the results screen's balance", Way::resultsBalance, "ZORBO", GAME_STATE_SUMMARY},
      {"the stage screen, short of credits for QUICK EQUIP", Way::stageShortOfCredits, "ZORBO",
       GAME_STATE_OPPONENT_LIST},
      {"the pause screen's Equip", Way::pauseEquip, "SANTA", GAME_STATE_PLAY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FightWorld w;
    auto& g = w.start(c.who, 3, kAllTutorials);
    // Fetched right after the start: the equipment screen exists before any of the three ways
    // opens it, so the waits below watch its visibility and not its creation.
    auto equipment = g.registry.get<overlay_equip>(fight::keys::overlay_equip_OBJ);
    ASSERT_TRUE(equipment);
    if (c.way == Way::pauseEquip) {
      ASSERT_TRUE(w.toPlay());
      // The pause is asked for directly, but Equipment is pressed by a real tap on its picture, so
      // the button's own wiring is part of the test.
      g.PauseGame();
      w.frames(2);
      auto pause = g.pauseScreen();
      ASSERT_TRUE(pause && pause->isVisible);
      flowtest::tap(w, *pause->button(controls::overlay_game_pause::Equipment)->normalImage());
      ASSERT_TRUE(w.until([&] { return equipment->isVisible; }, 30));
      w.frames(15);
      ASSERT_TRUE(equipment->showcase());
      auto* live = equipment->showcase()->display();
      ASSERT_TRUE(live) << "the live showcase, not a picture";
      ASSERT_TRUE(live->currentFighter());
      EXPECT_EQ(live->currentFighter()->ID, "SANTA");
      EXPECT_EQ(equipment->tabAt(1), overlay_equip::Tab::special) << "SANTA's move is still to buy";
      // store() may still be null when the shop has not been opened, so null counts as closed
      // here, and the wait for the shop further down tests it first for the same reason.
      EXPECT_FALSE(equipment->store() && equipment->store()->isVisible);
    } else {
      ASSERT_TRUE(finish(w, g, 1));
      ASSERT_EQ(g.gameState, GAME_STATE_SUMMARY);
      if (c.way == Way::resultsBalance) {
        auto results = g.registry.get<overlay_game_over>(fight::keys::overlay_game_over_OBJ);
        ASSERT_TRUE(results && results->balance());
        w.frames(330);  // the reveal has shown the buttons
        flowtest::tap(w, *results->balance()->button()->normalImage());
      } else {
        // One credit below the price, the closest balance that cannot pay it. It is set after the
        // match is won, so it overwrites whatever the win paid.
        w.hub->saveFile.coins = overlay_stage::kQuickEquipPrice - 1;
        w.hub->saveFile.showQuickEquipAlert = false;
        g.Navigate(fight::NavigationAction::to_stage);
        ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_OPPONENT_LIST; }, 60));
        auto stage = g.registry.get<overlay_stage>(fight::keys::overlay_stage_OBJ);
        w.frames(40);
        flowtest::tap(w, *stage->quickEquipButton()->child(0));
        ASSERT_TRUE(w.until([&] { return !stage->openAlerts().empty(); }, 30));
        w.frames(15);  // popped in
        auto alert = stage->openAlerts().back();
        std::shared_ptr<FW_Button> buy;
        // The button is found by its label, so the order of the alert's buttons does not matter;
        // buttons without a text are passed over, since labelText() may be null.
        for (const auto& b : alert->buttons())
          if (b->labelText() && b->labelText()->text() == "BUY STREET CRED") buy = b;
        ASSERT_TRUE(buy);
        flowtest::tap(w, *buy->normalImage());
      }
      ASSERT_TRUE(w.until([&] { return equipment->store() && equipment->store()->isVisible; }, 60))
          << "the street-credit shop opened";
      EXPECT_FALSE(equipment->screen()->isVisible) << "under the shop the equipment screen stays hidden";
    }
    // The shop and the equipment screen lie over the fight without moving it. For the pause this
    // state is still PLAY: pausing does not change gameState.
    EXPECT_EQ(g.gameState, c.fightState);
    EXPECT_EQ(w.rt->scenes().currentName(), fight::scene_game::kName);
  }
}

TEST(Gifts, EachGiftIsGrantedOnceWrittenAtOnceAndClearedWhateverItWas) {
  struct Case {
    const char* gift;
    int64_t credits;
    int perWeapon;  // to each of the fighter's six weapons; -1: one common weapon
  };
  // The last two grant nothing, one a gift the game does not know and one named none, yet both
  // must be cleared like the others, or they would be handed over again later.
  for (const Case k : {Case{"weapon1", 0, -1}, Case{"weapon2", 0, 2}, Case{"weapon3", 0, 4},
                       Case{"streetcredits", 50000, 0}, Case{"streetcredits2", 100000, 0}, Case{"gold bars", 0, 0},
                       Case{"none", 0, 0}}) {
    SCOPED_TRACE(k.gift);
    FightWorld w;
    auto& g = w.start("ZORBO", 3, kAllTutorials);
    // Entry 0 is a placeholder: the fighters are numbered from 1, as in players[1] and players[2].
    g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
    ASSERT_TRUE(w.toPlay());
    // A copy and not a reference: the hand-over changes hub->saveFile, and the gains below are
    // differences against this state.
    const SavedRecord before = w.hub->saveFile;
    w.hub->notifcationPrize = k.gift;
    g.SceneGame_CheckBackToGame();
    EXPECT_FALSE(w.hub->notifcationPrize);
    // The -1 of weapon1 counts as a grant too, hence the test for non-zero and not for greater
    // than zero. Only "gold bars" and "none" have zero in both fields, so only they must raise no
    // alert.
    const bool grants = k.credits > 0 || k.perWeapon != 0;
    EXPECT_TRUE(g.isPaused) << "a match in play pauses first";
    EXPECT_EQ(g.registry.has(fight::keys::prizeAlert), grants);
    EXPECT_EQ(w.hub->saveFile.coins, before.coins + k.credits);
    int64_t added = 0;
    // Sums the change over ids 1 to 12, whoever can use the weapon, so that one credited to an
    // unexpected id is still counted.
    for (int id = 1; id <= 12; ++id) added += w.hub->saveFile.weaponCount(id) - before.weaponCount(id);
    if (k.perWeapon == -1) {
      EXPECT_EQ(added, 1);
      int common = 0;
      // Together the two sums pin the gift down without fixing which weapon it is: a total gain of
      // 1 and a gain of 1 among the common ones. A weapon that is not common would give 1 and 0.
      for (int id : weapon_data::COMMON_WEAPONS()) common += int(w.hub->saveFile.weaponCount(id) - before.weaponCount(id));
      EXPECT_EQ(common, 1);
    } else if (k.perWeapon > 0) {
      for (const auto* wpn : weapon_data::getWeaponsForChar("ZORBO"))
        EXPECT_EQ(w.hub->saveFile.weaponCount(wpn->FRAME_INDEX), before.weaponCount(wpn->FRAME_INDEX) + k.perWeapon);
      // No frame has passed since the hand-over, so the grant itself must have refreshed the
      // numbers in the top bar; for weapon2 each reads two more than before.
      for (const auto& slot : g.topBar()->slots()) {
        const auto* wpn = weapon_data::getWeaponForChar("ZORBO", slot.slot);
        ASSERT_TRUE(slot.count);
        EXPECT_EQ(slot.count->text(), std::to_string(w.hub->saveFile.weaponCount(wpn->FRAME_INDEX)));
      }
    } else {
      EXPECT_EQ(added, 0);
    }
    // Already in the file: a killed app keeps it.
    const auto stored = fighttest::savedRecord(w.docs);
    // The file is only read after a grant, since a gift that changes nothing gives no reason to
    // write one. For weapon gifts the credits are 0, and the stored balance must equal the old
    // one.
    if (grants) {
      ASSERT_FALSE(stored.is_null());
      EXPECT_EQ(stored["coins"].get<int64_t>(), before.coins + k.credits);
    }
    // A second hand-over without a new gift grants nothing more.
    const int64_t coins = w.hub->saveFile.coins;
    g.SceneGame_CheckBackToGame();
    EXPECT_EQ(w.hub->saveFile.coins, coins);
  }
}

TEST(Gifts, DuringTheCountdownAGiftIsGrantedWithoutAPause) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  // start() leaves the fight in its countdown; the test stays there on purpose, where the gift
  // case above goes on to play first and therefore expects a pause.
  ASSERT_EQ(g.gameState, GAME_STATE_COUNTDOWN);
  const int64_t coins = w.hub->saveFile.coins;
  w.hub->notifcationPrize = "streetcredits";
  g.SceneGame_CheckBackToGame();
  EXPECT_FALSE(g.isPaused);
  EXPECT_EQ(w.hub->saveFile.coins, coins + 50000);
  auto alert = g.registry.get<overlay_alert_freecredit>(fight::keys::prizeAlert);
  ASSERT_TRUE(alert);
  EXPECT_TRUE(alert->findText("Boom!"));
  // The prize alert is still up at this point and nobody presses it, so the countdown must run on
  // into play behind it.
  ASSERT_TRUE(w.toPlay()) << "the match goes on";
}
