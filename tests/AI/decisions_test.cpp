// The match AI's decisions: movement by distance bands, the action, the defence and the
// weapon pick, at the edges that matter; the mended cases (a held block always let go, no
// weapon readied where a fallen level has no slot); and the invariants of seeded walks at
// every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ai_support.h"
#include "effects/weapon_data.h"
#include "engine/core/random.h"

namespace {

using namespace aitest;
using ai_eniac::Lock;

struct Decisions : AiFixture {
  // Calls until the AI's tick reaches `tick`, with whatever the fallback answers.
  void runTo(ai_eniac::MatchAI& ai, int64_t tick) {
    while (ai.tick() < tick) ai.get_move(me, opp);
  }
  // Calls until the next call chooses a movement (nothing held, the movement free).
  void untilMovementIsChosen(ai_eniac::MatchAI& ai) { untilMovementIsChosen(ai, me, opp); }
  static void untilMovementIsChosen(ai_eniac::MatchAI& ai, const fighter::FighterSnapshot& me,
                                    const fighter::FighterSnapshot& opp) {
    for (int guard = 0; guard < 200 && (!ai.isFree(Lock::MOVE) || !ai.isFree(Lock::DEFENSE) || ai.heldDirection());
         ++guard)
      ai.get_move(me, opp);
  }
};

// Every chance succeeds, every range answers its low end.
void succeedEverything(ScriptedDraws& d) {
  d.fallbackRange = [](int64_t lo, int64_t hi) { return lo == 0 && hi == 9 ? int64_t(0) : lo; };
  d.fallbackReal = [] { return 0.0; };
}

// ---- Movement ------------------------------------------------------------------------------------

TEST_F(Decisions, AtTheBandsOwnEdgesAnUnarmedAiStandsStill) {
  for (double d : {900.0, 375.0, 190.0}) {
    AiSetup f;
    failEverything(*f.draws);  // below level 4 the weapon back-off cannot apply
    auto ai = f.make(1, 1);
    f.at(100, 100 + d);
    EXPECT_EQ(heldOf(ai->get_move(f.me, f.opp)), MOVES.IDLE) << d;
    EXPECT_EQ(ai->heldDirection(), std::nullopt) << d;
  }
}

TEST_F(Decisions, ClosingInStandsUpTo575AndRunsInForTheDistanceBeyond) {
  struct Case {
    double d;
    int held;
    double moveLock;  // 0: none
  };
  for (const Case c : {Case{400, MOVES.IDLE, 0}, Case{575, MOVES.IDLE, 0}, Case{576, MOVES.RIGHT, 201 / 40.0},
                       Case{775, MOVES.RIGHT, 10}, Case{899, MOVES.RIGHT, 524 / 40.0}}) {
    AiSetup f;
    auto ai = f.make(1, 1);
    f.at(100, 100 + c.d);
    f.draws->chance(9).chance(9);     // no weapon back-off, no jump
    if (c.d < 460) f.draws->chance(9);  // no combination
    f.draws->expect(1, 11, 1);
    EXPECT_EQ(heldOf(ai->get_move(f.me, f.opp)), c.held) << c.d;
    if (c.moveLock > 0) {
      EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), c.moveLock) << c.d;
    } else {
      EXPECT_FALSE(ai->lockEntry(Lock::MOVE)) << c.d;
    }
    f.expectAllDrawn();
  }
}

TEST_F(Decisions, AJumpWhileClosingInGoesForwardOnANineInTenOrAlwaysNearAWall) {
  struct Case {
    bool wall;
    int64_t forwardDraw;  // -1: not drawn
    int held;
  };
  for (const Case c : {Case{false, 8, MOVES.JUMP_RIGHT}, Case{false, 9, MOVES.JUMP_LEFT}, Case{true, -1, MOVES.JUMP_RIGHT}}) {
    AiSetup f;
    auto ai = f.make(1, 2);
    f.at(100, 700);
    f.me.rightWall = c.wall;
    f.draws->chance(9).chance(0).expect(30, 60, 40);  // the jump, and its lock
    if (c.forwardDraw >= 0) f.draws->chance(c.forwardDraw);
    f.draws->expect(1, 11, 1);
    EXPECT_EQ(heldOf(ai->get_move(f.me, f.opp)), c.held);
    EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::JUMP), (12 - 2) * 10 + 40);
    EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), 5);
    f.expectAllDrawn();
  }
}

