// Duels in the fight, commands scripted on the fight's own path: what a player sees of
// punches, blocks, knock-downs and dizziness, the special move, the knock-out, the stage's
// bounds, and a replay that holds while another launch seed fights another fight.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FW_Modules/FW_Constants.h"
#include "engine/core/random.h"
#include "fight_fixture.h"
#include "fighter/character_data.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using fighttest::kAllTutorials;

// A scripted side: `script(tick, self, other)` gives its command.
using Script = std::function<fight::Command(int64_t tick, const fighter::player& self, const fighter::player& other)>;

// Every test starts from one state: the match is running, both sides stand idle and the fighters
// are at x1 and x2. `g` points at the fight that `w` started, so it must not be used after `w` is
// gone.
struct Duel {
  FightWorld w;
  fight::game* g = nullptr;
  std::vector<fighter::HitResult> landed;
  int64_t ticks = 0;

  explicit Duel(double x1 = -90, double x2 = 90, uint64_t seed = 1) : w(FightWorld::Options{.seed = seed, .apiUrl = {}, .apiKey = {}, .platform = {}}) {
    g = &w.start("ZORBO", 1, kAllTutorials, 0, "TEDDY QUILL");
    // Sides count from 1, so slot 0 is only a filler. Both sides stand until script() replaces
    // their source.
    g->commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
    EXPECT_TRUE(w.toPlay());
    fighttest::place(*g, x1, x2);
  }
  // The installed source captures `this`, so a Duel must stay where it is while its fight runs.
  // Each call hands the script the current `ticks`, which only until() advances.
  void script(int side, Script s, bool blockJustReleased = false) {
    g->commandSources[side] = [this, side, s = std::move(s), blockJustReleased](fight::game& f, int) {
      fight::SideCommand c = fighttest::standing(side);
      c.info.isBlockJustReleased = blockJustReleased;
      c.command = s(ticks, *f.players[side], *f.other(side));
      return c;
    };
  }
  // Ticks of the running fight (one a frame); answers whether `done` held in time.
  bool until(const std::function<bool()>& done, int limit) {
    // The count rises once per check of the condition. Frames run directly through w.frames()
    // leave `ticks` unchanged, so a script then sees the same tick again and again.
    return w.until(
        [&] {
          ++ticks;
          return done();
        },
        limit);
  }
  fighter::player& p1() const { return *g->players[1]; }
  fighter::player& p2() const { return *g->players[2]; }
};

fight::Command act(int action) {
  fight::Command c;
  c.action = action;
  return c;
}
// Gives the action on the one tick equal to `at` and an empty command on the others. With the
// default, that is the first tick until() counts, as `ticks` starts at 0.
Script once(int action, int64_t at = 1) {
  return [action, at](int64_t t, const fighter::player&, const fighter::player&) {
    return t == at ? act(action) : fight::Command{};
  };
}

TEST(FightDuels, APunchAtCloseRangeCostsTheTableDamageAndPaysRage) {
  Duel d;
  const double full = d.p2().health;
  d.script(1, once(ATTACKS.PUNCH));
  ASSERT_TRUE(d.until([&] { return d.p2().health < full; }, 60)) << d.p1().lastAnimationState;
  const double taken = full - d.p2().health;
  EXPECT_TRUE(taken == 35 || taken == 45 || taken >= 52) << taken << ": the table's 35, +10 to the head, or a critical";
  EXPECT_EQ(d.p1().fightMemory_getAttackCount().hit, 1);
  // A plain hit of 35 should give 105 rage and a head hit of 45 should give 135, within one point.
  EXPECT_NEAR(d.p1().rage, 3 * taken, 1) << "three rage points a point dealt";
}

TEST(FightDuels, TheSamePunchBlockedCostsTheBlockedDamageAndPushesBack) {
  Duel d;
  const double full = d.p2().health;
  // The punch waits for tick 5 because side 2 asks for its block from the start and so has its
  // guard up first.
  d.script(1, once(ATTACKS.PUNCH, 5));
  d.script(2, [](int64_t, const fighter::player&, const fighter::player&) { return act(ATTACKS.BLOCK); });
  ASSERT_TRUE(d.until([&] { return d.p2().health < full; }, 60));
  const double taken = full - d.p2().health;
  // A block takes off 70 percent and the rest is rounded up: 35 leaves 10.5, so 11, and a critical
  // 53 leaves 15.9, so 16.
  EXPECT_TRUE(taken == std::ceil(35 - 0.7 * 35 - 1e-9) || taken == std::ceil(53 - 0.7 * 53)) << taken;
  EXPECT_EQ(d.p2().lastAnimationState, "Block");
  // Side 2 stands to the right of side 1, so being pushed away means a larger x.
  const double before = d.p2().getX();
  d.w.frames(3);
  EXPECT_GT(d.p2().getX(), before) << "the blocked fighter slides away";
}

