// Headless duels with thrown objects on the generated skeletons: a thrown weapon and each
// special or unique move's objects strike the opponent as a player would see them, the hat
// comes back to its owner's head, a tag switch and the winner's pose wait for the objects,
// and a cleaned manager leaves nothing behind.
#include <gtest/gtest.h>

#include <set>

#include "effects/throwing_weapon.h"
#include "fighter/damage_mapping.h"
#include "fighter/fighter_skeleton_adapter.h"
#include "support/duel.h"
#include "support/test_support.h"

namespace {

using fightertest::Duel;
using fightertest::World;
using FW_Constants::ATTACKS;

fight::Command act(int action) {
  fight::Command c;
  c.action = action;
  return c;
}
// Gives the action on one tick only and a neutral command on the others. It is not repeated, so a
// fighter that cannot act on that tick misses it. The values are captured by copy because the
// script outlives this call.
Duel::Script once(int action, int64_t at = 1) {
  return [action, at](int64_t t, const fighter::player&, const fighter::player&) {
    return t == at ? act(action) : fight::Command{};
  };
}
// Tests that use ATTACKS.SPECIAL call this first; a punch or a unique move goes without it.
void fullRage(fighter::player& p) {
  p.UpdateRage(FW_Constants::RAGE.MAX);
  p.StartRageAnimation();
}
const std::string& special(const char* id) { return character_data::SPECIAL_MOVE_NAME().at(id); }
// Holds only for a fighter that began at HEALTH.MAX; the winner's test lowers the health itself
// and does not use this.
double healthLost(const fighter::player& p) { return FW_Constants::HEALTH.MAX - p.health; }
// The cast needs a generated skeleton, which World builds when it is given resources; a scripted
// one is not a SkeletonAdapter. An empty string means the slot is there but bare, and "(no slot)"
// keeps a skeleton without one from passing as a bare head.
std::string hatOn(fighter::player& p) {
  auto& skeleton = static_cast<fighter::SkeletonAdapter&>(*p.playerSpine).wrapper().skeleton();
  const auto* slot = skeleton.findSlot(Duel::kHatSlot);
  return slot ? slot->attachmentKey : "(no slot)";
}

struct ThrownDuel : ::testing::Test {
  // The seed fixes the random draws, among them whether a hit is critical, so changing it can
  // upset tests that expect an exact damage.
  World w{3, testsupport::resources()};
};

TEST_F(ThrownDuel, AThrownBottleLeavesTheHandStrikesForItsDamageAndBreaks) {
  Duel d(w, "DESMOND RIVERTON", "TEDDY QUILL", -300, 200);
  // Attachment 1 is the bottle. With it in hand, the punch below throws it instead of striking.
  d.p1->UseAttachment(1, "weapon");
  d.script1 = once(ATTACKS.PUNCH);
  ASSERT_TRUE(d.runUntil([&] { return d.weaponsThrown > 0; }, 60)) << d.p1->lastAnimationState;
  EXPECT_EQ(d.p1->activeWeapon, 0) << "the hand is empty once it has thrown";
  // Asserted rather than expected, because the next line follows the pointer from GetWeapon(1).
  ASSERT_EQ(d.weapons1->GetTotalWeaponInScreen(), 1);
  EXPECT_EQ(d.weapons1->GetWeapon(1)->name, "weapon_Liquor");
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 60));
  const auto& r = d.thrownHits.front();
  // Stops here on a critical, since the 45 below is the plain damage.
  ASSERT_FALSE(r.isCritical) << "seed draws a critical: pick another";
  EXPECT_EQ(r.weaponIndex, 1);
  EXPECT_EQ(healthLost(*d.p2), 45) << "a category 1 weapon";
  EXPECT_GT(d.p1->rage, 0) << "a thrown weapon earns rage";
  d.run(2);
  EXPECT_EQ(d.weapons1->GetTotalWeaponInScreen(), 0) << "the bottle breaks where it strikes";
}

