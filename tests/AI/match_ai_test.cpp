// The match AI's object: creation and its messages, chances, lock-outs, the level and its
// climb, the reaction and its streaks, deferral, and the scripted scenarios of one call's
// order (every draw in the order and range the decisions ask for).
#include <gtest/gtest.h>

#include <cmath>

#include "ai_support.h"
#include "support/ai_profiles.h"
#include "support/log_capture.h"

namespace {

using namespace aitest;
using ai_eniac::Lock;

// ---- Chances and locks -----------------------------------------------------------------------

TEST(MatchAiChance, SucceedsOnTheCeilingOfNOfTheTenDraws) {
  struct Case {
    double n;
    int successes;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2.67, 3}, Case{3, 3}, Case{0.2, 1}, Case{9.5, 10}, Case{10, 10},
                       Case{12, 10}, Case{-1, 0}}) {
    int won = 0;
    for (int draw = 0; draw <= 9; ++draw) {
      ScriptedDraws d;
      d.chance(draw);
      won += ai_eniac::chanceOf(c.n, d);
      EXPECT_TRUE(d.done()) << "one draw, whatever the outcome";
    }
    EXPECT_EQ(won, c.successes) << c.n;
  }
}

TEST(MatchAiLocks, FreeFromTheirTickReplacedShortenedAndFractional) {
  ai_eniac::LockTable t;
  EXPECT_TRUE(t.isFree(Lock::MOVE, 0)) << "no entry";
  t.lock(Lock::MOVE, 10, 5);
  EXPECT_FALSE(t.isFree(Lock::MOVE, 14));
  EXPECT_TRUE(t.isFree(Lock::MOVE, 15)) << "free at tick >= entry";
  t.lock(Lock::MOVE, 10, 30);
  t.lock(Lock::MOVE, 12, 2);
  EXPECT_DOUBLE_EQ(*t.entry(Lock::MOVE), 14) << "a later lock replaces, and may shorten";
  t.lock(Lock::DELAY, 3, 1.9);
  EXPECT_FALSE(t.isFree(Lock::DELAY, 4));
  EXPECT_TRUE(t.isFree(Lock::DELAY, 5)) << "compared on real numbers";
  t.lock(Lock::JUMP, 7, -4);
  EXPECT_DOUBLE_EQ(*t.entry(Lock::JUMP), 7) << "never before its tick";
  EXPECT_TRUE(t.isFree(Lock::COMBO, 1000)) << "locks are apart";
}

// ---- Creation --------------------------------------------------------------------------------

TEST(MatchAiCreation, ChecksItsOptionsInOrderAndAnswersNoAi) {
  auto profile = plainProfile();
  struct Case {
    const char* what;
    bool record;
    AI_Types::AiProfile* character;
    std::optional<int> level, matchN;
    const char* message;
  };
  for (const Case& c : {
           Case{"no record", false, nullptr, {}, {}, "ERROR: AI.NEW(options) missing 'options' argument table"},
           Case{"nothing in it", true, nullptr, {}, {}, "ERROR: AI.NEW(options) missing 'character' table"},
           Case{"no profile", true, nullptr, 3, 2, "ERROR: AI.NEW(options) missing 'character' table"},
           Case{"no level", true, &profile, {}, 2, "ERROR: AI.NEW(options) missing 'aiLevel' key"},
           Case{"no match", true, &profile, {}, {}, "ERROR: AI.NEW(options) missing 'aiLevel' key"},
           Case{"only the match missing", true, &profile, 3, {}, "ERROR: AI.NEW(options) missing 'matchN' key"},
       }) {
    testsupport::LogCapture log;
    auto draws = std::make_shared<ScriptedDraws>();
    ai_eniac::Options o{c.character, c.level, c.matchN};
    EXPECT_EQ(ai_eniac::New(c.record ? &o : nullptr, draws), nullptr) << c.what;
    ASSERT_EQ(log.lines.size(), 1u) << c.what;
    EXPECT_EQ(log.lines[0], std::string("ai_eniac: ") + c.message) << c.what;
    EXPECT_EQ(draws->taken, 0) << c.what << ": a refused AI draws nothing";
  }
}

