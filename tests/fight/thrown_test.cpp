// Thrown objects in the fight on the generated skeletons: a thrown weapon and each special or
// unique move's objects strike the opponent as a player would see them, the hat comes back
// to its owner's head, the winner's pose waits for the objects, a cleaned manager leaves
// nothing behind and a match start empties both. (A tag switch that waits for the opponent's
// objects: tag_switch_test.cpp.)
#include <gtest/gtest.h>

#include <set>

#include "fight_duel.h"
#include "fighter/damage_mapping.h"
#include "effects/fight_effect.h"
#include "fighter/fighter_skeleton_adapter.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

using fightduel::Duel;
using FW_Constants::ATTACKS;

// No test here passes a seed, so every duel runs on seed 3 and its random draws start from the
// same place on each run.
fightduel::Setup setup(uint64_t seed = 3) {
  return {testsupport::resources(), testsupport::freshDir("thrown"), seed, 3};
}
fight::Command act(int action) {
  fight::Command c;
  c.action = action;
  return c;
}
// The script is asked with the step count t and gives the action only when t equals at, so the
// default acts on step 1 and an empty command goes out on the others. Both values are captured by
// copy because the lambda outlives this call.
Duel::Script once(int action, int64_t at = 1) {
  return [action, at](int64_t t, const fighter::player&, const fighter::player&) {
    return t == at ? act(action) : fight::Command{};
  };
}
// Goes through the game's own rage update rather than writing the field. The tests call it before
// a scripted special move.
void fullRage(Duel& d, int side) { d.g->UpdatePlayerRage(side, FW_Constants::RAGE.MAX); }
// The lookup throws for an id without an entry, so a mistyped name fails the test instead of
// comparing against an empty move name.
const std::string& special(const char* id) { return character_data::SPECIAL_MOVE_NAME().at(id); }
// Reads which attachment the hat's slot holds: its key while the hat is worn, an empty string
// while the slot is bare. A skeleton without the slot gives a different text, so it can't pass for
// a bare head. The cast is unchecked, so the player's spine must really be a SkeletonAdapter.
std::string hatOn(fighter::player& p) {
  auto& skeleton = static_cast<fighter::SkeletonAdapter&>(*p.playerSpine).wrapper().skeleton();
  const auto* slot = skeleton.findSlot("chara38_18");
  return slot ? slot->attachmentKey : "(no slot)";
}

}  // namespace

TEST(ThrownInTheFight, AThrownBottleStrikesForItsDamageAndBreaks) {
  Duel d(setup(), "DESMOND RIVERTON", "TEDDY QUILL", -300, 200);
  d.p1->UseAttachment(1, "weapon");
  d.script1 = once(ATTACKS.PUNCH);
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1()->GetTotalWeaponInScreen() > 0; }, 60)) << d.p1->lastAnimationState;
  EXPECT_EQ(d.p1->activeWeapon, 0) << "the hand is empty once it has thrown";
  EXPECT_EQ(d.weapons1()->GetWeapon(1)->name, "weapon_Liquor");
  // Read after the throw and before the strike, so the difference below is the bottle's damage
  // alone.
  const double before = d.p2->health;
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 60));
  const auto& r = d.thrownHits.front();
  EXPECT_EQ(r.weaponIndex, 1);
  // A critical strike doubles the damage, so the loss is 90 with isCritical set and 45 without;
  // the test accepts either draw but ties it to the flag.
  EXPECT_EQ(before - d.p2->health, r.isCritical ? 45 * 2 : 45) << "a category 1 weapon";
  EXPECT_GT(d.p1->rage, 0) << "a thrown weapon earns rage";
  d.run(2);
  EXPECT_EQ(d.weapons1()->GetTotalWeaponInScreen(), 0) << "the bottle breaks where it strikes";
}

