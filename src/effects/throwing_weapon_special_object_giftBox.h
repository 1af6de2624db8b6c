#pragma once
// SANTA's falling gift box (`throwing_weapon_special_object_giftBox`): a turning light
// behind the box, and a burst of 70 gift pieces. Once landed the pieces scatter and, after
// a while, the box fades where it stands.
#include <memory>
#include <string>

#include "effects/throwing_weapon_special_object.h"

namespace effects {

class throwing_weapon_special_object_giftBox : public FallingSpecialObject {
 public:
  static std::shared_ptr<throwing_weapon_special_object_giftBox> create(const FW_UIContext& ui, int facing,
                                                                        bool showcase, std::string tag);

  static constexpr double kLightScale = 4;
  static constexpr double kLightTurn = 2;          // degrees per update
  static constexpr int kBoxStaysUpdates = 40;      // after landing, before the box fades
  static constexpr double kBoxFadeStep = 0.15;     // alpha per update
  static constexpr double kShowcaseLineAbove = 0.575 * 484;  // 278.3 above the screen centre

  const std::shared_ptr<engine::display::Group>& boxPart() const { return boxPart_; }
  const engine::display::NodePtr& light() const { return light_; }
  void Clean() override;

 protected:
  throwing_weapon_special_object_giftBox(const FW_UIContext& ui, int facing, bool showcase, std::string tag);
  std::vector<const engine::display::Node*> hitParts() const override;
  engine::display::NodePtr newPiece() override;
  double pieceRise() override;
  double showcaseLine() const override;
  void playLanding() override;
  void everyUpdate() override;
  void landedUpdate() override;

 private:
  std::shared_ptr<engine::display::Group> boxPart_;
  engine::display::NodePtr light_, box_;
  int landedUpdates_ = 0;
};

}  // namespace effects