TEST(MatchAiCreation, LevelZeroIsALevelAndTheConsoleLinesNameTheMoves) {
  testsupport::LogCapture log;
  auto profile = plainProfile("ZORBO");
  auto draws = std::make_shared<ScriptedDraws>();
  draws->expect(0, 600, 17).expect(0, 600, 4);
  ai_eniac::Options o{&profile, 0, 1};
  auto ai = ai_eniac::New(&o, draws);
  ASSERT_TRUE(ai);
  EXPECT_EQ(ai->currentLevel(), 0);
  EXPECT_DOUBLE_EQ(ai->reactionDelay(), 100);
  EXPECT_EQ(profile.ATTACK, 5) << "level 0 raises nothing";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::UNIQUE), 17) << "the unique move's lock is drawn first";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::WEAPON), 4);
  EXPECT_TRUE(ai->hasUniqueMoves());
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "ai_eniac: Variation-Boulder-Attack",
                           "ai_eniac: AI Spawning new life form: 'ZORBO', Level: 0 with 1 Unique moves"}));
}

TEST(MatchAiCreation, ALevelOrMatchOutOfRangeIsClampedAndLogged) {
  struct Case {
    int level, matchN;
    int expectLevel, expectMatch;
    size_t warnings;
  };
  for (const Case c : {Case{-3, 1, 0, 1, 1}, Case{15, 12, 12, 12, 1}, Case{5, 0, 5, 1, 1}, Case{5, 40, 5, 12, 1},
                       Case{99, -1, 12, 1, 2}, Case{12, 12, 12, 12, 0}}) {
    testsupport::LogCapture log;
    auto profile = plainProfile();
    auto draws = std::make_shared<ScriptedDraws>();
    failEverything(*draws);
    ai_eniac::Options o{&profile, c.level, c.matchN};
    auto ai = ai_eniac::New(&o, draws);
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->aiLevel(), c.expectLevel);
    EXPECT_EQ(ai->matchN(), c.expectMatch);
    EXPECT_DOUBLE_EQ(ai->reactionDelay(), ai_eniac::REACTION_TICKS[size_t(c.expectLevel)]);
    EXPECT_EQ(linesOf(log.lines, "ai_eniac").size(), c.warnings + 1) << "the spawning line follows";
  }
}

