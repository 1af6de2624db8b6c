/*
 * Builds a gift box as a light and a box inside one part, with the burst inserted after it as a
 * separate child. The separation lets the part be measured for hits and dimmed without touching
 * the pieces. The light turns on every update, while a counter of landed updates decides when the
 * part starts to fade, apart from the base class's timed fade of the whole group.
 */
#include "effects/throwing_weapon_special_object_giftBox.h"

#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/thrown_drawing.h"
#include "engine/core/random.h"

namespace effects {

namespace display = engine::display;
namespace pictures = thrown_pictures;

std::shared_ptr<throwing_weapon_special_object_giftBox> throwing_weapon_special_object_giftBox::create(
    const FW_UIContext& ui, int facing, bool showcase, std::string tag) {
  std::shared_ptr<throwing_weapon_special_object_giftBox> gift(
      new throwing_weapon_special_object_giftBox(ui, facing, showcase, std::move(tag)));
  // The pieces come from this class's overrides, so they are made only once the object is
  // complete.
  gift->finishBuilding();
  return gift;
}

throwing_weapon_special_object_giftBox::throwing_weapon_special_object_giftBox(const FW_UIContext& ui, int facing,
                                                                               bool showcase, std::string tag)
    : FallingSpecialObject(ui, facing, showcase, std::move(tag), "throwing_weapon_special_object_giftBox") {
  name = "giftBox";
  boxPart_ = display::Group::create();
  light_ = newSizedPicture(ui, std::string(pictures::kGiftLight), pictures::kGiftLightWidth,
                           pictures::kGiftLightHeight);
  // At scale 4 the 182 x 169 light spans 728 x 676, more than the 413 x 484 box, so the light sets
  // the size of the hit bounds.
  light_->xScale = light_->yScale = kLightScale;
  boxPart_->insert(light_);
  box_ = newSizedPicture(ui, pictures::kGiftBox);
  boxPart_->insert(box_);
  insert(boxPart_);
  insert(burst_);
}

// The whole box part, its turning light with it: the object a fighter is struck by.
std::vector<const engine::display::Node*> throwing_weapon_special_object_giftBox::hitParts() const {
  return {boxPart_.get()};
}

display::NodePtr throwing_weapon_special_object_giftBox::newPiece() {
  auto& random = looks();
  const auto& picture = pictures::kGiftPieces[size_t(random.random(1, int64_t(pictures::kGiftPieces.size())) - 1)];
  auto piece = newSizedPicture(ui_, picture);
  // Scales run from 0.5 to 1.0 in tenths; a draw of 5 shows a 77-point picture at 38.5.
  piece->xScale = piece->yScale = 0.1 * double(random.random(5, 10));
  return piece;
}

double throwing_weapon_special_object_giftBox::pieceRise() { return -9.0 * double(looks().random(4, 8)); }

double throwing_weapon_special_object_giftBox::showcaseLine() const {
  const double center = ui_.hub ? ui_.hub->constants.ScreenCenterY : 320;
  // With the centre at 320 the line is 41.7, so the box lands once its y reaches -200.3.
  return center - kShowcaseLineAbove;
}

void throwing_weapon_special_object_giftBox::playLanding() {
  play(FW_Audio::LOAD_GIFT_BOX_HIT);
  play(FW_Audio::LOAD_BIG_METAL_IMPACT);
}

void throwing_weapon_special_object_giftBox::everyUpdate() {
  if (light_) light_->rotation = std::fmod(light_->rotation + kLightTurn, 360.0);
}

void throwing_weapon_special_object_giftBox::landedUpdate() {
  // The landing update itself is not counted. Full alpha holds for 40 updates, drops to 0.85 in
  // the 41st and reaches 0 in the 47th, where max stops it from going negative.
  if (++landedUpdates_ > kBoxStaysUpdates && boxPart_) boxPart_->alpha = std::max(0.0, boxPart_->alpha - kBoxFadeStep);
}

void throwing_weapon_special_object_giftBox::Clean() {
  FallingSpecialObject::Clean();
  if (light_) light_->removeSelf();
  if (box_) box_->removeSelf();
  for (const auto& p : pieces()) p.node->removeSelf();
  // everyUpdate checks light_ for null, so an update after this does not turn a removed light.
  // boxPart_ is kept for hitParts.
  light_.reset();
  box_.reset();
}

}  // namespace effects
