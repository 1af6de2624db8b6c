// The fighter object: damage queue, facing, end-of-match readiness, attachments, skins,
// the tag switch and the release of a fighter with timers and transitions still running.
#include <gtest/gtest.h>

#include <cmath>

#include "support/world.h"

namespace {

using fightertest::World;
using fighter::player;

// Two fighters 200 points apart in one world. The world is declared first, so its clock, timers
// and logs still exist while the fighters are being destroyed.
struct ObjectFixture : ::testing::Test {
  World w;
  std::unique_ptr<player> p = w.make("GRANT HOLLIS", 1, -100);
  std::unique_ptr<player> q = w.make("ZORBO", 2, 100);

  // One update entering `state` (no position step).
  void enter(player& f, const std::string& state) { f.update_2({f.getX(), f.getY(), state}); }
  void frames(player& f, int n, const std::string& state) {
    for (int i = 0; i < n; ++i) {
      w.frame();
      enter(f, state);
    }
  }
};

// Damage is collected by queue_damage and taken from health by health_update, which rounds it up
// and empties the queue. The second call in each case must therefore apply 0 and leave health
// alone.
TEST_F(ObjectFixture, HealthUpdatePaysTheCeilingOfThePendingDamageOnce) {
  struct Case {
    double health, pending, applied, after;
  };
  // With 100 health, 2.3 pending costs 3 and leaves 97. With 2 health, 5 pending still reports 5
  // applied while health stops at 0. The products 0.7 * 90 and 50 * 1.1 are not exact in binary
  // and the pending values end up a hair above 27 and 55, so a bare ceiling would charge 28 and
  // 56.
  for (const Case c : {Case{100, 2.3, 3, 97}, Case{16, 15.9, 16, 0}, Case{2, 5, 5, 0},
                       Case{100, 90 - 0.7 * 90, 27, 73}, Case{100, 50 * 1.1, 55, 45}, Case{100, 0, 0, 100}}) {
    p->health = c.health;
    p->queue_damage(c.pending);
    const auto r = p->health_update();
    EXPECT_EQ(r.applied, c.applied) << c.pending;
    EXPECT_DOUBLE_EQ(r.raw, c.pending);
    EXPECT_EQ(p->health, c.after);
    const auto again = p->health_update();
    EXPECT_EQ(again.applied, 0);
    EXPECT_EQ(p->health, c.after);
  }
}

TEST_F(ObjectFixture, AThrowIsPaidWhenTheVictimsGroundEventArrives) {
  // The throw's damage is parked apart from the ordinary queue. It moves into the queue when
  // testCollision reports the victim's landing, which is why pendingDamage must stay 0 on the
  // frames before.
  q->SetGrappleDamage(80);
  enter(*q, "Damage-Grapple1");
  bool paid = false;
  for (int i = 0; i < 30 && !paid; ++i) {
    w.frame();
    enter(*q, "Damage-Grapple1");
    // Called on the victim, whose own animation carries the ground event. The call does more than
    // report: it queues the damage, sets grappleDamage back to -1 and leaves the ground counter at
    // 0, so a later frame cannot pay the same throw again.
    const auto r = q->testCollision(*p);
    if (r.hitGround) {
      paid = true;
      EXPECT_EQ(q->pendingDamage(), 80);
      EXPECT_EQ(q->grappleDamage, -1);
      EXPECT_EQ(q->hitGroundCounter, 0);
    } else {
      EXPECT_EQ(q->pendingDamage(), 0) << "paid before landing";
    }
  }
  EXPECT_TRUE(paid);
  EXPECT_EQ(q->health_update().applied, 80);
}

// Standing and guarding allow a turn; an attack, a hit reaction and a jump keep their facing until
// the turn is forced. A new fighter on side 1 starts with direction 0, so a refused turn shows as
// 0.
TEST_F(ObjectFixture, FacingChangesOnlyInFreeStatesUnlessForced) {
  struct Case {
    const char* state;
    bool turnsUnforced;
  };
  for (const Case c : {Case{"Idle", true}, Case{"Block", true}, Case{"Punch-Light", false},
                       Case{"Damage-L-Face", false}, Case{"Jump", false}}) {
    auto f = w.make("ZORBO", 1, 0);
    enter(*f, c.state);
    f->SetDirection(1);
    EXPECT_EQ(f->direction, c.turnsUnforced ? 1 : 0) << c.state;
    // The skeleton is flipped for direction 0 and unflipped for 1. Checking both catches a turn
    // that changes the number without the picture, or the reverse.
    EXPECT_EQ(World::skeleton(*f).getFlipX(), !c.turnsUnforced) << c.state;
    f->SetDirection(1, true);
    EXPECT_EQ(f->direction, 1) << c.state;
    EXPECT_FALSE(World::skeleton(*f).getFlipX());
  }
}

TEST_F(ObjectFixture, CheckDirectionTurnsBothButNotUnderTheThrowLock) {
  p->SetPosition(200, {});
  q->SetPosition(-200, {});
  // One call on p turns both fighters: p at 200 looks left with 1, and q at -200 looks right with
  // 0.
  p->CheckDirection(*q);
  EXPECT_EQ(p->direction, 1);
  EXPECT_EQ(q->direction, 0);
  enter(*q, "Grapple1");
  // Puts p on the other side of q, -300 against -200, where it would normally turn to 0. With q in
  // Grapple1 and the second argument set, it keeps 1.
  p->SetPosition(-300, {});
  p->CheckDirection(*q, true);
  EXPECT_EQ(p->direction, 1) << "the throw lock turns nobody";
}

// Tells when a fighter may go into its closing pose. A winner has to be standing free with no
// weapon still counted; a loser may also be crouched or lying, but must wait while the opponent
// attacks or while its own hit reaction plays.
TEST_F(ObjectFixture, ReadinessForTheEndOfTheMatch) {
  struct Case {
    const char* role;
    const char* state;
    bool opponentAttacking;
    int weapons;
    bool ready;
    const char* poseNext;  // what the move resolution plays next, "" for nothing new
  };
  const Case cases[] = {
      {"winner", "Idle", false, 0, true, "Win"},        {"winner", "Idle", false, 1, false, ""},
      {"winner", "Punch-Light", false, 0, false, ""},   {"winner", "Jump", false, 0, false, ""},
      {"loser", "Idle", false, 0, true, "Lose"},        {"loser", "Duck", false, 0, true, ""},
      {"loser", "Lying-Back", false, 0, true, ""},      {"loser", "Idle", true, 0, false, ""},
      {"loser", "Damage-L-Face", false, 0, false, ""},
  };
  for (const Case& c : cases) {
    auto f = w.make("ZORBO", 2, 0);
    enter(*f, c.state);
    f->CheckReadyToGameover(c.role, c.opponentAttacking, c.weapons);
    EXPECT_EQ(f->readyToGameover, c.ready) << c.role << " " << c.state;
    // Tests the first character, so rows with an empty pose skip this block: for them the
    // readiness flag is checked and the next move is not.
    if (*c.poseNext) {
      const auto opp = q->get_data_for_AI();
      EXPECT_EQ(f->determine_move(FW_Constants::MOVES.IDLE, -1, &opp), c.poseNext);
      // The lock is checked after determine_move has chosen the pose, which is the moment from
      // which the fighter counts as held for the end of the match.
      EXPECT_TRUE(f->gameOverLock());
    }
  }
}

// The last argument separates the picture from the weapon. With it, the hand is emptied but weapon
// 2 stays active; without it, the active weapon drops to 0 as well. The count of remaining swings
// stays at 3 in both cases, so it does not tell whether a weapon is held.
TEST_F(ObjectFixture, WeaponAttachmentKeepsOrDropsTheActiveWeapon) {
  auto& sk = World::skeleton(*p);
  p->UseAttachment(2, "weapon");  // slot 2: the bat, swung three times
  EXPECT_EQ(p->activeWeapon, 2);
  EXPECT_EQ(p->weaponUsedCount, 3);
  EXPECT_EQ(sk.slots["l_weapon"], "weapon_Bat");
  p->UseAttachment(0, "weapon", {}, true);
  EXPECT_EQ(sk.slots["l_weapon"], "");
  EXPECT_EQ(p->activeWeapon, 2);
  p->UseAttachment(0, "weapon");
  EXPECT_EQ(p->activeWeapon, 0);
  EXPECT_EQ(p->weaponUsedCount, 3);
}

TEST_F(ObjectFixture, PartyHatFollowsTheHubAndSwapsHiddenPictures) {
  // Has to be set before the fighter is made: the hat is already in its slot straight after
  // construction, with no update in between.
  w.hub.isPartyMode = true;
  auto v = w.make("VOLKARD", 1, 0);
  auto& sk = World::skeleton(*v);
  EXPECT_EQ(sk.slots["party_hat"], "chara38_partyhat");
  EXPECT_EQ(sk.slots["chara38_18"], "") << "his own hat makes way for the party hat";
  v->UseAttachment(std::string(), "partyHat", "party_hat");
  EXPECT_EQ(sk.slots["chara38_18"], "chara38_18");
}

TEST_F(ObjectFixture, SkinsCycleEveryThirtyUpdatesExceptInSkippingStates) {
  auto z = w.make("ZID CREWLINE", 1, 0);
  // The puffs are counted as a difference, so effects logged before the cycle starts do not
  // matter. Each skin change is expected to add exactly one.
  const int puffsBefore = w.log->count("effect.NewPuff");
  enter(*z, "Idle");  // the first update finds the skeleton
  int changes = 0;
  int firstChangeAt = -1;
  for (int i = 1; i <= 60; ++i) {
    z->UpdateSkin();
    // The skin number starts at 1 and rises by one per change, so a difference from the expected
    // number marks a new change. Sixty updates give changes at 30 and 60 and end on skin 3.
    if (z->GetSkin() != 1 + changes) {
      ++changes;
      if (firstChangeAt < 0) firstChangeAt = i;
    }
  }
  EXPECT_EQ(firstChangeAt, 30);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(w.log->count("effect.NewPuff") - puffsBefore, 2);
  enter(*z, "Special-Attack");
  // A hundred calls are more than three full periods, so a counter that still changed skins in
  // this state would be noticed.
  for (int i = 0; i < 100; ++i) z->UpdateSkin();
  EXPECT_EQ(z->GetSkin(), 3) << "a skipping state holds the skin";
  enter(*z, "Idle");
  int after = 0;
  while (z->GetSkin() == 3 && after < 100) {
    z->UpdateSkin();
    ++after;
  }
  // One of the thirty updates has already been counted when the loop starts, so 29 more bring the
  // change. The hundred calls in the skipping state have not brought it any nearer.
  EXPECT_EQ(after, 29);
}

// The values that belong to the side, such as health, rage, position and multipliers, pass from
// the outgoing fighter to the incoming one. The values set on p differ from those of a new
// fighter, so a field left out of the handover shows up here.
TEST_F(ObjectFixture, TagSwitchHandsOverTheSidesValuesButNotTheWeapon) {
  p->SetPosition(123, -40);
  p->health = 456;
  p->rage = FW_Constants::RAGE.MAX;
  p->isAirMove = 1;
  p->readyToGameover = true;
  p->SetBonusMultiplier(1.5);
  p->SetOpponentBonusMultiplier(1.2);
  p->UseAttachment(2, "weapon");
  // Forced, because the handover is meaningful only if p's direction differs from the 0 with which
  // a new fighter starts.
  p->SetDirection(1, true);
  auto in = w.make("TAMSIN", 1, 0);
  in->SetPropertyForSwitch(p->GetPropertyForSwitch());
  EXPECT_EQ(in->getX(), 123);
  EXPECT_EQ(in->getY(), -40);
  EXPECT_EQ(in->health, 456);
  EXPECT_EQ(in->rage, FW_Constants::RAGE.MAX);
  EXPECT_EQ(in->direction, 1);
  EXPECT_EQ(in->isAirMove, 1);
  EXPECT_TRUE(in->readyToGameover);
  EXPECT_EQ(in->bonusMultiplier(), 1.5);
  EXPECT_EQ(in->opponentBonusMultiplier(), 1.2);
  EXPECT_EQ(in->activeWeapon, 0);
  EXPECT_TRUE(in->GetRageVisibility()) << "a full bar shows the aura";
}

// Drives one switch of each kind: the random draw picks the kind, so seeds are tried until
// both have been seen.
TEST_F(ObjectFixture, TagSwitchClawAndBlackHole) {
  bool sawClaw = false, sawHole = false;
  for (uint64_t seed = 1; seed < 40 && !(sawClaw && sawHole); ++seed) {
    // A world of its own for each seed, so the kind of switch depends on that seed and not on
    // draws used up by earlier attempts.
    World world(seed);
    auto out = world.make("BRICK TALLOWAY", 1, -100);
    auto opp = world.make("ZORBO", 2, 300);
    std::optional<fighter::SwitchInfo> offInfo;
    out->update_2({out->getX(), out->getY(), "Idle"});
    out->SwitchOff([&](fighter::SwitchInfo i) { offInfo = i; });
    std::vector<double> ys;
    const int64_t start = world.clock.nowMs();
    int64_t offAt = -1;
    // Stops on the frame in which the callback delivers the switch data, or after 120 frames, in
    // which case the assertion below reports the seed.
    for (int i = 0; i < 120 && !offInfo; ++i) {
      world.frame();
      const auto v = opp->viewForOpponent();
      out->update_2({out->getX(), out->getY(), "Idle"}, &v);
      ys.push_back(out->getY());
      if (offInfo) offAt = world.clock.nowMs() - start;
    }
    ASSERT_TRUE(offInfo) << seed;
    EXPECT_EQ(out->isTagTransition, 0);
    if (offInfo->type == 1) {
      sawClaw = true;
      bool liftedAt91 = false;
      // Smaller y is higher up, so a lift of 91 shows as the previous y minus the current one. One
      // such frame is enough, since the claw does not lift during its whole run.
      for (size_t i = 1; i < ys.size(); ++i) liftedAt91 |= std::abs(ys[i - 1] - ys[i] - 91) < 1e-9;
      EXPECT_TRUE(liftedAt91);
      // Entering with the claw: lowered 70 a frame to the ground.
      auto in = world.make("TAMSIN", 1, 0);
      // Must come before SwitchOn: it hands over the height at which the outgoing fighter was
      // left, and the claw lowers the new fighter from there.
      in->SetPropertyForSwitch(out->GetPropertyForSwitch());
      bool onDone = false;
      in->SwitchOn([&] { onDone = true; }, *offInfo);
      double last = in->getY();
      for (int i = 0; i < 60 && !onDone; ++i) {
        world.frame();
        const auto v = opp->viewForOpponent();
        in->update_2({in->getX(), in->getY(), "Idle"}, &v);
        // The last step may be shorter than 70 because it ends exactly on the ground, so the step
        // size is not checked on the frame that finishes.
        if (!onDone) {
          EXPECT_NEAR(in->getY() - last, 70, 1e-9);
        }
        last = in->getY();
      }
      EXPECT_TRUE(onDone);
      EXPECT_EQ(in->getY(), World::kGround);
    } else {
      sawHole = true;
      EXPECT_LE(offAt, 400);
      auto in = world.make("TAMSIN", 1, 0);
      bool onDone = false;
      in->SwitchOn([&] { onDone = true; }, *offInfo);
      // Entering through the black hole starts invisible at once. The callback has not come after
      // 150 ms and has come after 250, and by then the fighter is opaque and out of the
      // transition.
      EXPECT_EQ(in->playerSpine->group()->alpha, 0);
      world.runMs(150);
      EXPECT_FALSE(onDone);
      world.runMs(100);
      EXPECT_TRUE(onDone);
      EXPECT_EQ(in->playerSpine->group()->alpha, 1);
      EXPECT_EQ(in->isTagTransition, 0);
    }
  }
  EXPECT_TRUE(sawClaw);
  EXPECT_TRUE(sawHole);
}

TEST_F(ObjectFixture, NothingFiresOnACleanedOrFreedFighter) {
  // Start every kind of timer and transition the fighter owns, then free it mid-way.
  enter(*p, "Run");                      // run readiness, 180 ms
  enter(*p, "Swing");                    // swing sound, 200 ms
  bool faded = false;
  p->SetAlpha(0, 500, [&] { faded = true; });
  p->prepareForSpecialMove = true;
  // The target is the fighter's own position, so the very next update counts as an arrival.
  // Together with the flag set above, this starts the special move's delay without any walking.
  p->SetAutoPilot(p->getX());
  const auto v = q->viewForOpponent();
  p->update_2({p->getX(), p->getY(), "Idle"}, &v);  // arrives: the 200 ms special delay starts
  // Makes sure the delay is really running; otherwise finding it at 0 after clean would prove
  // nothing.
  EXPECT_NE(w.slots->specialMoveDelay, 0u);
  p->fightMemory_updateCombo(true);       // combo timer, 3000 ms
  const int swingsBefore = w.audio.count("SFX_Swing_Weapon");
  p->clean();
  EXPECT_TRUE(p->isCleaned());
  EXPECT_EQ(w.slots->specialMoveDelay, 0u);
  // Counts the timers of the whole world. That works because the test has started none on q.
  EXPECT_EQ(w.timers.activeCount(), 0u) << "no live timer after clean";
  EXPECT_EQ(w.transitions.activeCount(), 0u);
  p.reset();
  // Runs past the longest of the waits, 3000 ms, after the fighter has been freed. A callback that
  // was still registered would fire here on freed memory.
  w.runMs(5000);
  EXPECT_FALSE(faded);
  EXPECT_EQ(w.audio.count("SFX_Swing_Weapon"), swingsBefore);
  EXPECT_EQ(w.timers.activeCount(), 0u);
  EXPECT_EQ(w.transitions.activeCount(), 0u);
}

TEST_F(ObjectFixture, CleaningOneFighterLeavesTheOtherRunningUnderTheSharedTags) {
  // Both fade under the shared tag "player" and run their readiness and swing timers.
  int fadedP = 0, fadedQ = 0;
  for (auto* f : {p.get(), q.get()}) {
    enter(*f, "Run");
    enter(*f, "Swing");
    // f is captured by value because the loop variable changes, while p is looked up when the
    // callback runs. Once p has been reset, p.get() is null and q's fade still counts for q; a
    // late callback from p would be added to fadedQ and break its expected 1.
    f->SetAlpha(0, 500, [&, f] { ++(f == p.get() ? fadedP : fadedQ); });
  }
  const int swingsBefore = w.audio.count("SFX_Swing_Weapon");
  // At 100 ms the 500 ms fade is under way and the 200 ms swing sound has not played, so clean has
  // something to stop on p while q still has both ahead of it.
  w.runMs(100);
  const double alpha = p->texture->alpha;
  ASSERT_GT(alpha, 0);
  ASSERT_LT(alpha, 1);
  auto texture = p->texture;  // outlives the fighter, to be looked at
  p->clean();
  w.runMs(300);
  p.reset();
  w.runMs(700);
  EXPECT_EQ(fadedP, 0);
  EXPECT_DOUBLE_EQ(texture->alpha, alpha) << "the cleaned fighter's fade stopped where it was";
  EXPECT_EQ(fadedQ, 1);
  EXPECT_DOUBLE_EQ(q->texture->alpha, 0);
  // The readiness timer survives the move from Run to Swing, so q becomes ready although it left
  // the run long before the 180 ms were over.
  EXPECT_TRUE(q->runAttackReady());
  EXPECT_EQ(w.audio.count("SFX_Swing_Weapon"), swingsBefore + 1) << "only the other fighter's swing sounds";
}

}  // namespace

