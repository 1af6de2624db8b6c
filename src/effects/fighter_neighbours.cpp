/*
 * Fills a fighter::NeighbourFactories with lambdas that build each object when called. Every
 * lambda captures its own copy of ui, so the returned table does not depend on the caller's
 * FW_UIContext object staying alive.
 */
#include "effects/fighter_neighbours.h"

#include "controls/overlay_player_indicator.h"
#include "effects/crewline_kids_display_mode.h"
#include "effects/fight_effect.h"
#include "effects/player_bubble_text.h"

namespace effects {

fighter::NeighbourFactories fighterNeighbours(const FW_UIContext& ui) {
  fighter::NeighbourFactories f;
  f.newFightEffect = [ui] { return std::make_unique<fight_effect>(ui); };
  f.newBubbleKeeper = [ui] { return std::make_unique<player_bubble_text>(ui); };
  f.newKidsDisplay = [ui] { return std::make_unique<crewline_kids_display_mode>(ui); };
  f.newPlayerIndicator = [ui]() -> std::unique_ptr<fighter::PlayerIndicator> {
    return controls::overlay_player_indicator::create(ui);
  };
  return f;
}

}  // namespace effects
