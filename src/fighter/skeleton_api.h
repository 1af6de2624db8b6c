#pragma once
// The skeleton wrapper as the fighter uses it: a narrow interface over `FighterSkeleton`,
// so the fighter can run on the real wrapper or on a scripted stand-in in tests.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fighter/neighbours.h"
#include "spine-data/Code/character_rules.h"

namespace fighter {

struct CollisionBox {
  double x = 0, y = 0;  // centre
  double width = 0, height = 0;
};

struct CollisionAnswer {
  bool hit = false;
  double x = 0, y = 0;
  bool headHit = false;
  int weaponIndexInArray = 0;
};

struct WeaponDetail {
  double x = 0, y = 0, rotation = 0;
};

// A thrown object of the other side (`ThrownObject`) as the hit tests read it.
struct ThrownObject {
  double left = 0, top = 0, right = 0, bottom = 0;  // screen bounds in the fight layer
  double y = 0;
  std::string specialMoveOwner;
  std::string uniqueMove;
  bool fullDamage = true;
  bool lowHit = false;
  bool moveBack = false;
  bool isIgnore = false;
  bool isHitted = false;
  int indexWeapon = 0;
  int indexInArray = 0;
};

struct SkeletonEvent {
  std::string name;
  std::string stringValue;
  int intValue = 0;
};

using CompletionHandler = std::function<void(const std::string& animation)>;
using EventHandler = std::function<void(const SkeletonEvent& event)>;

class FighterSkeletonApi {
 public:
  virtual ~FighterSkeletonApi() = default;
  virtual GroupPtr group() const = 0;
  virtual void setFlipX(bool flip) = 0;
  virtual bool getFlipX() const = 0;
  virtual void changeAnim(const std::string& state, CompletionHandler onComplete, EventHandler onEvent,
                          bool chainOff) = 0;
  virtual void updateAnim() = 0;
  virtual void SetReInit() = 0;
  // true: parts found; false: ask again next frame; nullopt: showcase (never ask again).
  virtual std::optional<bool> init() = 0;
  virtual Point SetSkin(const std::string& skinName) = 0;
  virtual Point getHeadPosition() const = 0;
  virtual Point getBodyPosition() const = 0;
  virtual Point getLeftHandPosition() const = 0;
  virtual Point getRightHandPosition() const = 0;
  virtual Point getLeftFootPosition() const = 0;
  virtual Point getRightFootPosition() const = 0;
  virtual double getxOffset() const = 0;
  virtual double getyOffset() const = 0;
  virtual double move_x(bool isAir) = 0;
  virtual void move_x_ended() = 0;
  virtual void UseAttachment(const std::string& name, const std::string& slot) = 0;
  virtual void InitWeaponUpdate() = 0;
  virtual WeaponDetail GetWeaponDetail() const = 0;
  virtual CollisionBox getCollisionBody(double offsetX, double offsetY) const = 0;
  virtual CollisionAnswer collision(const CollisionBox& box, int facing, const character_rules::SkipBodyPart& skip,
                                    bool ignoreX, bool ignoreY) const = 0;
  virtual CollisionAnswer weaponCollision(const ThrownObject& object) const = 0;
  // nullopt: follow the hub's big-head mode with the effect; false: set it at once.
  virtual void SetBigger(std::optional<bool> flag) = 0;
  virtual void clean() = 0;
};

// Builds the wrapper for a character (showcase: the simplified skeleton); null when the
// character cannot be built.
using SkeletonFactory =
    std::function<std::unique_ptr<FighterSkeletonApi>(const std::string& id, bool showcase)>;

inline const std::string kWeaponSlot = "l_weapon";

}  // namespace fighter
