/*
 * Drives a fighter's animation callbacks and hit tests from a frame counter and a small table.
 * changeAnim() resolves a state through character_rules, play() loads its script, and the
 * followers wait in queue_. updateAnim() moves time_ on, fires the events it passed, then starts
 * the next queued animation and reports the completion. limb() reads the same time_ and script, so
 * collision() finds the striking hand or foot forward only around a "hit" event. Positions are
 * relative to the group with y growing downwards; the two collision tests add the group's own
 * place.
 */
#pragma once
// A scripted skeleton: plays each state as an animation of a fixed number of frames with
// its events at fixed frames, and answers the fight's geometry from a simple humanoid
// (feet on the ground line, head 300 up, the striking limb reaching forward at "hit").
// It stands in for the real wrapper in the fighter's tests and the headless duel.
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "fighter/skeleton_api.h"

namespace fightertest {

using fighter::CollisionAnswer;
using fighter::CollisionBox;
using fighter::Point;

// The frame counts from 0 at the start of the animation; the value is passed on unchanged to the
// event handler.
struct ScriptEvent {
  int frame = 0;
  std::string name;
  int value = 0;
};

struct AnimScript {
  int frames = 12;
  std::vector<ScriptEvent> events;
  enum class Limb { None, LeftHand, RightFoot } limb = Limb::None;
  double reach = 0;     // how far forward the limb is at a "hit"
  // Height of the limb at a "hit", relative to the ground line; negative is up.
  double strikeY = -150;
};

// The first matching test wins, so exact names and longer prefixes have to stay above the general
// ones: "Damage-Grapple1" gets its 24 frames and "ground" event only because it is tested before
// the plain "Damage" prefix. An unknown name gets 12 frames without events.
inline AnimScript scriptFor(const std::string& s) {
  using L = AnimScript::Limb;
  auto attack = [](int frames, int hitAt, L limb, double reach, double y, int value = 0) {
    AnimScript a;
    a.frames = frames;
    a.events = {{hitAt, "hit", value}};
    a.limb = limb;
    a.reach = reach;
    a.strikeY = y;
    return a;
  };
  if (s == "Idle" || s == "Duck" || s == "Block" || s == "Block-Duck" || s == "Win-Idle" || s == "Lose-Idle")
    return {30, {}};
  if (s == "Run" || s == "Walk-Backwards" || s == "Walk") return {16, {}};
  if (s.rfind("Jump-Start", 0) == 0) return {3, {}};
  if (s == "Jump" || s == "Jump-Flip" || s == "Jump-Flip-Backwards") return {40, {}};
  if (s == "Jump-End") return {4, {}};
  if (s == "Punch-Light" || s == "Punch-High" || s == "Punch-Low" || s == "Punch-Run" || s == "Duck-Punch")
    return attack(12, 5, L::LeftHand, 125, -150);
  if (s == "Kick-Light" || s == "Kick-High" || s == "Kick-Low" || s == "Duck-Kick")
    return attack(12, 5, L::RightFoot, 135, -100);
  if (s == "Punch-Heavy" || s == "Duck-Punch-Heavy") return attack(18, 9, L::LeftHand, 130, -150);
  if (s == "Kick-Heavy" || s == "Duck-Kick-Heavy") return attack(18, 9, L::RightFoot, 140, -100);
  if (s == "Punch-Air") return attack(10, 4, L::LeftHand, 125, -150);
  if (s == "Kick-Air") return attack(10, 4, L::RightFoot, 135, -100);
  if (s == "Punch-Power" || s == "Kick-Power" || s == "Duck-Punch-Power" || s == "Duck-Kick-Power") return {20, {}};
  // Three hits at frames 6, 14 and 22, told apart by their values 1, 2 and 3. They share one limb
  // and reach, and limb() looks at each "hit" in turn, so the hand goes forward three times.
  if (s == "Combo-Punch" || s == "Combo-Karate") {
    AnimScript a = attack(30, 6, L::LeftHand, 125, -150, 1);
    a.events.push_back({14, "hit", 2});
    a.events.push_back({22, "hit", 3});
    return a;
  }
  if (s == "Grapple1" || s == "Grapple2") return attack(20, 8, L::LeftHand, 110, -150);
  if (s == "Variation-triple-kick-part1" || s == "Variation-Somersault") return attack(14, 6, L::RightFoot, 135, -100);
  if (s == "Damage-Grapple1" || s == "Damage-Grapple2") return {24, {{16, "ground", 0}}};
  if (s == "Throw") return {12, {{5, "throw", 0}}};
  if (s == "Swing") return attack(14, 6, L::LeftHand, 140, -150);
  // With a reach of 0 the "hit" at frame 20 brings the hand to the body's centre line, not out
  // towards the opponent.
  if (s == "Special-Attack") return attack(40, 20, L::LeftHand, 0, -150);
  if (s == "Dizzy") return {24, {}};
  if (s == "Win" || s == "Lose") return {15, {}};
  if (s == "Lying-Back" || s == "Lying-Front") return {10, {}};
  if (s.rfind("Standup", 0) == 0) return {10, {}};
  if (s.rfind("Damage-H", 0) == 0 || s == "KO" || s == "Damage-Air-Land" || s == "Damage-Combo-3" ||
      s == "Damage-JexO" || s == "Damage-Hollis" || s == "Damage-Tamsin")
    return {20, {}};
  if (s.rfind("Damage", 0) == 0 || s.rfind("Duck-Damage", 0) == 0) return {10, {}};
  return {12, {}};
}

class ScriptedSkeleton final : public fighter::FighterSkeletonApi {
 public:
  static constexpr double kHeadY = -300, kHeadSize = 80;
  static constexpr double kPartSize = 30;
  static constexpr double kStride = 8;