TEST_F(Decisions, BeyondNineHundredItDashesOrWaitsThirtyToSixtyTicks) {
  auto ai = make(1, 1);
  at(-500, 500);
  draws->chance(9).chance(9).expect(30, 60, 33).expect(1, 11, 1);
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.IDLE);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), 33);
  for (int t = 1; t < 33; ++t) ai->get_move(me, opp);  // no movement draws while it waits
  draws->chance(9).chance(0).expect(15, 30, 20);
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.RIGHT) << "the dash";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), 33 + 20);
}

TEST_F(Decisions, LeftAndRightAreScreenDirections) {
  // Facing left, forward is LEFT; a throw-armed AI backs away with RIGHT.
  {
    AiSetup f;
    auto ai = f.make(1, 1);
    f.me = idleAt(600, false);
    f.opp = idleAt(-175, true);
    f.draws->chance(9).chance(9).expect(1, 11, 1);
    EXPECT_EQ(heldOf(ai->get_move(f.me, f.opp)), MOVES.LEFT);
    f.expectAllDrawn();
  }
  {
    AiSetup f;
    failEverything(*f.draws);
    auto ai = f.make(1, 1);
    f.me = idleAt(300, false);
    f.opp = idleAt(0, true);
    f.me.weaponInHand = 1;
    f.me.ANIM = "Run";  // armed to throw, it moves even when not idle
    const auto c = ai->get_move(f.me, f.opp);
    EXPECT_EQ(heldOf(c), MOVES.JUMP_RIGHT) << "backs up to throw, jumping while it may";
  }
}

TEST_F(Decisions, AThrowArmedAiBacksUpAwayFromTheWallsAndFiresFromFarEnough) {
  failEverything(*draws);
  auto ai = make(1, 1);
  me.weaponInHand = 1;
  at(100, 400);
  auto c = ai->get_move(me, opp);
  EXPECT_EQ(heldOf(c), MOVES.JUMP_LEFT);
  runTo(*ai, 15);
  c = ai->get_move(me, opp);  // lets go
  EXPECT_EQ(heldOf(c), MOVES.IDLE);
  untilMovementIsChosen(*ai);
  // The jump is locked now: a plain walk back for 30 ticks, the fire held as long.
  const int64_t t = ai->tick();
  c = ai->get_move(me, opp);
  EXPECT_EQ(heldOf(c), MOVES.LEFT);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::ATTACK), t + 30);
  // From 540 on, it fires.
  AiSetup f;
  failEverything(*f.draws);
  auto far = f.make(1, 1);
  f.me.weaponInHand = 1;
  f.at(100, 640);
  c = far->get_move(f.me, f.opp);
  EXPECT_EQ(c.action, ATTACKS.PUNCH);
  EXPECT_EQ(heldOf(c), MOVES.IDLE);
}

// At 160 a duck is tried first; the step back comes only when no duck is taken and the AI
// has just attacked. (An AI armed to throw that starts a power charge is such a case.)
TEST_F(Decisions, AtCloseRangeTheDuckComesBeforeTheStepBack) {
  for (bool duck : {true, false}) {
    AiSetup f;
    auto ai = f.make(1, 1);
    f.me = idleAt(-400, false);  // facing left, the left wall ahead behind the opponent
    f.opp = idleAt(-555, true);
    f.me.leftWall = true;
    f.me.weaponInHand = 1;
    f.opp.ANIM = "Dizzy";
    // Tick 0: the back-off and duck chances fail; then the grapple fails, the crouched attack
    // is not possible standing and the charge starts.
    f.draws->chance(9).chance(9).chance(9).chance(0).chance(0).real(0.2);
    EXPECT_EQ(ai->get_move(f.me, f.opp).action, ATTACKS.PUNCHSTART);
    f.draws->chance(9).chance(duck ? 0 : 9);
    if (duck) f.draws->expect(30, 45, 30);
    else f.draws->expect(6, 12, 9);
    const auto c = ai->get_move(f.me, f.opp);
    EXPECT_EQ(heldOf(c), duck ? MOVES.DUCK : MOVES.RIGHT) << (duck ? "the duck" : "the step back, away from it");
    EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), 1 + (duck ? 30 : 9));
    if (duck) {
      EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::DUCK), 1 + (12 - 1 + 2) * 30);
    }
    f.expectAllDrawn();
  }
}

