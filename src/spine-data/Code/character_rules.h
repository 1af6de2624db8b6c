#pragma once
// The fighter's state vocabulary and what each state means: the move-rule table keyed by
// state (= animation) name, the body-part attachments the hit tests use, whether a guard
// stops an attack, and which reaction a hit gives.
//
// C++ forms: a rule row is a `StateRule` with optional fields (absent = the key is absent);
// `get_constraints` returns a new `StateConstraints` by value; hit-spark lists are shared
// with the row through shared_ptr<const ...>. The body-part list is nested per character
// and, for a character with skins, per skin, because a skin name may equal a character id.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace character_rules {

// One hit-spark placement, for a fighter facing right (mirrored when facing left).
struct HitSpark {
  double x = 0;
  double y = 0;
  std::optional<double> rotation;  // degrees
  std::optional<double> yScale;
  int delay = 0;  // milliseconds before the spark shows
};
using HitSparkList = std::vector<HitSpark>;

// Attacker body parts an attack's hit test leaves out (a key set to true). HEAD unset
// means the hit test's own default (head left out) holds.
struct SkipBodyPart {
  std::optional<bool> HEAD, LEFT_HAND, RIGHT_HAND, LEFT_FOOT, RIGHT_FOOT;
  bool empty() const { return !HEAD && !LEFT_HAND && !RIGHT_HAND && !LEFT_FOOT && !RIGHT_FOOT; }
};

// One row of the rule table; an absent key takes its default in get_constraints.
struct StateRule {
  std::string ANIM;
  bool LOOP = false;
  bool ATTACK = false;
  bool BLOCK = false;
  bool HURT = false;
  std::optional<std::string> NEXT;
  bool DUCK = false;
  bool AIR = false;
  double HURTRECOIL = 0;
  bool HITGROUND = false;
  double YRECOIL = 0;
  std::shared_ptr<const HitSparkList> HITPROPERTY;
  bool HOLDPOWER = false;
  std::optional<bool> HEAVY_EFFECT;
  SkipBodyPart SKIP_BODY_PART;
  bool IGNORE_SPINE_X_POSITION_UPDATE = false;
  bool SPINE_Y_POSITION_UPDATE = false;
  bool IS_USING_FREEZE = false;
  std::optional<std::string> AFTER_HIT_ANIMATION;
  std::optional<double> COLLISION_BASED_ON_DISTANCE;
  std::optional<double> COLLISION_BASED_ON_DISTANCE_Y;
  std::optional<bool> SKIP_CHANGE_SKIN;
  std::optional<int> MULTIPLE_ATTACK;
  bool MULTIPLE_HURT = false;
};

using RuleTable = std::map<std::string, StateRule, std::less<>>;  // looked up by views, no copy

// The flags of one state, built fresh from its row by get_constraints.
struct StateConstraints {
  std::string anim;
  bool isLoop = false;
  bool isAttack = false;
  bool isDefense = false;
  bool isHurt = false;
  bool isAir = false;
  std::optional<std::string> nextAnim;
  bool isCrouched = false;
  double isHurtRecoil = 0;
  bool isHitGround = false;
  double yRecoil = 0;
  std::shared_ptr<const HitSparkList> hitAnimationProperty;  // null: none
  bool isHoldPower = false;
  bool ignoreAnimationPosition_X_Update = false;
  bool animationPosition_Y_Update = false;
  SkipBodyPart skipBodyPart;
  bool isFreezeHit = false;
  std::optional<std::string> afterHitAnimation;
  std::optional<double> collisionBasedOnDistance;
  std::optional<double> collisionBasedOnDistanceY;
  bool isMultipleHurt = false;
  std::optional<bool> heavy_effect;         // present only when the row has HEAVY_EFFECT
  std::optional<bool> isSkipSkin;           // present only when the row has SKIP_CHANGE_SKIN
  std::optional<int> totalAttackInAnimation;  // present only when the row has MULTIPLE_ATTACK
};

// What a hit test passes to get_hurt_animation; every field may be absent.
struct HurtQuery {
  std::optional<std::string> attacker_state;  // a state name, or "weaponThrow"
  std::optional<std::string> attacker_name;
  std::optional<std::string> victim_name;
  std::optional<bool> heavy_damage;
  std::optional<bool> victim_inAir;
  std::optional<bool> victim_isDucked;
  std::optional<bool> victim_isBlock;
  std::optional<int> combo_count;
  std::optional<bool> isFinalHit;
  std::optional<std::string> isSpecialMove;
  std::optional<std::string> isUniqueMove;
  std::optional<bool> isFullDamage;
};

// Skeleton attachments whose positions the hit tests use.
struct BodyPartNames {
  std::string head;
  std::optional<std::string> head2;  // a second head picture; either counts as the head
  std::string body, lefthand, righthand, leftfoot, rightfoot;
};

// One character's entry: its parts, or one record per skin for a character with skins.
struct BodyPartEntry {
  std::optional<BodyPartNames> parts;
  std::map<std::string, BodyPartNames> skins;
};
using BodyList = std::map<std::string, BodyPartEntry>;

inline constexpr std::string_view ATTACK_BLOCKED = "attack_blocked";
inline constexpr std::string_view WEAPON_THROW = "weaponThrow";

const RuleTable& getAnims();
const BodyList& getBodyList();
bool hasRule(std::string_view state);
// A new record for the state's row. A state without a row is a fault of the table: it is
// logged and answered with the "Idle" row's record, so the fighter keeps standing.
StateConstraints get_constraints(std::string_view state);
// The AIR flag of a state's row alone (Idle's for a state without a row), without building
// the whole StateConstraints: asked of the opponent at every step.
bool isAirState(std::string_view state);
// Whether a guard stops `attackState`; depends on the attack and the crouch flag only.
bool IsBlocked(std::string_view attackState, bool victimInAir, bool victimCrouching);
// The reaction state, or "attack_blocked" when a guard stops the hit.
std::string get_hurt_animation(const HurtQuery& query);
// The body parts of a character (and skin, for a character with skins); null when the
// character or skin has no entry, so that no skeleton is built for it.
const BodyPartNames* getBodyParts(std::string_view characterId, std::string_view skin = {});

}  // namespace character_rules
