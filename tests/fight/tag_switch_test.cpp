#include <gtest/gtest.h>

#include <map>

#include "fight/command_resolution.h"
#include "fight/tagTeamManager.h"
#include "fighter/support/world.h"
#include "support/test_support.h"

namespace {

using fight::tagTeamManager;
using fightertest::World;

// A side of the team's three members against ZORBO, stepped as the fight does: the active
// member and the opponent update each tick with standing commands.
struct TeamSide {
  World w;
  tagTeamManager team{&w.random};
  std::unique_ptr<fighter::player> opponent;
  fighter::player* active = nullptr;  // the fight's `players` entry of the side
  std::vector<std::string> seen;      // the members the switch callback handed over
  explicit TeamSide(uint64_t seed, bool generated = true)
      : w(seed, generated ? std::optional(testsupport::resources()) : std::nullopt) {
    for (const char* id : {"BRICK TALLOWAY", "TAMSIN", "REX MORADO"}) {
      auto m = w.make(id, 1, -150);
      m->Reset(0, FW_Constants::HEALTH.MAX);
      team.Insert(std::move(m), w.layer, -150, World::kGround);
    }
    opponent = w.make("ZORBO", 2, 150);
    opponent->Reset(1, FW_Constants::HEALTH.MAX);
  }
  void switchOff() {
    team.SwitchOff([this](fighter::player& incoming) {
      active = &incoming;
      seen.push_back(incoming.ID);
    });
  }
  void tick() {
    w.frame();
    fight::Command none;
    fighter::InputInfo info{"control", false, std::nullopt};
    const auto in = fight::resolveCommand(*active, *opponent, none, nullptr, &info);
    const auto v2 = opponent->viewForOpponent();
    active->update_2(in, &v2);
    const auto v1 = active->viewForOpponent();
    opponent->update_2({opponent->x, opponent->getY(), "Idle"}, &v1);
  }
};

}  // namespace

TEST(TagTeam, ASwitchDrawsEachOtherMemberAboutAsOftenAndNeverTheActiveOne) {
  struct Case {
    int active;
    std::vector<int> others;
  };
  for (const Case& k : {Case{2, {1, 3}}, Case{1, {2, 3}}, Case{3, {1, 2}}}) {
    SCOPED_TRACE(k.active);
    TeamSide side(5, false);
    side.active = side.team.SwitchOn(k.active);
    std::map<int, int> draws;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
      side.team.SetSwitch();
      ++draws[side.team.pendingPosition()];
    }
    EXPECT_EQ(draws.count(k.active), 0u);
    for (int o : k.others) {
      EXPECT_GT(draws[o], n * 46 / 100) << "member " << o;
      EXPECT_LT(draws[o], n * 54 / 100) << "member " << o;
    }
    EXPECT_EQ(side.team.activePosition(), k.active) << "a request alone changes nothing";
  }
}

TEST(TagTeam, AOneMemberSideNeverSwitches) {
  World w(3);
  tagTeamManager solo(&w.random);
  auto m = w.make("ZORBO", 1, 0);
  solo.Insert(std::move(m), w.layer, 0, World::kGround);
  fighter::player* p = solo.SwitchOn(1);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->texture->isVisible);
  solo.SetSwitch();
  EXPECT_EQ(solo.pendingPosition(), 0);
  bool called = false;
  solo.SwitchOff([&](fighter::player&) { called = true; });
  EXPECT_EQ(solo.leavingPosition(), 0);
  EXPECT_EQ(p->isTagTransition, 0);
  EXPECT_FALSE(called);
}

TEST(TagTeam, TheNextMemberTakesOverWhenTheExitEndsAndEntersWithTheSidesHealthAndRage) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TeamSide side(seed);
    side.active = side.team.SwitchOn(1);
    fighter::player* first = side.active;
    first->health = 640;
    first->UpdateRage(FW_Constants::RAGE.MAX);
    side.team.SetSwitch();
    const int next = side.team.pendingPosition();
    fighter::player* incoming = side.team.member(next);
    EXPECT_FALSE(incoming->texture->isVisible) << "the others wait hidden";
    side.switchOff();
    EXPECT_EQ(side.team.leavingPosition(), 1);
    EXPECT_EQ(first->isTagTransition, 1);
    // During the exit the side's entry still holds the leaving member.
    int ticks = 0;
    while (side.seen.empty() && ticks < 300) {
      EXPECT_EQ(side.active, first);
      side.tick();
      ++ticks;
    }
    ASSERT_EQ(side.seen.size(), 1u) << "the exit ended";
    EXPECT_EQ(side.active, incoming);
    EXPECT_EQ(side.team.activePosition(), next);
    EXPECT_FALSE(first->texture->isVisible);
    EXPECT_TRUE(incoming->texture->isVisible);
    EXPECT_EQ(incoming->isTagTransition, 2) << "its entry starts once the side holds it";
    EXPECT_EQ(incoming->health, 640) << "one health bar";
    EXPECT_EQ(incoming->rage, FW_Constants::RAGE.MAX) << "one rage bar, still full";
    EXPECT_TRUE(incoming->GetRageVisibility()) << "and its aura shows";
    EXPECT_EQ(incoming->getX(), first->getX());
    EXPECT_EQ(incoming->direction, first->direction);
    for (int i = 0; i < 300 && incoming->isTagTransition != 0; ++i) side.tick();
    EXPECT_EQ(incoming->isTagTransition, 0) << "the entry ended";
    EXPECT_EQ(incoming->getY(), World::kGround);
    // A member that comes back later takes over the then active member's values again.
    incoming->health = 410;
    incoming->UpdateRage(-FW_Constants::RAGE.MAX);
    incoming->UpdateRage(120);
    do {
      side.team.SetSwitch();
    } while (side.team.pendingPosition() != 1);
    side.switchOff();
    for (int i = 0; i < 300 && side.seen.size() < 2; ++i) side.tick();
    ASSERT_EQ(side.seen.size(), 2u);
    EXPECT_EQ(side.active, first);
    EXPECT_EQ(first->health, 410);
    EXPECT_EQ(first->rage, 120);
    EXPECT_FALSE(first->GetRageVisibility());
  }
}

TEST(TagTeam, ANewRequestDuringTheEntryMayChooseTheNextMemberAndCleanDestroysEveryMember) {
  TeamSide side(4);
  side.active = side.team.SwitchOn(2);
  side.team.SetSwitch();
  side.switchOff();
  for (int i = 0; i < 300 && side.seen.empty(); ++i) side.tick();
  ASSERT_EQ(side.seen.size(), 1u);
  side.team.SetSwitch();
  EXPECT_NE(side.team.pendingPosition(), 0);
  EXPECT_NE(side.team.pendingPosition(), side.team.activePosition());
  side.team.clean();
  EXPECT_EQ(side.team.size(), 0u);
  EXPECT_EQ(side.team.member(1), nullptr);
  ASSERT_EQ(side.w.layer->children().size(), 1u) << "the hidden members went with the active one";
  EXPECT_EQ(side.w.layer->children().front(), side.opponent->texture);
}
