#pragma once
// The fight's command resolution: one side's movement table and action become that side's
// `fighterInput` (x, y, state) for this tick, in the fixed order the fighter relies on:
// code choice, move resolution, walking or drifting step, clamp, gravity, and the
// adjustments for special moves, throws, freezes and tag switches. Used by the fight scene
// for both sides (the human's controls and the computer's command alike).
#include <array>

#include "fighter/player.h"

namespace fight {

// Indexed by the MOVES codes; an entry is true while that direction is held.
using MovementTable = std::array<bool, 11>;

struct Command {
  MovementTable dpad{};
  int action = -1;  // an ATTACKS code, or -1 for none
};

// The movement code taken from the table, in the fighter's order of precedence.
int pickMoveCode(const MovementTable& dpad, bool crouched);

// Resolves `self`'s command against `other`; `tutorial` is passed on only with IDLE.
fighter::FighterInput resolveCommand(fighter::player& self, fighter::player& other, Command command,
                                     const fighter::TutorialState* tutorial, fighter::InputInfo* inputInfo);

}  // namespace fight