TEST_F(ThrownDuel, AFireballCostsTheSpecialMovesDamage) {
  Duel d(w, "DESMOND RIVERTON", "TEDDY QUILL", -300, 200);
  fullRage(*d.p1);
  d.script1 = once(ATTACKS.SPECIAL);
  // Specials get up to 300 ticks, where the thrown bottle's flight needs no more than 60.
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 300)) << d.p1->lastAnimationState;
  const auto& r = d.thrownHits.front();
  EXPECT_EQ(r.specialMoveOwner, special("DESMOND RIVERTON"));
  EXPECT_TRUE(r.isNeedWhiteFlashEffect);
  EXPECT_EQ(healthLost(*d.p2), damage_mapping().specialAttack("DESMOND RIVERTON"));
  // Rage was filled to the maximum above, so finding the minimum shows both that the move spent it
  // and that the hit gave none back.
  EXPECT_EQ(d.p1->rage, FW_Constants::RAGE.MIN) << "no rage for special damage";
  d.run(2);
  EXPECT_EQ(d.weapons1->GetTotalWeaponInScreen(), 0);
}

TEST_F(ThrownDuel, VolkardsHatLeavesHisHeadStrikesAndComesBackToIt) {
  for (bool onLeft : {true, false}) {
    SCOPED_TRACE(onLeft ? "from the left" : "from the right");
    // Each side starts from a fresh world with the same seed, so nothing from the first pass, such
    // as the clock or the layer, carries over into the second.
    World world(3, testsupport::resources());
    Duel d(world, onLeft ? "VOLKARD" : "TEDDY QUILL", onLeft ? "TEDDY QUILL" : "VOLKARD", -300, 200);
    fighter::player& volkard = onLeft ? *d.p1 : *d.p2;
    auto& hats = onLeft ? *d.weapons1 : *d.weapons2;
    ASSERT_EQ(hatOn(volkard), Duel::kHatSlot);
    fullRage(volkard);
    (onLeft ? d.script1 : d.script2) = once(ATTACKS.SPECIAL);
    ASSERT_TRUE(d.runUntil([&] { return hats.GetTotalWeaponInScreen() > 0; }, 300));
    EXPECT_EQ(hatOn(volkard), "") << "off his head while it flies";
    ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 60));
    EXPECT_EQ(d.thrownHits.front().specialMoveOwner, special("VOLKARD"));
    // The return is counted apart from the strike: first a hit is recorded, then the hat arrives,
    // and one more tick clears it from the manager.
    ASSERT_TRUE(d.runUntil([&] { return d.hatsBack == 1; }, 60));
    EXPECT_EQ(hatOn(volkard), Duel::kHatSlot) << "back on his head";
    d.run(1);
    EXPECT_EQ(hats.GetTotalWeaponInScreen(), 0);
    EXPECT_EQ(d.thrownHits.size(), 1u) << "a returning hat strikes nothing";
  }
}

TEST_F(ThrownDuel, TheSafeFallsOnTheOpponentAndStrikesAsItLands) {
  Duel d(w, "BIG ROLO", "TEDDY QUILL", -300, 200);
  fullRage(*d.p1);
  d.script1 = once(ATTACKS.SPECIAL);
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1->GetTotalWeaponInScreen() > 0; }, 300));
  auto* safe = d.weapons1->GetWeapon(1);
  EXPECT_TRUE(safe->isSpecialObject);
  // The expected place is 30 to the right of the opponent: at x = 200 that is 230, with 170 to 290
  // accepted.
  EXPECT_NEAR(safe->x(), d.p2->getX() - 30 * -1, 60) << "made over the opponent";
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 60));
  const auto& r = d.thrownHits.front();
  EXPECT_EQ(r.specialMoveOwner, special("BIG ROLO"));
  EXPECT_TRUE(r.isNeedWhiteFlashEffect) << "the first safe is the full-damage one";
  // At least, not exactly, because more than one safe falls and another may add to the loss.
  EXPECT_GE(healthLost(*d.p2), damage_mapping().specialAttack("BIG ROLO"));
  // Every safe is gone within its landing and fade.
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1->GetTotalWeaponInScreen() == 0; }, 200));
}