namespace {

TEST(TagSwitchRelease, CleaningDuringASwitchStopsItsTransitions) {
  // The kind of switch is drawn at random, so several seeds are used to vary which transitions are
  // running when the fighter is cleaned.
  for (uint64_t seed = 1; seed < 12; ++seed) {
    World w(seed);
    auto f = w.make("TAMSIN", 1, 0);
    bool done = false;
    f->update_2({0, 0, "Idle"});
    f->SwitchOff([&](fighter::SwitchInfo) { done = true; });
    // Stops in the middle: the switch has started but is not finished, so its completion must not
    // come later, not even when the clock runs on for a full second.
    w.runMs(100);
    f->clean();
    EXPECT_EQ(w.transitions.activeCount(), 0u) << seed;
    f.reset();
    w.runMs(1000);
    EXPECT_FALSE(done) << seed;
  }
}

}  // namespace

namespace {

struct PictureFixture : ::testing::Test {
  World w;
  std::unique_ptr<player> p = w.make("ZORBO", 1, 0);
};

TEST_F(PictureFixture, TheTextureHoldsBackSkeletonTopAndFrontInThatOrder) {
  const auto& kids = p->texture->children();
  // An assertion and not an expectation, because the lines below index the list and a shorter one
  // would be read out of bounds.
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids[0], p->backEffectGroup());
  EXPECT_EQ(kids[1], p->playerSpine->group());
  EXPECT_EQ(kids[2], p->topGroup());
  EXPECT_EQ(kids[3], p->frontEffectGroup());
}

