#pragma once
// The fighter's skeleton wrapper: loads a character's skeleton and pictures, plays the
// fighter's states as animations on track 0 at the game's fixed step, and answers the fight's
// geometry from the body-part pictures: the walk stride, the root bone's offset, the victim's
// body box, the attack and thrown-object tests, the held weapon. It also runs the big-head
// effect.
//
//   FighterSkeleton::Env env{resources, &textureCache, &hub};
//   auto spine = FighterSkeleton::create("ZORBO", {}, env);   // null for an empty id
//   parent->insert(spine->group);
//   spine->changeAnim("Punch-Light", onComplete, onEvent, false);
//   each frame: spine->updateAnim(); move spine->group; spine->InitWeaponUpdate();
//
// Coordinates are the skeleton group's (y down). The skeleton is drawn facing left; mirrored
// (setFlipX(true)) it faces right.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/node.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "spine-data/Code/character_rules.h"

namespace engine::display {
class TextureCache;
}
namespace engine::skeleton {
class SkeletonDrawable;
}
class FW_Globals;

namespace spineAnims {

struct AnimOptions {
  std::string animation = "Idle";
  bool loop = true;
  float delay = 0;
};

// The animation core: a skeleton and its animation state, played on track 0.
class Anim {
 public:
  Anim(std::shared_ptr<const engine::skeleton::SkeletonData> data,
       std::shared_ptr<const engine::skeleton::AnimationStateData> mixes, const FW_Globals* hub);
  virtual ~Anim() = default;

  std::shared_ptr<engine::display::Group> group;

  void setAnimation(const AnimOptions& options);
  void addAnimation(const AnimOptions& options);
  // One step of (1/30) x speed x the hub's timeScale seconds: advance, apply, world transform.
  void update(double speed = 1);
  void setFlipX(bool flip);
  bool getFlipX() const;

  engine::skeleton::Skeleton& skeleton() { return *skeleton_; }
  const engine::skeleton::Skeleton& skeleton() const { return *skeleton_; }
  engine::skeleton::AnimationState& state() { return state_; }
  const engine::skeleton::AnimationState& state() const { return state_; }

 protected:
  const FW_Globals* hub_;
  std::shared_ptr<engine::skeleton::Skeleton> skeleton_;
  engine::skeleton::AnimationState state_;
  std::shared_ptr<engine::skeleton::SkeletonDrawable> drawable_;
};

}  // namespace spineAnims

struct FighterSkeletonOptions {
  bool isTrue = false;  // the menu showcase's simple skeleton
};

struct PartPosition {
  double x = 0, y = 0;
};

struct HeadPosition {
  double headX = 0, headY = 0;
};

struct CollisionBody {
  double x = 0, y = 0, width = 0, height = 0;  // centre and size, in the layer's coordinates
  std::shared_ptr<engine::display::Group> layer;
};

struct SkipParts {
  bool LEFT_HAND = false, RIGHT_HAND = false, LEFT_FOOT = false, RIGHT_FOOT = false, HEAD = false;
};

struct CollisionResult {
  bool hit = false;
  double x = 0, y = 0;
  bool headHit = false;
};

// What the thrown-object test reads of a thrown object.
struct ThrownObjectProbe {
  std::optional<engine::display::Bounds> bounds;  // in the fighters' layer; absent once removed
  bool isHitted = false;
  bool isIgnore = false;
  std::string specialMoveOwner;
  int indexInArray = 0;
  double y = 0;
};

struct WeaponCollisionResult {
  bool hit = false;
  double x = 0, y = 0;
  bool headHit = false;
  int weaponIndexInArray = 0;
};

struct WeaponDetail {
  double x = 0, y = 0, rotation = 0;
};

class FighterSkeleton : public spineAnims::Anim {
 public:
  struct Env {
    std::filesystem::path resources;
    engine::display::TextureCache* textures = nullptr;  // null: geometry only, nothing drawn
    const FW_Globals* hub = nullptr;                   // null: animSpeed 1, timeScale 1, no big head
  };
  using CompleteFn = std::function<void(const std::string& animation)>;
  using EventFn = std::function<void(int track, const engine::skeleton::Event& event)>;

