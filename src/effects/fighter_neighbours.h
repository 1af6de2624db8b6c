#pragma once
// The objects a fighter owns beside its body, as the fight and the menu showcase make them:
// fighter::NeighbourFactories filled with the game's own effects, bubbles, kids display and
// mirror-match marker. Factories not built yet stay empty (the fighter does without).
#include "FW_UIContext.h"
#include "fighter/neighbours.h"

namespace effects {

fighter::NeighbourFactories fighterNeighbours(const FW_UIContext& ui);

}  // namespace effects