TEST_F(PictureFixture, TheVictimShakesHarderThanTheAttackerAndStopShakePutsItBack) {
  struct Case {
    const char* state;
    double maxX;
    double minX;
  };
  for (const Case c : {Case{"Punch-Light", 1, 0}, Case{"Damage-L-Face", 3, 1}}) {
    auto f = w.make("ZORBO", 1, 50);
    f->update_2({50, 0, c.state});
    // Records the place that Shake moves around and that StopShake returns to. It has to be called
    // before the first shake.
    f->SetPositionBeforeShake();
    // The offset is measured from the recorded place on each call and does not add up: after 40
    // shakes an attacker is still at most 1 off in x, and a victim between 1 and 3.
    for (int i = 0; i < 40; ++i) {
      f->Shake();
      const double dx = std::abs(f->getX() - 50), dy = std::abs(f->getY());
      EXPECT_LE(dx, c.maxX);
      EXPECT_GE(dx, c.minX);
      EXPECT_LE(dy, 1);
      EXPECT_EQ(f->playerSpine->group()->x, f->getX());
    }
    f->StopShake();
    EXPECT_EQ(f->getX(), 50);
    EXPECT_EQ(f->getY(), 0);
  }
}

TEST_F(PictureFixture, AlphaIsSetAtOnceOrFadedWithACompletion) {
  // Without a duration the value is in place before any time passes. With 500 ms it must be in
  // between at 250 and complete at 550, together with its callback.
  p->SetAlpha(0);
  EXPECT_EQ(p->texture->alpha, 0);
  bool done = false;
  p->SetAlpha(1, 500, [&] { done = true; });
  w.runMs(250);
  EXPECT_GT(p->texture->alpha, 0);
  EXPECT_LT(p->texture->alpha, 1);
  w.runMs(300);
  EXPECT_EQ(p->texture->alpha, 1);
  EXPECT_TRUE(done);
}