  // The hub is not owned and may be null: time then runs at one frame per update and heads have
  // their normal size.
  explicit ScriptedSkeleton(const FW_Globals* hub) : hub_(hub), group_(engine::display::Group::create()) {
    group_->x = 60;
    group_->y = 385;
    play("Idle", true);
  }

  fighter::GroupPtr group() const override { return group_; }
  void setFlipX(bool flip) override { flip_ = flip; }
  bool getFlipX() const override { return flip_; }

  // A null handler leaves the earlier one in place, so callbacks carry over from state to state
  // until they are replaced.
  void changeAnim(const std::string& state, fighter::CompletionHandler onComplete, fighter::EventHandler onEvent,
                  bool chainOff) override {
    if (onComplete) onComplete_ = std::move(onComplete);
    if (onEvent) onEvent_ = std::move(onEvent);
    auto rule = character_rules::get_constraints(state);
    play(rule.anim, rule.isLoop);
    queue_.clear();
    if (!chainOff) {
      // Lines up the whole chain of followers now. The guard ends it after 15 entries, since rules
      // that name each other in a circle would never run out.
      auto next = rule.nextAnim;
      int guard = 0;
      while (next && ++guard < 16) {
        auto r = character_rules::get_constraints(*next);
        queue_.push_back({r.anim, r.isLoop});
        next = r.nextAnim;
      }
    }
    ++changes;
  }

  void updateAnim() override {
    const double speed = hub_ ? hub_->animSpeed * hub_->timeScale : 1;
    const double before = time_;
    time_ += speed;  // in frames
    const AnimScript& sc = script_;
    for (const auto& e : sc.events) {
      // The step covers the frames from before up to, but not including, time_: at speed 1 an
      // event at frame 5 fires in the update from 5 to 6. time_ is already 6 when the handler
      // runs, which is why limb() has to keep the limb forward for two frames.
      const double t = e.frame;
      const bool first = before == 0 && t == 0;
      if (first || (t > before - 1e-9 && t <= time_ - 1e-9) || (t >= before && t < time_)) {
        if (onEvent_) onEvent_(fighter::SkeletonEvent{e.name, e.name, e.value});
      }
    }
    if (time_ >= sc.frames - 1e-9) {
      if (loop_) {
        // Subtracting the length instead of zeroing keeps the overshoot: at speed 1.5 a 16-frame
        // walk goes from 15 to 16.5 and starts the next lap at 0.5. A loop reports completion on
        // every lap.
        time_ -= sc.frames;
        if (onComplete_) onComplete_(anim_);
      } else if (!completed_) {
        // A finished animation without a follower keeps running past its end; the flag makes it
        // report only once.
        completed_ = true;
        // The name is copied because play() overwrites anim_. The follower starts before the
        // handler is called, so a handler that calls changeAnim() has the last word over the
        // queue.
        const std::string done = anim_;
        if (!queue_.empty()) {
          auto n = queue_.front();
          queue_.pop_front();
          play(n.first, n.second);
        }
        if (onComplete_) onComplete_(done);
      }
    }
    if (reinit_) {
      reinit_ = false;
      init();
    }
  }

