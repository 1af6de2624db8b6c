/*
 * Checks how a team of three shares one side of the fight, first on a bare tagTeamManager stepped
 * by hand, then in the real fight of match 12. A switch runs in a fixed order: SetSwitch draws the
 * next member, SwitchOff sends the active one out, and when that exit ends a callback hands over
 * the incoming member, whose entry then starts. Until the callback the side's entry still points
 * to the member leaving. Health and rage belong to the side and pass from one member to the next.
 * In the fight a counter makes the request, which waits for an idle member and a clear screen.
 */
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
  // Declared before the team, which keeps a pointer to its random source: members are built in
  // this order and destroyed in reverse, so the team goes first.
  World w;
  tagTeamManager team{&w.random};
  std::unique_ptr<fighter::player> opponent;
  // Borrowed from the team and null until a test assigns the result of SwitchOn. tick follows it
  // unchecked, so it must be set before the first tick and not used after clean.
  fighter::player* active = nullptr;  // the fight's `players` entry of the side
  std::vector<std::string> seen;      // the members the switch callback handed over
  // With generated false the world gets no resources. That is enough for a test that only draws
  // members and never ticks.
  explicit TeamSide(uint64_t seed, bool generated = true)
      : w(seed, generated ? std::optional(testsupport::resources()) : std::nullopt) {
    for (const char* id : {"BRICK TALLOWAY", "TAMSIN", "REX MORADO"}) {
      auto m = w.make(id, 1, -150);
      m->Reset(0, FW_Constants::HEALTH.MAX);
      // The team takes ownership, so a member is reached through member(position) from here on,
      // with positions counted from 1.
      team.Insert(std::move(m), w.layer, -150, World::kGround);
    }
    opponent = w.make("ZORBO", 2, 150);
    opponent->Reset(1, FW_Constants::HEALTH.MAX);
  }
  void switchOff() {
    // The callback runs when the exit ends, not during this call, and it captures this, so the
    // TeamSide must stay in place until then.
    team.SwitchOff([this](fighter::player& incoming) {
      active = &incoming;
      seen.push_back(incoming.ID);
    });
  }
  // One step of both fighters, the active member first. The opponent's view is taken before that
  // update and the member's view after it, so the opponent reacts to where the member stands now.
  // active is read again for the second view because a switch may have replaced it meanwhile.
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

TEST(TagSwitch, ASwitchDrawsEachOtherMemberAboutAsOftenAndNeverTheActiveOne) {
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
      // Each request without a SwitchOff replaces the pending draw, so 4000 draws can be counted
      // without playing a single exit.
      side.team.SetSwitch();
      ++draws[side.team.pendingPosition()];
    }
    EXPECT_EQ(draws.count(k.active), 0u);
    for (int o : k.others) {
      // An even split gives each of the two others 2000 draws. The limits are 1840 and 2160, about
      // five standard deviations away, so only a skewed draw falls outside them.
      EXPECT_GT(draws[o], n * 46 / 100) << "member " << o;
      EXPECT_LT(draws[o], n * 54 / 100) << "member " << o;
    }
    EXPECT_EQ(side.team.activePosition(), k.active) << "a request alone changes nothing";
  }
}

TEST(TagSwitch, AOneMemberSideNeverSwitches) {
  World w(3);
  tagTeamManager solo(&w.random);
  auto m = w.make("ZORBO", 1, 0);
  solo.Insert(std::move(m), w.layer, 0, World::kGround);
  fighter::player* p = solo.SwitchOn(1);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->texture->isVisible);
  solo.SetSwitch();
  // Position 0 stands for nobody, since members count from 1.
  EXPECT_EQ(solo.pendingPosition(), 0);
  bool called = false;
  // With nothing pending SwitchOff does nothing: no exit starts and the callback is not called.
  solo.SwitchOff([&](fighter::player&) { called = true; });
  EXPECT_EQ(solo.leavingPosition(), 0);
  EXPECT_EQ(p->isTagTransition, 0);
  EXPECT_FALSE(called);
}

