// Headless duels on the generated skeletons: every fighter reaches its special move's firing
// point, a tag team's member switches out and in, and every fighter stands and is released.
// (The duels a player sees, punches to the knock-out, are fought in the fight itself: see
// tests/fight/duels_test.cpp.)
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

// Side 1 presses `action` once, at tick 1.
Duel::Script once(int action) {
  return [action](int64_t t, const fighter::player&, const fighter::player&) {
    return t == 1 ? act(action) : fight::Command{};
  };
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