TEST(ThrownInTheFight, AFireballCostsTheSpecialMovesDamageAndEarnsNoRage) {
  Duel d(setup(), "DESMOND RIVERTON", "TEDDY QUILL", -300, 200);
  fullRage(d, 1);
  d.script1 = once(ATTACKS.SPECIAL);
  const double before = d.p2->health;
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 300)) << d.p1->lastAnimationState;
  const auto& r = d.thrownHits.front();
  EXPECT_EQ(r.specialMoveOwner, special("DESMOND RIVERTON"));
  EXPECT_TRUE(r.isNeedWhiteFlashEffect);
  EXPECT_EQ(before - d.p2->health, damage_mapping().specialAttack("DESMOND RIVERTON"));
  // The bar was filled before the move, so finding it at the minimum shows two things: the move
  // spent it all, and the strike put nothing back.
  EXPECT_EQ(d.p1->rage, FW_Constants::RAGE.MIN) << "no rage for special damage";
  d.run(2);
  EXPECT_EQ(d.weapons1()->GetTotalWeaponInScreen(), 0);
}

TEST(ThrownInTheFight, VolkardsHatStrikesFromEitherSideAndComesBackToHisHead) {
  for (bool onLeft : {true, false}) {
    SCOPED_TRACE(onLeft ? "from the left" : "from the right");
    Duel d(setup(), onLeft ? "VOLKARD" : "TEDDY QUILL", onLeft ? "TEDDY QUILL" : "VOLKARD", -300, 200);
    const int side = onLeft ? 1 : 2;
    // The explicit reference return type matters: a plain auto return would try to copy the
    // fighter, and the hat must be read from the live one.
    auto volkard = [&]() -> fighter::player& { return onLeft ? *d.p1 : *d.p2; };
    auto hats = [&] { return onLeft ? d.weapons1() : d.weapons2(); };
    ASSERT_EQ(hatOn(volkard()), "chara38_18");
    fullRage(d, side);
    (onLeft ? d.script1 : d.script2) = once(ATTACKS.SPECIAL);
    ASSERT_TRUE(d.runUntil([&] { return hats()->GetTotalWeaponInScreen() > 0; }, 300));
    EXPECT_EQ(hatOn(volkard()), "") << "off his head while it flies";
    ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 60));
    EXPECT_EQ(d.thrownHits.front().specialMoveOwner, special("VOLKARD"));
    // An empty screen marks the end of the hat's flight back. Only then are the head and the hit
    // count checked, so a second strike on the way home would show up as a size of 2.
    ASSERT_TRUE(d.runUntil([&] { return hats()->GetTotalWeaponInScreen() == 0; }, 120));
    EXPECT_EQ(hatOn(volkard()), "chara38_18") << "back on his head";
    EXPECT_EQ(d.thrownHits.size(), 1u) << "a returning hat strikes nothing";
  }
}

TEST(ThrownInTheFight, TheSafeFallsOnTheOpponentAndStrikesAsItLands) {
  Duel d(setup(), "BIG ROLO", "TEDDY QUILL", -300, 200);
  fullRage(d, 1);
  d.script1 = once(ATTACKS.SPECIAL);
  const double before = d.p2->health;
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1()->GetTotalWeaponInScreen() > 0; }, 300));
  auto* safe = d.weapons1()->GetWeapon(1);
  EXPECT_TRUE(safe->isSpecialObject);
  // The tolerance allows anything from 30 left of the opponent to 90 right of it: with the
  // opponent at 200, an x from 170 to 290.
  EXPECT_NEAR(safe->x(), d.p2->getX() + 30, 60) << "made over the opponent";
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 60));
  const auto& r = d.thrownHits.front();
  EXPECT_EQ(r.specialMoveOwner, special("BIG ROLO"));
  EXPECT_TRUE(r.isNeedWhiteFlashEffect) << "the first safe is the full-damage one";
  // At least, not exactly: the check sets only a lower bound, so damage beyond the first safe's
  // does not fail it.
  EXPECT_GE(before - d.p2->health, damage_mapping().specialAttack("BIG ROLO"));
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1()->GetTotalWeaponInScreen() == 0; }, 200));
}