TEST_F(Decisions, AgainstADefendingOpponentItDucksWithoutDrawingTheChance) {
  auto ai = make(1, 4);
  at(100, 280);
  opp.DEFENSE = true;
  draws->chance(9).expect(30, 45, 44);  // the back-off chance, then the duck's length
  draws->chance(9).chance(9);           // the crouched attack (not crouched yet), the charge
  draws->expect(1, 6, 2).expect(1, 11, 1);
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.IDLE) << "the short attack dropped it";
  EXPECT_TRUE(ai->lockEntry(Lock::DUCK));
}

// ---- Armed with a swung weapon --------------------------------------------------------------------

int swungSlotOf(const std::string& id) {
  const auto list = weapon_data::getWeaponsForChar(id);
  for (size_t i = 0; i < list.size() && i < 5; ++i)
    if (list[i]->HIT_COUNT) return int(i) + 1;
  return 0;
}

// Readies `slot` at level 12 (a pick at the first call, far away) and puts it in the hand.
void armWith(AiSetup& f, ai_eniac::MatchAI& ai, int slot) {
  f.at(100, 600);
  f.draws->chance(9).chance(9);               // no back-off, no jump
  if (ai.hasUniqueMoves()) f.draws->chance(9);  // no unique move
  f.draws->chance(0);                         // the pick
  for (int t = 0; t < 10; ++t) ai.get_move(f.me, f.opp);
  f.draws->expect(1, 5, slot);
  ai.get_move(f.me, f.opp);
  ASSERT_EQ(ai.use_weapon(), slot);
  f.me.weaponInHand = slot;
  failEverything(*f.draws);
}

TEST_F(Decisions, ASwungWeaponMakesItShuffleInTheMiddleAndSwingUpTo375) {
  profile = plainProfile("ZORBO");
  const int slot = swungSlotOf("ZORBO");
  ASSERT_GT(slot, 0);
  auto ai = make(12, 12, 600, 0);
  armWith(*this, *ai, slot);
  at(100, 420);  // 320 apart
  untilMovementIsChosen(*ai);
  // Not cornered: only the shuffle, a step back of 8.
  draws->fallbackRange = nullptr;
  draws->chance(9).expect(1, 1, 1);
  const int64_t t = ai->tick();
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.LEFT);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), t + 8);
  expectAllDrawn();
  failEverything(*draws);
  // Its next action decision, from 320: a swing.
  while (!ai->isFree(Lock::DELAY)) ai->get_move(me, opp);
  EXPECT_EQ(ai->get_move(me, opp).action, ATTACKS.PUNCH);
}

TEST_F(Decisions, CorneredWithASwungWeaponItJumpsTowardThenPausesWhileTheJumpIsLocked) {
  profile = plainProfile("ZORBO");
  auto ai = make(12, 12, 600, 0);
  armWith(*this, *ai, swungSlotOf("ZORBO"));
  at(100, 420);
  me.leftWall = true;  // back to the wall, facing right
  untilMovementIsChosen(*ai);
  draws->fallbackRange = nullptr;
  draws->chance(9).expect(1, 1, 1).expect(30, 60, 30);
  int64_t t = ai->tick();
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.JUMP_RIGHT) << "toward and over the opponent";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), t + 5);
  expectAllDrawn();
  failEverything(*draws);
  untilMovementIsChosen(*ai);
  ASSERT_FALSE(ai->isFree(Lock::JUMP));
  draws->fallbackRange = nullptr;
  draws->chance(9).expect(1, 1, 1);
  t = ai->tick();
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.IDLE);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::MOVE), t + 12 - ai->currentLevel() + 5) << "a pause";
  expectAllDrawn();
  failEverything(*draws);
}

