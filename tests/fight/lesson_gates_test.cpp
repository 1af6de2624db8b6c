// What a tutorial step refuses, by touches in the running fight: the pause in a step that does
// not ask for it, the pause screen's Restart while a step runs, a punch before the step is
// active; the first two also by an input script on the game, from a new record and from one
// after match 1.
#include <gtest/gtest.h>

#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "flow_fixture.h"
#include "overlay_alert.h"
#include "scripted_game.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;

bool anyAlert(FightWorld& w) {
  for (const auto& n : w.rt->stage().root()->children())
    if (auto a = std::dynamic_pointer_cast<AlertSkeleton>(n); a && !a->cleaned() && a->isVisible) return true;
  return false;
}

}  // namespace

TEST(LessonGates, ThePauseButtonDoesNothingInAStepThatDoesNotAskForIt) {
  FightWorld w;
  auto& g = w.start("ZORBO", 1, 0);
  ASSERT_TRUE(w.toPlay());
  ASSERT_TRUE(w.until([&] { return g.tutorialState.step == 1 && g.tutorialState.active; }, 60));
  flowtest::tap(w, *g.topBar()->pauseButton());
  w.frames(10);
  EXPECT_FALSE(g.isPaused);
  EXPECT_FALSE(g.pauseScreen()->isVisible);
  EXPECT_EQ(g.tutorialState.step, 1);
}

TEST(LessonGates, RestartAndForfeitAreRefusedWhileAStepRuns) {
  FightWorld w;
  auto& g = w.start("ZORBO", 2, 1);
  ASSERT_TRUE(w.toPlay());
  ASSERT_TRUE(w.until([&] { return g.tutorialState.step == 1 && g.tutorialState.active; }, 60));
  // This step asks for the pause: it opens.
  flowtest::tap(w, *g.topBar()->pauseButton());
  w.frames(10);
  ASSERT_TRUE(g.isPaused);
  ASSERT_TRUE(w.until([&] { return g.tutorialState.step == 2; }, 10)) << "the pause step is done";
  const size_t states = g.stateTrace.size();
  for (auto b : {controls::overlay_game_pause::Restart, controls::overlay_game_pause::Forfeit}) {
    flowtest::tap(w, *g.pauseScreen()->button(b));
    w.frames(30);
    EXPECT_FALSE(anyAlert(w)) << "no question asked";
  }
  w.frames(40);
  EXPECT_EQ(g.stateTrace.size(), states) << "no navigation";
  EXPECT_EQ(g.gameState, GAME_STATE_PLAY);
  EXPECT_TRUE(g.pauseScreen()->isVisible);
  EXPECT_EQ(w.rt->scenes().currentName(), fight::scene_game::kName);
}

TEST(LessonGates, APunchBeforeTheStepIsActiveLandsNothingAndTheStepWaits) {
  FightWorld w;
  auto& g = w.start("ZORBO", 1, 0);
  g.commandSources[2] = fighttest::stand();
  ASSERT_TRUE(w.toPlay());
  ASSERT_TRUE(w.until([&] { return g.tutorialState.step == 1 && g.tutorialState.active; }, 60));
  // The walk done at once; the punch step follows.
  g.players[1]->walkDistanceTotal += 1000;
  ASSERT_TRUE(w.until([&] { return g.tutorialState.step == 2; }, 10));
  fighttest::place(g, -60, 60);
  ASSERT_FALSE(g.tutorialState.active);
  const double health = g.players[2]->health;
  flowtest::tap(w, *g.controls()->punchButton());
  w.frames(12);
  ASSERT_FALSE(g.tutorialState.active) << "still before the banner settled";
  EXPECT_EQ(g.players[2]->health, health) << "no blow lands before the step is active";
  EXPECT_EQ(g.tutorialState.step, 2);
  ASSERT_TRUE(w.until([&] { return g.tutorialState.active; }, 40));
  w.frames(15);
  fighttest::place(g, -60, 60);
  flowtest::tap(w, *g.controls()->punchButton());
  ASSERT_TRUE(w.until([&] { return g.tutorialState.step == 3; }, 40)) << "once active the punch lands and counts";
  EXPECT_LT(g.players[2]->health, health);
}

TEST(LessonGates, ByAScriptThePauseIsRefusedInLessonOneAndRestartAndForfeitInTheShopLesson) {
  struct Case {
    const char* name;
    bool afterMatchOne;  // else a new record: lesson 1
  };
  for (const Case k : {Case{"lesson 1", false}, Case{"the shop lesson", true}}) {
    SCOPED_TRACE(k.name);
    const auto docs = testsupport::freshDir("lesson_gates");
    if (k.afterMatchOne)
      fighttest::writeRecord(docs, "ZORBO", 2, [](SavedRecord& r) { r.lastTutorialIndex = 1; });
    fighttest::ScriptedGame s(docs, "fight_lesson_gates");
    ASSERT_TRUE(s.toPlay());
    fight::game& g = *s.fight();
    ASSERT_EQ(g.matchNumber, k.afterMatchOne ? 2 : 1);
    ASSERT_TRUE(g.isTutorialFight);
    const size_t states = g.stateTrace.size();
    bool paused = false;
    // The script's last tap is at 16.56 s; a little after it.
    ASSERT_TRUE(s.until(
        [&] {
          paused = paused || g.isPaused;
          EXPECT_FALSE(s.alertWith("Restart the match?")) << "no question asked";
          EXPECT_FALSE(s.alertWith("Quit to menu?"));
          return s.rt.clock().nowMs() > 18000;
        },
        900));
    EXPECT_EQ(paused, k.afterMatchOne) << "the pause opens only where the step asks for it";
    EXPECT_EQ(g.stateTrace.size(), states) << "no navigation";
    EXPECT_EQ(g.gameState, GAME_STATE_PLAY);
    EXPECT_EQ(s.rt.scenes().currentName(), fight::scene_game::kName);
    if (k.afterMatchOne) EXPECT_TRUE(g.pauseScreen()->isVisible);
    else EXPECT_EQ(g.tutorialState.step, 1) << "no walk, no next step";
  }
}