// Each starting level: its stat floor raised into the profile and its reaction delay; then
// what the current level decides: the weapon chance, the slots drawn and the extra special
// chance, each counted over the ten draws.
TEST(MatchAiLevels, TheLevelTable) {
  struct Row {
    int level, floor;
    double reaction;
    int weaponSuccesses;  // -1: no weapon search at all
    int slotTop;
    int specialSuccesses;
  };
  const Row rows[] = {
      {0, 0, 100, -1, 0, 0},  {1, 2, 50, -1, 1, 1},  {2, 3, 28, -1, 1, 1}, {3, 3, 21, -1, 2, 1},
      {4, 4, 18, 3, 2, 2},    {5, 4, 15, 4, 3, 2},   {6, 5, 12, 4, 3, 2},  {7, 5, 10, 5, 3, 3},
      {8, 6, 9, 6, 4, 3},     {9, 7, 8, 6, 4, 3},    {10, 8, 7, 7, 5, 4},  {11, 9, 6, 8, 5, 4},
      {12, 10, 1, 8, 5, 4},
  };
  for (const Row& r : rows) {
    // The floor and the reaction.
    {
      AI_Types::AiProfile p{"GENERIC", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1};
      auto draws = std::make_shared<ScriptedDraws>();
      failEverything(*draws);
      ai_eniac::Options o{&p, r.level, 1};
      auto ai = ai_eniac::New(&o, draws);
      EXPECT_DOUBLE_EQ(ai->reactionDelay(), r.reaction) << r.level;
      int i = 1;
      AI_Types::forEachStat(p, [&](int& s) {
        EXPECT_EQ(s, std::max(r.floor, i == 11 ? 1 : i)) << "level " << r.level << " stat " << i;
        ++i;
      });
    }
    // The weapon chance at the AI's first call (tick 0), far from the opponent: a pick
    // ducks; then, ten ticks on, the slot drawn from 1 to the level's top.
    int picks = 0;
    for (int draw = 0; draw <= 9; ++draw) {
      AiSetup f;
      auto ai = f.make(r.level, 1, 600, 0);
      f.at(100, 600);
      f.draws->chance(9).chance(9);  // no backing off for a weapon, no jump
      if (r.weaponSuccesses >= 0) f.draws->chance(draw);
      const bool pick = r.weaponSuccesses >= 0 && draw < std::ceil(r.level * 8 / 12.0);
      if (!pick) f.draws->expect(1, int64_t(r.reaction * 0.2 + 1), 1);  // the reaction lock
      const auto c = ai->get_move(f.me, f.opp);
      EXPECT_EQ(heldOf(c) == MOVES.DUCK, pick) << "level " << r.level << " draw " << draw;
      picks += pick;
      if (pick) {
        for (int t = 1; t < 10; ++t) ai->get_move(f.me, f.opp);
        EXPECT_EQ(ai->use_weapon(), -1) << "readied only after ten ticks";
        f.draws->expect(1, r.slotTop, r.slotTop);
        ai->get_move(f.me, f.opp);
        EXPECT_EQ(ai->use_weapon(), r.slotTop) << r.level;
      }
      f.expectAllDrawn();
    }
    EXPECT_EQ(picks, std::max(0, r.weaponSuccesses)) << r.level;
    // The extra special chance with a full rage bar and equal health.
    int specials = 0;
    for (int draw = 0; draw <= 9; ++draw) {
      AiSetup f;
      auto ai = f.make(r.level, 1);
      f.at(100, 600);
      f.me.RAGE = FW_Constants::RAGE.MAX;
      f.draws->chance(9).chance(9);  // movement as above
      f.draws->chance(0).chance(draw);  // the special chance, then the level's
      const bool special = draw < r.level / 3.0;
      f.draws->expect(1, int64_t(r.reaction * 0.2 + 1), 1);
      const auto c = ai->get_move(f.me, f.opp);
      EXPECT_EQ(c.action == ATTACKS.SPECIAL, special) << "level " << r.level << " draw " << draw;
      specials += special;
      f.expectAllDrawn();
    }
    EXPECT_EQ(specials, r.specialSuccesses) << r.level;
  }
}

// The shared row is raised in place: a later, easier AI of the same character finds it raised.
TEST(MatchAiProfiles, ARowRaisedAtLevelTwelveStaysRaisedAtLevelOne) {
  struct Restore {
    ~Restore() { testsupport::restoreAiProfiles(); }
  } restore;
  AI_Types::AiProfile* row = AI_Types::profileFor("CAL BLOCKTON");
  ASSERT_TRUE(row);
  ASSERT_EQ(row->JUMP, 1);
  for (int level : {12, 1}) {
    auto draws = std::make_shared<ScriptedDraws>();
    failEverything(*draws);
    ai_eniac::Options o{row, level, 1};
    auto ai = ai_eniac::New(&o, draws);
    ASSERT_TRUE(ai);
    AI_Types::forEachStat(ai->profile(), [&](const int& s) { EXPECT_GE(s, 10) << "level " << level; });
  }
  EXPECT_EQ(&AI_Types::characters().at("CAL BLOCKTON"), row) << "the row itself, not a copy";
  testsupport::restoreAiProfiles();
  EXPECT_EQ(row->JUMP, 1) << "the tests' restore puts the loaded values back";
}

// ---- The clock: deferral, the climb and the reaction ---------------------------------------------

struct Scenario : AiFixture {};

