// One side's fighters: a single fighter, whom switch requests leave alone, and the trio of
// the twelfth match, where a request picks another member and a switch hands the side's
// health and rage to the one who comes in; cleaning destroys every member, hidden or not.
#include <gtest/gtest.h>

#include <set>

#include "fight/tagTeamManager.h"
#include "fighter/support/world.h"
#include "support/test_support.h"

namespace {

using fightertest::World;

std::unique_ptr<fighter::player> member(World& w, const std::string& id) {
  return std::make_unique<fighter::player>(w.services(), id, 1000, 0, 1, "player_2", fighter::FighterOptions{}, -588,
                                           588, false, 1, "ZOV I DIVEVID");
}

TEST(TagTeam, ASingleFighterIgnoresSwitchRequests) {
  World w(1, testsupport::resources());
  fight::tagTeamManager side(&w.random);
  side.Insert(member(w, "ZORBO"), w.layer, 240, 0);
  EXPECT_FALSE(side.member(1)->texture->isVisible) << "inserted hidden";
  EXPECT_EQ(side.SwitchOn(1), side.member(1));
  EXPECT_TRUE(side.member(1)->texture->isVisible);
  side.SetSwitch();
  EXPECT_EQ(side.pendingPosition(), 0);
  int called = 0;
  side.SwitchOff([&](fighter::player&) { ++called; });
  w.runMs(3000);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(side.activePosition(), 1);
  EXPECT_EQ(side.GetDirection(), 1);
}

TEST(TagTeam, ARequestPicksAnotherMemberAndTheSwitchCarriesTheSidesValues) {
  World w(3, testsupport::resources());
  fight::tagTeamManager side(&w.random);
  for (const char* id : {"BRICK TALLOWAY", "TAMSIN", "REX MORADO"}) side.Insert(member(w, id), w.layer, 240, 0);
  // With member 2 active a request draws 1 or 3; a later request replaces an earlier one.
  fighter::player* first = side.SwitchOn(2);
  std::set<int> picked;
  for (int i = 0; i < 24; ++i) {
    side.SetSwitch();
    picked.insert(side.pendingPosition());
  }
  EXPECT_EQ(picked, (std::set<int>{1, 3})) << "either of the others, by the draw";
  // The switch: the leaving member plays its exit; the side's entry changes once it is gone.
  auto opponent = w.make("ZORBO", 1, -240);
  auto stand = [&] {
    w.frame();
    const auto view = opponent->viewForOpponent();
    first->update_2(fighter::FighterInput{first->x, first->getY(), "Idle"}, &view);
  };
  for (int i = 0; i < 5; ++i) stand();  // on the stage a while, as in a fight
  first->health = 640;
  first->UpdateRage(300);
  const int chosen = side.pendingPosition();
  fighter::player* incoming = nullptr;
  side.SwitchOff([&](fighter::player& p) { incoming = &p; });
  EXPECT_EQ(side.leavingPosition(), 2);
  for (int i = 0; i < 300 && !incoming; ++i) stand();
  ASSERT_NE(incoming, nullptr);
  EXPECT_EQ(incoming, side.member(chosen));
  EXPECT_EQ(incoming, side.active());
  EXPECT_EQ(incoming->health, 640);
  EXPECT_EQ(incoming->rage, 300);
  EXPECT_TRUE(incoming->texture->isVisible);
  EXPECT_FALSE(first->texture->isVisible);
  EXPECT_EQ(side.pendingPosition(), 0);
  EXPECT_EQ(side.leavingPosition(), 0);
  // Cleaning destroys the hidden members too.
  side.clean();
  EXPECT_EQ(side.size(), 0u);
  ASSERT_EQ(w.layer->numChildren(), 1u);
  EXPECT_EQ(w.layer->child(0), opponent->texture) << "only the other side stays";
}

}  // namespace
