// Headless duels on the generated skeletons: what a player would see of punches, blocks,
// throws, knock-downs and dizziness, the special move, a knock-out and the end of the
// match, the stage bounds, and a replay giving the same end.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "support/duel.h"
#include "support/test_support.h"

namespace {

using fightertest::Duel;
using fightertest::World;
using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

fight::Command act(int action) {
  fight::Command c;
  c.action = action;
  return c;
}

struct DuelFixture : ::testing::Test {
  World w{3, testsupport::resources()};
};

// Side 1 presses `action` once at tick 1; side 2 does `hold` every tick.
Duel::Script once(int action) {
  return [action](int64_t t, const fighter::player&, const fighter::player&) {
    return t == 1 ? act(action) : fight::Command{};
  };
}
Duel::Script every(int action) {
  return [action](int64_t, const fighter::player&, const fighter::player&) { return act(action); };
}

TEST_F(DuelFixture, APunchAtCloseRangeCostsTheTableDamage) {
  Duel d(w, "ZORBO", "TEDDY QUILL", -90, 90);
  d.script1 = once(ATTACKS.PUNCH);
  ASSERT_TRUE(d.runUntil([&] { return d.hits > 0; }, 60)) << d.p1->lastAnimationState;
  const auto& r = d.results.front();
  EXPECT_FALSE(r.isBlocked);
  ASSERT_FALSE(r.isCritical) << "seed draws a critical: pick another";
  EXPECT_EQ(FW_Constants::HEALTH.MAX - d.p2->health, 35 + (r.isHeadHit ? 10 : 0));
  EXPECT_EQ(d.p1->fightMemory_getAttackCount().hit, 1);
  EXPECT_GT(d.p1->rage, 0) << "three rage points per point dealt";
}

TEST_F(DuelFixture, TheSamePunchBlockedCostsTheBlockedDamageAndPushesBack) {
  Duel d(w, "ZORBO", "TEDDY QUILL", -90, 90);
  d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t == 5 ? act(ATTACKS.PUNCH) : fight::Command{};
  };
  d.script2 = every(ATTACKS.BLOCK);
  ASSERT_TRUE(d.runUntil([&] { return d.hits > 0; }, 60));
  const auto& r = d.results.front();
  EXPECT_TRUE(r.isBlocked);
  EXPECT_FALSE(r.isHeadHit);
  const double expected = std::ceil(r.isCritical ? 53 - 0.7 * 53 : 35 - 0.7 * 35 - 1e-9);
  EXPECT_EQ(FW_Constants::HEALTH.MAX - d.p2->health, expected);
  EXPECT_EQ(d.p2->lastAnimationState, "Block");
  const double before = d.p2->getX();
  d.run(3);
  EXPECT_GT(d.p2->getX(), before) << "the blocked fighter slides away";
}

TEST_F(DuelFixture, AThrowLandsAndIsPaidOnTheVictimsGround) {
  Duel d(w, "ZORBO", "TEDDY QUILL", -60, 100);
  d.info1.isBlockJustReleased = true;
  d.script1 = once(ATTACKS.PUNCH);
  d.tick();
  EXPECT_EQ(d.p1->lastAnimationState, "Grapple1");
  EXPECT_TRUE(d.p2->isOpponentGrappleMove);
  ASSERT_TRUE(d.runUntil([&] { return d.hits > 0; }, 60));
  EXPECT_TRUE(d.results.front().isGrappleMove);
  EXPECT_EQ(d.p2->health, FW_Constants::HEALTH.MAX) << "nothing is paid before the landing";
  d.tick();
  EXPECT_EQ(d.p2->lastAnimationState, "Damage-Grapple1");
  ASSERT_TRUE(d.runUntil([&] { return d.p2->health < FW_Constants::HEALTH.MAX; }, 90));
  EXPECT_TRUE(d.results.back().hitGround);
  EXPECT_EQ(FW_Constants::HEALTH.MAX - d.p2->health, 80);
  EXPECT_TRUE(d.p2->hitGroundCounter.has_value());
}

