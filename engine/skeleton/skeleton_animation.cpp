/*
 * Poses the skeleton once at construction, then on each step advances the state, applies it to the
 * skeleton the node also holds, and recomputes world transforms last, from the new pose.
 */
#include "engine/skeleton/skeleton_animation.h"

namespace engine::skeleton {

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data,
                                     std::shared_ptr<const AnimationStateData> mixes)
    : skeleton_(std::make_shared<Skeleton>(std::move(data))), state_(std::move(mixes)) {
  skeleton_->setToSetupPose();
  skeleton_->updateWorldTransform();
  node_ = SkeletonDrawable::create(skeleton_);
}

void SkeletonAnimation::update(float dt) {
  state_.update(dt);
  state_.apply(*skeleton_);
  skeleton_->updateWorldTransform();
}

}  // namespace engine::skeleton