// A1 and A2: a run in, the pause after it, and a deferred call between.
TEST_F(Scenario, RunsInForTheDistanceThenLetsGoAndADeferredCallStopsTheClock) {
  auto ai = make(1, 1);
  at(100, 875);
  draws->chance(9).chance(9).expect(1, 11, 1);
  auto c = ai->get_move(me, opp);
  EXPECT_EQ(heldOf(c), MOVES.RIGHT);
  EXPECT_EQ(c.action, FW_Constants::NO_ACTION);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), 10) << "(775 - 375) / 40 ticks";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::DELAY), 46) << "50 x 0.9 + 1";
  // A2: dizzy for one call: nothing pressed, the clock stands, the direction is kept.
  me.ANIM = "Dizzy";
  c = ai->get_move(me, opp);
  EXPECT_EQ(heldOf(c), MOVES.IDLE);
  EXPECT_EQ(ai->tick(), 1);
  EXPECT_EQ(ai->heldDirection(), MOVES.RIGHT);
  me.ANIM = "Idle";
  for (int t = 1; t < 10; ++t) EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.RIGHT) << t;
  draws->expect(1, 25, 7);
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.IDLE) << "let go at tick 10";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), 10 + 5 + 7);
}

TEST_F(Scenario, EveryDeferringStateStopsTheClockAndSendsNothing) {
  struct Case {
    const char* what;
    std::function<void(fighter::FighterSnapshot& me, fighter::FighterSnapshot& opp)> set;
  };
  for (const Case& c : std::vector<Case>{
           {"dizzy", [](auto& m, auto&) { m.ANIM = "Dizzy"; }},
           {"down", [](auto& m, auto&) { m.HIT_GROUND = true; }},
           {"winning", [](auto& m, auto&) { m.ANIM = "Win-Idle"; }},
           {"the opponent winning", [](auto&, auto& o) { o.ANIM = "Win"; }},
           {"a special move", [](auto& m, auto&) { m.ANIM = "Special-Attack"; }},
           {"the opponent's special move", [](auto&, auto& o) { o.ANIM = "Special-Attack"; }},
       }) {
    AiSetup f;
    auto ai = f.make(3, 2);
    f.at(100, 300);
    f.opp.ATTACK = true;
    f.me.RAGE = FW_Constants::RAGE.MAX;
    c.set(f.me, f.opp);
    for (int i = 0; i < 5; ++i) {
      const auto cmd = ai->get_move(f.me, f.opp);
      EXPECT_EQ(heldOf(cmd), MOVES.IDLE) << c.what;
      EXPECT_EQ(cmd.action, FW_Constants::NO_ACTION) << c.what;
    }
    EXPECT_EQ(ai->tick(), 0) << c.what;
    f.expectAllDrawn();
  }
}

// A9: never hurt, at a distance where nothing is decided.
TEST_F(Scenario, TheLevelClimbsAtThe901stCallThenEvery451AndAHitPutsItBack) {
  failEverything(*draws);
  auto ai = make(1, 1);
  at(100, 475);  // 375 apart: no movement case applies
  std::vector<int> levelAfter{0};
  for (int call = 1; call <= 1803; ++call) {
    ai->get_move(me, opp);
    levelAfter.push_back(ai->currentLevel());
  }
  EXPECT_EQ(levelAfter[900], 1);
  EXPECT_EQ(levelAfter[901], 2);
  EXPECT_EQ(levelAfter[1351], 2);
  EXPECT_EQ(levelAfter[1352], 3);
  EXPECT_EQ(levelAfter[1802], 3);
  EXPECT_EQ(levelAfter[1803], 4);
  // One hit: back to the starting level; the climb resumes after 450 unhurt calls, with the
  // count toward the next step where it stood (call 1803 had just stepped: 0, then 20 more).
  for (int call = 1804; call <= 1823; ++call) ai->get_move(me, opp);
  me.HURT = true;
  ai->get_move(me, opp);
  EXPECT_EQ(ai->currentLevel(), 1);
  me.HURT = false;
  int stepAt = 0;
  for (int n = 1; n <= 1000 && !stepAt; ++n) {
    ai->get_move(me, opp);
    if (ai->currentLevel() == 2) stepAt = n;
  }
  EXPECT_EQ(stepAt, 450 + (451 - 20));
}

TEST_F(Scenario, TheClimbStopsAtTwelve) {
  failEverything(*draws);
  auto ai = make(11, 12);
  at(100, 475);
  for (int call = 1; call <= 901 + 451 * 3; ++call) ai->get_move(me, opp);
  EXPECT_EQ(ai->currentLevel(), 12);
  EXPECT_EQ(ai->aiLevel(), 11);
  EXPECT_DOUBLE_EQ(ai->reactionDelay(), 6) << "the reaction follows the starting level only";
}