TEST(TagSwitch, TheNextMemberTakesOverWhenTheExitEndsAndEntersWithTheSidesHealthAndRage) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TeamSide side(seed);
    side.active = side.team.SwitchOn(1);
    fighter::player* first = side.active;
    first->health = 640;
    first->UpdateRage(FW_Constants::RAGE.MAX);
    // The request already fixes who comes in, so the test can hold the incoming member before the
    // exit starts.
    side.team.SetSwitch();
    const int next = side.team.pendingPosition();
    fighter::player* incoming = side.team.member(next);
    EXPECT_FALSE(incoming->texture->isVisible) << "the others wait hidden";
    side.switchOff();
    EXPECT_EQ(side.team.leavingPosition(), 1);
    EXPECT_EQ(first->isTagTransition, 1);
    // During the exit the side's entry still holds the leaving member.
    int ticks = 0;
    // The entry is checked before each tick, so the tick in which the callback replaces it is left
    // out. The limit of 300 keeps an exit that never ends from hanging the test.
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
    // isTagTransition is 1 while leaving, 2 while entering and 0 otherwise, so this runs until the
    // entry is over.
    for (int i = 0; i < 300 && incoming->isTagTransition != 0; ++i) side.tick();
    EXPECT_EQ(incoming->isTagTransition, 0) << "the entry ended";
    EXPECT_EQ(incoming->getY(), World::kGround);
    // A member that comes back later takes over the then active member's values again.
    incoming->health = 410;
    // UpdateRage adds to the bar: the full bar is emptied first, then 120 is added, which is the
    // value the returning member must show.
    incoming->UpdateRage(-FW_Constants::RAGE.MAX);
    incoming->UpdateRage(120);
    // Two members can be drawn, so the request is repeated until it falls on member 1, the one
    // that left.
    do {
      side.team.SetSwitch();
    } while (side.team.pendingPosition() != 1);
    side.switchOff();
    // seen still holds the first switch, so the second one is complete at size 2.
    for (int i = 0; i < 300 && side.seen.size() < 2; ++i) side.tick();
    ASSERT_EQ(side.seen.size(), 2u);
    EXPECT_EQ(side.active, first);
    // Member 1 went out with 640 and a full bar. Getting 410 and 120 shows that it takes the
    // side's present values, not the ones it left with.
    EXPECT_EQ(first->health, 410);
    EXPECT_EQ(first->rage, 120);
    EXPECT_FALSE(first->GetRageVisibility());
  }
}

TEST(TagSwitch, ANewRequestDuringTheEntryMayChooseTheNextMemberAndCleanDestroysEveryMember) {
  TeamSide side(4);
  side.active = side.team.SwitchOn(2);
  side.team.SetSwitch();
  side.switchOff();
  for (int i = 0; i < 300 && side.seen.empty(); ++i) side.tick();
  ASSERT_EQ(side.seen.size(), 1u);
  // Asked right after the hand-over, while the new member is still entering. The draw is accepted
  // and leaves out the member now active.
  side.team.SetSwitch();
  EXPECT_NE(side.team.pendingPosition(), 0);
  EXPECT_NE(side.team.pendingPosition(), side.team.activePosition());
  // Destroys the members, so side.active dangles from here on and tick must not be called again.
  side.team.clean();
  EXPECT_EQ(side.team.size(), 0u);
  EXPECT_EQ(side.team.member(1), nullptr);
  // An ASSERT, because front() below needs a child to be there.
  ASSERT_EQ(side.w.layer->children().size(), 1u) << "the hidden members went with the active one";
  EXPECT_EQ(side.w.layer->children().front(), side.opponent->texture);
}

// ---- In the fight: match 12's team ----

#include "controls/overlay_game_info.h"
#include "effects/throwing_weapon.h"
#include "flow_fixture.h"

namespace {
using fighttest::FightWorld;
}  // namespace

