// Move resolution: the priority ladder, the action tables, throws, weapons, combinations
// and unique moves, jumps, walking, dizzy mashing and the hit reaction.
#include <gtest/gtest.h>

#include "fight/command_resolution.h"
#include "fighter/character_data.h"
#include "support/world.h"

namespace {

using fightertest::World;
using fighter::player;
using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

// Two fighters 150 points apart, p at -100 and q at 50, which is inside the 200-point throw reach,
// so tests that want a plain standing punch must move p away. The world is declared before the
// fighters, so it is built first and destroyed last, and p and q never outlive it.
struct MoveFixture : ::testing::Test {
  World w;
  std::unique_ptr<player> p = w.make("ZORBO", 1, -100);
  std::unique_ptr<player> q = w.make("DESMOND RIVERTON", 2, 50);

  // Passes the fighter's own position back to it, so the state changes while the fighter stays in
  // place. Asking for a move does not do this: a state returned by decide must be entered here
  // before it can act as the starting state of the next question.
  void enter(player& f, const std::string& state) { f.update_2({f.getX(), f.getY(), state}); }
  // Asks p for its next state without playing it. The snapshot of q is taken afresh on each call,
  // so changes made to q just before are seen. Without info there is no queued action and no input
  // type; without t no tutorial limits the moves.
  std::string decide(int move, int action, fighter::InputInfo* info = nullptr, const fighter::TutorialState* t = nullptr) {
    const auto opp = q->get_data_for_AI();
    return p->determine_move(move, action, &opp, t, info);
  }
  // Plays `state` on p until its animation has finished.
  void finish(const std::string& state) {
    enter(*p, state);
    // The animation is advanced by entering the same state again frame after frame. The cap of 100
    // keeps a looping animation from hanging the test; the assertion below then fails, but it
    // leaves this helper and not the calling test.
    for (int i = 0; i < 100 && !p->animationFinished(); ++i) {
      w.frame();
      enter(*p, state);
    }
    ASSERT_TRUE(p->animationFinished()) << state;
  }
};

// In each row two rules compete for the same decision, and the expected state belongs to the one
// that must win. The rows walk down the ladder, so moving a rule inside determine_move should
// break the row of the neighbour it passes.
TEST_F(MoveFixture, EachPriorityWinsOverTheOneBelowIt) {
  struct Case {
    const char* name;
    // Receives the fixture instead of a fighter because p is replaced for each row; the setup has
    // to reach the current p at the time it runs.
    std::function<void(MoveFixture&)> setup;
    int move, action;
    const char* expected;
  };
  const Case cases[] = {
      {"forced reaction over a jump start",
       [](MoveFixture& f) {
         f.enter(*f.p, "Jump-Start");
         f.p->got_hit("Damage-L-Face", false);
       },
       MOVES.JUMP, ATTACKS.PUNCH, "Damage-L-Face"},
      {"follow-up over the end of the match",
       [](MoveFixture& f) {
         // A finished punch wants to return to Idle while the winner's pose is wanted too. The
         // follow-up goes first, so Idle is expected here and not Win.
         f.finish("Punch-Light");
         f.p->CheckReadyToGameover("winner");
       },
       MOVES.IDLE, -1, "Idle"},
      {"end of the match over holding a reaction",
       [](MoveFixture& f) {
         // The reaction has just been entered and is still playing, yet the end of the match
         // breaks it off. Together with the row before, this places the end of the match below a
         // follow-up and above a held reaction.
         f.enter(*f.p, "Damage-L-Face");
         f.p->CheckReadyToGameover("winner");
       },
       MOVES.IDLE, -1, "Win"},
      {"holding a knock-down over the air step", [](MoveFixture& f) { f.enter(*f.p, "Damage-Air-Fall"); },
       MOVES.IDLE, ATTACKS.PUNCH, "Damage-Air-Fall"},
      {"the air step over crouching", [](MoveFixture& f) { f.enter(*f.p, "Jump"); }, MOVES.DUCK, ATTACKS.KICK,
       "Jump"},
      {"crouching first, then its actions", [](MoveFixture& f) { f.enter(*f.p, "Idle"); }, MOVES.DUCK,
       ATTACKS.PUNCH, "Duck"},
      {"crouching actions while crouched", [](MoveFixture& f) { f.enter(*f.p, "Duck"); }, MOVES.DUCK,
       ATTACKS.PUNCH, "Duck-Punch"},
      {"down while guarding keeps the guard", [](MoveFixture& f) { f.enter(*f.p, "Block"); }, MOVES.DUCK, -1,
       "Block"},
      {"down while attacking changes nothing", [](MoveFixture& f) { f.enter(*f.p, "Kick-Light"); }, MOVES.DUCK, -1,
       "Kick-Light"},
      {"releasing down stands up", [](MoveFixture& f) { f.enter(*f.p, "Duck"); }, MOVES.IDLE, -1, "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fighter for each row, because forced reactions, queued states and the end-of-match
    // readiness live on the fighter and would leak into the next row. The new one is built before
    // the assignment destroys the old one.
    p = w.make("ZORBO", 1, -100);
    c.setup(*this);
    // A prefix test on the row's name: rows beginning with "forced" get the extra check. Renaming
    // that row would silently skip it.
    if (std::string(c.name).rfind("forced", 0) == 0) {
      // The reaction was entered by got_hit itself; the forced state is still pending.
      EXPECT_EQ(p->lastAnimationState, "Damage-L-Face");
    }
    EXPECT_EQ(decide(c.move, c.action), c.expected);
  }
}

TEST_F(MoveFixture, StandingAndCrouchingActionTables) {
  struct Case {
    int move;
    const char* from;
    int action;
    const char* expected;
  };
  // An action of -1 means no button. The row with 99 shows that an action without an entry leaves
  // a standing fighter in Idle. From a guard or a charge a different attack starts directly, as in
  // Block-Duck to Duck-Punch, but from Run the first answer to down plus a kick is Duck, and the
  // kick has to wait until the crouch has been entered.
  const Case cases[] = {
      {MOVES.IDLE, "Idle", ATTACKS.KICK, "Kick-Light"},
      {MOVES.IDLE, "Idle", ATTACKS.KICKHEAVY, "Kick-Heavy"},
      {MOVES.IDLE, "Idle", ATTACKS.PUNCHHEAVY, "Punch-Heavy"},
      {MOVES.IDLE, "Idle", ATTACKS.PUNCH, "Punch-Light"},
      {MOVES.IDLE, "Idle", ATTACKS.PUNCHSTART, "Punch-Power"},
      {MOVES.IDLE, "Idle", ATTACKS.KICKSTART, "Kick-Power"},
      {MOVES.IDLE, "Idle", ATTACKS.PUNCH_COMBO, "Combo-Punch"},
      {MOVES.IDLE, "Idle", ATTACKS.KARATE_COMBO, "Combo-Karate"},
      {MOVES.IDLE, "Idle", ATTACKS.BLOCK, "Block"},
      {MOVES.IDLE, "Idle", ATTACKS.PUNCHHIGH, "Punch-High"},
      {MOVES.IDLE, "Idle", ATTACKS.PUNCHLOW, "Punch-Low"},
      {MOVES.IDLE, "Idle", ATTACKS.KICKHIGH, "Kick-High"},
      {MOVES.IDLE, "Idle", ATTACKS.KICKLOW, "Kick-Low"},
      {MOVES.IDLE, "Block", -1, "Idle"},
      {MOVES.IDLE, "Idle", 99, "Idle"},
      {MOVES.IDLE, "Punch-Power", ATTACKS.PUNCHHEAVY, "Punch-Heavy"},
      {MOVES.DUCK, "Duck", ATTACKS.KICK, "Duck-Kick"},
      {MOVES.DUCK, "Duck", ATTACKS.KICKHEAVY, "Duck-Kick-Heavy"},
      {MOVES.DUCK, "Block-Duck", ATTACKS.PUNCH, "Duck-Punch"},
      {MOVES.DUCK, "Duck-Kick-Power", ATTACKS.PUNCHHEAVY, "Duck-Punch-Heavy"},
      {MOVES.DUCK, "Duck", ATTACKS.PUNCHSTART, "Duck-Punch-Power"},
      {MOVES.DUCK, "Duck-Punch-Power", ATTACKS.KICKSTART, "Duck-Kick-Power"},
      {MOVES.DUCK, "Duck", ATTACKS.BLOCK, "Block-Duck"},
      {MOVES.DUCK, "Block-Duck", -1, "Duck"},
      {MOVES.DUCK, "Run", ATTACKS.KICK, "Duck"},
      {MOVES.DUCK, "Walk-Backwards", -1, "Duck"},
  };
  for (const Case& c : cases) {
    // At -400 the fighter is 450 points from q, far outside the throw reach, so PUNCH gives
    // Punch-Light here. At the fixture's usual 150 points the same button could become a throw.
    p = w.make("ZORBO", 1, -400);
    enter(*p, c.from);
    EXPECT_EQ(decide(c.move, c.action), c.expected) << c.from << " + " << c.action;
  }
}

// Facing 0 looks right and 1 looks left. The state's name depends on facing while the direction in
// the air does not: JUMP_RIGHT is Jump-Start-Flip for facing 0 and Jump-Start-Flip-Backwards for
// facing 1, yet both rows expect an air move of 1.
TEST_F(MoveFixture, JumpsAndWalksDependOnFacing) {
  struct Case {
    int facing, move;
    const char* expected;
    // The value left in isAirMove by the decision itself: -1 for a jump to the left, 0 straight
    // up, 1 to the right, and -2 in the rows that stay on the ground.
    int airMove;
  };
  const Case cases[] = {
      {0, MOVES.JUMP_LEFT, "Jump-Start-Flip-Backwards", -1}, {1, MOVES.JUMP_LEFT, "Jump-Start-Flip", -1},
      {0, MOVES.JUMP_RIGHT, "Jump-Start-Flip", 1},           {1, MOVES.JUMP_RIGHT, "Jump-Start-Flip-Backwards", 1},
      {0, MOVES.JUMP, "Jump-Start", 0},                      {1, MOVES.RIGHT, "Walk-Backwards", -2},
      {0, MOVES.RIGHT, "Run", -2},                           {0, MOVES.RUN_LEFT, "Walk-Backwards", -2},
      {1, MOVES.LEFT, "Run", -2},                            {1, MOVES.RUN_RIGHT, "Walk-Backwards", -2},
  };
  for (const Case& c : cases) {
    p = w.make("ZORBO", 1, -400);
    p->SetDirection(c.facing, true);
    EXPECT_EQ(decide(c.move, -1), c.expected) << c.facing << " " << c.move;
    EXPECT_EQ(p->isAirMove, c.airMove);
  }
}

// PUNCH becomes a throw when a list of conditions holds, otherwise it falls back to Punch-Light.
// The first three rows pass, and the refusals that follow each spoil one condition. A weapon in
// hand is decided ahead of the throw: slot 1 gives Throw and slot 2 gives Swing, even with an idle
// opponent in reach.
TEST_F(MoveFixture, ThrowTest) {
  struct Case {
    const char* name;
    // The gap between the fighters, since p stands at 0 and q at this x. The limit is inclusive:
    // 200 still throws and 201 does not.
    double distance;
    const char* oppState;
    double oppRecoil;
    int oppTag;
    const char* inputType;
    // Matters for the input type "control": a human at 100 points gets Punch-Light without it and
    // Grapple1 with it, while the computer throws without it.
    bool blockReleased;
    int weapon;
    const char* expected;
  };
  const Case cases[] = {
      {"computer in reach", 150, "Idle", 0, 0, "AI", false, 0, "Grapple1"},
      {"computer at the limit", 200, "Block", 0, 0, "AI", false, 0, "Grapple1"},
      {"dizzy opponent", 100, "Dizzy", 0, 0, "AI", false, 0, "Grapple1"},
      {"too far", 201, "Idle", 0, 0, "AI", false, 0, "Punch-Light"},
      {"crouching guard", 100, "Block-Duck", 0, 0, "AI", false, 0, "Punch-Light"},
      {"attacking opponent", 100, "Kick-Light", 0, 0, "AI", false, 0, "Punch-Light"},
      {"recoiling opponent", 100, "Idle", 8, 0, "AI", false, 0, "Punch-Light"},
      {"opponent in a tag switch", 100, "Idle", 0, 1, "AI", false, 0, "Punch-Light"},
      {"human without block release", 100, "Idle", 0, 0, "control", false, 0, "Punch-Light"},
      {"human after block release", 100, "Idle", 0, 0, "control", true, 0, "Grapple1"},
      {"thrown weapon in hand", 100, "Idle", 0, 0, "AI", false, 1, "Throw"},
      {"swung weapon in hand", 100, "Idle", 0, 0, "AI", false, 2, "Swing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p = w.make("ZORBO", 1, 0);
    // The opponent is rebuilt as well, because its recoil, tag flag and grapple mark would
    // otherwise carry over and refuse, or seem to confirm, the next row's throw.
    q = w.make("DESMOND RIVERTON", 2, c.distance);
    enter(*q, c.oppState);
    q->SetRecoil(c.oppRecoil);
    q->isTagTransition = c.oppTag;
    if (c.weapon) p->UseAttachment(c.weapon, "weapon");
    fighter::InputInfo info{c.inputType, c.blockReleased, std::nullopt};
    EXPECT_EQ(decide(MOVES.IDLE, ATTACKS.PUNCH, &info), c.expected);
    // Deciding on the throw already marks the victim, although p has not entered Grapple1 yet. The
    // refused rows and the weapon rows must leave the mark unset, so determine_move is not a pure
    // query and should not be called speculatively.
    EXPECT_EQ(q->isOpponentGrappleMove, std::string(c.expected) == "Grapple1");
  }
}

TEST_F(MoveFixture, ThrowRefusedOutsideTheTutorialsTargetMoves) {
  fighter::TutorialState t;
  t.step = 1;
  t.active = true;
  t.checkMove = [](std::string_view s) { return s == "Punch-Light"; };
  // Brings q to 100 points from p, within reach, so that the tutorial's check is what decides
  // between the two answers. With no input info the block-release condition does not stand in the
  // way.
  q->SetPosition(0, {});
  EXPECT_EQ(decide(MOVES.IDLE, ATTACKS.PUNCH, nullptr, &t), "Punch-Light");
  // The same situation with the throw itself as the target move. The refusal before it left
  // nothing behind, so the same fighter can now throw.
  t.checkMove = [](std::string_view s) { return s == "Grapple1"; };
  EXPECT_EQ(decide(MOVES.IDLE, ATTACKS.PUNCH, nullptr, &t), "Grapple1");
}

TEST_F(MoveFixture, EveryUniqueMoveAndCombinationPlaysFromItsQueuedAction) {
  // The controls (or the computer) recognise the input sequence and hand its ACTION over
  // once as the queued action; the move resolution turns it into the move's state.
  int checked = 0;
  for (const auto& [owner, moves] : character_data::CHARACTER_UNIQUE_MOVE()) {
    for (const auto& [key, record] : moves) {
      // Moves shared by the whole cast have no fighter of their own, so one ordinary fighter
      // stands in to play them.
      const std::string id = owner == character_data::ALL_CHAR ? "ZORBO" : owner;
      // Owners without a body-part entry get no skeleton, so they are passed over; the count at
      // the end keeps the test from succeeding when too many are skipped.
      if (!character_rules::getBodyList().count(id)) continue;
      SCOPED_TRACE(owner + " " + key);
      ASSERT_FALSE(record.STEP.empty());
      ASSERT_TRUE(record.STEP.back().isButton()) << "a combination ends on a button";
      auto f = w.make(id, 1, -400);
      // The move travels in queuedAction while the action argument stays -1, so the resulting
      // state can come from nowhere but the queue.
      fighter::InputInfo info{"control", false, record.ACTION};
      const auto opp = q->get_data_for_AI();
      // The shared combinations are keyed by their action's name and play the combo states.
      const std::string state = key == "PUNCH_COMBO" ? "Combo-Punch" : key == "KARATE_COMBO" ? "Combo-Karate" : key;
      EXPECT_EQ(f->determine_move(MOVES.IDLE, -1, &opp, nullptr, &info), state);
      // determine_move empties the field through the pointer. If it stayed filled, a caller that
      // keeps its info between frames would hand over the same combination again and again.
      EXPECT_FALSE(info.queuedAction) << "handed over once";
      ++checked;
    }
  }
  // Guards against an empty pass: with an empty table, or with owners that are all skipped, none
  // of the checks in the loop would run.
  EXPECT_GT(checked, 2);
}

TEST_F(MoveFixture, AQueuedCombinationWaitsForTheAttackAndAHitDropsIt) {
  enter(*p, "Kick-Light");
  fighter::InputInfo info{"control", false, ATTACKS.PUNCH_COMBO};
  // The kick keeps playing, but this call has already moved the combination from info into the
  // fighter. The later calls pass no info, so the Combo-Punch that finally appears comes from the
  // fighter's own memory.
  EXPECT_EQ(decide(MOVES.IDLE, -1, &info), "Kick-Light");
  finish("Kick-Light");
  EXPECT_EQ(decide(MOVES.IDLE, -1), "Idle");  // the follow-up first
  enter(*p, "Idle");
  EXPECT_EQ(decide(MOVES.IDLE, -1), "Combo-Punch");
  // Queued again, then hit before it can play.
  enter(*p, "Kick-Light");
  fighter::InputInfo again{"control", false, ATTACKS.KARATE_COMBO};
  // The result is ignored; the call is needed to hand the combination over. Without it the hit
  // below would have nothing to drop and the final check would prove nothing.
  decide(MOVES.IDLE, -1, &again);
  p->got_hit("Damage-L-Face", false);
  // Uses up the forced reaction. After it has been played, the next call uses up the follow-up to
  // Idle, so the last question is asked in the same position in which the first combination
  // appeared.
  decide(MOVES.IDLE, -1);
  finish("Damage-L-Face");
  decide(MOVES.IDLE, -1);
  enter(*p, "Idle");
  EXPECT_EQ(decide(MOVES.IDLE, -1), "Idle");
}

TEST_F(MoveFixture, AirAttacksQueueOnlyInTheFirstFifteenFramesAfterTakeOff) {
  for (int frame : {1, 15, 16}) {
    p = w.make("ZORBO", 1, -100);
    enter(*p, "Jump-Start");
    enter(*p, "Jump");
    // Entering Jump counts as frame 1, so the loop adds one vertical step fewer than the frame
    // number: 0 steps for frame 1, 14 for 15 and 15 for 16.
    for (int i = 1; i < frame; ++i) p->test_move_y();
    EXPECT_EQ(decide(MOVES.IDLE, ATTACKS.PUNCH), "Jump") << frame;
    // The decision stays at Jump in all three cases; an accepted punch is seen in the queued state
    // alone. Frame 15 still queues Punch-Air, and frame 16 leaves the queue empty.
    EXPECT_EQ(p->queuedNextState().value_or(""), frame <= 15 ? "Punch-Air" : "") << frame;
  }
}

// A point is earned when the action differs from the previous one, so holding a button earns
// nothing further. A change is worth 1 for a human and 2 for the computer, and reaching 20 queues
// Idle and clears isDizzy within the same call.
TEST_F(MoveFixture, DizzyMashingCountsChangesOfActionAndEndsAtTwentyPoints) {
  struct Case {
    const char* inputType;
    int perChange;
  };
  for (const Case c : {Case{"control", 1}, Case{"AI", 2}}) {
    p = w.make("ZORBO", 1, -100);
    enter(*p, "Dizzy");
    fighter::InputInfo info{c.inputType, false, std::nullopt};
    decide(MOVES.IDLE, ATTACKS.PUNCH, &info);
    decide(MOVES.IDLE, ATTACKS.PUNCH, &info);  // held: counts once
    EXPECT_EQ(p->mashPoints(), c.perChange);
    // Starts at 1 for the punch already counted. Odd counts choose a kick and even ones a punch,
    // so the first press in the loop differs from that punch and each later one differs from its
    // predecessor. The computer has 2 points after press 1 and 20 after press 10; a human needs 20
    // presses. The limit of 40 stops a loop that would never end.
    int presses = 1;
    while (p->queuedNextState() != std::optional<std::string>("Idle") && presses < 40) {
      decide(MOVES.IDLE, presses % 2 ? ATTACKS.KICK : ATTACKS.PUNCH, &info);
      ++presses;
    }
    EXPECT_EQ(presses, 20 / c.perChange) << c.inputType;
    EXPECT_FALSE(p->isDizzy);
  }
}

TEST_F(MoveFixture, HighPunchBecomesARunPunchOnce180msOfRunningHavePassed) {
  enter(*p, "Run");
  // The two waits stand on either side of the 180 ms: 150 is too early, and 50 more make 200. The
  // question in between does not leave Run, so it does not restart the wait.
  w.runMs(150);
  EXPECT_EQ(decide(MOVES.IDLE, ATTACKS.PUNCHHIGH), "Punch-High");
  w.runMs(50);
  enter(*p, "Idle");  // stopped running: still ready
  EXPECT_EQ(decide(MOVES.IDLE, ATTACKS.PUNCHHIGH), "Punch-Run");
  enter(*p, "Run");  // a new run starts the wait again
  EXPECT_EQ(decide(MOVES.IDLE, ATTACKS.PUNCHHIGH), "Punch-High");
}

// Facing 0 looks right, so being pushed away means a negative recoil, and facing 1 gives a
// positive one. Blocked hits and throw reactions are not entered by got_hit; a throw reaction is
// left for the next decision to return.
TEST_F(MoveFixture, GotHitPushesAwayFromTheFacingSideAndThrowReactionsWait) {
  struct Case {
    const char* reaction;
    int facing;
    double recoil;
    bool enteredAtOnce;
  };
  const Case cases[] = {
      {"attack_blocked", 0, -22, false}, {"attack_blocked", 1, 22, false},
      {"Damage-L-Gut-Kick", 0, -10, true}, {"Damage-Grapple1", 1, 0, false},
  };
  for (const Case& c : cases) {
    p = w.make("ZORBO", 1, -100);
    p->SetDirection(c.facing, true);
    p->got_hit(c.reaction, false);
    EXPECT_EQ(p->recoilSpeed(), c.recoil) << c.reaction;
    EXPECT_EQ(p->lastAnimationState == c.reaction, c.enteredAtOnce) << c.reaction;
    // A blocked hit is checked for its recoil and for not being entered; what the fighter plays
    // next is left open here.
    if (std::string(c.reaction) != "attack_blocked") {
      EXPECT_EQ(decide(MOVES.IDLE, -1), c.reaction);
    }
  }
  // A launch: the rule's YRECOIL starts the victim in the air, drifting away.
  p = w.make("ZORBO", 1, -100);
  // The new fighter faces right, so the drift away from the attacker is to the left, an air move
  // of -1.
  p->got_hit("Damage-Combo-2", false);
  EXPECT_EQ(p->jumpSpeed(), 70);
  EXPECT_EQ(p->gravity(), 1);
  EXPECT_EQ(p->isAirMove, -1);
}

TEST_F(MoveFixture, AfterTheOpponentIsBeatenOnlyCrouchingActionsRemain) {
  // Set on p, although it tells about q. Standing attacks and walking then resolve to Idle, while
  // a fighter already crouched can still use its crouching actions.
  p->isOpponentHealthFinish = true;
  EXPECT_EQ(decide(MOVES.IDLE, ATTACKS.PUNCH), "Idle");
  EXPECT_EQ(decide(MOVES.RIGHT, -1), "Idle");
  enter(*p, "Duck");
  EXPECT_EQ(decide(MOVES.DUCK, ATTACKS.KICK), "Duck-Kick");
}

// Runs the same command twice in separate worlds, once as "control" and once as "AI", and compares
// the final state and x exactly. Any branch on the input type along this path would show up as a
// difference between the two runs.
TEST_F(MoveFixture, TheComputersCommandTakesTheSamePathAsTheHumans) {
  struct Case {
    std::vector<int> held;
    int action;
  };
  const Case cases[] = {
      {{}, ATTACKS.KICK},         {{MOVES.DUCK}, ATTACKS.PUNCH}, {{MOVES.RIGHT}, -1},
      {{MOVES.JUMP_RIGHT}, -1},   {{}, ATTACKS.PUNCH_COMBO},     {{MOVES.DUCK, MOVES.JUMP}, -1},
      {{MOVES.LEFT, MOVES.RIGHT}, -1}, {{}, ATTACKS.BLOCK},
  };
  for (const Case& c : cases) {
    std::string states[2];
    double xs[2];
    for (int side = 0; side < 2; ++side) {
      World world;
      // The fighters stand 600 points apart, outside the throw reach. Throws are one place where
      // human and computer do differ, because the human needs a block release.
      auto a = world.make("ZORBO", 1, -300);
      auto b = world.make("DESMOND RIVERTON", 2, 300);
      fight::Command cmd;
      for (int m : c.held) cmd.dpad[m] = true;
      cmd.action = c.action;
      fighter::InputInfo info{side == 0 ? "control" : "AI", false, std::nullopt};
      // Several frames are needed because some commands unfold in steps: down plus punch gives
      // Duck first and Duck-Punch once the crouch has been entered.
      for (int i = 0; i < 3; ++i) {
        world.frame();
        // The order of a frame: resolve the command, take the opponent's view, then let the update
        // play the resolved state and position.
        const auto in = fight::resolveCommand(*a, *b, cmd, nullptr, &info);
        const auto v = b->viewForOpponent();
        a->update_2(in, &v);
      }
      states[side] = a->lastAnimationState;
      xs[side] = a->getX();
    }
    EXPECT_EQ(states[0], states[1]) << c.action;
    EXPECT_EQ(xs[0], xs[1]) << c.action;
  }
}

// A fighter can be held by the opponent's special move, by a throw or by a tag switch, and the
// three differ. The special breaks off a charge even if its button is still down, a throw leaves
// the standing charge alone, and a tag switch stops walking but lets a crouched attack through.
TEST_F(MoveFixture, AHeldFighterStandsStillAndDropsItsChargeUnderTheSpecialMove) {
  struct Case {
    const char* name;
    const char* from;
    std::function<void(player&)> hold;
    std::vector<int> held;
    int action;
    const char* expected;
  };
  auto special = [](player& f) { f.isOpponentSpecialMove = true; };
  auto thrown = [](player& f) { f.isOpponentGrappleMove = true; };
  auto switching = [](player& f) { f.isTagTransition = 1; };
  const Case cases[] = {
      {"charging, opponent's special", "Punch-Power", special, {}, ATTACKS.PUNCHSTART, "Idle"},
      {"crouched charge released", "Duck-Punch-Power", special, {MOVES.DUCK}, ATTACKS.PUNCH, "Idle"},
      {"crouched charge kept", "Duck-Kick-Power", special, {MOVES.DUCK}, ATTACKS.KICKSTART, "Idle"},
      {"charging while thrown", "Punch-Power", thrown, {}, ATTACKS.PUNCHSTART, "Punch-Power"},
      {"crouching while thrown", "Duck", thrown, {MOVES.DUCK}, -1, "Idle"},
      {"walking in a tag switch", "Run", switching, {MOVES.RIGHT}, -1, "Idle"},
      {"crouched attack in a tag switch", "Duck", switching, {MOVES.DUCK}, ATTACKS.KICK, "Duck-Kick"},
  };
  for (const Case& c : cases) {
    World world;
    auto a = world.make("ZORBO", 1, -300);
    auto b = world.make("DESMOND RIVERTON", 2, 300);
    a->update_2({a->getX(), a->getY(), c.from});
    ASSERT_EQ(a->lastAnimationState, c.from) << c.name;
    // The hold is applied after the starting state has been entered and checked, so that the hold
    // cannot interfere with getting into that state.
    c.hold(*a);
    fight::Command cmd;
    for (int m : c.held) cmd.dpad[m] = true;
    cmd.action = c.action;
    fighter::InputInfo info{"AI", false, std::nullopt};
    EXPECT_EQ(fight::resolveCommand(*a, *b, cmd, nullptr, &info).state, c.expected) << c.name;
  }
}

// Several directions can be held at once, and one code has to be picked. Jump beats down, and down
// beats sideways. Between opposite sides there is no common rule: right wins for walking and
// jumping, left for running. A down-left diagonal counts as DUCK when already crouched and as IDLE
// otherwise.
TEST(CommandCode, PickedInTheFightersOrder) {
  struct Case {
    std::vector<int> held;
    bool crouched;
    int expected;
  };
  const Case cases[] = {
      {{MOVES.JUMP, MOVES.DUCK, MOVES.RIGHT}, false, MOVES.JUMP},
      {{MOVES.DUCK, MOVES.RIGHT}, false, MOVES.DUCK},
      {{MOVES.DUCK_LEFT}, true, MOVES.DUCK},
      {{MOVES.DUCK_LEFT}, false, MOVES.IDLE},
      {{MOVES.LEFT, MOVES.RIGHT}, false, MOVES.RIGHT},
      {{MOVES.RUN_LEFT, MOVES.RUN_RIGHT}, false, MOVES.RUN_LEFT},
      {{MOVES.JUMP_LEFT, MOVES.JUMP_RIGHT}, false, MOVES.JUMP_RIGHT},
      {{}, false, MOVES.IDLE},
  };
  for (const Case& c : cases) {
    // The braces clear the whole table, so just the directions listed in the row are held.
    fight::MovementTable t{};
    for (int m : c.held) t[m] = true;
    EXPECT_EQ(fight::pickMoveCode(t, c.crouched), c.expected);
  }
}

}  // namespace

// The special move's auto-pilot hops over the opponent only when the opponent stands between
// the fighter and its firing point, within 200 points on the left or 220 on the right; an
// opponent beyond the point, or on the other side, is run up to (a hop there would carry
// the fighter past the point and back).
TEST(AutoPilot, JumpsOverTheOpponentOnlyWhenItStandsInTheWay) {
  struct Case {
    const char* name;
    double target, opponent;  // the fighter stands at 0
    const char* expected;     // "jump", "run" or "stand"
  };
  const Case cases[] = {
      {"left, in the way, 180 off", -300, -180, "jump"},
      {"left, in the way, 200 off", -300, -200, "jump"},
      {"left, in the way, 201 off", -300, -201, "run"},
      {"left, 180 off beyond the point", -150, -180, "run"},
      {"left, opponent on the right", -300, 120, "run"},
      {"right, in the way, 200 off", 300, 200, "jump"},
      {"right, in the way, 220 off", 300, 220, "jump"},
      {"right, in the way, 221 off", 300, 221, "run"},
      {"right, 180 off beyond the point", 150, 180, "run"},
      {"right, opponent on the left", 300, -120, "run"},
      {"at the point", 0, 100, "stand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto a = world.make("ZORBO", 1, 0);
    auto b = world.make("TEDDY QUILL", 2, c.opponent);
    // Sets the firing point that the next resolveCommand steers towards. With the point at -300,
    // an opponent at -180 lies between and is within 200, so the fighter hops; with the point at
    // -150 the same opponent lies beyond it and the fighter runs.
    a->SetAutoPilot(c.target);
    fight::Command cmd;
    cmd.action = ATTACKS.PUNCH;  // set aside while the auto-pilot drives
    fighter::InputInfo info{"control", false, std::nullopt};
    const std::string state = fight::resolveCommand(*a, *b, cmd, nullptr, &info).state;
    // A prefix match, so the straight jump and both flips count as a hop whichever way the fighter
    // faces.
    const bool jumps = state.rfind("Jump-Start", 0) == 0;
    // On the ground: a run, or a step back for a fighter that faces away from its point.
    const bool runs = state == "Run" || state == "Walk-Backwards";
    if (std::string(c.expected) == "jump") EXPECT_TRUE(jumps) << state;
    else if (std::string(c.expected) == "run") EXPECT_TRUE(runs) << state;
    else EXPECT_EQ(state, "Idle");
  }
}