// A10: streaks of hits; each hit a call long.
TEST_F(Scenario, FourHitsAHundredTicksApartShortenTheReactionTwoHundredNever) {
  struct Case {
    int gap;
    bool hitBackBetween;
    double reaction;
  };
  for (const Case c : {Case{100, false, 15 * 0.95}, Case{200, false, 15}, Case{100, true, 15}, Case{149, false, 14.25}}) {
    AiSetup f;
    failEverything(*f.draws);
    auto ai = f.make(5, 1);
    f.at(100, 475);
    for (int t = 0; t <= 3 * c.gap; ++t) {
      f.me.HURT = t % c.gap == 0;
      f.opp.HURT = c.hitBackBetween && t == c.gap + c.gap / 2;
      ai->get_move(f.me, f.opp);
      EXPECT_LE(ai->hitsTaken(), 3);
    }
    EXPECT_DOUBLE_EQ(ai->reactionDelay(), c.reaction) << c.gap << (c.hitBackBetween ? " with a hit back" : "");
    f.expectAllDrawn();
  }
}

TEST_F(Scenario, AHurtStateOverSeveralCallsIsOneHit) {
  failEverything(*draws);
  auto ai = make(5, 1);
  at(100, 475);
  me.HURT = true;
  for (int t = 0; t < 10; ++t) ai->get_move(me, opp);
  EXPECT_EQ(ai->hitsTaken(), 1);
}

// ---- Scripted scenarios of one call ------------------------------------------------------------

// A3: a weapon pick far away, readied ten ticks later and handed out once.
TEST_F(Scenario, AWeaponPickDucksThenHandsItsSlotOutOnce) {
  auto ai = make(4, 7, 600, 0);
  at(100, 600);
  draws->chance(9).chance(9).chance(0);
  for (int t = 0; t < 10; ++t) {
    EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.DUCK) << t;
    EXPECT_EQ(ai->use_weapon(), -1) << t;
  }
  draws->expect(1, 2, 2);
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.DUCK);
  EXPECT_EQ(ai->use_weapon(), 2);
  EXPECT_EQ(ai->use_weapon(), -1) << "once";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::WEAPON), 10 + 900);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::DELAY), 60);
}

// A4: a power charge against a dizzy opponent: held 90 calls, let go, then the heavy blow.
TEST_F(Scenario, APowerChargeAgainstADizzyOpponentIsHeldThenReleasedAsAHeavyBlow) {
  auto ai = make(5, 1);
  at(100, 300);
  opp.ANIM = "Dizzy";
  draws->chance(9).chance(0).real(0.0).chance(9);  // no back-off; the charge; no weapon
  EXPECT_EQ(ai->get_move(me, opp).action, ATTACKS.PUNCHSTART);
  EXPECT_TRUE(ai->isCharging());
  me.ANIM = "Punch-Power";
  for (int t = 1; t < 90; ++t) {
    if (t == 60) draws->chance(9);  // the weapon chance comes round again
    ASSERT_EQ(ai->get_move(me, opp).action, ATTACKS.PUNCHSTART) << t;
  }
  EXPECT_EQ(ai->get_move(me, opp).action, FW_Constants::NO_ACTION) << "tick 90 lets go";
  draws->real(0.7);
  EXPECT_EQ(ai->get_move(me, opp).action, ATTACKS.PUNCHHEAVY);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::DELAY), 91 + 30);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), 91 + 30);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::CHARGE), 91 + 900);
  EXPECT_FALSE(ai->isCharging());
}

// A5: behind on health with the back to the left wall: the escape jump over the opponent
// replaces the advance the movement chose.
TEST_F(Scenario, TheEscapeJumpFromTheLeftWallGoesRightOverTheOpponent) {
  auto ai = make(1, 3);
  at(100, 400);
  me.leftWall = true;
  me.HEALTH = 400;
  opp.HEALTH = 600;
  draws->chance(9).expect(1, 1, 1).expect(4, 7, 5);
  const auto c = ai->get_move(me, opp);
  EXPECT_EQ(heldOf(c), MOVES.JUMP_RIGHT);
  EXPECT_EQ(c.action, FW_Constants::NO_ACTION);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::JUMP), (12 - 3) * 10 + 60);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), 30);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::DELAY), 30);
}