TEST(FightDuels, ThreeKnockDownsMakeTheVictimDizzyAndMashingEndsIt) {
  Duel d;
  int combos = 0;
  d.script(1, [&](int64_t, const fighter::player& self, const fighter::player& other) {
    // Walk up to the victim, then a combination whenever both stand ready.
    fight::Command c;
    // Waiting for "Idle" keeps the attacker off a victim who is falling, lying or dizzy, so the
    // next combination meets a standing one.
    if (combos >= 3 || other.lastAnimationState != "Idle") return c;
    // The fighters start at -90 and 90, exactly 180 apart, so the first combination needs no walk.
    // Walking begins once a knock-down has widened the gap.
    if (std::abs(self.getX() - other.getX()) > 180) {
      c.dpad[self.getX() < other.getX() ? MOVES.RIGHT : MOVES.LEFT] = true;
    } else if (!self.GetIsAttack()) {
      // Counts combinations asked for, not those that landed. After the third the attacker does
      // nothing more.
      ++combos;
      c.action = ATTACKS.PUNCH_COMBO;
    }
    return c;
  });
  int mash = 0;
  d.script(2, [&](int64_t, const fighter::player& self, const fighter::player&) {
    if (self.lastAnimationState != "Dizzy") return fight::Command{};
    // The increment comes first, so press 1 is a punch, press 2 a kick, and so on. Presses count
    // only during "Dizzy", which lets the test demand exactly ten.
    return act(++mash % 2 ? ATTACKS.PUNCH : ATTACKS.KICK);
  });
  ASSERT_TRUE(d.until([&] { return d.p2().lastAnimationState == "Dizzy"; }, 1500))
      << "combos " << combos << " state " << d.p2().lastAnimationState;
  EXPECT_TRUE(d.p2().isDizzy);
  ASSERT_TRUE(d.until([&] { return !d.p2().isDizzy; }, 300));
  EXPECT_EQ(mash, 10) << "the computer gains two points a change: ten presses";
  ASSERT_TRUE(d.until([&] { return d.p2().lastAnimationState == "Idle"; }, 200));
}

TEST(FightDuels, ASpecialMoveWithAFullBarHoldsTheOpponentDrainsTheBarAndLands) {
  Duel d(-300, 200);
  // The bar is filled before the fight runs on, so the request on the first tick already finds it
  // full.
  d.g->UpdatePlayerRage(1, RAGE.MAX);
  const double full = d.p2().health;
  d.script(1, once(ATTACKS.SPECIAL));
  // The request must be taken up almost at once, while the attack animation itself may come much
  // later. The two waits therefore have separate limits.
  ASSERT_TRUE(d.until([&] { return d.p1().prepareForSpecialMove; }, 5));
  ASSERT_TRUE(d.until([&] { return d.p1().lastAnimationState == "Special-Attack"; }, 300));
  EXPECT_DOUBLE_EQ(d.p1().rage, RAGE.MIN) << "emptied when asked for";
  EXPECT_TRUE(d.p2().isOpponentSpecialMove) << "the opponent is held";
  ASSERT_TRUE(d.until([&] { return d.p2().health < full; }, 200));
  // The damage must be exactly 200, with none of the variation an ordinary punch may show.
  EXPECT_DOUBLE_EQ(full - d.p2().health, 200);
  EXPECT_DOUBLE_EQ(d.p1().rage, RAGE.MIN) << "no rage for special damage";
  EXPECT_EQ(d.p1().fightMemory_getSpecialMoveUsed(), 1);
  ASSERT_TRUE(d.until([&] { return !d.p1().prepareForSpecialMove && d.p1().lastAnimationState != "Special-Attack"; }, 300));
  d.w.frames(2);
  EXPECT_FALSE(d.p2().isOpponentSpecialMove) << "let go when the move is over";
}

