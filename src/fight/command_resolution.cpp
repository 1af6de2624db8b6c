#include "fight/command_resolution.h"

#include <cmath>

#include "FW_Modules/FW_Constants.h"

using namespace std::string_view_literals;  // a state name compared by its length first

namespace fight {

namespace {
using FW_Constants::MOVES;
constexpr double kJumpLeftReach = 200;   // the auto-pilot hops over an opponent this close
constexpr double kJumpRightReach = 220;

bool isWalkCode(int m) { return m == MOVES.LEFT || m == MOVES.RIGHT || m == MOVES.RUN_LEFT || m == MOVES.RUN_RIGHT; }
bool isJumpStart(const std::string& s) {
  return s == "Jump-Start"sv || s == "Jump-Start-Flip"sv || s == "Jump-Start-Flip-Backwards"sv;
}
}  // namespace

int pickMoveCode(const MovementTable& dpad, bool crouched) {
  auto held = [&](int code) { return code >= 0 && code < static_cast<int>(dpad.size()) && dpad[code]; };
  if (held(MOVES.JUMP)) return MOVES.JUMP;
  if (held(MOVES.DUCK) || (crouched && (held(MOVES.DUCK_LEFT) || held(MOVES.DUCK_RIGHT)))) return MOVES.DUCK;
  for (int code : {MOVES.RIGHT, MOVES.LEFT, MOVES.RUN_LEFT, MOVES.RUN_RIGHT, MOVES.JUMP_RIGHT, MOVES.JUMP_LEFT})
    if (held(code)) return code;
  return MOVES.IDLE;
}

fighter::FighterInput resolveCommand(fighter::player& self, fighter::player& other, Command command,
                                     const fighter::TutorialState* tutorial, fighter::InputInfo* inputInfo) {
  // The auto-pilot steers to the special move's firing point and drops the action.
  if (self.autoPilotTarget) {
    command.dpad = {};
    command.action = FW_Constants::NO_ACTION;
    const double target = *self.autoPilotTarget;
    const double gap = other.x - self.x;
    // The hop is for an opponent standing between the fighter and its target; one that
    // stands beyond the target is walked up to, or the fighter would hop over it and back.
    if (self.x > target) {
      const bool inTheWay = gap < 0 && -gap <= kJumpLeftReach && target < other.x;
      command.dpad[inTheWay ? MOVES.JUMP_LEFT : MOVES.RUN_LEFT] = true;
    } else if (self.x < target) {
      const bool inTheWay = gap > 0 && gap <= kJumpRightReach && target > other.x;
      command.dpad[inTheWay ? MOVES.JUMP_RIGHT : MOVES.RUN_RIGHT] = true;
    }
  }
  const int move = pickMoveCode(command.dpad, self.GetIsCrouched());
  const fighter::FighterSnapshot opp = other.get_data_for_AI();
  std::string state =
      self.determine_move(move, command.action, &opp, move == MOVES.IDLE ? tutorial : nullptr, inputInfo);

  const bool waitingForTarget = self.prepareForSpecialMove && !self.autoPilotTarget;
  const bool held = self.isOpponentSpecialMove || self.isOpponentGrappleMove || waitingForTarget ||
                    self.isTagTransition > 0;
  double nx = self.x;
  bool stepped = false;
  if (isWalkCode(move)) {
    const auto r = character_rules::get_constraints(state);
    const bool walks = !r.isDefense && state != "Idle"sv && state != "Punch-Power"sv && state != "Kick-Power"sv &&
                       !r.isAttack && !r.isHurt;
    if (walks && self.isAirMove == -2 && self.health > 0 && !held) {
      nx = self.get_x_value(move, other);
      stepped = true;
    }
  }
  if (self.isAirMove == -1 || self.isAirMove == 1) {
    nx = self.get_x_value(self.isAirMove == -1 ? MOVES.LEFT : MOVES.RIGHT, other);
    stepped = true;
  }
  nx = self.test_move(nx);
  const auto gravity = self.test_move_y();
  if (gravity.newState) state = *gravity.newState;
  if (!stepped) self.move_x_ended();

  if (self.executeSpecialAttack) {
    state = "Special-Attack";
    self.executeSpecialAttack = false;
  } else if (held) {
    if (state == "Walk-Backwards"sv || state == "Walk"sv || state == "Run"sv || state == "Duck"sv || state == "Block-Duck"sv ||
        isJumpStart(state))
      state = "Idle";
    else if (self.isOpponentSpecialMove && self.GetIsHoldPower())  // still charging: the crouched release waits too
      state = "Idle";
  }
  return {nx, gravity.y, state};
}

}  // namespace fight