TEST(ThrownInTheFight, TheSledComesFromBeyondTheEdgeStrikesOnceAndRunsOnThroughTheOpponent) {
  Duel d(setup(), "SANTA", "TEDDY QUILL", -300, 200);
  // Unlike the special moves in the other tests, this unique move is asked for without filling the
  // rage bar first.
  d.script1 = once(ATTACKS.UNIQUE1);
  const double before = d.p2->health;
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1()->GetTotalWeaponInScreen() > 0; }, 120)) << d.p1->lastAnimationState;
  const auto* sled = d.weapons1()->GetWeapon(1);
  EXPECT_EQ(sled->uniqueMove, "Variation-Santa");
  EXPECT_LT(sled->x(), -d.hub->constants.ScreenWidth + 100) << "from beyond the edge behind SANTA";
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 120));
  EXPECT_EQ(before - d.p2->health, damage_mapping().normalHit("Variation-Santa"));
  // Must stop the test on failure, because the next lines read the object in place 1.
  ASSERT_EQ(d.weapons1()->GetTotalWeaponInScreen(), 1) << "it runs on";
  const double x = d.weapons1()->GetWeapon(1)->x();
  d.run(5);
  EXPECT_GT(d.weapons1()->GetWeapon(1)->x(), x);
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1()->GetTotalWeaponInScreen() == 0; }, 120));
  EXPECT_EQ(d.thrownHits.size(), 1u) << "it strikes once";
}

// A unique move's object comes from no weapon slot: its strike splashes as a bare blow, and
// no weapon is looked up for it.
TEST(ThrownInTheFight, AUniqueMovesObjectSplashesWithoutAskingForAWeapon) {
  struct Case {
    const char* who;
    double opponentX;  // where the object comes down: the sled runs along, the pixel rain falls near
  };
  for (const Case c : {Case{"SANTA", 200}, Case{"CAL BLOCKTON", -20}}) {
    SCOPED_TRACE(c.who);
    Duel d(setup(), c.who, "TEDDY QUILL", -300, c.opponentX);
    testsupport::LogCapture log;
    d.script1 = once(ATTACKS.UNIQUE1);
    ASSERT_TRUE(d.runUntil([&] { return d.weapons1()->GetTotalWeaponInScreen() > 0; }, 120)) << d.p1->lastAnimationState;
    ASSERT_FALSE(d.weapons1()->GetWeapon(1)->uniqueMove.empty());
    // Counted once the object is out and before it strikes, so splashes already on the list are
    // not taken for the strike's.
    const size_t splashes = d.g->effect()->splashList().size();
    ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 200));
    EXPECT_EQ(d.thrownHits.front().weaponIndex, 0);
    EXPECT_GT(d.g->effect()->splashList().size(), splashes) << "the strike shows its splash";
    for (const auto& line : log.lines) EXPECT_EQ(line.find("getWeaponForChar"), std::string::npos) << line;
  }
}

TEST(ThrownInTheFight, TheKidsLandRunAndStrike) {
  Duel d(setup(), "ZID CREWLINE", "TEDDY QUILL", -300, 200);
  fullRage(d, 1);
  d.script1 = once(ATTACKS.SPECIAL);
  std::set<std::string> members;
  // Collects the picture names of the objects out at this moment. It runs inside both wait
  // conditions because objects come and go between checks; the set drops repeats, so the final 5
  // counts different names, not throws.
  auto look = [&] {
    for (auto& o : d.weapons1()->weapon) members.insert(o->view->name);
  };
  ASSERT_TRUE(d.runUntil(
      [&] {
        look();
        return !d.thrownHits.empty();
      },
      400));
  EXPECT_EQ(d.thrownHits.front().specialMoveOwner, special("ZID CREWLINE"));
  ASSERT_TRUE(d.runUntil(
      [&] {
        look();
        return d.weapons1()->GetTotalWeaponInScreen() == 0;
      },
      300));
  EXPECT_EQ(members.size(), 5u) << "five different members";
}