TEST_F(DuelFixture, ThreeKnockDownsMakeTheVictimDizzyAndMashingEndsIt) {
  Duel d(w, "ZORBO", "TEDDY QUILL", -90, 90);
  int combos = 0;
  d.script1 = [&](int64_t, const fighter::player& self, const fighter::player& other) {
    // Walk up to the victim, then a combination whenever both stand ready.
    fight::Command c;
    if (combos >= 3 || other.lastAnimationState != "Idle") return c;
    if (std::abs(self.getX() - other.getX()) > 180) {
      c.dpad[self.getX() < other.getX() ? MOVES.RIGHT : MOVES.LEFT] = true;
    } else if (!self.GetIsAttack()) {
      ++combos;
      c.action = ATTACKS.PUNCH_COMBO;
    }
    return c;
  };
  int mash = 0;
  d.script2 = [&](int64_t, const fighter::player& self, const fighter::player&) {
    if (self.lastAnimationState != "Dizzy") return fight::Command{};
    return act(++mash % 2 ? ATTACKS.PUNCH : ATTACKS.KICK);
  };
  ASSERT_TRUE(d.runUntil([&] { return d.p2->lastAnimationState == "Dizzy"; }, 1500))
      << "combos " << combos << " state " << d.p2->lastAnimationState;
  EXPECT_TRUE(d.p2->isDizzy);
  ASSERT_TRUE(d.runUntil([&] { return !d.p2->isDizzy; }, 300));
  EXPECT_EQ(mash, 10) << "the computer gains two points a change: ten presses";
  ASSERT_TRUE(d.runUntil([&] { return d.p2->lastAnimationState == "Idle"; }, 200));
}

TEST_F(DuelFixture, ASpecialMoveWithAFullBarFiresAndDrainsTheBar) {
  Duel d(w, "ZORBO", "TEDDY QUILL", -300, 200);
  d.p1->UpdateRage(FW_Constants::RAGE.MAX);
  d.p1->StartRageAnimation();
  d.script1 = once(ATTACKS.SPECIAL);
  d.tick();
  EXPECT_TRUE(d.p1->prepareForSpecialMove);
  EXPECT_TRUE(d.p2->isOpponentSpecialMove || d.ticks == 1);
  ASSERT_TRUE(d.runUntil([&] { return d.p1->lastAnimationState == "Special-Attack"; }, 300));
  EXPECT_EQ(d.p1->rage, FW_Constants::RAGE.MIN);
  EXPECT_FALSE(d.p1->GetRageVisibility());
  ASSERT_TRUE(d.runUntil([&] { return d.hits > 0; }, 200));
  EXPECT_EQ(d.results.front().specialMoveOwner, character_data::SPECIAL_MOVE_NAME().at("ZORBO"));
  EXPECT_EQ(FW_Constants::HEALTH.MAX - d.p2->health, 200);
  EXPECT_EQ(d.p1->rage, FW_Constants::RAGE.MIN) << "no rage for special damage";
  EXPECT_EQ(d.p1->fightMemory_getSpecialMoveUsed(), 1);
}

// Each fighter walks to its firing point and fires, also when the opponent stands against
// a bound (the point is on the fighter's own side then, or beyond a jump over it).
TEST(DuelSpecialMoves, EveryFighterReachesItsFiringPointAndFires) {
  std::vector<std::string> ids = character_data::CHARACTER_SELECT_LIST();
  for (const char* member : {"BRICK TALLOWAY", "TAMSIN", "REX MORADO"}) ids.push_back(member);
  for (const auto& id : ids) {
    const std::string victim = id == "TEDDY QUILL" ? "ZORBO" : "TEDDY QUILL";
    for (double victimX : {250.0, 588.0}) {
      World w(5, testsupport::resources());
      Duel d(w, id, victim, -250, victimX);
      d.p1->UpdateRage(FW_Constants::RAGE.MAX);
      d.p1->StartRageAnimation();
      d.script1 = once(ATTACKS.SPECIAL);
      EXPECT_TRUE(d.runUntil([&] { return d.p1->lastAnimationState == "Special-Attack"; }, 450))
          << id << " against an opponent at " << victimX << ": still " << d.p1->lastAnimationState << " at "
          << d.p1->getX();
    }
  }
}