TEST(FightDuels, AKnockOutEndsWithTheLoserLyingForGoodAndTheWinnerCheering) {
  Duel d;
  // 20 is less than the 35 of a plain punch, so one unblocked hit ends the fight. It also shows
  // that health stops at 0 and does not go to -15.
  d.p2().health = 20;
  d.script(1, once(ATTACKS.PUNCH));
  ASSERT_TRUE(d.until([&] { return d.g->koStarted; }, 60));
  EXPECT_EQ(d.p2().health, 0);
  EXPECT_EQ(d.p2().lastAnimationState, "KO");
  ASSERT_TRUE(d.until([&] { return d.g->gameState == GAME_STATE_RESULT; }, 300)) << d.p1().lastAnimationState << " / "
                                                                               << d.p2().lastAnimationState;
  ASSERT_TRUE(d.until([&] { return d.p2().lastAnimationState == "Lying-Back"; }, 300));
  ASSERT_TRUE(d.until([&] { return d.p1().lastAnimationState == "Win-Idle"; }, 300));
  d.w.frames(40);
  EXPECT_EQ(d.p2().lastAnimationState, "Lying-Back") << "a beaten fighter never stands up";
}

// Both sides run, jump, punch and kick by a seeded script.
Script busy(uint64_t seed) {
  // std::function may copy its callable. The shared pointer makes the copies draw from one stream,
  // so none of them starts the sequence over.
  auto rnd = std::make_shared<engine::Random>(seed);
  return [rnd](int64_t, const fighter::player&, const fighter::player&) {
    // Both tables have eight entries to match the draws from 0 to 7. Adding or removing an entry
    // means changing the bounds below as well.
    static const int moves[] = {MOVES.LEFT,     MOVES.RIGHT,      MOVES.RUN_LEFT, MOVES.RUN_RIGHT,
                                MOVES.JUMP_LEFT, MOVES.JUMP_RIGHT, MOVES.IDLE,     MOVES.DUCK};
    static const int actions[] = {-1, -1, ATTACKS.PUNCH, ATTACKS.KICK, ATTACKS.BLOCK, ATTACKS.KICKHEAVY,
                                  ATTACKS.PUNCH_COMBO, ATTACKS.PUNCHLOW};
    fight::Command c;
    // Each call draws the move first and the action second. Swapping them would turn the same seed
    // into another script.
    c.dpad[size_t(moves[rnd->random(0, 7)])] = true;
    c.action = actions[rnd->random(0, 7)];
    return c;
  };
}

TEST(FightDuels, FightersStayInsideTheStageAndNeverPassThroughEachOther) {
  Duel d(-150, 150);
  d.script(1, busy(11));
  d.script(2, busy(12));
  // Zero means there is no earlier grounded tick to compare with; otherwise it is -1 when side 1
  // is on the left and 1 when it is on the right.
  double lastSign = 0;
  for (int i = 0; i < 900 && !d.g->koStarted; ++i) {
    d.w.frames();
    for (auto* p : {&d.p1(), &d.p2()}) {
      if (d.g->hitStopFrames > 0) continue;  // the hit-stop trembles a few points around the place
      ASSERT_GE(p->getX(), p->leftBound() - 1e-9) << i;
      ASSERT_LE(p->getX(), p->rightBound() + 1e-9) << i;
    }
    const bool grounded = !d.p1().currentRule().isAir && !d.p2().currentRule().isAir && d.p1().isAirMove == -2 &&
                          d.p2().isAirMove == -2;
    const double sign = d.p1().getX() < d.p2().getX() ? -1 : 1;
    if (grounded && lastSign != 0) {
      ASSERT_EQ(sign, lastSign) << "passed through at tick " << i;
    }
    // A jump may carry a fighter over the other, so an airborne tick clears the memory. The signs
    // -1, airborne, 1 pass, while -1 followed directly by 1 fails.
    lastSign = grounded ? sign : 0;
  }
}

TEST(FightDuels, OneSeedOneFightAnotherLaunchSeedAnotherFight) {
  auto run = [](uint64_t launchSeed) {
    Duel d(-150, 150, launchSeed);
    // The computer drives side 2 from the fight's own stream, reseeded at the match start.
    d.g->commandSources[2] = nullptr;
    d.script(1, busy(5));
    int hits = 0;
    for (int i = 0; i < 450 && !d.g->koStarted; ++i) {
      const double before = d.p1().health + d.p2().health;
      d.w.frames();
      // Counts frames in which the total health fell, so two hits in one frame count once.
      if (d.p1().health + d.p2().health < before) ++hits;
    }
    return std::pair{fighttest::digest(*d.g), hits};
  };
  // Side 1 follows the same script in all three runs, which leaves the launch seed as the only
  // difference.
  const auto a = run(21), b = run(21), c = run(22);
  EXPECT_GT(a.second, 0) << "a fight where something happens";
  EXPECT_EQ(a, b);
  // Only the digests are compared here, since two different fights may well have the same number
  // of hits.
  EXPECT_NE(a.first, c.first) << "the launch seed reaches the match's draws";
}

}  // namespace