  void SetReInit() override { reinit_ = true; }
  std::optional<bool> init() override { return true; }
  // Only raises the flag; the next updateAnim() clears it after events and completion have been
  // dealt with.
  Point SetSkin(const std::string& skin) override {
    skin_ = skin;
    reinit_ = true;
    return getHeadPosition();
  }
  Point getHeadPosition() const override { return {0, kHeadY}; }
  Point getBodyPosition() const override { return {0, -180}; }
  Point getLeftHandPosition() const override { return limb(AnimScript::Limb::LeftHand, {-40, -200}); }
  Point getRightHandPosition() const override { return mirror({40, -200}); }
  Point getLeftFootPosition() const override { return mirror({-20, 0}); }
  Point getRightFootPosition() const override { return limb(AnimScript::Limb::RightFoot, {20, -2}); }
  double getxOffset() const override { return rootX; }
  double getyOffset() const override { return rootY; }

  // Gives the distance for one frame without a direction. Air comes first, then the override,
  // which also applies to states that don't walk. At speed 1, a full 16-frame walk asked once per
  // frame gives 0 at frames 0 and 8, so a lap covers 14 * 8 = 112.
  double move_x(bool isAir) override {
    if (isAir) return 30;
    if (strideOverride) return *strideOverride;
    const bool walking = anim_ == "Run" || anim_ == "Walk-Backwards" || anim_ == "Walk";
    if (!walking) return 0;
    // The planted foot changes every half cycle: that frame and the first after a reset give 0.
    const int frame = static_cast<int>(time_);
    const bool footChange = frame % 8 == 0;
    if (!strideRef_ || footChange) {
      strideRef_ = true;
      return 0;
    }
    return kStride;
  }
  void move_x_ended() override { strideRef_ = false; }

  // The slot is recorded at once, but the weapon counts as held only after InitWeaponUpdate(). A
  // second name given before that replaces the first.
  void UseAttachment(const std::string& name, const std::string& slot) override {
    slots[slot] = name;
    if (!name.empty()) pendingWeapon_ = name;
  }
  void InitWeaponUpdate() override {
    if (pendingWeapon_) {
      weapon_ = *pendingWeapon_;
      pendingWeapon_.reset();
    }
  }
  // Follows the left hand, so the weapon swings forward with a left-hand strike. With nothing held
  // the detail is a default one.
  fighter::WeaponDetail GetWeaponDetail() const override {
    if (weapon_.empty()) return {};
    const Point p = getLeftHandPosition();
    return {p.x, p.y, 0};
  }

  // The box reaches from the ground to the top of the head: height 0 - (-300 - 40) = 340, centred
  // at y = -170 before the offset, and 80 wide.
  CollisionBox getCollisionBody(double ox, double oy) const override {
    CollisionBox b;
    b.x = getBodyPosition().x + ox;
    b.width = kHeadSize;
    const double lowFoot = 0;
    b.height = lowFoot - (kHeadY - kHeadSize / 2);
    b.y = lowFoot - b.height / 2 + oy;
    return b;
  }

  // Tests this skeleton's own hands, feet and head against the box of someone else. The box is
  // widened by 50, so a width of 80 reaches 65 to each side of its centre; in big-head mode it is
  // scaled instead.
  CollisionAnswer collision(const CollisionBox& box, int facing, const character_rules::SkipBodyPart& skip,
                            bool ignoreX, bool ignoreY) const override {
    const bool big = hub_ && hub_->isBigHead;
    const double w = box.width * (big ? FW_Constants::BIG_HEAD_SCALE : 1) + (big ? 0 : 50);
    const double left = box.x - w / 2, right = box.x + w / 2;
    const double top = box.y - box.height / 2, bottom = box.y + box.height / 2;
    CollisionAnswer a;
    // Fills in the answer as a side effect. The chain below stops at the first part that touches,
    // in the order left hand, right hand, left foot, right foot, head, so that part sets the
    // contact point. Each part is a 30-wide square, and touching edges count.
    auto test = [&](Point p) {
      const double px = p.x + group_->x, py = p.y + group_->y;
      const bool ox = ignoreX || (px + kPartSize / 2 >= left && px - kPartSize / 2 <= right);
      const bool oy = ignoreY || (py + kPartSize / 2 >= top && py - kPartSize / 2 <= bottom);
      if (!ox || !oy) return false;
      a.hit = true;
      a.x = px;
      a.y = py;
      return true;
    };
    (!skip.LEFT_HAND.value_or(false) && test(getLeftHandPosition())) ||
        (!skip.RIGHT_HAND.value_or(false) && test(getRightHandPosition())) ||
        (!skip.LEFT_FOOT.value_or(false) && test(getLeftFootPosition())) ||
        (!skip.RIGHT_FOOT.value_or(false) && test(getRightFootPosition())) ||
        (!skip.HEAD.value_or(false) && test(getHeadPosition()));
    if (!a.hit) return a;
    // Moves a point inside the box back to the edge on the striker's side: facing right with the
    // left edge at 135, a hand at 150 gives a contact at 135.
    if (facing == FW_Constants::IS_FACING_RIGHT && a.x > left) a.x = left;
    if (facing == FW_Constants::IS_FACING_LEFT && a.x < right) a.x = right;
    // On an ignored axis the part may be far from the box, so the box's centre stands in for it.
    if (ignoreX) a.x = box.x;
    if (ignoreY) a.y = box.y;
    // For a box centred at -170 the limit is -210: a punch at -150 is a body hit, a head at -300 a
    // head hit. With ignoreY it is false.
    a.headHit = a.y <= box.y - 40;
    return a;
  }