TEST_F(DuelFixture, AKnockOutEndsInLyingAndBothAreReadyForTheEnd) {
  Duel d(w, "ZORBO", "TEDDY QUILL", -90, 90);
  d.p2->health = 20;
  d.script1 = once(ATTACKS.PUNCH);
  ASSERT_TRUE(d.runUntil([&] { return d.hits > 0; }, 60));
  EXPECT_TRUE(d.results.front().isFinalHit);
  EXPECT_TRUE(d.results.front().isFreezeHit);
  EXPECT_EQ(d.p2->health, 0);
  EXPECT_EQ(d.p2->lastAnimationState, "KO");
  EXPECT_EQ(w.hub.timeScale, FW_Constants::FINAL_HIT_SLOW_MOTION);
  ASSERT_TRUE(d.runUntil([&] { return d.matchEnded; }, 900)) << d.p1->lastAnimationState << " / "
                                                             << d.p2->lastAnimationState;
  EXPECT_TRUE(d.p1->readyToGameover);
  EXPECT_TRUE(d.p2->readyToGameover);
  ASSERT_TRUE(d.runUntil([&] { return d.p2->lastAnimationState == "Lying-Back"; }, 300));
  ASSERT_TRUE(d.runUntil([&] { return d.p1->lastAnimationState == "Win-Idle"; }, 300));
  d.run(60);
  EXPECT_EQ(d.p2->lastAnimationState, "Lying-Back") << "a beaten fighter never stands up";
}

// A busy scripted duel: both sides run, jump, punch and kick by a seeded script.
void busyScripts(Duel& d, uint64_t seed) {
  auto rnd = std::make_shared<engine::Random>(seed);
  auto pick = [rnd](int64_t t, const fighter::player&, const fighter::player&) {
    static const int moves[] = {MOVES.LEFT, MOVES.RIGHT, MOVES.RUN_LEFT, MOVES.RUN_RIGHT, MOVES.JUMP_LEFT,
                                MOVES.JUMP_RIGHT, MOVES.IDLE, MOVES.DUCK};
    static const int actions[] = {-1, -1, ATTACKS.PUNCH, ATTACKS.KICK, ATTACKS.BLOCK, ATTACKS.KICKHEAVY,
                                  ATTACKS.PUNCH_COMBO, ATTACKS.PUNCHLOW};
    fight::Command c;
    (void)t;
    c.dpad[moves[rnd->random(0, 7)]] = true;
    c.action = actions[rnd->random(0, 7)];
    return c;
  };
  d.script1 = pick;
  d.script2 = pick;
}

TEST_F(DuelFixture, FightersStayInsideTheStageAndNeverPassThroughEachOther) {
  Duel d(w, "ZORBO", "TEDDY QUILL", -150, 150);
  busyScripts(d, 11);
  double lastSign = 0;
  for (int i = 0; i < 900 && !d.resultKnown; ++i) {
    d.tick();
    // The hit-stop shake jitters a few points around the stored place; it is put back after.
    for (auto* p : {d.p1.get(), d.p2.get()}) {
      if (d.hitStop > 0) continue;
      ASSERT_GE(p->getX(), p->leftBound() - 1e-9) << i;
      ASSERT_LE(p->getX(), p->rightBound() + 1e-9) << i;
    }
    const bool grounded = !d.p1->currentRule().isAir && !d.p2->currentRule().isAir && d.p1->isAirMove == -2 &&
                          d.p2->isAirMove == -2;
    const double sign = d.p1->getX() < d.p2->getX() ? -1 : 1;
    if (grounded && lastSign != 0) {
      ASSERT_EQ(sign, lastSign) << "passed through at tick " << i;
    }
    lastSign = grounded ? sign : 0;
  }
}