TEST_F(ThrownDuel, TheSledStrikesOnceAndRunsOnThroughTheOpponent) {
  Duel d(w, "SANTA", "TEDDY QUILL", -300, 200);
  d.script1 = once(ATTACKS.UNIQUE1);
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1->GetTotalWeaponInScreen() > 0; }, 120)) << d.p1->lastAnimationState;
  const auto* sled = d.weapons1->GetWeapon(1);
  EXPECT_EQ(sled->uniqueMove, "Variation-Santa");
  EXPECT_LT(sled->x(), -w.hub.constants.ScreenWidth + 100) << "from beyond the edge behind SANTA";
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 120));
  // A unique move is looked up with normalHit(), unlike the specials, which use specialAttack().
  EXPECT_EQ(healthLost(*d.p2), damage_mapping().normalHit("Variation-Santa"));
  // Unlike the bottle, the sled has to be still there after its hit. Its x is then read again five
  // ticks later and must have grown, as it runs from left to right.
  ASSERT_EQ(d.weapons1->GetTotalWeaponInScreen(), 1) << "it runs on";
  const double x = d.weapons1->GetWeapon(1)->x();
  d.run(5);
  EXPECT_GT(d.weapons1->GetWeapon(1)->x(), x);
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1->GetTotalWeaponInScreen() == 0; }, 120));
  // Counted only after the sled has gone, so the whole crossing is covered.
  EXPECT_EQ(d.thrownHits.size(), 1u) << "it strikes once";
}

TEST_F(ThrownDuel, TheKidsLandRunAndStrike) {
  Duel d(w, "ZID CREWLINE", "TEDDY QUILL", -300, 200);
  fullRage(*d.p1);
  d.script1 = once(ATTACKS.SPECIAL);
  std::set<std::string> members;
  // The condition also collects names on each check, because an object that has left the manager
  // can no longer be asked. The set drops repeats, and the second wait goes on collecting until
  // the last one is gone.
  ASSERT_TRUE(d.runUntil(
      [&] {
        for (auto& o : d.weapons1->weapon) members.insert(o->view->name);
        return !d.thrownHits.empty();
      },
      400));
  EXPECT_EQ(d.thrownHits.front().specialMoveOwner, special("ZID CREWLINE"));
  ASSERT_TRUE(d.runUntil(
      [&] {
        for (auto& o : d.weapons1->weapon) members.insert(o->view->name);
        return d.weapons1->GetTotalWeaponInScreen() == 0;
      },
      300));
  EXPECT_EQ(members.size(), 5u) << "five different members";
  EXPECT_GE(d.thrownHits.size(), 1u);
}

TEST_F(ThrownDuel, ATagSwitchWaitsUntilTheOpponentsObjectsAreGone) {
  Duel d(w, "BRICK TALLOWAY", "DESMOND RIVERTON", -150, 300);
  fullRage(*d.p2);
  d.script2 = once(ATTACKS.SPECIAL);
  ASSERT_TRUE(d.runUntil([&] { return d.weapons2->GetTotalWeaponInScreen() > 0; }, 300));
  auto next = w.make("TAMSIN", 1, 0);
  // The newcomer is made ready before the duel takes ownership; after the move, next must not be
  // used.
  next->Reset(0);
  d.switchSide1WhenReady(std::move(next));
  int waited = 0;
  while (d.weapons2->GetTotalWeaponInScreen() > 0 && waited < 200) {
    d.tick();
    ++waited;
    // Checked again after the tick: the tick that removes the last object may also let the switch
    // begin, so the switch has to be still waiting only while something is on screen. The limit of
    // 200 keeps a stuck object from hanging the test.
    if (d.weapons2->GetTotalWeaponInScreen() > 0) {
      ASSERT_TRUE(d.switchDue1()) << "tick " << waited;
      ASSERT_EQ(d.p1->isTagTransition, 0);
    }
  }
  ASSERT_GT(waited, 0);
  // Two stages: the switch stops being due when it begins, and switchesDone counts it when it has
  // finished.
  ASSERT_TRUE(d.runUntil([&] { return !d.switchDue1(); }, 300)) << d.p1->lastAnimationState;
  ASSERT_TRUE(d.runUntil([&] { return d.switchesDone == 1; }, 300));
  EXPECT_EQ(d.p1->ID, "TAMSIN");
}

