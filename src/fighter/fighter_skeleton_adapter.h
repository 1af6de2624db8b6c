/*
 * Stands between the fighter and one FighterSkeleton, so that fighter code sees only its own
 * interface and plain value types. Simple calls are forwarded inline, while those that translate
 * handlers, boxes or hit answers are defined out of line. The adapter owns the wrapper, shares the
 * layer group, and reaches through the wrapper without a null test.
 */
#pragma once
// The fighter's skeleton interface on the real wrapper (`FighterSkeleton`).
#include <memory>

#include "fighter/skeleton_api.h"
#include "spine-data/Code/FighterSkeleton.h"

namespace fighter {

// Builds wrappers from the resource folder; the layer is the one both fighters stand in,
// where the hit tests build the victim's body box.
SkeletonFactory makeSkeletonFactory(FighterSkeleton::Env env, GroupPtr layer = nullptr);

// The interface over one wrapper; the wrapper stays reachable for the fight scene's calls.
class SkeletonAdapter final : public FighterSkeletonApi {
 public:
  // The skeleton must not be null, since the methods dereference it; makeSkeletonFactory returns
  // before this point when creation fails.
  SkeletonAdapter(std::unique_ptr<FighterSkeleton> skeleton, GroupPtr layer)
      : s_(std::move(skeleton)), layer_(std::move(layer)) {}
  // The reference is valid only as long as this adapter, which owns the object.
  FighterSkeleton& wrapper() { return *s_; }

  GroupPtr group() const override { return s_->group; }
  void setFlipX(bool flip) override { s_->setFlipX(flip); }
  bool getFlipX() const override { return s_->getFlipX(); }
  void changeAnim(const std::string& state, CompletionHandler onComplete, EventHandler onEvent,
                  bool chainOff) override;
  void updateAnim() override { s_->updateAnim(); }
  void SetReInit() override { s_->SetReInit(); }
  // Keeps the unset answer apart from false; player::SwitchOn reads both as not found.
  std::optional<bool> init() override { return s_->init(); }
  Point SetSkin(const std::string& skinName) override;
  Point getHeadPosition() const override { return p(s_->getHeadPosition()); }
  Point getBodyPosition() const override { return p(s_->getBodyPosition()); }
  Point getLeftHandPosition() const override { return p(s_->getLeftHandPosition()); }
  Point getRightHandPosition() const override { return p(s_->getRightHandPosition()); }
  Point getLeftFootPosition() const override { return p(s_->getLeftFootPosition()); }
  Point getRightFootPosition() const override { return p(s_->getRightFootPosition()); }
  double getxOffset() const override { return s_->getxOffset(); }
  double getyOffset() const override { return s_->getyOffset(); }
  double move_x(bool isAir) override { return s_->move_x(isAir); }
  void move_x_ended() override { s_->move_x_ended(); }
  void UseAttachment(const std::string& name, const std::string& slot) override { s_->UseAttachment(name, slot); }
  void InitWeaponUpdate() override { s_->InitWeaponUpdate(); }
  WeaponDetail GetWeaponDetail() const override;
  CollisionBox getCollisionBody(double offsetX, double offsetY) const override;
  CollisionAnswer collision(const CollisionBox& box, int facing, const character_rules::SkipBodyPart& skip,
                            bool ignoreX, bool ignoreY) const override;
  CollisionAnswer weaponCollision(const ThrownObject& object) const override;
  void SetBigger(std::optional<bool> flag) override { s_->SetBigger(flag); }
  void clean() override { s_->clean(); }

 private:
  // Shared by the head, body, hand and foot getters to turn a PartPosition into a Point.
  static Point p(PartPosition q) { return {q.x, q.y}; }
  std::unique_ptr<FighterSkeleton> s_;
  // May be null, the factory's default. It is used both when a body box is built and when one is
  // tested, so the two refer to the same group.
  GroupPtr layer_;
};

}  // namespace fighter