TEST(DuelReplay, OneSeedOneEnd) {
  uint64_t digests[2];
  int hits[2];
  for (int run = 0; run < 2; ++run) {
    World world(21, testsupport::resources());
    Duel d(world, "ZORBO", "TEDDY QUILL", -150, 150);
    busyScripts(d, 5);
    d.run(600);
    digests[run] = d.digest();
    hits[run] = d.hits;
  }
  EXPECT_GT(hits[0], 0) << "a duel where something happens";
  EXPECT_EQ(hits[0], hits[1]);
  EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace

namespace {

TEST(DuelTagTeam, AMemberSwitchesOutAndTheNextComesInWithTheSidesValues) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    World w(seed, testsupport::resources());
    Duel d(w, "BRICK TALLOWAY", "ZORBO", -150, 150);
    d.p1->health = 640;
    d.p1->UpdateRage(300);
    auto next = w.make("TAMSIN", 1, 0);
    next->Reset(0);
    d.switchSide1(std::move(next));
    EXPECT_EQ(d.p1->isTagTransition, 1);
    // The opponent attacks throughout: a member in a switch takes no blow.
    d.script2 = [](int64_t t, const fighter::player&, const fighter::player&) {
      fight::Command c;
      c.dpad[MOVES.LEFT] = true;
      if (t % 20 == 0) c.action = ATTACKS.KICK;
      return c;
    };
    ASSERT_TRUE(d.runUntil([&] { return d.switchesDone == 1; }, 300)) << seed;
    EXPECT_EQ(d.p1->ID, "TAMSIN");
    EXPECT_EQ(d.p1->isTagTransition, 0);
    EXPECT_EQ(d.p1->getY(), World::kGround);
    EXPECT_EQ(d.p1->health, 640);
    EXPECT_GE(d.p1->rage, 300 - d.ticks - 1) << "the side's rage, less the decay";
    EXPECT_FALSE(d.benched1.front()->texture->isVisible);
    d.run(30);
    EXPECT_GE(d.p1->getX(), d.p1->leftBound());
  }
}

}  // namespace

namespace {

TEST(GeneratedSkeletons, TheShowcaseFighterPlaysItsSpecialInPlaceAndSkinsCycle) {
  World w(1, testsupport::resources());
  fighter::FighterOptions showcase;
  showcase.isTrue = true;
  auto f = w.make("ZID CREWLINE", 1, 0, showcase);
  ASSERT_NE(f->playerSpine, nullptr);
  f->SetDirection(FW_Constants::IS_FACING_RIGHT);
  int skinChanges = 0;
  int lastSkin = f->GetSkin();
  for (int frame = 0; frame < 200; ++frame) {
    w.frame();
    const int action = frame == 5 ? ATTACKS.SPECIAL : ATTACKS.IDLE;
    const std::string state = f->determine_move(MOVES.IDLE, action, nullptr, nullptr, nullptr);
    f->update_2({f->getX(), f->getY(), state});
    f->UpdateSkin();
    f->ClearSpineEvent();
    if (f->GetSkin() != lastSkin) ++skinChanges, lastSkin = f->GetSkin();
    if (frame == 6) {
      EXPECT_EQ(f->lastAnimationState, "Special-Attack");
    }
    EXPECT_EQ(f->getX(), 0) << "the showcase fighter never moves";
  }
  EXPECT_GE(skinChanges, 1);
}

TEST(GeneratedSkeletons, EveryFighterStandsUpdatesAndIsReleasedCleanly) {
  World w(1, testsupport::resources());
  std::vector<std::string> ids = character_data::CHARACTER_SELECT_LIST();
  for (const char* member : {"BRICK TALLOWAY", "TAMSIN", "REX MORADO"}) ids.push_back(member);
  for (const auto& id : ids) {
    if (id == character_data::TEAM_ID) continue;
    auto f = w.make(id, 1, 0);
    ASSERT_NE(f->playerSpine, nullptr) << id;
    for (int i = 0; i < 3; ++i) f->update_2({0, 0, i == 1 ? "Punch-Light" : "Idle"});
    EXPECT_TRUE(f->skeletonFound()) << id;
    const auto box = f->getCollisionBody();
    EXPECT_GT(box.height, 250) << id;
    EXPECT_GT(box.width, 0) << id;
    f->clean();
  }
}

}  // namespace
