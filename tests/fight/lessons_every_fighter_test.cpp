// Every selectable fighter plays the three lessons on the fight, one match each, doing what
// each step asks the way a player would: walking, striking until the step's move lands,
// blocking, jumping, the special move (again after a miss), a throw; in the shop lesson the
// pause button, Equipment, the balance, the store's Back once its gift is given, Resume, a
// weapon slot and the weapon's use. Each lesson must reach its closing step with no step
// passed by Next.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "fight/fight_tutorial.h"
#include "fight/registry.h"
#include "fighter/character_data.h"
#include "flow_fixture.h"
#include "menus/overlay_equip.h"
#include "online/overlay_coin_store.h"
#include "scripted_game.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;

// Side 1's command for the step that runs: what a player does for it.
struct LessonPlayer {
  int64_t tick = 0;
  bool backing = false;  // a walk turns back near the opponent and again far from it
  fight::SideCommand operator()(fight::game& g, int) {
    ++tick;
    auto c = fighttest::standing(1);
    const auto* s = g.tutorialState.currentStep();
    if (!s || !g.tutorialState.active) return c;
    const fighter::player& me = *g.players[1];
    const fighter::player& them = *g.players[2];
    const double gap = std::abs(them.x - me.x);
    const int toward = them.x > me.x ? MOVES.RIGHT : MOVES.LEFT;
    const int away = toward == MOVES.RIGHT ? MOVES.LEFT : MOVES.RIGHT;
    if (s->NEED_TO_MOVE) {
      if (gap < 200) backing = true;
      if (gap > 400) backing = false;
      c.command.dpad[backing ? away : toward] = true;
      return c;
    }
    if (s->TARGET_MOVE.empty()) return c;
    const std::string& move = s->TARGET_MOVE.front();
    if (move == "Jump") {
      if (tick % 40 == 0) c.command.dpad[MOVES.JUMP] = true;
      return c;
    }
    if (move == "Block") {
      c.command.action = ATTACKS.BLOCK;
      return c;
    }
    if (move == "Special-Attack") {
      if (tick % 30 == 0) c.command.action = ATTACKS.SPECIAL;
      return c;
    }
    // The blows close in first; a weapon's use needs no opponent near.
    const bool weapon = move == "Swing" || move == "Throw";
    const bool grapple = move == "Grapple1" || move == "Grapple2";
    if (!weapon && gap > 185) {
      c.command.dpad[toward] = true;
      return c;
    }
    if (tick % 25 != 0) return c;
    if (move == "Kick-Light") c.command.action = ATTACKS.KICK;
    else c.command.action = ATTACKS.PUNCH;
    // A throw is Block let go, then Punch.
    if (grapple) c.info.isBlockJustReleased = true;
    return c;
  }
};

std::string stepLine(int lesson, int step, const char* what) {
  return "fight_tutorial: lesson " + std::to_string(lesson) + " step " + std::to_string(step) + " " + what;
}

bool anyLine(const testsupport::LogCapture& log, const std::string& line) {
  for (const auto& l : log.lines)
    if (l.find(line) != std::string::npos) return true;
  return false;
}

