/*
 * Checks that input scripts and key presses turn into the right touches and key events at the
 * right time. Results are rendered as short text lines by describe, so expected sequences can be
 * written as lists of strings. The script tests parse text and then ask due for what has come up
 * as the time rises; the key map tests press and release keys through Controls and compare the
 * touches that come out. Both keep state between calls, so the order of the steps inside a test is
 * part of what it checks.
 */
#include <gtest/gtest.h>

#include <limits>

#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/input/keymap.h"

using namespace engine::input;

namespace {

// The "+" after the time marks an action held back to the next frame: "200+ ended 0 10 20" is the
// release of a tap at 200. isKey decides whether the key or the touch part is printed.
std::string describe(const ScriptAction& a) {
  std::ostringstream o;
  o << a.timeMs << (a.nextFrame ? "+" : "") << " ";
  if (a.isKey) o << (a.key.down ? "keydown " : "keyup ") << a.key.key;
  else o << phaseName(a.touch.phase) << " " << a.touch.id << " " << a.touch.x << " " << a.touch.y;
  return o.str();
}

std::vector<std::string> describeAll(const std::vector<ScriptAction>& v) {
  std::vector<std::string> out;
  for (const auto& a : v) out.push_back(describe(a));
  return out;
}

std::string describe(const TouchEvent& t) {
  std::ostringstream o;
  o << phaseName(t.phase) << " " << t.id << " " << t.x << " " << t.y;
  return o.str();
}

std::vector<std::string> describeAll(const std::vector<TouchEvent>& v) {
  std::vector<std::string> out;
  for (const auto& a : v) out.push_back(describe(a));
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(InputScript, ParsesEveryCommand) {
  // A time with "+" counts from the previous command, so +33 after 0 gives 33 and +50 after 300
  // gives 350. A tap or key line becomes two actions, a press and a release for the next frame.
  auto parsed = parseInputScript(
      "# a comment line\n"
      "\n"
      "0 down 2 480 320   # trailing comment\n"
      "+33 move 2 490.5 321\n"
      "100 up 2 490.5 321\n"
      "100 cancel 7 1 2\n"
      "200 tap 10 20\n"
      "300 keydown Left Shift\n"
      "+50 keyup Left Shift\n"
      "400 key Escape\n");
  // front() is reached only when the check fails, and so only when there is an error to show.
  EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  EXPECT_EQ(describeAll(parsed.actions),
            (Lines{"0 began 2 480 320", "33 moved 2 490.5 321", "100 ended 2 490.5 321", "100 cancelled 7 1 2",
                   "200 began 0 10 20", "200+ ended 0 10 20", "300 keydown Left Shift", "350 keyup Left Shift",
                   "400 keydown Escape", "400+ keyup Escape"}));
}

TEST(InputScript, BadLinesAreSkippedWithTheirNumber) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The line before each of these is at 8, so 5 goes backwards, and adding 9223372036854775807 to
  // 8 would overflow and is refused as a bad time. Key names match by case and run to the end of
  // the line, since names such as Left Shift hold a space; that makes "J now" one unknown name.
  const Case cases[] = {
      {"abc down 1 2 3", "line 2: bad time \"abc\""},
      {"-5 tap 1 2", "line 2: bad time \"-5\""},
      {"+9223372036854775807 tap 1 2", "line 2: bad time \"+9223372036854775807\""},
      {"10 down 1 2", "line 2: down expects ID X Y"},
      {"10 move x 2 3", "line 2: move expects ID X Y"},
      {"10 tap 1 nan", "line 2: tap expects X Y"},
      {"10 keydown", "line 2: keydown expects a key name"},
      {"10 jump", "line 2: unknown command \"jump\""},
      {"5 tap 1 2", "line 2: time goes backwards"},
      {"10", "line 2: expected TIME COMMAND"},
      {"10 key NoSuchKey", "line 2: unknown key \"NoSuchKey\""},
      {"10 keydown right", "line 2: unknown key \"right\""},
      {"10 key J now", "line 2: unknown key \"J now\""},
  };
  const KeyMap keys;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto parsed = parseInputScript(std::string("8 tap 0 0\n") + c.line + "\n20 key J\n",
                                   [&](const std::string& k) { return keys.actionOf(k).has_value(); });
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0], c.error);
    // The tap and the key line around the bad one give two actions each.
    EXPECT_EQ(parsed.actions.size(), 4u) << "the good lines around it are kept";
  }
}

