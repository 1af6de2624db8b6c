#pragma once
// Helpers for the fight's flow between matches and its special moves: touching a widget, a
// side that punches, a quick KO, the screens by their registry keys.
#include <memory>

#include "engine/input/touch_router.h"
#include "fight_fixture.h"

namespace flowtest {

using namespace FW_Constants;

// A touch down and up at a node's centre, delivered with the next frame.
inline void tap(fighttest::FightWorld& w, const engine::display::Node& n) {
  const auto b = n.contentBounds();
  engine::input::TouchEvent e;
  e.id = 7;
  e.x = float((b.xMin + b.xMax) / 2);
  e.y = float((b.yMin + b.yMax) / 2);
  e.phase = engine::input::TouchPhase::Began;
  w.rt->queueTouch(e);
  e.phase = engine::input::TouchPhase::Ended;
  w.rt->queueTouch(e);
}

// Side `side` punches every 20 ticks; the other stands.
inline void puncher(fight::game& g, int side) {
  auto count = std::make_shared<int>(0);
  g.commandSources[side] = [count, side](fight::game&, int) {
    auto c = fighttest::standing(side);
    if ((*count)++ % 20 == 0) c.command.action = ATTACKS.PUNCH;
    return c;
  };
  g.commandSources[side == 1 ? 2 : 1] = fighttest::stand();
}

// Plays the started match to a quick end won by `winner` and waits for the results screen
// (or the championship's).
inline bool finish(fighttest::FightWorld& w, fight::game& g, int winner) {
  puncher(g, winner);
  if (!w.toPlay()) return false;
  fighttest::place(g, -90, 90);
  g.players[winner == 1 ? 2 : 1]->health = 20;
  return w.until([&] { return g.gameState == GAME_STATE_SUMMARY || g.gameState == GAME_STATE_ENDING; }, 900);
}

}  // namespace flowtest