TEST(TagTeamInTheFight, TheTeamSwitchesAfter300TicksOfPlayOnlyWhenIdleWithOneHealthBar) {
  FightWorld w;
  auto& g = w.start("ZORBO", 12, fighttest::kAllTutorials);
  ASSERT_EQ(g.opponentId, character_data::TEAM_ID);
  ASSERT_EQ(g.tagTeams[2]->size(), 3u);
  // Side 2 stands; side 1 stands and, once, throws a bottle that flies while the switch is due.
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  // 600 apart, so that the bottle needs time to cross and is still in the air when the request
  // comes.
  fighttest::place(g, -300, 300);
  const std::string first = g.players[2]->ID;
  g.players[2]->health = 700;
  // Counted in play: the request comes as the count reaches 300. Side 1 throws a bottle just
  // before, so the request finds an opposing object flying.
  while (g.tagTeams[2]->counter < 285) {
    ASSERT_EQ(g.tagTeams[2]->pendingPosition(), 0) << "count " << g.tagTeams[2]->counter;
    w.frames();
  }
  g.players[1]->UseAttachment(1, "weapon");
  auto once = std::make_shared<bool>(true);
  g.commandSources[1] = [once](fight::game&, int) {
    auto c = fighttest::standing(1);
    if (*once) c.command.action = FW_Constants::ATTACKS.PUNCH;
    *once = false;
    return c;
  };
  ASSERT_TRUE(w.until([&] { return g.thrownOnScreen(1) > 0; }, 14));
  // The request itself is not held back by the bottle; only the exit is, as the loop below checks
  // frame by frame.
  ASSERT_TRUE(w.until([&] { return g.tagTeams[2]->pendingPosition() != 0; }, 20)) << "the request is due";
  EXPECT_GT(g.thrownOnScreen(1), 0) << "the bottle still flies";
  while (g.thrownOnScreen(1) > 0) {
    EXPECT_EQ(g.tagTeams[2]->leavingPosition(), 0) << "no switch while an opposing object flies";
    w.frames();
  }
  ASSERT_TRUE(w.until([&] { return g.tagTeams[2]->leavingPosition() != 0; }, 30)) << "then it goes";
  // Read once the exit has begun, because the bottle may have taken some of the 700 when it
  // landed.
  const double health = g.players[2]->health;
  w.frames(20);
  w.rt->screenshot((testsupport::pictureDir() / "tag_switch_exit.png").string());
  // The side's entry changes only when the exit is over, so a new ID marks the hand-over.
  ASSERT_TRUE(w.until([&] { return g.players[2]->ID != first; }, 200));
  EXPECT_EQ(g.players[2], g.tagTeams[2]->active());
  EXPECT_EQ(g.topBar()->side(2).character, g.players[2]->ID) << "the avatar of the member in";
  EXPECT_EQ(g.players[2]->health, health) << "one health bar for the team";
  w.frames(15);
  w.rt->screenshot((testsupport::pictureDir() / "tag_switch_entry.png").string());
  ASSERT_TRUE(w.until([&] { return g.players[2]->isTagTransition == 0; }, 200));
  // The count has started again from below 300 for the next switch.
  EXPECT_EQ(g.tagTeams[2]->counter < 300, true);
}

TEST(TagTeamInTheFight, AnAttackingMemberIsNotSwitchedUntilItStandsIdle) {
  FightWorld w;
  auto& g = w.start("ZORBO", 12, fighttest::kAllTutorials);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  fighttest::place(g, -300, 300);
  const std::string first = g.players[2]->ID;
  // Side 2 kicks at the air without a pause from tick 290 on.
  auto tick = std::make_shared<int>(0);
  g.commandSources[2] = [tick](fight::game&, int) {
    auto c = fighttest::standing(2);
    // Compared before the increment, so the first 290 commands stand and the 291st is the first
    // kick. That is ahead of the request at 300, which therefore finds the member attacking.
    if ((*tick)++ >= 290) c.command.action = FW_Constants::ATTACKS.KICK;
    return c;
  };
  w.frames(320);
  // The request is made although the member is busy; it stays pending and only the exit waits.
  ASSERT_NE(g.tagTeams[2]->pendingPosition(), 0);
  EXPECT_EQ(g.tagTeams[2]->leavingPosition(), 0) << "busy kicking";
  EXPECT_EQ(g.players[2]->ID, first);
  // Standing again lets the last kick run out, and the exit can start once the member is idle.
  g.commandSources[2] = fighttest::stand();
  ASSERT_TRUE(w.until([&] { return g.players[2]->ID != first; }, 300));
}
