#pragma once
// The thrown-object manager `throwing_weapon`: everything one fighter has thrown that is
// still on screen. Held weapons let go by a Punch; the projectiles of seven special moves
// (fireball, hat, egg, envelope, the group fighter's kids, the falling safe and gift box)
// and of three unique moves (a rain of pixel boxes, a punch-gun glove, a sled). It makes
// each object from a ThrowRequest, moves every object once per frame, answers the hit
// tests, reacts when one has struck and removes the finished and the off-screen ones.
//
// Calling order, per frame and per side: the frame's Create calls, then Update; after both
// sides, the hit tests read GetTotalWeaponInScreen and GetWeapon, and the fight calls
// HitTarget for each registered hit. Places (`indexInArray`, 1-based) stay valid until the
// next Update, whose Remove renumbers them.
//
// Each object is a fighter::ThrownObject, the record the fighter's hit test reads and marks
// (`isIgnore`, `isHitted`): one field for both sides. Its bounds and y are refreshed from its
// picture after each Update (and at creation), in the coordinates of the layer that holds it.
//
// Ownership: the manager starts its fades and the hat's returns through its own owner scope
// under a tag of its own, and every callback it hands out (fades, returns, a kid's landing)
// is also bound to its object's Lifetime, so nothing fires on a removed object and clean()
// stops only this manager's work. clean() removes every object without running a hat's
// return callback, and the manager makes nothing afterwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "effects/crewline_kids.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "fighter/skeleton_api.h"

namespace effects {

class FallingSpecialObject;

// The first argument of Create: a held weapon's stage place and rotation, or a special
// item's name with its reference point and the animation event's number.
struct ThrowRequest {
  double x = 0, y = 0;
  double rotation = 0;           // held weapons
  std::string specialItemName;   // special objects
  int intValue = 0;              // 1: the full-damage item of a special move
  bool isCharDisplay = false;    // the menu showcase's safe and gift box land on its own line
  int delayToAppear = 0;         // rain boxes: frames to wait
  std::optional<int> indexInGroup;  // rain boxes: 1-based place in the rain
};

inline constexpr int THROW_STATE_GONE = 0;
inline constexpr int THROW_STATE_FLYING = 1;
inline constexpr int THROW_STATE_KNOCKED = 2;
inline constexpr int THROW_STATE_WAITING = 3;
inline constexpr int THROW_STATE_LAUNCH = 4;
inline constexpr int THROW_STATE_FALLING = 5;

// Two choices of the manager's behaviour, each with its reason.
namespace choices {
// A special-move object bounces off only where its item says so (the glove); the others,
// the egg among them, vanish where they strike.
inline constexpr bool kSpecialObjectsBounce = false;
// RemoveAll (every match start) runs the return callback of a hat still out at once, so
// VOLKARD starts the next match with his hat on.
inline constexpr bool kRemoveAllReturnsHat = true;
}  // namespace choices

// Item names the manager makes besides the special-move names.
inline constexpr const char* kPixelDrops = "Variation-PixelDrops";
inline constexpr const char* kPixelDropsRain = "Variation-PixelDropsRain";
inline constexpr const char* kPunchGun = "Variation-Punch-Gun";
inline constexpr const char* kSled = "Variation-Santa";

// What an object is, fixed at creation; its reactions follow from it.
enum class ThrownKind { Weapon, Fireball, Hat, Egg, Envelope, Kid, Safe, GiftBox, LaunchBox, RainBox, Glove, Sled };

// One thrown object. The inherited fields are those the fighter's hit test reads:
// `specialMoveOwner`, `uniqueMove`, `fullDamage`, `lowHit`, `moveBack`, `isIgnore`,
// `isHitted`, `indexWeapon`, `indexInArray`, `y` and the bounds.
struct ThrownObject : fighter::ThrownObject {
  engine::display::NodePtr view;  // a picture, a sprite or a falling group, in `layer`
  ThrownKind kind = ThrownKind::Weapon;
  std::string name;
  int animationState = THROW_STATE_FLYING;
  double moveX = 0, moveY = 0, moveR = 0;
  int direction = 0;
  bool isBounce = false;
  bool rotationAfterBounceOnly = false;
  bool isThroughOpponent = false;
  bool isSprite = false;
  bool isSpecialObject = false;
  double backX = 0;
  std::function<void()> onWeaponBack;
  std::string owner;
  int indexPlayer = 0;
  std::weak_ptr<engine::display::Group> layer;
  bool toRemove = false;
  int delayCount = 0, delayToAppear = 0;
  int indexInGroup = 0;
  std::shared_ptr<FallingSpecialObject> special;  // the safe or the gift box: also `view`
  engine::Lifetime life;  // ends when the object leaves the list

