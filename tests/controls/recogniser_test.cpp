// The input recogniser on its own: movement names, the 1000 ms gap, and the walks that do
// and do not complete a combination.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "controls/input_recogniser.h"
#include "engine/core/clock.h"

namespace {

using controls::InputRecogniser;
using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

// A recogniser on a hand-driven clock is given movement names and button releases, and the tests
// compare what it returns, records and queues with what is expected. feed() is the common path: it
// advances the clock, turns a name into a direction code or passes an attack code to
// recordInput(), and hands back the result of the last release. Time, facing and history carry
// over between calls on one instance, so a sequence may be split across several feeds. The
// instance must stay where it was built, because the facing callback holds its address.
struct Recogniser {
  engine::ManualClock clock;
  // The callback reads this at the moment it is called, so assigning it in mid-test turns the
  // fighter for the movements that follow.
  std::optional<int> facing = FW_Constants::IS_FACING_RIGHT;
  InputRecogniser r;
  explicit Recogniser(const std::string& character = "OLLIE PEMBERTON")
      : r(clock, character, [this] { return facing; }) {}

  // An input: a movement name goes straight into the history as the stick would record it
  // (by its direction for the facing right), an int is a button release.
  using Input = std::variant<const char*, int>;
  int feed(const std::vector<Input>& inputs, int64_t gapMs = 100) {
    // Movements leave this alone, so -1 comes back when the inputs hold no button release.
    int last = -1;
    for (const auto& in : inputs) {
      // The clock moves before the first input too, so two feeds in a row have one gap between
      // them, and a test that also advances by hand must count that gap in.
      clock.advance(gapMs);
      if (auto* name = std::get_if<const char*>(&in)) {
        r.recordMovement(codeFor(*name));
        r.forgetLastMovement();  // so a repeated name records again
      } else {
        last = r.recordInput(std::get<int>(in));
      }
    }
    return last;
  }
  // Inverts movementName() for a fighter facing right, with walking codes and not running ones.
  // With the facing set to left, "FORWARD" would still become RIGHT and be recorded as "BACKWARD".
  // A name not listed, "JUMP_BACKWARD" among them, ends in JUMP_LEFT.
  static int codeFor(std::string_view name) {
    if (name == "FORWARD") return MOVES.RIGHT;
    if (name == "BACKWARD") return MOVES.LEFT;
    if (name == "DUCK") return MOVES.DUCK;
    if (name == "JUMP") return MOVES.JUMP;
    if (name == "DUCK_FORWARD") return MOVES.DUCK_RIGHT;
    if (name == "DUCK_BACKWARD") return MOVES.DUCK_LEFT;
    if (name == "JUMP_FORWARD") return MOVES.JUMP_RIGHT;
    return MOVES.JUMP_LEFT;
  }
};

TEST(InputRecogniser, NamesDirectionsByTheFighterFacing) {
  struct Case {
    int code;
    const char* right;
    const char* left;
  };
  const Case cases[] = {
      {MOVES.JUMP, "JUMP", "JUMP"},
      {MOVES.DUCK, "DUCK", "DUCK"},
      {MOVES.RIGHT, "FORWARD", "BACKWARD"},
      {MOVES.RUN_RIGHT, "FORWARD", "BACKWARD"},
      {MOVES.LEFT, "BACKWARD", "FORWARD"},
      {MOVES.RUN_LEFT, "BACKWARD", "FORWARD"},
      {MOVES.JUMP_RIGHT, "JUMP_FORWARD", "JUMP_BACKWARD"},
      {MOVES.JUMP_LEFT, "JUMP_BACKWARD", "JUMP_FORWARD"},
      {MOVES.DUCK_RIGHT, "DUCK_FORWARD", "DUCK_BACKWARD"},
      {MOVES.DUCK_LEFT, "DUCK_BACKWARD", "DUCK_FORWARD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(InputRecogniser::movementName(c.code, FW_Constants::IS_FACING_RIGHT), c.right);
    EXPECT_EQ(InputRecogniser::movementName(c.code, FW_Constants::IS_FACING_LEFT), c.left);
  }
  EXPECT_EQ(InputRecogniser::movementName(MOVES.IDLE, 0), "") << "no direction, no name";
}

TEST(InputRecogniser, RecordsAMovementOnlyWhenItsNameChanges) {
  Recogniser t;
  // By name these six are DUCK, DUCK, DUCK_FORWARD, FORWARD, FORWARD, FORWARD, so three entries
  // remain. Steps of 50 ms keep them inside one sequence.
  for (int code : {MOVES.DUCK, MOVES.DUCK, MOVES.DUCK_RIGHT, MOVES.RIGHT, MOVES.RUN_RIGHT, MOVES.RIGHT}) {
    t.clock.advance(50);
    t.r.recordMovement(code);
  }
  std::vector<std::string> names;
  for (const auto& e : t.r.history()) names.push_back(e.move);
  EXPECT_EQ(names, (std::vector<std::string>{"DUCK", "DUCK_FORWARD", "FORWARD"})) << "walk to run records nothing";
  t.r.forgetLastMovement();  // the finger lifted
  t.r.recordMovement(MOVES.RIGHT);
  EXPECT_EQ(t.r.history().back().move, "FORWARD") << "pressed again after a lift, it records again";
  EXPECT_EQ(t.r.history().size(), 4u);
  t.facing = FW_Constants::IS_FACING_LEFT;
  // No lift is needed before this call: the code is the same as last time, but its name turns from
  // FORWARD to BACKWARD, and the name decides.
  t.r.recordMovement(MOVES.RIGHT);
  EXPECT_EQ(t.r.history().back().move, "BACKWARD") << "named by the facing asked for at each call";
}

TEST(InputRecogniser, AGapOfMoreThan1000msStartsANewSequence) {
  for (int64_t gap : {1000, 1001}) {
    SCOPED_TRACE(gap);
    Recogniser t;
    t.feed({"DUCK", "DUCK_FORWARD", "FORWARD"});
    t.clock.advance(gap - 100);  // feed adds its own 100 ms before the Punch
    const int got = t.feed({ATTACKS.PUNCH});
    // 900 + 100 ms makes a gap of exactly 1000, which still belongs to the sequence; 901 + 100
    // makes 1001, and the Punch stands alone.
    EXPECT_EQ(got, gap == 1000 ? ATTACKS.PUNCH_COMBO : ATTACKS.PUNCH);
  }
  Recogniser t;
  t.feed({"DUCK", "FORWARD"});
  t.clock.advance(1001);
  // A gap of 0 keeps the pause at exactly 1001 ms. Had the old sequence been kept, Block would be
  // the third entry after DUCK and FORWARD.
  t.feed({ATTACKS.BLOCK}, 0);
  ASSERT_EQ(t.r.history().size(), 1u) << "emptied before the new entry";
  EXPECT_EQ(t.r.history()[0].attack, ATTACKS.BLOCK);
}

TEST(InputRecogniser, WalksOverTheHistory) {
  using In = Recogniser::Input;
  struct Case {
    const char* what;
    std::vector<In> inputs;
    int expected;
  };
  const int P = ATTACKS.PUNCH, K = ATTACKS.KICK;
  // In the second-DUCK and restart cases the last four inputs alone spell the whole punch combo,
  // yet a plain Punch is expected: after a mismatch the walk is not taken up again at a later
  // DUCK.
  const Case cases[] = {
      {"punch combo", {"DUCK", "DUCK_FORWARD", "FORWARD", P}, ATTACKS.PUNCH_COMBO},
      {"karate combo", {"DUCK", "DUCK_FORWARD", "FORWARD", K}, ATTACKS.KARATE_COMBO},
      {"after earlier entries", {"FORWARD", P, "DUCK", "DUCK_FORWARD", "FORWARD", P}, ATTACKS.PUNCH_COMBO},
      {"a second DUCK breaks the walk and is no new start", {"DUCK", "DUCK", "DUCK_FORWARD", "FORWARD", P}, P},
      {"a restart inside the walk is not taken", {"DUCK", "DUCK_FORWARD", "DUCK", "DUCK_FORWARD", "FORWARD", P}, P},
      {"a Block between the steps", {"DUCK", "DUCK_FORWARD", ATTACKS.BLOCK, "FORWARD", P}, P},
      {"another attack between the steps", {"DUCK", "DUCK_FORWARD", K, "FORWARD", P}, P},
      {"Block never completes", {"DUCK", "DUCK_FORWARD", "FORWARD", ATTACKS.BLOCK}, ATTACKS.BLOCK},
      {"Special never completes", {"DUCK", "DUCK_FORWARD", "FORWARD", ATTACKS.SPECIAL}, ATTACKS.SPECIAL},
      {"a lone release", {P}, P},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Recogniser t;
    EXPECT_EQ(t.feed(c.inputs), c.expected);
    const bool combo = c.expected == ATTACKS.PUNCH_COMBO || c.expected == ATTACKS.KARATE_COMBO;
    // An ordinary release is returned but not queued, while a combination is both returned and
    // queued.
    EXPECT_EQ(t.r.queuedAction(), combo ? std::optional<int>(c.expected) : std::nullopt);
    if (combo) {
      EXPECT_TRUE(t.r.history().empty()) << "a recognised combination empties the history";
    }
  }
}

TEST(InputRecogniser, TriesTheFightersOwnMoveFirst) {
  const int P = ATTACKS.PUNCH, K = ATTACKS.KICK;
  // GRANT HOLLIS: BACKWARD, DUCK_BACKWARD, DUCK, DUCK_FORWARD, FORWARD, Punch, whose tail is
  // the punch combo's whole list.
  Recogniser grant("GRANT HOLLIS");
  // The last four inputs alone would give PUNCH_COMBO, so this result depends on the fighter's own
  // list being tried before the shared one.
  EXPECT_EQ(grant.feed({"BACKWARD", "DUCK_BACKWARD", "DUCK", "DUCK_FORWARD", "FORWARD", P}), ATTACKS.UNIQUE1);
  EXPECT_EQ(grant.r.takeQueuedAction(), ATTACKS.UNIQUE1);
  EXPECT_EQ(grant.r.takeQueuedAction(), std::nullopt) << "handed over once";
  ASSERT_EQ(grant.r.punchList().size(), 2u);
  EXPECT_EQ(grant.r.punchList()[0].ACTION, ATTACKS.UNIQUE1);
  EXPECT_EQ(grant.r.kickList().size(), 1u) << "only the karate combo";

  // JEX-O: DUCK, DUCK_BACKWARD, BACKWARD, FORWARD, Punch, Kick: the Punch is an ordinary
  // punch, the Kick completes the move.
  Recogniser jex("JEX-O");
  EXPECT_EQ(jex.feed({"DUCK", "DUCK_BACKWARD", "BACKWARD", "FORWARD", P}), P);
  EXPECT_EQ(jex.r.queuedAction(), std::nullopt);
  // This second feed goes on with the same history, 100 ms after the Punch, so the Kick counts as
  // the sixth step and not as a lone release.
  EXPECT_EQ(jex.feed({K}), ATTACKS.UNIQUE1);

  Recogniser plain("OLLIE PEMBERTON");
  EXPECT_EQ(plain.r.punchList().size(), 1u) << "a fighter without a move of its own has the shared two";
  EXPECT_EQ(plain.r.kickList().size(), 1u);
}

}  // namespace