// ---- Actions ---------------------------------------------------------------------------------------

TEST_F(Decisions, UniqueMovesAreTriedInsideTheirWindowBeyond295) {
  struct Case {
    const char* id;
    double d;
    bool tried;
  };
  for (const Case c : {Case{"ZORBO", 300, true}, Case{"ZORBO", 999, true}, Case{"ZORBO", 1000, false},
                       Case{"ZORBO", 295, false}, Case{"VOLKARD", 300, false}, Case{"VOLKARD", 170, false},
                       Case{"JEX-O", 1170, true}}) {
    AiSetup f;
    f.profile = plainProfile(c.id);
    f.profile.SPECIAL = 10;
    failEverything(*f.draws);
    auto ai = f.make(1, 1, 0, 600);
    f.at(-585, -585 + c.d);
    const auto cmd = ai->get_move(f.me, f.opp);
    EXPECT_EQ(cmd.action == ATTACKS.UNIQUE1, c.tried) << c.id << " at " << c.d;
    if (c.tried) {
      const auto moves = character_data::getUniqueMovesForChar(c.id);
      EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::UNIQUE), *moves.begin()->second.AI_COOLDOWN * 30.0);
    }
  }
}

// Six calls pressing RIGHT, then within 225 at a decision: the running punch. (At level
// 12 a decision comes every second call; the one at 230 is a plain punch that keeps the run.)
TEST_F(Decisions, TheRunningPunchFollowsSixCallsOfRunning) {
  failEverything(*draws);
  auto ai = make(12, 12);
  std::vector<int> actions;
  for (int t = 0; t <= 6; ++t) {
    at(100, t < 3 ? 900 : t < 6 ? 330 : 320);
    const auto c = ai->get_move(me, opp);
    actions.push_back(c.action);
    EXPECT_EQ(heldOf(c), t == 6 ? MOVES.IDLE : MOVES.RIGHT) << t << ": the running punch drops the direction";
  }
  const int none = FW_Constants::NO_ACTION;
  EXPECT_EQ(actions, (std::vector<int>{none, none, none, none, ATTACKS.PUNCH, none, ATTACKS.PUNCHHIGH}));
}

TEST_F(Decisions, AnOpponentOnTheGroundGetsNothingNewButAHeldActionIsLetGo) {
  failEverything(*draws);
  auto ai = make(12, 12);
  at(100, 300);
  EXPECT_EQ(ai->get_move(me, opp).action, ATTACKS.KICK);
  opp.HIT_GROUND = true;
  opp.ANIM = "Damage-H-Face";
  for (int t = 1; t < 20; ++t) EXPECT_EQ(ai->get_move(me, opp).action, FW_Constants::NO_ACTION) << t;
}

// ---- Defence ---------------------------------------------------------------------------------------

TEST_F(Decisions, TheEscapeJumpFromTheRightWallGoesLeft) {
  failEverything(*draws);
  auto ai = make(1, 5);
  me = idleAt(500, false);
  opp = idleAt(250, true);
  me.rightWall = true;
  me.HEALTH = 300;
  const auto c = ai->get_move(me, opp);
  EXPECT_EQ(heldOf(c), MOVES.JUMP_LEFT);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::JUMP), (12 - 5) * 10 + 60);
}

