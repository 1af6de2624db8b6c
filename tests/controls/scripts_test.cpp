// The input scripts of tests/input_scripts, played on a headless runtime through
// loadInputScript as --input plays them: each gives the fight, poll by poll, the commands its
// header names, by keys and by touches alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/controls_fixture.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "engine/input/input_script.h"

namespace {

using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

// Input scripts run on a headless runtime, and the tests compare what came of them with expected
// lists. play() parses the text to learn when the last action falls, then loads the same file into
// the runtime and steps frames past that time while the world collects polls. actions() and
// queued() reduce those polls to short lists. PauseScriptWorld keeps an event log instead, fed by
// overlay callbacks and by a check on frame events for open sub-screens. Polls and events pile up
// in a world, so a script is played on a new one.
std::filesystem::path script(const std::string& name) {
  return testsupport::sourceRoot() / "tests" / "input_scripts" / (name + ".input");
}

// Plays a script to its end (and a few frames more), polling every frame.
void play(ControlsWorld& w, const std::string& name) {
  std::ifstream in(script(name));
  std::stringstream text;
  text << in.rdbuf();
  // Parsed here as well as loaded below, because the loop needs the time of the last action. The
  // asserts that follow leave play() alone, and the calling test still goes on to its own checks.
  auto parsed = engine::input::parseInputScript(text.str());
  // The message is built on failure alone, so front() is not reached while the error list is
  // empty.
  ASSERT_TRUE(parsed.errors.empty()) << name << ": " << parsed.errors.front();
  // back() in the loop below needs at least one action.
  ASSERT_FALSE(parsed.actions.empty()) << name;
  w.pollEveryFrame();
  // Action times are measured from here. With a last action at 3000 ms, frames run until start +
  // 3200, which leaves time for a final release to show in the polls.
  const int64_t start = w.now();
  ASSERT_TRUE(w.rt->loadInputScript(script(name).string())) << name;
  while (w.now() < start + parsed.actions.back().timeMs + 200) w.frames();
}

// The actions seen, a run of equal polls counted once.
std::vector<int> actions(const ControlsWorld& w) {
  std::vector<int> out;
  int last = -1;
  for (const auto& p : w.polls) {
    if (p.action != -1 && p.action != last) out.push_back(p.action);
    // Set on idle polls too, so -1 ends a run: PUNCH, PUNCH, -1, PUNCH gives two entries, but
    // without the idle poll it gives one.
    last = p.action;
  }
  return out;
}

std::vector<int> queued(const ControlsWorld& w) {
  // Repeats are kept, unlike in actions(): a queued action that showed in two polls would appear
  // twice and fail the comparisons below.
  std::vector<int> out;
  for (const auto& p : w.polls)
    if (p.queued) out.push_back(*p.queued);
  return out;
}

TEST(InputScripts, EveryDirectionAndRun) {
  const std::vector<int> expected{MOVES.RIGHT, MOVES.RUN_RIGHT, MOVES.LEFT,      MOVES.RUN_LEFT,  MOVES.JUMP,
                                  MOVES.DUCK,  MOVES.JUMP_LEFT, MOVES.JUMP_RIGHT, MOVES.DUCK_LEFT, MOVES.DUCK_RIGHT};
  for (const char* name : {"directions_keys", "directions_touch"}) {
    SCOPED_TRACE(name);
    ControlsWorld w;
    play(w, name);
    EXPECT_EQ(w.movesSeen(), expected);
    EXPECT_EQ(w.polls.back().move, 0) << "all let go";
  }
}

TEST(InputScripts, PunchesKicksAndTheBlockWindow) {
  const int S = ATTACKS.PUNCHSTART, KS = ATTACKS.KICKSTART;
  // A press reports its start code and the release reports the attack, hence the pairs. BLOCK has
  // no start code and stands alone.
  const std::vector<int> expected{S,  ATTACKS.PUNCH,     KS, ATTACKS.KICK,      S,  ATTACKS.PUNCHHIGH,
                                  S,  ATTACKS.PUNCHLOW,  KS, ATTACKS.KICKHIGH,  KS, ATTACKS.KICKLOW,
                                  S,  ATTACKS.PUNCHHEAVY, KS, ATTACKS.KICKHEAVY, ATTACKS.BLOCK,
                                  S,  ATTACKS.PUNCH,     S,  ATTACKS.PUNCH};
  for (const char* name : {"attacks_keys", "attacks_touch"}) {
    SCOPED_TRACE(name);
    ControlsWorld w;
    play(w, name);
    EXPECT_EQ(actions(w), expected);
    // The two last punches: inside the block window, then outside it.
    std::vector<bool> window;
    // Runs are not merged here, so a size of three also means that a released Punch shows in a
    // single poll. The first of the three is the plain punch that heads the expected list.
    for (const auto& p : w.polls)
      if (p.action == ATTACKS.PUNCH) window.push_back(p.blockWindow);
    ASSERT_EQ(window.size(), 3u);
    EXPECT_EQ(window, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(queued(w).empty()) << "no combination among them";
  }
}

TEST(InputScripts, SpecialOnceShown) {
  for (const char* name : {"special_keys", "special_touch"}) {
    for (bool shown : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (shown ? " shown" : " hidden"));
      ControlsWorld w;
      w.controls->SpecialMoveEnable(shown);
      play(w, name);
      // With the button hidden, the same input gives no action at all, not even another code in
      // its place.
      EXPECT_EQ(actions(w), shown ? std::vector<int>{ATTACKS.SPECIAL} : std::vector<int>{});
    }
  }
}

TEST(InputScripts, BothCombinationsAndAUniqueMove) {
  const std::vector<int> combos{ATTACKS.PUNCH_COMBO, ATTACKS.KARATE_COMBO, ATTACKS.UNIQUE1};
  for (const char* name : {"combos_keys", "combos_touch"}) {
    SCOPED_TRACE(name);
    ControlsWorld w("GRANT HOLLIS");
    play(w, name);
    // On release the combination's code takes the place of the plain PUNCH or KICK, while the
    // press before it still reports its start code.
    EXPECT_EQ(actions(w), (std::vector<int>{ATTACKS.PUNCHSTART, ATTACKS.PUNCH_COMBO, ATTACKS.KICKSTART,
                                            ATTACKS.KARATE_COMBO, ATTACKS.PUNCHSTART, ATTACKS.UNIQUE1}));
    EXPECT_EQ(queued(w), combos);
  }
  // A fighter without that move: the last one is the punch combo it ends in.
  ControlsWorld w("OLLIE PEMBERTON");
  play(w, "combos_keys");
  EXPECT_EQ(queued(w), (std::vector<int>{ATTACKS.PUNCH_COMBO, ATTACKS.KARATE_COMBO, ATTACKS.PUNCH_COMBO}));
}

TEST(InputScripts, MashingTheSmasher) {
  std::vector<int> expected;
  // PUNCHSTART and PUNCH alternate, so actions() cannot merge two hits even with no idle poll
  // between them: five taps give ten entries.
  for (int i = 0; i < 5; ++i) {
    expected.push_back(ATTACKS.PUNCHSTART);
    expected.push_back(ATTACKS.PUNCH);
  }
  for (const char* name : {"smasher_keys", "smasher_touch"}) {
    SCOPED_TRACE(name);
    ControlsWorld w;
    w.controls->ShowDizzySmasher(true);
    play(w, name);
    EXPECT_EQ(actions(w), expected);
  }
}

}  // namespace

