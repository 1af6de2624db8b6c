#pragma once
// `overlay_player_indicator`: side 1's marker in a mirror match (both sides the same
// character). An arrow bobbing above the fighter's head and a glowing patch on the floor under
// its feet. The fighter makes it in Reset (through NeighbourFactories::newPlayerIndicator),
// keeps its group in the ground-level group that follows it along the base line, calls
// Update every frame and cleans it at the next Reset or when its body is rebuilt.
#include <memory>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "fighter/neighbours.h"

namespace controls {

class overlay_player_indicator final : public fighter::PlayerIndicator {
 public:
  static constexpr double kArrowHeight = 400;  // above the feet, on the ground
  static constexpr double kArrowLean = 30;     // toward the side the fighter faces

  // Made with its three loops running (the arrow's bob, the patch's squash and breathing).
  static std::unique_ptr<overlay_player_indicator> create(const FW_UIContext& ui);

  fighter::GroupPtr group() const override { return group_; }
  // x is ignored (the marker moves with the fighter's group); height is the fighter's height
  // above its base line; facing 0 right, 1 left.
  void Update(double x, double height, int facing) override;
  void clean() override;

  const std::shared_ptr<engine::display::Group>& arrowGroup() const { return arrowGroup_; }
  const std::shared_ptr<engine::display::Image>& arrow() const { return arrow_; }
  const std::shared_ptr<engine::display::Image>& aura() const { return aura_; }

 private:
  overlay_player_indicator() = default;

  std::shared_ptr<engine::display::Group> group_, arrowGroup_;
  std::shared_ptr<engine::display::Image> aura_, arrow_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the pictures its loops move
};

}  // namespace controls