  double x() const { return view ? view->x : 0; }
  double viewY() const { return view ? view->y : 0; }
  double rotation() const { return view ? view->rotation : 0; }
};

class throwing_weapon {
 public:
  explicit throwing_weapon(const FW_UIContext& ui);
  ~throwing_weapon();
  throwing_weapon(const throwing_weapon&) = delete;
  throwing_weapon& operator=(const throwing_weapon&) = delete;

  // Appends one object to the list and inserts it into `layer`. ownerId: the thrower's
  // character id; slot: its weapon slot (0 for special objects); side 1 or 2; facing the
  // thrower's; special false for a held weapon, true for an item named by the request.
  // An unknown item, a slot without a picture, a bad facing or a cleaned manager: one log
  // line and nothing made.
  void Create(const ThrowRequest& request, const std::string& ownerId, int slot, int side, int facing,
              const std::shared_ptr<engine::display::Group>& layer, bool special,
              std::function<void()> onWeaponBack = {});
  // One frame of every object, the removals, then the rains queued this frame.
  void Update();
  // The object at a 1-based place has struck. A place outside the list: one log line.
  void HitTarget(int index);
  // The object at a 1-based place, or null (one log line).
  ThrownObject* GetWeapon(int index);
  int GetTotalWeaponInScreen() const { return static_cast<int>(weapon.size()); }
  // Removes every object marked `toRemove`, renumbering those after it.
  void Remove();
  // Removes every object; a hat still out runs its return callback at once, so its
  // thrower starts the next match with it.
  void RemoveAll();
  // The owner's tear-down: cancels this manager's fades and returns, removes every object
  // without callbacks. The manager makes nothing afterwards.
  void clean();

  bool isCleaned() const { return !scope_.alive(); }
  const std::string& tag() const { return tag_; }
  const crewline_kids::MemberBag& kidsBag() const { return kids_; }

  // The list, in creation order.
  std::vector<std::unique_ptr<ThrownObject>> weapon;

  // The box of a view in its layer's coordinates; refreshed into each object by Update.
  static void refreshBounds(ThrownObject& o);

 private:
  struct QueuedRain {
    double x = 0, y = 0;
    int count = 0;
    std::string owner;
    int indexWeapon = 0, indexPlayer = 0, direction = 0;
    std::weak_ptr<engine::display::Group> layer;
  };
  std::unique_ptr<ThrownObject> makeHeldWeapon(const ThrowRequest& request, const std::string& ownerId, int slot,
                                               int facing);
  std::unique_ptr<ThrownObject> makeSpecial(const ThrowRequest& request, const std::string& ownerId, int facing);
  void step(ThrownObject& o);
  void startReturn(ThrownObject& o, double speed);
  void fadeOut(ThrownObject& o, int64_t delayMs, int64_t timeMs);
  // A transition of one object under this manager's tag; `done` runs at its end only while
  // the object is still in the list.
  engine::tween::Params objectTween(ThrownObject& o, std::function<void()> done) const;
  void play(const char* path) const;

  FW_UIContext ui_;
  engine::TaggedLog log_;
  std::string tag_;
  crewline_kids::MemberBag kids_;
  std::vector<QueuedRain> rains_;
  bool refusedAfterClean_ = false;
  engine::OwnerScope scope_;  // last, so it closes before the members its callbacks reach
};

}  // namespace effects
