#pragma once
// BIG ROLO's falling safe (`throwing_weapon_special_object_safeBox`): body, a burst of 70
// bills and the door. Once landed the door and the body fly up and fall away while the
// bills scatter.
#include <memory>
#include <string>

#include "effects/throwing_weapon_special_object.h"

namespace effects {

class throwing_weapon_special_object_safeBox : public FallingSpecialObject {
 public:
  static std::shared_ptr<throwing_weapon_special_object_safeBox> create(const FW_UIContext& ui, int facing,
                                                                        bool showcase, std::string tag);

  static constexpr double kDoorOffsetX = 43;
  const engine::display::NodePtr& body() const { return body_; }
  const engine::display::NodePtr& door() const { return door_; }

 protected:
  throwing_weapon_special_object_safeBox(const FW_UIContext& ui, int facing, bool showcase, std::string tag);
  std::vector<const engine::display::Node*> hitParts() const override;
  engine::display::NodePtr newPiece() override;
  double pieceRise() override;
  double showcaseLine() const override;
  void playLanding() override;
  void landedUpdate() override;

 private:
  engine::display::NodePtr body_, door_;
  double doorRise_ = -50, bodyRise_ = -40;
};

}  // namespace effects