  // An object that has already struck, or is to be ignored, passes through. The body is tried
  // before the head, as squares of 120 and 80 around their points. The contact takes x from the
  // part but y from the object, and the index tells the caller which object it was.
  CollisionAnswer weaponCollision(const fighter::ThrownObject& o) const override {
    CollisionAnswer a;
    if (o.isHitted || o.isIgnore) return a;
    for (Point p : {getBodyPosition(), getHeadPosition()}) {
      const double px = p.x + group_->x, py = p.y + group_->y;
      const double half = p.y == kHeadY ? kHeadSize / 2 : 60;
      if (o.right >= px - half && o.left <= px + half && o.bottom >= py - half && o.top <= py + half) {
        a.hit = true;
        a.x = px;
        a.y = o.y;
        a.weaponIndexInArray = o.indexInArray;
        return a;
      }
    }
    return a;
  }

  void SetBigger(std::optional<bool>) override {}
  void clean() override {
    cleaned = true;
    group_->removeSelf();
  }

  const std::string& currentAnimation() const { return anim_; }
  std::map<std::string, std::string> slots;
  // Test hooks: the root bone's offsets, and events added to a state's script.
  double rootX = FW_Constants::SPINE_CENTER_POSITION;
  double rootY = FW_Constants::SPINE_CENTER_Y_POSITION;
  // Keyed by animation name and read only when play() starts one, so events added while it runs
  // count from its next start.
  std::map<std::string, std::vector<ScriptEvent>> extraEvents;
  std::optional<double> strideOverride;
  // Counts changeAnim() calls; followers started from the queue are not included.
  int changes = 0;
  bool cleaned = false;

 private:
  // Resets the clock and the completion flag but leaves the queue and the handlers alone, so
  // updateAnim() can use it to step along a chain.
  void play(const std::string& anim, bool loop) {
    anim_ = anim;
    loop_ = loop;
    time_ = 0;
    completed_ = false;
    script_ = scriptFor(anim);
    auto extra = extraEvents.find(anim);
    if (extra != extraEvents.end())
      script_.events.insert(script_.events.end(), extra->second.begin(), extra->second.end());
  }
  // Points are written for a fighter looking towards negative x. With flip_ set, as it is at the
  // start, a reach of 125 goes from -125 to +125.
  Point mirror(Point p) const { return {flip_ ? -p.x : p.x, p.y}; }
  // The striking limb is forward for the hit frame and the one after.
  Point limb(AnimScript::Limb which, Point rest) const {
    if (script_.limb == which) {
      for (const auto& e : script_.events)
        if (e.name == "hit" && time_ >= e.frame && time_ < e.frame + 2) return mirror({-script_.reach, script_.strikeY});
    }
    return mirror(rest);
  }

  const FW_Globals* hub_;
  fighter::GroupPtr group_;
  bool flip_ = true;
  std::string anim_;
  bool loop_ = true;
  double time_ = 0;
  bool completed_ = false;
  AnimScript script_;
  std::deque<std::pair<std::string, bool>> queue_;
  fighter::CompletionHandler onComplete_;
  fighter::EventHandler onEvent_;
  bool reinit_ = false;
  // False until a walk has taken its first step. move_x_ended() clears it, so the next walk begins
  // with a step of 0.
  bool strideRef_ = false;
  std::optional<std::string> pendingWeapon_;
  std::string weapon_;
  std::string skin_;
};

}  // namespace fightertest
