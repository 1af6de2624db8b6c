// Special moves in the fight: the offer of a move not bought yet, its purchase and the free
// use a video earns, the move itself with its title, drain and hold, BRICK TALLOWAY's
// cinematic; a move bought on the pause's equipment screen; who never sees the offer.
#include <gtest/gtest.h>

#include "FW_Modules/FW_INAPP.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "menus/overlay_equip.h"
#include "menus/button_streetcred.h"
#include "effects/overlay_btalloway_special_move.h"
#include "effects/overlay_special_move_name.h"
#include "flow_fixture.h"
#include "overlay_alert.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using fighttest::kAllTutorials;

// The newest alert on the screen, or null.
std::shared_ptr<AlertSkeleton> topAlert(FightWorld& w) {
  // Later children sit nearer the end of the list, so the walk from the back meets the newest
  // alert first. A cleaned or hidden alert may still be in the list and is passed over, otherwise
  // a press could go to one that is already closed.
  const auto& kids = w.rt->stage().root()->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto a = std::dynamic_pointer_cast<AlertSkeleton>(*it); a && !a->cleaned() && a->isVisible) return a;
  return nullptr;
}
// Presses the newest alert's button n once it has popped in, and lets it close.
bool pressAlert(FightWorld& w, int n) {
  // The button number n counts from 1. The 15 frames let the pop-in finish before the touch, and
  // the 30 after it let the alert close and its action run, so callers check the results at once.
  // An absent alert or too few buttons gives false without a touch.
  w.frames(15);
  auto a = topAlert(w);
  if (!a || int(a->buttons().size()) < n) return false;
  flowtest::tap(w, *a->buttons()[size_t(n - 1)]);
  w.frames(30);
  return true;
}

// Side 1 asks for its special move by touching the Special button; side 2 stands.
struct Asker {
  // Both pointers are borrowed. Each test declares its FightWorld before the Asker, so the world
  // outlives them.
  FightWorld* w = nullptr;
  fight::game* g = nullptr;
  void install(FightWorld& world, fight::game& fight) {
    w = &world;
    g = &fight;
    fight.commandSources[2] = fighttest::stand();
  }
  // ASSERT_TRUE in a void method leaves only this method, not the test. With the button hidden no
  // touch is sent, and the test then fails at its next wait for the offer or the title.
  void ask() {
    ASSERT_TRUE(g->controls()->IsSpecialMoveEnable()) << "the Special button shows";
    flowtest::tap(*w, *g->controls()->specialButton());
  }
};

void fullBar(fight::game& g, int side) { g.UpdatePlayerRage(side, RAGE.MAX); }

// Brings a fighter to the point where one touch asks for the special move. The places and the full
// bar are set after toPlay, once the fight is in play. The check on toPlay is an EXPECT because
// ASSERT cannot be used in a function that returns a value.
fight::game& startLocked(FightWorld& w, const char* id, Asker& asker) {
  auto& g = w.start(id, 3, kAllTutorials, 0, "TEDDY QUILL");
  asker.install(w, g);
  EXPECT_TRUE(w.toPlay());
  fighttest::place(g, -150, 150);
  fullBar(g, 1);
  return g;
}

}  // namespace

TEST(SpecialMoves, ALockedMoveOpensTheOfferAndMaybeLaterResumesWithTheBarStillFull) {
  FightWorld w;
  Asker asker;
  auto& g = startLocked(w, "BIG ROLO", asker);
  // The premise of the test: an owned move would play at once and never open the offer.
  ASSERT_FALSE(w.career("BIG ROLO").IsActivatedSpecialMove());
  asker.ask();
  ASSERT_TRUE(w.until([&] { return g.isPaused; }, 20));
  auto offer = topAlert(w);
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->findText("Support BIG ROLO and Kick Ass At the Same Time!"));
  EXPECT_FALSE(offer->findText("WATCH VIDEO TO GET 1 FREE SPECIAL MOVE")) << "the purchase offer";
  EXPECT_FALSE(g.players[1]->prepareForSpecialMove) << "the request is dropped";
  EXPECT_FALSE(g.registry.has(fight::keys::overlay_special_move_name_OBJ));
  EXPECT_EQ(g.players[1]->rage, RAGE.MAX);
  EXPECT_TRUE(g.controls()->IsSpecialMoveEnable()) << "the player may ask again";
  // Button 1 is the refusal. It is counted in freeSpecialMoveCounter, here from 0 to 1, and the
  // video test below starts from a count of 3.
  ASSERT_TRUE(pressAlert(w, 1));
  EXPECT_FALSE(g.isPaused);
  EXPECT_EQ(w.hub->saveFile.freeSpecialMoveCounter, 1);
  EXPECT_EQ(g.players[1]->rage, RAGE.MAX) << "a full bar does not decay";
}