TEST(InputScript, ActionsComeDueFrameByFrame) {
  // The list read whole, and the script reading its own text as it plays (as --input does).
  const std::string text = "0 tap 5 5\n40 keydown J\n# a pause\n\n+26 keyup J\n1000 key K\n  # the end\n";
  InputScript whole(parseInputScript(text).actions);
  InputScript read(text, nullptr);
  for (InputScript* script : {&whole, &read}) {
    SCOPED_TRACE(script == &whole ? "read whole" : "read as it plays");
    // The tap's release is also stamped 0, but it waits for the next call, so a press and its
    // release never arrive in the same frame.
    EXPECT_EQ(describeAll(script->due(33)), (Lines{"0 began 0 5 5"}));
    // The +26 counts from 40 across the comment and the blank line, giving 66, and an action is
    // due when the time equals its own.
    EXPECT_EQ(describeAll(script->due(66)), (Lines{"0+ ended 0 5 5", "40 keydown J", "66 keyup J"}));
    EXPECT_TRUE(script->due(100).empty());
    EXPECT_FALSE(script->finished());
    EXPECT_EQ(describeAll(script->due(1000)), (Lines{"1000 keydown K"}));
    EXPECT_EQ(describeAll(script->due(1033)), (Lines{"1000+ keyup K"}));
    EXPECT_TRUE(script->finished());
  }
}

// Read as it plays, a script skips the lines a whole reading names, and names them at once.
TEST(InputScript, AScriptReadAsItPlaysSkipsAndNamesTheLinesAWholeReadingSkips) {
  // Four lines are bad: the unknown key, the time "abc", the step back to 5 and the command
  // "jump". The text ends without a newline, so the last line must be read without one.
  const std::string text =
      "8 tap 1 2\n10 key NoSuchKey\n+2 key J\nabc tap 1 1\n5 tap 3 3\n20 keydown Left Shift\n30 jump\n40 keyup Left Shift";
  const KeyMap keys;
  const auto known = [&](const std::string& k) { return keys.actionOf(k).has_value(); };
  const auto parsed = parseInputScript(text, known);
  ASSERT_EQ(parsed.errors.size(), 4u);
  std::vector<std::string> skipped;
  // 100 is the time the script starts from, so its tap at 8 comes due at 108. The skipped lines
  // are already listed when the constructor returns, before due is called.
  InputScript read(text, known, 100, &skipped);
  EXPECT_EQ(skipped, parsed.errors);
  InputScript whole(parsed.actions, 100);
  for (int64_t now = 100; now < 200; now += 5) {
    SCOPED_TRACE(now);
    EXPECT_EQ(describeAll(read.due(now)), describeAll(whole.due(now)));
  }
  EXPECT_TRUE(read.finished());
}

// Loaded after the clock has run (a windowed run), a time near the largest stays the latest
// instead of wrapping round into the past and firing at once.
TEST(InputScript, LatestTimesStayLatestWhenLoadedLate) {
  // The second time plus 5000 does not fit in 64 bits. It has to stop at the largest value, which
  // is why the tap is still waiting one millisecond before that and arrives exactly on it.
  InputScript script(parseInputScript("10 key J\n9223372036854775806 tap 1 1\n").actions, 5000);
  EXPECT_EQ(script.due(5009).size(), 0u);
  EXPECT_EQ(script.due(5010).size(), 1u);
  EXPECT_EQ(script.due(std::numeric_limits<int64_t>::max() - 1).size(), 1u);  // the J release
  EXPECT_FALSE(script.finished());
  EXPECT_EQ(script.due(std::numeric_limits<int64_t>::max()).size(), 1u);
}