// A6: a punch while the opponent's attack starts, then a block held while the fighter
// blocks, its release and the pause before the next.
TEST_F(Scenario, APunchThenABlockHeldReleasedAndPaused) {
  auto ai = make(1, 1);
  at(100, 350);
  opp.ATTACK = true;
  opp.ANIM = "Punch-Light";
  draws->chance(9).expect(1, 11, 5);
  auto c = ai->get_move(me, opp);
  EXPECT_EQ(c.action, ATTACKS.PUNCH) << "outside the strike window";
  EXPECT_EQ(heldOf(c), MOVES.IDLE);
  draws->chance(9).chance(5).chance(0).expect(1, 16, 3);
  c = ai->get_move(me, opp);
  EXPECT_EQ(c.action, ATTACKS.BLOCK);
  EXPECT_EQ(heldOf(c), MOVES.IDLE) << "a block drops the direction";
  me.ANIM = "Block";
  me.DEFENSE = true;
  for (int t = 2; t <= 3; ++t) EXPECT_EQ(ai->get_move(me, opp).action, ATTACKS.BLOCK) << t;
  c = ai->get_move(me, opp);
  EXPECT_EQ(c.action, FW_Constants::NO_ACTION) << "released at tick 4";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::DEFENSE), 4 + 6);
  me.ANIM = "Idle";
  me.DEFENSE = false;
  for (int t = 5; t <= 9; ++t) {
    draws->chance(5).chance(0);  // the match chance fails, the block chance holds: still locked
    c = ai->get_move(me, opp);
    EXPECT_EQ(c.action, FW_Constants::NO_ACTION) << t;
    EXPECT_EQ(heldOf(c), MOVES.IDLE) << t;
  }
}

// A7: a combination between 375 and 460.
TEST_F(Scenario, ACombinationWithTheSmallerOfMatchAndComboAsItsChance) {
  auto ai = make(1, 3);
  at(100, 500);
  draws->chance(9).chance(9).chance(2).real(0.2).expect(1, 11, 3);
  EXPECT_EQ(ai->get_move(me, opp).action, ATTACKS.PUNCH_COMBO);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::COMBO), (15 - 5) * 20);
  // With a chance of min(3, 5): a draw of 3 fails.
  AiSetup f;
  auto other = f.make(1, 3);
  f.at(100, 500);
  f.draws->chance(9).chance(9).chance(3).expect(1, 11, 3);
  EXPECT_EQ(other->get_move(f.me, f.opp).action, FW_Constants::NO_ACTION);
  f.expectAllDrawn();
}

// A8: at level 12 an action decision comes every second call.
TEST_F(Scenario, AtLevelTwelveADecisionComesEverySecondCall) {
  auto ai = make(12, 12);
  at(100, 300);
  AI_Types::forEachStat(ai->profile(), [](const int& s) { EXPECT_GE(s, 10); });
  for (int t = 0; t < 8; ++t) {
    draws->chance(9);  // no back-off for a weapon
    if (t % 2 == 0) {
      draws->chance(9).expect(1, 6, 1);  // the short attack (its chance of 10 cannot fail)
      if (t == 0) draws->chance(9);      // the first call's weapon chance
      draws->expect(1, 1, 1);            // DELAY 1.9
    } else {
      // The block: its match chance of 12 holds, so only outside the strike window (5 to 12
      // ticks after the opponent's last attack began, tick 0 here) is its own chance drawn;
      // there is no attack to block.
      draws->chance(9);
      if (t < 5 || t > 12) draws->chance(9);
    }
    const auto c = ai->get_move(me, opp);
    EXPECT_EQ(c.action, t % 2 == 0 ? ATTACKS.KICK : FW_Constants::NO_ACTION) << t;
  }
}

}  // namespace