TEST(SpecialMoves, GetMoveWithEnoughCreditsActivatesTheMoveWhichThenPlaysAtOnce) {
  FightWorld w;
  Asker asker;
  auto& g = startLocked(w, "BIG ROLO", asker);
  // Exactly the price, so the purchase leaves 0. The SANTA test starts with 499999, one credit
  // short, and is turned down.
  w.hub->saveFile.coins = 500000;
  asker.ask();
  ASSERT_TRUE(w.until([&] { return g.isPaused; }, 20));
  // Button 2 is the purchase in this form of the offer; in the form with the video line the same
  // position starts the video.
  ASSERT_TRUE(pressAlert(w, 2));
  // Spent and unlocked; the activation: flash, aura and its alert.
  EXPECT_EQ(w.hub->saveFile.coins, 0);
  EXPECT_TRUE(w.career("BIG ROLO").IsActivatedSpecialMove());
  // Read back from the record on disk while the fight is still paused, so the unlock is written at
  // the purchase and not at the match's end.
  EXPECT_TRUE(fighttest::savedRecord(w.docs)["charProgressData"]["BIG ROLO"]["unlockSpecialMove"].get<bool>());
  auto news = topAlert(w);
  ASSERT_TRUE(news);
  EXPECT_TRUE(news->findText("Special Move Activated"));
  EXPECT_TRUE(news->findText(character_data::SPECIAL_MOVE_NAME().at("BIG ROLO") + " now active!"));
  EXPECT_TRUE(g.players[1]->GetRageVisibility());
  w.rt->screenshot((testsupport::pictureDir() / "special_move_activated.png").string());
  EXPECT_TRUE(g.isPaused) << "held until GREAT";
  ASSERT_TRUE(pressAlert(w, 1));
  EXPECT_FALSE(g.isPaused);
  // Now the move plays: the title drops in, the bar empties, the opponent is held.
  asker.ask();
  // The first request was dropped when the offer opened, so buying the move does not start it. It
  // takes this second touch, with the bar still full.
  ASSERT_TRUE(w.until([&] { return g.registry.has(fight::keys::overlay_special_move_name_OBJ); }, 20));
  EXPECT_EQ(g.players[1]->rage, RAGE.MIN);
  EXPECT_FALSE(g.controls()->IsSpecialMoveEnable());
  auto title = g.registry.get<effects::overlay_special_move_name>(fight::keys::overlay_special_move_name_OBJ);
  // The title fades in while it drops, so both its alpha and its y must be at their end values
  // before the picture is taken.
  ASSERT_TRUE(w.until([&] { return title->title()->alpha >= 1 && title->title()->y >= title->restY(); }, 60));
  w.rt->screenshot((testsupport::pictureDir() / "special_move_title.png").string());
  EXPECT_TRUE(g.players[2]->isOpponentSpecialMove);
  // Taken while the title shows, before the blow, so that the later comparison measures the move's
  // own damage.
  const double health = g.players[2]->health;
  ASSERT_TRUE(w.until([&] { return g.players[1]->completedAnimation == "Special-Attack"; }, 400));
  w.frames(10);
  EXPECT_LT(g.players[2]->health, health) << "the safe landed";
  // The bar was emptied when the move began, so rage paid for the damage would lift it above
  // RAGE.MIN here.
  EXPECT_LE(g.players[1]->rage, RAGE.MIN) << "no rage for the special move's damage";
  ASSERT_TRUE(w.until([&] { return !g.registry.has(fight::keys::overlay_special_move_name_OBJ); }, 30));
}