namespace {

// The functions registered here capture this, so a Controls object must stay where it was built
// and not be copied. The stick is centred at 100,500 with a reach of 50.
struct Controls {
  KeyMap keys;
  bool punchVisible = true;
  Controls() {
    keys.setStick([] { return Point{100, 500}; }, 50);
    keys.setControl("punch", [this]() -> std::optional<Point> {
      if (!punchVisible) return std::nullopt;
      return Point{800, 500};
    });
    keys.setControl("back", [] { return Point{480, 30}; });
  }
  Lines press(const std::string& key, bool down = true) { return describeAll(keys.onKey({key, down})); }
};

}  // namespace

TEST(KeyMap, StickKeysWalkRunAndRelease) {
  Controls c;
  // Walking pushes 0.6 of the reach, so x goes from 100 to 130; with Shift it is the full 50,
  // giving 150.
  EXPECT_EQ(c.press("Right"), (Lines{"began 1001 100 500", "moved 1001 130 500"}));
  EXPECT_TRUE(c.press("Right").empty()) << "key repeat";
  EXPECT_EQ(c.press("Left Shift"), (Lines{"moved 1001 150 500"}));
  EXPECT_EQ(c.press("S"), (Lines{"moved 1001 150 550"})) << "a full push on both axes (the stick clamps it)";
  EXPECT_EQ(c.press("Left Shift", false), (Lines{"moved 1001 130 530"}))
      << "a walking diagonal pushes each axis by 0.6, past the diagonal duck's 0.5";
  EXPECT_EQ(c.press("Left"), (Lines{"moved 1001 100 530"})) << "left and right cancel out";
  EXPECT_EQ(c.press("Right", false), (Lines{"moved 1001 70 530"}));
  EXPECT_EQ(c.press("Left", false), (Lines{"moved 1001 100 530"}));
  EXPECT_EQ(c.press("S", false), (Lines{"ended 1001 100 530"}));
  EXPECT_TRUE(c.press("Left Shift").empty()) << "Shift alone touches nothing";
  // Shift is still held from the line above, so W pushes the full 50 at once. Y grows downwards,
  // so up is 450.
  EXPECT_EQ(c.press("W"), (Lines{"began 1001 100 500", "moved 1001 100 450"}));
}

TEST(KeyMap, ButtonsAndPauseTap) {
  Controls c;
  EXPECT_EQ(c.press("J"), (Lines{"began 1002 800 500"}));
  c.punchVisible = false;  // moved or hidden meanwhile: the touch still ends where it began
  EXPECT_EQ(c.press("J", false), (Lines{"ended 1002 800 500"}));
  EXPECT_TRUE(c.press("J").empty()) << "a hidden control gets no touch";
  EXPECT_TRUE(c.press("J", false).empty());
  EXPECT_TRUE(c.press("K").empty()) << "no kick control registered";
  EXPECT_TRUE(c.press("F12").empty()) << "unbound key";
  // Letting go of Escape sends nothing; the touch is ended by nextFrame, whether or not the key is
  // still down.
  EXPECT_EQ(c.press("Escape"), (Lines{"began 1006 480 30"}));
  EXPECT_TRUE(c.press("Escape", false).empty());
  EXPECT_EQ(describeAll(c.keys.nextFrame()), (Lines{"ended 1006 480 30"}));
  EXPECT_TRUE(c.keys.nextFrame().empty());
  EXPECT_EQ(c.press("AC Back"), (Lines{"began 1006 480 30"})) << "a keyboard's Back key taps the same control";
  EXPECT_TRUE(c.press("AC Back", false).empty());
  EXPECT_EQ(describeAll(c.keys.nextFrame()), (Lines{"ended 1006 480 30"}));
  c.keys.clearControl("back");
  EXPECT_TRUE(c.press("Escape").empty()) << "no back control: nothing";
  c.press("Escape", false);
  // Rebinding: a second key on Punch holds it until both are up.
  c.punchVisible = true;
  // bind adds a key and leaves J working. The touch begins with the first of the two keys and ends
  // with the last.
  c.keys.bind("Space", KeyAction::Punch);
  EXPECT_EQ(c.press("J"), (Lines{"began 1002 800 500"}));
  EXPECT_TRUE(c.press("Space").empty());
  EXPECT_TRUE(c.press("J", false).empty());
  EXPECT_EQ(c.press("Space", false), (Lines{"ended 1002 800 500"}));
}
