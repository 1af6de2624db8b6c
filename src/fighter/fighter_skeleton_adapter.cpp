/*
 * Carries fighter calls across to the real skeleton wrapper and copies the answers back into the
 * fighter's own plain types. The factory builds a wrapper and hands it, with the shared layer, to
 * an adapter. A hit test has two halves: getCollisionBody yields a box without its layer, and
 * collision puts the layer back before testing.
 */
#include "fighter/fighter_skeleton_adapter.h"

namespace fighter {

SkeletonFactory makeSkeletonFactory(FighterSkeleton::Env env, GroupPtr layer) {
  return [env, layer](const std::string& id, bool showcase) -> std::unique_ptr<FighterSkeletonApi> {
    auto s = FighterSkeleton::create(id, FighterSkeletonOptions{showcase}, env);
    // A failed create comes back as null, so no adapter is built around an empty wrapper and the
    // caller must test the result.
    if (!s) return nullptr;
    return std::make_unique<SkeletonAdapter>(std::move(s), layer);
  };
}

void SkeletonAdapter::changeAnim(const std::string& state, CompletionHandler onComplete, EventHandler onEvent,
                                 bool chainOff) {
  FighterSkeleton::EventFn events;
  // An absent handler stays an empty function; wrapping it would show the wrapper a handler that
  // then calls through an empty one.
  if (onEvent)
    events = [fn = std::move(onEvent)](int, const engine::skeleton::Event& e) {
      fn(SkeletonEvent{e.name, e.stringValue, e.intValue});
    };
  s_->changeAnim(state, std::move(onComplete), std::move(events), chainOff);
}

Point SkeletonAdapter::SetSkin(const std::string& skinName) {
  const HeadPosition h = s_->SetSkin(skinName);
  return {h.headX, h.headY};
}

WeaponDetail SkeletonAdapter::GetWeaponDetail() const {
  const auto w = s_->GetWeaponDetail();
  return {w.x, w.y, w.rotation};
}

CollisionBox SkeletonAdapter::getCollisionBody(double offsetX, double offsetY) const {
  const CollisionBody b = s_->getCollisionBody(offsetX, offsetY, layer_);
  return {b.x, b.y, b.width, b.height};
}

CollisionAnswer SkeletonAdapter::collision(const CollisionBox& box, int facing,
                                           const character_rules::SkipBodyPart& skip, bool ignoreX,
                                           bool ignoreY) const {
  CollisionBody body;
  body.x = box.x;
  body.y = box.y;
  body.width = box.width;
  body.height = box.height;
  body.layer = layer_;
  SkipParts parts;
  // An unset skip flag counts as false, so that body part is not skipped.
  parts.LEFT_HAND = skip.LEFT_HAND.value_or(false);
  parts.RIGHT_HAND = skip.RIGHT_HAND.value_or(false);
  parts.LEFT_FOOT = skip.LEFT_FOOT.value_or(false);
  parts.RIGHT_FOOT = skip.RIGHT_FOOT.value_or(false);
  parts.HEAD = skip.HEAD.value_or(false);
  const CollisionResult r = s_->collision(body, facing, parts, ignoreX, ignoreY);
  CollisionAnswer a;
  a.hit = r.hit;
  a.x = r.x;
  a.y = r.y;
  a.headHit = r.headHit;
  return a;
}

CollisionAnswer SkeletonAdapter::weaponCollision(const ThrownObject& o) const {
  ThrownObjectProbe probe;
  engine::display::Bounds b;
  b.xMin = o.left;
  b.yMin = o.top;
  b.xMax = o.right;
  b.yMax = o.bottom;
  // A box without width or height, such as left 10 and right 10, leaves probe.bounds unset instead
  // of passing an empty area.
  b.valid = o.right > o.left && o.bottom > o.top;
  if (b.valid) probe.bounds = b;
  probe.isHitted = o.isHitted;
  probe.isIgnore = o.isIgnore;
  probe.specialMoveOwner = o.specialMoveOwner;
  probe.indexInArray = o.indexInArray;
  probe.y = o.y;
  const auto r = s_->weaponCollision(probe);
  CollisionAnswer a;
  a.hit = r.hit;
  a.x = r.x;
  a.y = r.y;
  a.weaponIndexInArray = r.weaponIndexInArray;
  return a;
}

}  // namespace fighter
