#pragma once
// The usual way to play a skeleton: the skeleton, its animation state and its display node,
// stepped together.
//
//   auto load = readSkeletonFile(folder / "FOO.json", 0.35f, picturesFromFolder(stage.textures(), folder));
//   auto mixes = std::make_shared<AnimationStateData>(load.data);
//   mixes->setMix("Idle", "Block", 0.1f);
//   SkeletonAnimation anim(load.data, mixes);
//   group->insert(anim.node());
//   anim.skeleton().setFlipX(true);
//   anim.state().setAnimation(0, "Idle", true);
//   each frame: anim.update(1.0f / 30);
#include <memory>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_drawable.h"

namespace engine::skeleton {

class SkeletonAnimation {
 public:
  // Starts in the setup pose with its world transform computed (so its pictures exist).
  SkeletonAnimation(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const AnimationStateData> mixes);

  Skeleton& skeleton() { return *skeleton_; }
  const Skeleton& skeleton() const { return *skeleton_; }
  AnimationState& state() { return state_; }
  const AnimationState& state() const { return state_; }
  // Draws the skeleton; shares the skeleton, so it may outlive this object safely.
  const std::shared_ptr<SkeletonDrawable>& node() const { return node_; }

  // One step: the state advances by dt seconds (its events and completions are reported
  // during this call, before the pose is applied), poses the skeleton, and the world
  // transform brings the pictures up to date.
  void update(float dt);

 private:
  std::shared_ptr<Skeleton> skeleton_;
  AnimationState state_;
  std::shared_ptr<SkeletonDrawable> node_;
};

}  // namespace engine::skeleton