// The shop lesson's buttons, each tapped once its step is active (and its screen is up).
void tapShopButtons(FightWorld& w, fight::game& g, int& tappedStep) {
  const auto& st = g.tutorialState;
  const auto* s = st.currentStep();
  if (!s || !st.active) return;
  auto equip = g.registry.get<overlay_equip>(fight::keys::overlay_equip_OBJ);
  auto once = [&](const std::shared_ptr<FW_Button>& b) {
    if (tappedStep == st.step || !b || !b->isVisibleInTree()) return;
    tappedStep = st.step;
    flowtest::tap(w, *b);
  };
  if (s->NEED_TO_CLICK_BUTTON == "Pause_Button") once(g.topBar()->pauseButton());
  else if (s->NEED_TO_CLICK_BUTTON == "Equip_Button")
    once(g.pauseScreen()->button(controls::overlay_game_pause::Equipment));
  else if (s->NEED_TO_CLICK_BUTTON == "StreetCredit_Button" && equip && equip->isVisible && equip->balance())
    once(equip->balance()->button());
  else if (s->NEED_TO_BACK_TO_GAME) {
    // The store's Back once its gift is given (it closes the equipment screen with it), then
    // the pause screen's Resume.
    auto store = equip ? equip->store() : nullptr;
    if (store && store->isVisible) {
      if (store->readyToBack() && w.rt->clock().nowMs() % 500 < 34) flowtest::tap(w, *store->backButton());
    } else if (!(equip && equip->isVisible) && g.isPaused && w.rt->clock().nowMs() % 500 < 34) {
      flowtest::tap(w, *g.pauseScreen()->button(controls::overlay_game_pause::Resume));
    }
  } else if (s->NEED_TO_CHOOSE_WEAPON) {
    for (const auto& slot : g.topBar()->slots())
      if (slot.group->isVisible) {
        once(slot.button);
        break;
      }
  }
}

class EveryFighter : public testing::TestWithParam<std::string> {};

TEST_P(EveryFighter, PlaysEachLessonToItsClosingStep) {
  const std::string who = GetParam();
  const auto& lessons = TUTORIAL();
  for (int lesson = 1; lesson <= int(lessons.size()); ++lesson) {
    SCOPED_TRACE(testing::Message() << who << " lesson " << lesson);
    testsupport::LogCapture log;
    FightWorld w;
    const int match = lessons[size_t(lesson - 1)].APPEAR_STAGE;
    // The lessons before this one done; the shop lesson's weapons come with the store's gift.
    fight::game& g = w.start(who, match, lesson - 1);
    ASSERT_TRUE(g.isTutorialFight);
    g.commandSources[1] = LessonPlayer{};
    ASSERT_TRUE(w.toPlay());
    const int steps = int(lessons[size_t(lesson - 1)].MOVEMENT_LIST.size());
    int tappedStep = -1;
    const bool closed = w.until(
        [&] {
          tapShopButtons(w, g, tappedStep);
          return anyLine(log, stepLine(lesson, steps, "shows"));
        },
        3000);
    int reached = 0;
    for (int step = 1; step <= steps; ++step)
      if (anyLine(log, stepLine(lesson, step, "shows"))) reached = step;
    EXPECT_TRUE(closed) << "stuck at step " << reached;
    for (int step = 1; step < steps; ++step)
      EXPECT_FALSE(anyLine(log, stepLine(lesson, step, "skipped"))) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Lessons, EveryFighter, testing::ValuesIn(character_data::CHARACTER_SELECT_LIST()),
                         [](const testing::TestParamInfo<std::string>& i) {
                           std::string name;
                           for (char ch : i.param)
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

}  // namespace

namespace {

// On the game from a record after lesson 2, by touches (tests/input_scripts/
// fight_lesson3.input, whose later touches are timed for ZORBO): the special-move step ends
// for the three whose special move throws its blow as it does for the others.
TEST(LessonScripts, TheSpecialMoveStepEndsForTheFightersWhoseMoveThrowsItsBlow) {
  for (const char* who : {"ZORBO", "BIG ROLO", "SANTA", "MADDOXA"}) {
    SCOPED_TRACE(who);
    testsupport::LogCapture log;
    const auto docs = testsupport::freshDir("lesson3_throwers");
    fighttest::writeRecord(docs, who, 3, [](SavedRecord& r) { r.lastTutorialIndex = 2; });
    fighttest::ScriptedGame s(docs, "fight_lesson3");
    ASSERT_TRUE(s.toPlay());
    EXPECT_TRUE(s.until([&] { return anyLine(log, stepLine(3, 3, "shows")); }, 2300));
    EXPECT_TRUE(anyLine(log, stepLine(3, 2, "done"))) << "not skipped";
  }
}

}  // namespace