TEST_F(Decisions, BehindWithNoWallBehindItNeitherEscapesNorStartsABlock) {
  struct Case {
    const char* what;
    bool behind, streak;
    bool blocks;
  };
  for (const Case& c : {Case{"even", false, false, true}, Case{"behind on health", true, false, false},
                        Case{"three hits in a streak", false, true, false}}) {
    AiSetup f;
    succeedEverything(*f.draws);
    auto ai = f.make(1, 1);
    f.at(100, 350);
    f.opp.ATTACK = true;
    f.opp.ANIM = "Kick-Light";
    if (c.behind) f.me.HEALTH = 500;
    int blocks = 0, escapes = 0;
    for (int t = 0; t < 60; ++t) {
      f.me.HURT = c.streak && (t == 1 || t == 3 || t == 5);
      const auto cmd = ai->get_move(f.me, f.opp);
      if (t <= 5) continue;
      blocks += cmd.action == ATTACKS.BLOCK;
      escapes += heldOf(cmd) == MOVES.JUMP_RIGHT || heldOf(cmd) == MOVES.JUMP_LEFT;
    }
    EXPECT_EQ(blocks > 0, c.blocks) << c.what;
    EXPECT_EQ(escapes, 0) << c.what;
  }
}

// Mended: a block held when the AI falls behind is still let go once its time is up (as
// written, the escape test skips the release for as long as the AI stays behind).
TEST_F(Decisions, AHeldBlockIsAlwaysLetGo) {
  auto ai = make(1, 1);
  at(100, 350);
  opp.ATTACK = true;
  draws->chance(9).expect(1, 11, 5);  // tick 0: a punch
  ai->get_move(me, opp);
  draws->chance(9).chance(5).chance(0).expect(1, 16, 3);  // tick 1: the block, held to tick 4
  ASSERT_EQ(ai->get_move(me, opp).action, ATTACKS.BLOCK);
  me.ANIM = "Block";
  me.DEFENSE = true;
  me.HEALTH = 400;  // falls behind while blocking
  for (int t = 2; t <= 3; ++t) EXPECT_EQ(ai->get_move(me, opp).action, ATTACKS.BLOCK);
  EXPECT_EQ(ai->get_move(me, opp).action, FW_Constants::NO_ACTION) << "released at tick 4 all the same";
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::DEFENSE), 4 + 1 * 6);
}

// From match 10 the block's first chance cannot fail: it blocks only outside the window of
// 5 to 12 ticks after the opponent's attack began (tick 20 here).
TEST_F(Decisions, FromMatchTenItBlocksOnlyOutsideTheStrikeWindow) {
  succeedEverything(*draws);
  auto ai = make(0, 10);  // level 0: one action decision in these 40 ticks, at the first
  at(100, 320);
  std::vector<int64_t> blocksAt;
  for (int t = 0; t < 40; ++t) {
    opp.ATTACK = t >= 20;
    opp.ANIM = t >= 20 ? "Kick-Light" : "Idle";
    if (ai->get_move(me, opp).action == ATTACKS.BLOCK) blocksAt.push_back(t);
  }
  EXPECT_FALSE(blocksAt.empty());
  for (int64_t t : blocksAt) {
    EXPECT_GE(t, 20);
    EXPECT_TRUE(t < 20 + 5 || t > 20 + 12) << t;
  }
}

// ---- Weapons ---------------------------------------------------------------------------------------

// Far from the opponent, its weapon lock over at tick 35 and every chance succeeding from
// tick 30 on: the pick comes at tick 60, the first multiple of 60 that considers it.
TEST_F(Decisions, TheWeaponPickIsConsideredOnlyEverySixtyTicks) {
  ai_eniac::MatchAI* ai = nullptr;
  draws->fallbackRange = [&](int64_t lo, int64_t hi) {
    return lo == 0 && hi == 9 ? (ai && ai->tick() >= 30 ? int64_t(0) : int64_t(9)) : lo;
  };
  draws->fallbackReal = [] { return 0.0; };
  auto owned = make(12, 12, 600, 35);
  ai = owned.get();
  at(100, 700);
  while (ai->tick() < 60) {
    ai->get_move(me, opp);
    ASSERT_FALSE(ai->lockEntry(Lock::PREPING)) << ai->tick();
  }
  EXPECT_EQ(heldOf(ai->get_move(me, opp)), MOVES.DUCK);
  EXPECT_DOUBLE_EQ(*ai->lockEntry(Lock::PREPING), 60 + 10);
}