TEST(ThrownInTheFight, TheWinnerTakesItsPoseOnlyOnceItsObjectsAreGone) {
  Duel d(setup(), "DESMOND RIVERTON", "TEDDY QUILL", -300, 200);
  // Little enough health for one thrown ball to decide the match.
  d.p2->health = 20;
  d.p1->UseAttachment(5, "weapon");  // a Bowling Ball: it bounces back and fades
  d.script1 = once(ATTACKS.PUNCH);
  ASSERT_TRUE(d.runUntil([&] { return d.resultKnown(); }, 120));
  ASSERT_FALSE(d.thrownHits.empty());
  EXPECT_TRUE(d.thrownHits.front().isFinalHit);
  // Guards the loop below: with no ball left on screen its body would never run and the test would
  // pass without checking anything.
  ASSERT_GT(d.weapons1()->GetTotalWeaponInScreen(), 0);
  while (d.weapons1()->GetTotalWeaponInScreen() > 0) {
    EXPECT_FALSE(d.p1->readyToGameover) << "its ball is still on screen";
    EXPECT_EQ(d.g->gameState, FW_Constants::GAME_STATE_PLAY);
    d.tick();
  }
  ASSERT_TRUE(d.runUntil([&] { return d.g->gameState == FW_Constants::GAME_STATE_RESULT; }, 300));
}

TEST(ThrownInTheFight, AfterCleanNothingOfTheManagersStaysLive) {
  Duel d(setup(), "CAL BLOCKTON", "BIG ROLO", -200, 200);
  fullRage(d, 1);
  // The glove goes first: a special move under way holds the opponent still, and a fighter
  // preparing its own lets thrown objects pass.
  d.script2 = once(ATTACKS.UNIQUE1);
  // Asks on every step from 20 on, not just once, so a request that can't be taken on one step is
  // repeated on the next.
  d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t >= 20 ? act(ATTACKS.SPECIAL) : fight::Command{};
  };
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 60));
  ASSERT_EQ(d.weapons2()->GetTotalWeaponInScreen(), 1);
  ASSERT_TRUE(d.weapons2()->GetWeapon(1)->isHitted);
  const auto tag2 = d.weapons2()->tag();
  EXPECT_EQ(d.rt().transitions().activeCount(tag2), 1u) << "the struck glove fades";
  // A weak pointer watches the picture without keeping it alive, so after cleaning it may be
  // either destroyed or merely detached; both count as gone.
  std::weak_ptr<engine::display::Node> glove = d.weapons2()->GetWeapon(1)->view;
  d.weapons2()->clean();
  EXPECT_EQ(d.rt().transitions().activeCount(tag2), 0u);
  EXPECT_TRUE(glove.expired() || !glove.lock()->parent()) << "its picture left the stage";
  // Waits for at least four objects, so that cleaning is tried on a manager holding several at
  // once.
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1()->GetTotalWeaponInScreen() > 3; }, 300));
  std::vector<std::weak_ptr<engine::display::Node>> eggs;
  for (auto& o : d.weapons1()->weapon) eggs.push_back(o->view);
  d.weapons1()->clean();
  for (auto* weapons : {d.weapons1(), d.weapons2()}) {
    EXPECT_TRUE(weapons->isCleaned());
    EXPECT_EQ(weapons->GetTotalWeaponInScreen(), 0);
  }
  for (auto& e : eggs) EXPECT_TRUE(e.expired() || !e.lock()->parent());
  d.run(120);  // the special move plays on: nothing more is made, nothing reaches the cleaned managers
  EXPECT_EQ(d.weapons1()->GetTotalWeaponInScreen(), 0);
}

TEST(ThrownInTheFight, AMatchStartEmptiesBothManagersAndGivesTheHatBack) {
  Duel d(setup(), "VOLKARD", "MADDOXA", -300, 200);
  fullRage(d, 1);
  fullRage(d, 2);
  d.script1 = once(ATTACKS.SPECIAL);
  // Side 2 asks one step after side 1, on step 2.
  d.script2 = once(ATTACKS.SPECIAL, 2);
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1()->GetTotalWeaponInScreen() > 0; }, 300));
  // Confirms the hat is off just before the match starts again, so its return below can only come
  // from StartMatch.
  ASSERT_EQ(hatOn(*d.p1), "");
  d.g->StartMatch();
  // Counts can't be negative, so a sum of zero means both managers are empty.
  EXPECT_EQ(d.weapons1()->GetTotalWeaponInScreen() + d.weapons2()->GetTotalWeaponInScreen(), 0);
  EXPECT_EQ(hatOn(*d.p1), "chara38_18") << "VOLKARD starts the next match with his hat";
}