TEST_F(PictureFixture, AThrownWeaponLeavesTheHandOnItsEventAndASwingUsesOneSwing) {
  p->UseAttachment(1, "weapon");  // the bottle: thrown
  bool thrown = false;
  for (int i = 0; i < 10; ++i) {
    // The clock is not moved in this loop; the repeated updates are what carry the animation to
    // its throw event.
    p->update_2({0, 0, "Throw"});
    thrown |= p->isThrowing;
    if (p->isThrowing) {
      const auto held = p->GetHoldingWeaponData();
      const auto part = p->playerSpine->GetWeaponDetail();
      EXPECT_EQ(held.x, p->getX() + part.x);
      // The height is built from baseY and not from the current y, while x uses the current
      // position. Code that places the flying weapon has to follow the same rule to start at the
      // hand.
      EXPECT_EQ(held.y, p->baseY + part.y);
    }
    // Clears the event after it has been read, so that a later pass sees a new event and not the
    // old one.
    p->ClearSpineEvent();
  }
  EXPECT_TRUE(thrown);
  p->UseAttachment(2, "weapon");  // the bat: three swings
  p->update_2({0, 0, "Swing"});
  // After one swing has been entered and left, the bat's count has gone from 3 to 2. The swing
  // must not be charged twice.
  p->update_2({0, 0, "Idle"});
  EXPECT_EQ(p->weaponUsedCount, 2);
}

}  // namespace

namespace {

TEST(BadInput, AFighterWithoutSkeletonOrAnUnknownStateKeepsStanding) {
  World w;
  auto nobody = w.make("NOBODY", 1, 0);  // no body-part entry: no skeleton is built
  EXPECT_EQ(nobody->playerSpine, nullptr);
  auto other = w.make("ZORBO", 2, 200);
  const auto v = other->viewForOpponent();
  // The state is recorded even with no skeleton to play it, so the rest of the fight can still
  // read what this fighter is doing; its collision test then simply finds no hit.
  nobody->update_2({0, 0, "Punch-Light"}, &v);
  EXPECT_EQ(nobody->lastAnimationState, "Punch-Light");
  EXPECT_FALSE(nobody->testCollision(*other).hit);
  nobody->update_2({0, 0, "No-Such-State"}, &v);
  EXPECT_EQ(nobody->lastAnimationState, "Punch-Light");
}

}  // namespace