TEST(SpecialMoves, NotEnoughCreditsSpendsNothingAndOkResumes) {
  FightWorld w;
  Asker asker;
  auto& g = startLocked(w, "SANTA", asker);
  // One credit below the price of 500000, the nearest amount that must be refused.
  w.hub->saveFile.coins = 499999;
  asker.ask();
  ASSERT_TRUE(w.until([&] { return g.isPaused; }, 20));
  ASSERT_TRUE(pressAlert(w, 2));
  auto notice = topAlert(w);
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->findText("Not enough Street Credits"));
  EXPECT_TRUE(g.isPaused);
  // Closing the notice resumes the fight directly; the offer does not come back.
  ASSERT_TRUE(pressAlert(w, 1));
  EXPECT_FALSE(g.isPaused);
  EXPECT_EQ(w.hub->saveFile.coins, 499999);
  EXPECT_FALSE(w.career("SANTA").IsActivatedSpecialMove());
}

TEST(SpecialMoves, AWatchedVideosFreeUsePlaysAtOnceAndIsSpentByItsEnd) {
  FightWorld w;
  Asker asker;
  auto& g = startLocked(w, "MADDOXA", asker);
  // Three refusals on record bring the form of the offer with the video line, which the first
  // test, at 0, checks to be absent.
  w.hub->saveFile.freeSpecialMoveCounter = 3;
  asker.ask();
  ASSERT_TRUE(w.until([&] { return g.isPaused; }, 20));
  ASSERT_TRUE(topAlert(w)->findText("WATCH VIDEO TO GET 1 FREE SPECIAL MOVE"));
  ASSERT_TRUE(pressAlert(w, 2));
  // The stand-in video plays for three seconds; the fight waits behind it.
  ASSERT_TRUE(w.until([&] { return w.hub->saveFile.freeSpecialMove == 1; }, 200));
  EXPECT_TRUE(g.isPaused);
  EXPECT_EQ(fighttest::savedRecord(w.docs)["freeSpecialMove"].get<int>(), 1) << "written at once";
  auto earned = topAlert(w);
  ASSERT_TRUE(earned);
  EXPECT_TRUE(earned->findText("1 free special move earned!"));
  ASSERT_TRUE(pressAlert(w, 1));
  EXPECT_FALSE(g.isPaused);
  // The bar is filled again so that the second request cannot fail for lack of rage.
  fullBar(g, 1);
  asker.ask();
  ASSERT_TRUE(w.until([&] { return g.registry.has(fight::keys::overlay_special_move_name_OBJ); }, 20))
      << "no offer with a free use pending";
  EXPECT_FALSE(g.isPaused);
  ASSERT_TRUE(w.until([&] { return w.hub->saveFile.freeSpecialMove == 0; }, 400)) << "its end spends it";
  // The count that brought the video is back from 3 to 0, so the refusals start over.
  EXPECT_EQ(w.hub->saveFile.freeSpecialMoveCounter, 0);
}

TEST(SpecialMoves, BoughtOnThePausesEquipmentScreenTheMoveIsActivatedThereAndThePauseHolds) {
  FightWorld w;
  Asker asker;
  auto& g = startLocked(w, "BIG ROLO", asker);
  w.hub->saveFile.coins = 500000;
  flowtest::tap(w, *g.topBar()->pauseButton());
  w.frames(20);
  ASSERT_TRUE(g.isPaused);
  flowtest::tap(w, *g.pauseScreen()->button(controls::overlay_game_pause::Equipment));
  auto equipment = g.registry.get<overlay_equip>(fight::keys::overlay_equip_OBJ);
  ASSERT_TRUE(equipment);
  // The registry holds the screen before it is shown, and its buy button may still be null. The
  // order of the conditions keeps the null pointer from being followed.
  ASSERT_TRUE(w.until([&] { return equipment->isVisible && equipment->buyButton() && equipment->buyButton()->isVisible; }, 120));
  w.frames(30);
  flowtest::tap(w, *equipment->buyButton()->normalImage());
  // The purchase reaches the fight: the screen shows the move as owned and the news comes.
  ASSERT_TRUE(w.until([&] { return w.career("BIG ROLO").IsActivatedSpecialMove(); }, 60));
  w.frames(20);
  EXPECT_EQ(w.hub->saveFile.coins, 0);
  EXPECT_FALSE(equipment->buyButton()->isVisible) << "the screen shows the move as owned";
  EXPECT_EQ(equipment->balance()->balanceText()->text(), "0");
  auto news = topAlert(w);
  ASSERT_TRUE(news);
  EXPECT_TRUE(news->findText("Special Move Activated"));
  ASSERT_TRUE(pressAlert(w, 1));
  // The same alert resumes the fight when the move is bought from the offer. Here the pause was
  // opened by the player, so closing the news must not end it.
  EXPECT_TRUE(g.isPaused) << "GREAT leaves the pause to its own screens";
  EXPECT_TRUE(fighttest::savedRecord(w.docs)["charProgressData"]["BIG ROLO"]["unlockSpecialMove"].get<bool>());
}