// A hit during the preparation brings the level back to where it started. Levels 1 to 3
// still draw from their slots (1..ceil(level x 5 / 12)); at level 0 there is no slot to draw
// (mended: nothing is readied and the preparation ends).
TEST_F(Decisions, AWeaponReadinessAfterAFallDrawsFromTheFallenLevelsSlots) {
  struct Case {
    int aiLevel;
    std::set<int> handedOut;  // by use_weapon over the next 60 ticks, each draw at its top
  };
  for (const Case& c : {Case{0, {-1}}, Case{1, {-1, 1}}, Case{2, {-1, 1}}, Case{3, {-1, 2}}}) {
    AiSetup f;
    failEverything(*f.draws);
    auto ai = f.make(c.aiLevel, 1, 600, 0);
    f.at(100, 600);
    while (ai->currentLevel() < 4 || ai->tick() % 60 != 0) ai->get_move(f.me, f.opp);
    // The pick: its chance succeeds.
    f.draws->fallbackRange = [](int64_t lo, int64_t hi) { return lo == 0 && hi == 9 ? int64_t(0) : lo; };
    const int64_t pickTick = ai->tick();
    auto cmd = ai->get_move(f.me, f.opp);
    ASSERT_EQ(heldOf(cmd), MOVES.DUCK) << c.aiLevel;
    // From here every chance fails and every range answers its top, the slot's included.
    f.draws->fallbackRange = [](int64_t lo, int64_t hi) { return lo == 0 && hi == 9 ? int64_t(9) : hi; };
    f.me.HURT = true;  // a hit during the preparation
    ai->get_move(f.me, f.opp);
    f.me.HURT = false;
    EXPECT_EQ(ai->currentLevel(), c.aiLevel);
    std::vector<int> slots;
    while (ai->tick() < pickTick + 60) {
      ai->get_move(f.me, f.opp);
      slots.push_back(ai->use_weapon());
    }
    EXPECT_EQ(std::set<int>(slots.begin(), slots.end()), c.handedOut) << c.aiLevel;
    EXPECT_EQ(std::count_if(slots.begin(), slots.end(), [](int s) { return s > 0; }), c.aiLevel > 0 ? 1 : 0)
        << c.aiLevel << ": a readied slot is handed out once";
  }
}

// A character without a weapon list: the slot readied is handed out, and holding it, the AI
// counts as armed to throw (nothing to swing).
TEST_F(Decisions, ASlotWithoutARecordMakesAThrowingAi) {
  failEverything(*draws);
  draws->fallbackRange = [](int64_t lo, int64_t hi) { return lo == 0 && hi == 9 ? (hi == 9 ? int64_t(9) : lo) : hi; };
  auto ai = make(12, 12, 600, 0);
  at(100, 600);
  draws->chance(9).chance(9).chance(0);
  for (int t = 0; t < 11; ++t) ai->get_move(me, opp);
  EXPECT_EQ(ai->use_weapon(), 5);
  me.weaponInHand = 5;
  at(100, 400);
  while (!ai->isFree(Lock::MOVE) || ai->heldDirection()) ai->get_move(me, opp);
  const auto c = ai->get_move(me, opp);
  EXPECT_TRUE(heldOf(c) == MOVES.LEFT || heldOf(c) == MOVES.JUMP_LEFT) << "backs up to throw";
}

// ---- Invariants on seeded walks ------------------------------------------------------------------