  // Null for an empty id. An id without a body-part entry, or a skeleton file that cannot be
  // read, is a fault of the installation: logged, and null.
  static std::unique_ptr<FighterSkeleton> create(const std::string& id, FighterSkeletonOptions options, const Env& env);

  void changeAnim(const std::string& state, CompleteFn onComplete = {}, EventFn onEvent = {},
                  std::optional<bool> chainOff = std::nullopt);
  void updateAnim();
  void SetReInit() { reInit_ = true; }
  // True when the parts are found; false while the left hand is not visible; nothing in
  // showcase mode.
  std::optional<bool> init();
  HeadPosition SetSkin(const std::string& skinName);

  PartPosition getHeadPosition() const;
  PartPosition getBodyPosition() const;
  PartPosition getLeftHandPosition() const;
  PartPosition getRightHandPosition() const;
  PartPosition getLeftFootPosition() const;
  PartPosition getRightFootPosition() const;
  // The "root_body" bone's position: the move's own travel (the figure does not hang from
  // it), which the fighter adds to its place.
  double getxOffset() const;
  double getyOffset() const;

  double move_x(std::optional<bool> isAir = std::nullopt);
  void move_x_ended();

  void UseAttachment(const std::string& name, const std::string& slot = "l_weapon");
  void InitWeaponUpdate();
  WeaponDetail GetWeaponDetail() const;

  CollisionBody getCollisionBody(double offsetX, double offsetY, std::shared_ptr<engine::display::Group> layer,
                                 bool isSpecial = false, const std::string& attackerId = "") const;
  CollisionResult collision(const CollisionBody& box, int facing, const SkipParts& skipParts = {},
                            bool ignoreX = false, bool ignoreY = false) const;
  WeaponCollisionResult weaponCollision(const ThrownObjectProbe& object) const;

  // false: set the head's size at once from the hub; absent: grow or shrink towards it.
  void SetBigger(std::optional<bool> flag = std::nullopt);
  void clean();

  // Read-outs for the owner and tests.
  const std::string& characterId() const { return id_; }
  const character_rules::BodyPartNames& bodyPartNames() const { return names_; }
  bool partsFound() const { return !leftHand_.expired(); }
  int bigHeadMode() const { return headMode_; }
  const std::string& bigHeadStep() const { return headStep_; }
  double headScale() const;
  const std::optional<std::string>& pendingWeapon() const { return pending_; }
  bool hasWeaponPicture() const { return !weapon_.expired(); }

 private:
  FighterSkeleton(std::string id, FighterSkeletonOptions options, character_rules::BodyPartNames names,
                  std::shared_ptr<const engine::skeleton::SkeletonData> data,
                  std::shared_ptr<const engine::skeleton::AnimationStateData> mixes, const FW_Globals* hub);

  using Ref = engine::skeleton::PictureRef;
  PartPosition positionOf(const Ref& ref) const;
  std::optional<engine::display::Bounds> layerBounds(const Ref& ref) const;
  Ref findPictureNamed(const std::string& name) const;
  void headStep();
  bool bigHeadOn() const;

  std::string id_;
  FighterSkeletonOptions options_;
  character_rules::BodyPartNames names_;
  Ref head_, leftHand_, rightHand_, body_, leftFoot_, rightFoot_, weapon_;
  engine::skeleton::Bone* headBone_ = nullptr;
  engine::skeleton::Bone* rootBone_ = nullptr;
  std::optional<std::string> pending_;
  bool reInit_ = false;
  CompleteFn onComplete_;
  EventFn onEvent_;
  std::optional<double> strideX_;
  std::string strideSide_;
  int headMode_ = 0;
  std::string headStep_;  // empty: idle
  int headDelay_ = 0, headCounter_ = 0;
  std::optional<double> headS_;  // the effect's scale in double precision while it runs
  bool cleaned_ = false;
};
