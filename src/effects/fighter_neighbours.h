#pragma once
// The fighter's neighbours as the game makes them: each factory of
// fighter::NeighbourFactories filled with the real object once it exists.
#include "FW_UIContext.h"
#include "fighter/neighbours.h"

namespace effects {

fighter::NeighbourFactories fighterNeighbours(const FW_UIContext& ui);

}  // namespace effects