// Snapshots wander: positions drift, states and flags change now and then, weapons come and
// go, a bar fills. The answers keep their form at every level.
TEST(MatchAiWalks, EveryAnswerKeepsItsFormAtEveryLevel) {
  const std::set<int> directions{MOVES.LEFT, MOVES.RIGHT, MOVES.JUMP_LEFT, MOVES.JUMP_RIGHT, MOVES.DUCK};
  const std::set<int> actions{FW_Constants::NO_ACTION, ATTACKS.PUNCH,      ATTACKS.KICK,        ATTACKS.PUNCHHIGH,
                              ATTACKS.PUNCHLOW,        ATTACKS.KICKHIGH,   ATTACKS.KICKLOW,     ATTACKS.PUNCHHEAVY,
                              ATTACKS.KICKHEAVY,       ATTACKS.PUNCHSTART, ATTACKS.KICKSTART,   ATTACKS.SPECIAL,
                              ATTACKS.PUNCH_COMBO,     ATTACKS.KARATE_COMBO, ATTACKS.BLOCK,     ATTACKS.UNIQUE1};
  const char* states[] = {"Idle", "Idle", "Idle", "Idle", "Run", "Punch-Light", "Block", "Duck", "Dizzy",
                          "Damage-H-Face", "Win", "Special-Attack", "Combo-Punch", "Jump"};
  for (int level = 0; level <= 12; ++level) {
    for (const char* id : {"ZORBO", "JEX-O", "VOLKARD"}) {
      engine::Random walk(1000 + uint64_t(level)), stream(77 + uint64_t(level));
      auto profile = plainProfile(id);
      ai_eniac::Options o{&profile, level, 1 + level % 12};
      auto ai = ai_eniac::New(&o, stream);
      ASSERT_TRUE(ai);
      auto me = idleAt(-200), opp = idleAt(200, false);
      std::set<int> seen;
      for (int t = 0; t < 3000; ++t) {
        for (auto* s : {&me, &opp}) {
          s->x = std::clamp(s->x + double(walk.random(-12, 12)), -588.0, 588.0);
          if (walk.random(1, 8) == 1) s->ANIM = states[walk.random(0, 13)];
          s->HURT = walk.random(1, 25) == 1;
          s->ATTACK = walk.random(1, 6) == 1;
          s->DEFENSE = s->ANIM == "Block";
          s->CROUCHED = s->ANIM == "Duck";
          s->HIT_GROUND = walk.random(1, 40) == 1;
          s->leftWall = s->x < -470;
          s->rightWall = s->x > 470;
          if (walk.random(1, 300) == 1) s->RAGE = FW_Constants::RAGE.MAX;
          else if (walk.random(1, 50) == 1) s->RAGE = 0;
          if (walk.random(1, 200) == 1) s->HEALTH = double(walk.random(1, 1000));
        }
        me.isLEFT = me.x < opp.x;
        opp.isLEFT = !me.isLEFT;
        if (walk.random(1, 400) == 1) me.weaponInHand = 0;
        const int levelBefore = ai->currentLevel();
        const bool deferred = me.ANIM == "Dizzy" || me.HIT_GROUND || me.ANIM.find("Win") != std::string::npos ||
                              opp.ANIM.find("Win") != std::string::npos || me.ANIM == "Special-Attack" ||
                              opp.ANIM == "Special-Attack";
        const int64_t tickBefore = ai->tick();
        const auto c = ai->get_move(me, opp);
        const int held = heldOf(c);
        EXPECT_TRUE(held == MOVES.IDLE || directions.count(held)) << level << " " << held;
        EXPECT_TRUE(actions.count(c.action)) << level << " " << c.action;
        seen.insert(c.action);
        if (deferred) {
          EXPECT_EQ(held, MOVES.IDLE);
          EXPECT_EQ(c.action, FW_Constants::NO_ACTION);
          EXPECT_EQ(ai->tick(), tickBefore);
        } else {
          EXPECT_EQ(ai->tick(), tickBefore + 1);
        }
        const int slot = ai->use_weapon();
        EXPECT_EQ(ai->use_weapon(), -1) << "handed out once";
        if (slot > 0) {
          EXPECT_GE(levelBefore, ai_eniac::WEAPON_MIN_LEVEL) << level;
          EXPECT_LE(slot, int(std::ceil(levelBefore * 5 / 12.0))) << level;
          me.weaponInHand = slot;
        } else {
          EXPECT_EQ(slot, -1);
        }
        EXPECT_GE(ai->currentLevel(), ai->aiLevel());
        EXPECT_LE(ai->currentLevel(), ai_eniac::MAX_LEVEL);
      }
      EXPECT_GT(seen.size(), 3u) << "level " << level << " " << id << " does things";
    }
  }
}

}  // namespace