TEST_F(ThrownDuel, TheWinnerTakesItsPoseOnlyOnceItsObjectsAreGone) {
  Duel d(w, "DESMOND RIVERTON", "TEDDY QUILL", -300, 200);
  // Low enough for a single thrown hit to end the match, which isFinalHit confirms below.
  d.p2->health = 20;
  d.p1->UseAttachment(5, "weapon");  // a Bowling Ball: it bounces back and fades
  d.script1 = once(ATTACKS.PUNCH);
  ASSERT_TRUE(d.runUntil([&] { return d.resultKnown; }, 120));
  ASSERT_FALSE(d.thrownHits.empty());
  EXPECT_TRUE(d.thrownHits.front().isFinalHit);
  // Without an object left on screen the loop below would not run, and the test would pass without
  // checking the wait.
  ASSERT_GT(d.weapons1->GetTotalWeaponInScreen(), 0);
  while (d.weapons1->GetTotalWeaponInScreen() > 0) {
    EXPECT_FALSE(d.p1->readyToGameover) << "its ball is still on screen";
    d.tick();
  }
  ASSERT_TRUE(d.runUntil([&] { return d.p1->readyToGameover; }, 60));
  ASSERT_TRUE(d.runUntil([&] { return d.matchEnded; }, 600));
}

TEST_F(ThrownDuel, AfterCleanNothingOfTheManagersStaysLive) {
  Duel d(w, "CAL BLOCKTON", "BIG ROLO", -200, 200);
  fullRage(*d.p1);
  // The glove goes first: a special move under way holds the opponent still, and a fighter
  // preparing its own lets thrown objects pass.
  d.script2 = once(ATTACKS.UNIQUE1);
  // Asks for the special on every tick from 20 on, not just once, so it starts as soon as the
  // fighter is free to act.
  d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t >= 20 ? act(ATTACKS.SPECIAL) : fight::Command{};
  };
  // The glove has struck and fades; the eggs fly.
  ASSERT_TRUE(d.runUntil([&] { return !d.thrownHits.empty(); }, 60));
  // A struck glove stays in the manager while it fades, and that fade is the one live transition
  // counted under the manager's tag. The tag is copied first so that it can still be looked up
  // after clean().
  ASSERT_EQ(d.weapons2->GetTotalWeaponInScreen(), 1);
  ASSERT_TRUE(d.weapons2->GetWeapon(1)->isHitted);
  const auto tag2 = d.weapons2->tag();
  EXPECT_EQ(w.transitions.activeCount(tag2), 1u);
  d.weapons2->clean();
  EXPECT_EQ(w.transitions.activeCount(tag2), 0u);
  // Waits for at least four objects, so that clean() is tried with several in flight.
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1->GetTotalWeaponInScreen() > 3; }, 300));
  d.weapons1->clean();
  for (auto* weapons : {d.weapons1.get(), d.weapons2.get()}) {
    EXPECT_TRUE(weapons->isCleaned());
    EXPECT_EQ(weapons->GetTotalWeaponInScreen(), 0);
  }
  // World::make() puts one texture per fighter into the layer, so a third child would be a
  // leftover picture.
  EXPECT_EQ(w.layer->numChildren(), 2u) << "only the two fighters remain";
  d.run(120);  // the special move plays on: nothing more is made, nothing reaches the cleaned managers
  EXPECT_EQ(d.weapons1->GetTotalWeaponInScreen(), 0);
  EXPECT_EQ(w.layer->numChildren(), 2u);
}

TEST_F(ThrownDuel, AMatchStartEmptiesBothManagers) {
  Duel d(w, "VOLKARD", "MADDOXA", -300, 200);
  fullRage(*d.p1);
  fullRage(*d.p2);
  d.script1 = once(ATTACKS.SPECIAL);
  d.script2 = once(ATTACKS.SPECIAL, 2);
  ASSERT_TRUE(d.runUntil([&] { return d.weapons1->GetTotalWeaponInScreen() > 0; }, 300));
  ASSERT_EQ(hatOn(*d.p1), "");
  // Called while the hat is in flight: it has to go back to the head at once and count as one
  // return. The 60 ticks that follow show that the removed hat does not report a second.
  d.removeAllThrown();
  EXPECT_EQ(d.weapons1->GetTotalWeaponInScreen() + d.weapons2->GetTotalWeaponInScreen(), 0);
  EXPECT_EQ(hatOn(*d.p1), Duel::kHatSlot) << "VOLKARD starts the next match with his hat";
  EXPECT_EQ(d.hatsBack, 1);
  d.run(60);
  EXPECT_EQ(d.hatsBack, 1);
}

}  // namespace