namespace {

// The top bar and the pause screen as the fight wires them: the pause button shows the pause
// screen, whose close resumes.
struct PauseScriptWorld : ControlsWorld {
  std::shared_ptr<controls::overlay_game_info> bar;
  std::shared_ptr<controls::overlay_game_pause> pause;
  std::vector<std::string> events;
  // What the last frame event saw, kept so that the next one can tell a change from a screen that
  // simply stays open.
  bool moveListOpen = false, settingsOpen = false;
  PauseScriptWorld() {
    ui.root = rt->stage().root();
    controls::overlay_game_info::Options bo;
    // pause is still null at this point. It is looked up when the callback runs, so the bar can be
    // built before the screen it opens.
    bo.onPaused = [this] {
      events.push_back("paused");
      pause->show();
    };
    bar = controls::overlay_game_info::create(ui, bo);
    rt->stage().root()->insert(bar);
    bar->show(false);
    controls::overlay_game_pause::Options po;
    po.onClose = [this] { events.push_back("resumed"); };
    // This and the next two handlers just log and do not dismiss the screen, so one script can
    // press equipment, restart and forfeit in turn and still go on to the settings and resume.
    po.onEquipPressed = [this] { events.push_back("equipment"); };
    po.onRestartPressed = [this] { events.push_back("restart"); };
    po.onExitPressed = [this] { events.push_back("forfeit"); };
    pause = controls::overlay_game_pause::create(ui, po);
    rt->stage().root()->insert(pause);
    // What opened and closed, as the frames pass.
    rt->frameEvents().add([this] {
      // Absent, present, present, absent gives one "opened" and one "closed". A sub-screen has to
      // last into a frame event to be noticed.
      auto note = [this](bool now, bool& was, const char* what) {
        if (now != was) events.push_back(std::string(what) + (now ? " opened" : " closed"));
        was = now;
      };
      note(pause->moveList() != nullptr, moveListOpen, "move list");
      note(pause->settings() != nullptr, settingsOpen, "settings");
    });
  }
  // This body runs before the base world is destroyed, so both overlays are cleaned while the
  // runtime still exists.
  ~PauseScriptWorld() {
    pause->clean();
    bar->clean();
  }
};

TEST(InputScripts, EscapeAndTheMouseOnThePauseScreen) {
  {
    PauseScriptWorld w;
    play(w, "pause_keys");
    // The whole log is compared, so a second "paused" or a "resumed" would fail as well.
    EXPECT_EQ(w.events, std::vector<std::string>{"paused"});
  }
  PauseScriptWorld w;
  play(w, "pause_mouse");
  EXPECT_EQ(w.events, (std::vector<std::string>{"paused", "move list opened", "move list closed", "equipment", "restart",
                                                "forfeit", "settings opened", "settings closed", "resumed"}));
  EXPECT_FALSE(w.pause->isVisible);
}

}  // namespace
