/*
 * Builds a safe from a body and a door with the burst between them, and throws the two apart after
 * landing. Both parts are measured for hits, the burst is not. Their motion is a running vertical
 * step for each, changed by landedUpdate and independent of the base class's piece physics.
 */
#include "effects/throwing_weapon_special_object_safeBox.h"

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/thrown_drawing.h"
#include "engine/core/random.h"

namespace effects {

namespace pictures = thrown_pictures;

std::shared_ptr<throwing_weapon_special_object_safeBox> throwing_weapon_special_object_safeBox::create(
    const FW_UIContext& ui, int facing, bool showcase, std::string tag) {
  std::shared_ptr<throwing_weapon_special_object_safeBox> safe(
      new throwing_weapon_special_object_safeBox(ui, facing, showcase, std::move(tag)));
  safe->finishBuilding();
  return safe;
}

throwing_weapon_special_object_safeBox::throwing_weapon_special_object_safeBox(const FW_UIContext& ui, int facing,
                                                                               bool showcase, std::string tag)
    : FallingSpecialObject(ui, facing, showcase, std::move(tag), "throwing_weapon_special_object_safeBox") {
  name = "safeBox";
  body_ = newSizedPicture(ui, pictures::kSafeBody);
  insert(body_);
  // Inserted between body and door, so the bills come out from behind the door.
  insert(burst_);
  door_ = newSizedPicture(ui, pictures::kSafeDoor);
  door_->x = kDoorOffsetX;
  insert(door_);
}

std::vector<const engine::display::Node*> throwing_weapon_special_object_safeBox::hitParts() const {
  return {body_.get(), door_.get()};
}

engine::display::NodePtr throwing_weapon_special_object_safeBox::newPiece() {
  return newSizedPicture(ui_, pictures::kSafeBill);
}

double throwing_weapon_special_object_safeBox::pieceRise() { return -10.0 * double(looks().random(5, 8)); }

// Half the height the tilted body and door take, before the manager scales the group.
double throwing_weapon_special_object_safeBox::showcaseLine() const {
  const double center = ui_.hub ? ui_.hub->constants.ScreenCenterY : 320;
  // Needs the start tilt and both parts in place, which holds when finishBuilding calls it. Tilted
  // by 10 degrees, the body alone is about 548 high, giving a line near 46 for a centre at 320.
  return center - parentBounds().height() / 2;
}

void throwing_weapon_special_object_safeBox::playLanding() { play(FW_Audio::LOAD_BIG_METAL_IMPACT); }

void throwing_weapon_special_object_safeBox::landedUpdate() {
  door_->x += 10;
  // The step is applied before it grows. The door climbs 442 points in 17 updates (-50, -47, down
  // to -2) and the body 287 in 14, then both fall. These are the group's own coordinates, so its
  // tilt and scale apply on top.
  door_->y += doorRise_;
  doorRise_ += 3;
  door_->rotation += 5;
  body_->x -= 5;
  body_->y += bodyRise_;
  bodyRise_ += 3;
  body_->rotation -= 1;
}

}  // namespace effects