TEST(SpecialMoves, NoOfferForAMoveThatIsAlwaysActiveNorInATutorialFight) {
  struct Case {
    const char* id;
    int match, tutorialsDone;
  };
  // The first two fighters own their move from the start. BIG ROLO's is locked, but with 2
  // tutorials done his is a tutorial fight, where the move plays without the offer.
  for (const Case k : {Case{"ZORBO", 3, kAllTutorials}, Case{"VOLKARD", 5, kAllTutorials}, Case{"BIG ROLO", 3, 2}}) {
    SCOPED_TRACE(k.id);
    FightWorld w;
    Asker asker;
    auto& g = w.start(k.id, k.match, k.tutorialsDone, 0, "TEDDY QUILL");
    asker.install(w, g);
    ASSERT_TRUE(w.toPlay());
    EXPECT_EQ(g.isTutorialFight, k.tutorialsDone < kAllTutorials);
    if (g.isTutorialFight) {
      // The lesson's special-move step fills the bar and lets the Special button work.
      ASSERT_TRUE(w.until(
          [&] {
            // There may be no current step between lessons, so the pointer is tested before
            // FULL_RAGE is read.
            const auto* step = g.tutorialState.currentStep();
            return step && step->FULL_RAGE && g.tutorialState.active;
          },
          200));
    }
    fighttest::place(g, -150, 150);
    fullBar(g, 1);
    asker.ask();
    ASSERT_TRUE(w.until([&] { return g.registry.has(fight::keys::overlay_special_move_name_OBJ); }, 20));
    // The offer pauses the fight, so a running fight with the title up shows that none was opened.
    EXPECT_FALSE(g.isPaused);
  }
}

TEST(SpecialMoves, BricksCinematicReadsNoInputLandsItsDamageAndItsFinalBlowIsTheStockPicture) {
  FightWorld w;
  auto& g = w.start("ZORBO", 5, kAllTutorials, 0, "BRICK TALLOWAY");
  // Shared pointers, because the command source is stored as a copyable function: the test and
  // each copy of the lambda must see the same count and flag.
  auto asked = std::make_shared<int>(0);
  auto once = std::make_shared<bool>(true);
  // Counts how often the fight reads side 1's command, which is what shows later that input is
  // ignored.
  g.commandSources[1] = [asked](fight::game&, int) {
    ++*asked;
    return fighttest::standing(1);
  };
  g.commandSources[2] = [once](fight::game&, int) {
    auto c = fighttest::standing(2);
    // SPECIAL goes out with the first command read from side 2 and with no other, so there is one
    // cinematic to wait for.
    if (*once) c.command.action = ATTACKS.SPECIAL;
    *once = false;
    return c;
  };
  ASSERT_TRUE(w.toPlay());
  fighttest::place(g, -150, 150);
  // Low enough for the cinematic's damage to knock side 1 out, which the checks on the final blow
  // need.
  g.players[1]->health = 30;
  fullBar(g, 2);
  ASSERT_TRUE(w.until([&] { return g.registry.has(fight::keys::cinematic); }, 400));
  EXPECT_EQ(g.players[2]->ID, "BRICK TALLOWAY");
  w.frames(180);  // past the black-out: the punches rain on the earth
  w.rt->screenshot((testsupport::pictureDir() / "cinematic.png").string());
  // The count is taken in the middle of the cinematic. If the fight read input even once in the
  // next 30 frames, it would differ.
  const int before = *asked;
  w.frames(30);
  EXPECT_EQ(*asked, before) << "no input is read while the cinematic plays";
  ASSERT_TRUE(w.until([&] { return !g.registry.has(fight::keys::cinematic); }, 1200));
  ASSERT_TRUE(w.until([&] { return g.koStarted; }, 120));
  EXPECT_EQ(g.matchResult, IS_LOSE);
  EXPECT_EQ(g.finalBlowOwner, "BRICK TALLOWAY");
  ASSERT_TRUE(g.finalHitPicture);
  EXPECT_FALSE(w.hub->gameOverTakingPicture) << "no capture: the meteor's stock picture";
}
