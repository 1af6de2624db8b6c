#include "effects/fighter_neighbours.h"

#include "controls/overlay_player_indicator.h"

namespace effects {

fighter::NeighbourFactories fighterNeighbours(const FW_UIContext& ui) {
  fighter::NeighbourFactories f;
  f.newPlayerIndicator = [ui]() -> std::unique_ptr<fighter::PlayerIndicator> {
    return controls::overlay_player_indicator::create(ui);
  };
  return f;
}

}  // namespace effects
