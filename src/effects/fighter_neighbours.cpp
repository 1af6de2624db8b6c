#include "effects/fighter_neighbours.h"

#include "effects/crewline_kids_display_mode.h"

namespace effects {

fighter::NeighbourFactories fighterNeighbours(const FW_UIContext& ui) {
  fighter::NeighbourFactories f;
  f.newKidsDisplay = [ui] { return std::make_unique<crewline_kids_display_mode>(ui); };
  return f;
}

}  // namespace effects
