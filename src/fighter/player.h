#pragma once
// The on-stage fighter (`player`): its data, construction and the operations the fight
// scene and the menu showcase drive it with. The fighter's state is the name of the
// animation it plays; the move-rule table gives each state its flags.
//
// Split over several files by subject: player.cpp (object, damage queue, tag switch,
// shake, skins and attachments, facing, end of match), player_moves.cpp (move resolution),
// player_update.cpp (per-frame update), player_movement.cpp (position), player_hits.cpp
// (hit tests, damage, rage, Reset, clean).
//
// Ownership: the fighter starts its timers and transitions through its OwnerScope and binds
// every other callback it hands out to it, so nothing fires on a cleaned or freed fighter;
// the two module-wide timer slots are shared through PlayerModuleSlots, the transition tags
// "player" and "switch" by both fighters.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/owner_scope.h"
#include "fighter/character_data.h"
#include "fighter/neighbours.h"
#include "fighter/playerFightMemory.h"
#include "fighter/skeleton_api.h"
#include "spine-data/Code/character_rules.h"

class FW_Globals;
namespace engine {
class Clock;
class Random;
namespace tween {
class Transitions;
}
}  // namespace engine

namespace fighter {

using character_rules::StateConstraints;

// The timer slots every fighter of a fight shares: the special-move delay and the finish
// delay, plus the statistics' combo-timer slot of each side name.
struct PlayerModuleSlots {
  engine::TimerId specialMoveDelay = 0;
  engine::TimerId finishDelay = 0;
  const void* specialMoveDelayOwner = nullptr;
  const void* finishDelayOwner = nullptr;
  std::shared_ptr<ComboTimerSlots> combo = std::make_shared<ComboTimerSlots>();
};

// What a fighter is built on. Everything is owned elsewhere and outlives the fighter.
struct FighterServices {
  FW_Globals* hub = nullptr;  // timeScale, animSpeed, isBigHead, isPartyMode
  const engine::Clock* clock = nullptr;
  engine::Timers* timers = nullptr;
  engine::tween::Transitions* transitions = nullptr;
  engine::Random* random = nullptr;
  FighterAudio* audio = nullptr;
  SkeletonFactory newSkeleton;
  NeighbourFactories neighbours;
  std::shared_ptr<PlayerModuleSlots> slots = std::make_shared<PlayerModuleSlots>();
  // Makes a picture of a file at a size; without one a plain box of that size stands in.
  std::function<engine::display::NodePtr(const std::string& path, double w, double h)> newPicture;
  double screenHeight = 640;
};

struct FighterOptions {
  bool isTrue = false;  // showcase mode
  std::function<void(const std::string& event, const std::string& characterId)> OnEvent;
};

// The side's command for this frame, resolved by the command resolution.
struct FighterInput {
  double x = 0;
  double y = 0;
  std::string state = "Idle";
};

// What the controls or the computer hand over beside the action.
struct InputInfo {
  std::string inputType = "AI";  // "control" or "AI"
  bool isBlockJustReleased = false;
  std::optional<int> queuedAction;
};

// A call into a fighter that does nothing once the fighter is gone. Snapshots and views of a
// fighter are taken several times a frame; they share the fighter's one guarded function
// instead of each wrapping (and allocating) its own.
template <class Arg>
class FighterCall {
 public:
  FighterCall() = default;
  explicit FighterCall(std::shared_ptr<const std::function<void(Arg)>> fn) : fn_(std::move(fn)) {}
  explicit operator bool() const { return fn_ && *fn_; }
  void operator()(Arg a) const {
    if (fn_ && *fn_) (*fn_)(a);
  }

 private:
  std::shared_ptr<const std::function<void(Arg)>> fn_;
};

struct FighterSnapshot {
  double x = 0;
  double y = 0;
  double HEALTH = 0;
  bool ATTACK = false;
  bool DEFENSE = false;
  bool HURT = false;
  bool AIR = false;
  bool CROUCHED = false;
  double RAGE = 0;
  bool isLEFT = false;
  bool leftWall = false;
  bool rightWall = false;
  bool HIT_GROUND = false;
  std::string ANIM;
  int direction = 0;
  int weaponInHand = 0;
  std::optional<bool> heavy_effect;
  int isTagTransition = 0;
  FighterCall<bool> SetIsOpponentGrappleMove;
  double recoilSpeed = 0;
  bool isMultipleHurt = false;
};

struct HitResult {
  bool hit = false;
  bool hitGround = false;
  double x = 0, y = 0;
  bool headHit = false;
  bool isCritical = false;
  bool isHeadHit = false;
  bool isCounter = false;
  bool isBlocked = false;
  bool isGrappleMove = false;
  bool isNeedWhiteFlashEffect = false;
  std::string specialMoveOwner;
  bool isFreezeHit = false;
  bool isFinalHit = false;
  bool isHeavySplash = false;
  std::string shakeScreen;  // "start", "stop" or empty
  int activeWeapon = 0;
  int weaponIndexInArray = 0;
  int weaponIndex = 0;
};

struct TagSwitchRecord {
  double x = 0, y = 0;
  double rage = 0, health = 0;
  int direction = 0;
  int isAirMove = -2;
  double jumpSpeed = -1, grav = 0.1;
  double grappleDamage = -1;
  std::optional<std::string> my_winStatus;
  bool isOpponentSpecialMove = false;
  bool readyToGameover = false;
  double bonusMultiplier = 1, opponentBonusMultiplier = 1;
};

struct SwitchInfo {
  int type = 1;  // 1 claw, 2 black hole
  double rotation = 0;
};

struct HealthUpdate {
  double health = 0;
  double applied = 0;
  double raw = 0;
};

// The opponent as the update sees it.
struct OpponentView {
  double x = 0;
  std::string state = "Idle";
  bool ground = false, hurt = false, attack = false;
  std::string id;
  FighterCall<double> setRecoil;
  bool holdPower = false;
};

class player {
 public:
  player(FighterServices services, std::string id, double health, double rage, int direction, std::string name,
         FighterOptions options = {}, double leftBound = -588, double rightBound = 588, bool isPlayer = false,
         int skinIndex = 1, std::string sideCharacterId = {});
  ~player();
  player(const player&) = delete;
  player& operator=(const player&) = delete;

  // ---- public fields ----
  std::string ID;
  std::string sideCharacterId;
  double health;
  double rage;
  int direction;
  double x = 0;
  double baseX = 0, baseY = 0;
  GroupPtr texture;
  std::unique_ptr<FighterSkeletonApi> playerSpine;
  std::string lastAnimationState = "Idle";
  std::string completedAnimation;
  double walkDistanceTotal = 0;
  double grappleDamage = -1;
  std::optional<int> hitGroundCounter;
  bool isDizzy = false;
  int isAirMove = -2;
  int activeWeapon = 0;
  int weaponUsedCount = -1;
  bool isThrowing = false;
  std::string specialThrowingItem;
  int specialMoveThrowingInt = 0;
  bool prepareForSpecialMove = false;
  std::optional<double> autoPilotTarget;
  bool executeSpecialAttack = false;
  bool isOpponentSpecialMove = false;
  bool isOpponentGrappleMove = false;
  bool isOpponentHealthFinish = false;
  bool isTargetingOpponent = false;
  std::optional<std::string> cinematic;
  std::optional<std::string> aForceDamage;
  bool readyToGameover = false;
  int isTagTransition = 0;

  const std::string& name() const { return name_; }
  bool isPlayer() const { return isPlayer_; }
  double leftBound() const { return L_; }
  double rightBound() const { return R_; }

  // ---- position and camera ----
  double getX() const { return x; }
  double getY() const { return y_; }
  double getForCameraX() const;
  double getForCameraY() const { return y_; }
  double getWidth() const { return 60; }
  double getHeight() const { return 100; }
  void SetRecoil(double speed) { recoilSpeed_ = speed; }
  double recoilSpeed() const { return recoilSpeed_; }

  // ---- damage ----
  void queue_damage(double amount) { pendingDamage_ += amount; }
  void SetGrappleDamage(double amount);
  HealthUpdate health_update();
  double pendingDamage() const { return pendingDamage_; }
  bool is_game_over() const { return winStatus_.has_value(); }
  void GotHitInAir(double yRecoil);

  // ---- tag switch ----
  void SwitchOff(std::function<void(SwitchInfo)> done);
  void SwitchOn(std::function<void()> done, SwitchInfo info);
  TagSwitchRecord GetPropertyForSwitch() const;
  void SetPropertyForSwitch(const TagSwitchRecord& record);
  void SetAutoPilot(std::optional<double> target) { autoPilotTarget = target; }

  // ---- hit-stop shake ----
  void SetPositionBeforeShake();
  void Shake();
  void StopShake();

  // ---- body, skin and attachments ----
  void SetBody(const std::string& id);
  void RecreateBody(const std::string& id);
  void UpdateSkin();
  int GetSkin() const { return skinIndex_; }
  // item: a weapon slot for "weapon", a picture name (or "") for the other kinds.
  void UseAttachment(int weaponSlot, const std::string& kind = "weapon", const std::string& slot = {},
                     bool keepActive = false);
  void UseAttachment(const std::string& picture, const std::string& kind, const std::string& slot = {});

  // ---- placement, opacity, facing ----
  void SetPosition(std::optional<double> nx, std::optional<double> ny);
  void SetBasePosition(double bx, double by);
  void SetAlpha(double alpha, std::optional<int64_t> timeMs = std::nullopt, std::function<void()> onComplete = {});
  void SetDirection(int direction, bool force = false);
  void CheckDirection(player& opponent, bool force = false);
  void CheckReadyToGameover(const std::string& role, bool opponentAttacking = false, int weaponsOnScreen = 0);
  void ClearSpineEvent() { events_.clear(); }

  // ---- move resolution ----
  std::string determine_move(int move, int action, const FighterSnapshot* opponent,
                             const TutorialState* tutorial = nullptr, InputInfo* inputInfo = nullptr);
  void got_hit(const std::string& reaction, bool isFinalHit);

  // ---- per-frame update ----
  void update_2(const FighterInput& input, const OpponentView* opponent = nullptr);
  bool GetEvent(const std::string& name) const { return events_.count(name) > 0; }
  void pauseLoopingSFX();
  void resumeLoopingSFX();
  FighterSnapshot get_data_for_AI() const;
  bool GetIsGround() const { return rule_.isHitGround; }
  bool GetIsAttack() const { return rule_.isAttack; }
  bool GetIsHurt() const { return rule_.isHurt; }
  bool GetIsCrouched() const { return rule_.isCrouched; }
  bool GetIsHoldPower() const { return rule_.isHoldPower; }
  WeaponDetail GetHoldingWeaponData() const;
  void UpdatePlayerEffect();
  void AddCursorEffect();
  void RemoveCursorEffect();
  void SpecialMoveScreenEffect();
  void SetIsOpponentGrappleMove(bool flag) { isOpponentGrappleMove = flag; }
  OpponentView viewForOpponent() const;

  // ---- movement ----
  double get_x_value(int move, const player& opponent);
  double test_move(double nx) const;
  struct GravityStep {
    double y = 0;
    std::optional<std::string> newState;
  };
  GravityStep test_move_y();
  void move_x_ended();

  // ---- hits, rage, match ----
  CollisionBox getCollisionBody() const;
  HitResult testCollision(player& opponent, const TutorialState* tutorialState = nullptr);
  HitResult playerWeaponCollision(ThrownObject& object, player& thrower, const TutorialState* tutorialState = nullptr);
  void Reset(int direction, std::optional<double> maxHealth = std::nullopt, bool showIndicator = false);
  void UpdateRage(double amount);
  void StartRageAnimation();
  void StopRageAnimation(bool animated = false);
  bool GetRageVisibility() const;
  void SetBonusMultiplier(double f) { bonusMultiplier_ = f; }
  void SetOpponentBonusMultiplier(double f) { opponentBonusMultiplier_ = f; }
  void clean();
  // The damage of one blow of `state` by this fighter.
  double ComputeDamage(const std::string& state, bool isRun, bool isBlocked, int comboHit, bool isHeadHit,
                       bool isCounter, bool isCritical, std::optional<double> baseDamage = std::nullopt) const;

  // ---- statistics forwards ----
  playerFightMemory& fightMemory() { return *memory_; }
  const playerFightMemory& fightMemory() const { return *memory_; }
  void fightMemory_storeAttack(const std::string& t, double d, bool b) { memory_->StoreAttack(t, d, b); }
  void fightMemory_storeDamage(const std::string& t, double d, bool b) { memory_->StoreDamage(t, d, b); }
  void fightMemory_updateCombo(bool f) { memory_->AddCombo(f); }
  int fightMemory_getCombo() const { return memory_->GetCombo(); }
  void fightMemory_updateAttackInRow(bool f) { memory_->AddAttackInRow(f); }
  int fightMemory_getAttackInRow() const { return memory_->GetAttackInRow(); }
  int64_t fightMemory_getLastAttackTime() const { return memory_->GetLastAttackTime(); }
  TryHitCount fightMemory_getAttackCount() const { return memory_->GetAttackCount(); }
  void fightMemory_addAttackCount(std::optional<bool> kind, int amount = 1) { memory_->AddAttackCount(kind, amount); }
  TryHitCount fightMemory_getComboCount() const { return memory_->GetComboCount(); }
  int fightMemory_getSpecialMoveUsed() const { return memory_->GetSpecialMoveUsed(); }
  FightBonus getBonus() const { return memory_->getBonus(); }

  // ---- read-outs for the fight, tests and the digest ----
  const StateConstraints& currentRule() const { return rule_; }
  const std::optional<std::string>& queuedNextState() const { return queuedNext_; }
  bool animationFinished() const { return animFinished_; }
  int knockDownCount() const { return knockDowns_; }
  int mashPoints() const { return mashPoints_; }
  bool runAttackReady() const { return runAttackReady_; }
  bool gameOverLock() const { return gameOverLock_; }
  const std::optional<std::string>& winStatus() const { return winStatus_; }
  double jumpSpeed() const { return jumpSpeed_; }
  double gravity() const { return grav_; }
  double bonusMultiplier() const { return bonusMultiplier_; }
  double opponentBonusMultiplier() const { return opponentBonusMultiplier_; }
  int hitCooldown(const std::string& state) const;
  const std::string& chargeGlowPhase() const { return glowPhase_; }
  FightEffect* effects() const { return effects_.get(); }
  PlayerIndicator* indicator() const { return indicator_.get(); }
  bool skeletonFound() const { return skeletonFound_; }
  bool isCleaned() const { return !scope_.alive(); }
  GroupPtr backEffectGroup() const { return backGroup_; }
  GroupPtr topGroup() const { return topGroup_; }
  GroupPtr frontEffectGroup() const { return frontGroup_; }

 private:
  // player_update.cpp
  void animation_update(const std::string& newState, bool isFinalHit);
  void playStateSound(const std::string& newState);
  void onAnimationEvent(const SkeletonEvent& e);
  void onAnimationComplete(const std::string& name);
  void itemEvents();
  void chargeGlowStep();
  void autoPilotStep(const OpponentView* opponent);
  Point glowAnchorPosition() const;
  // player_movement.cpp
  void positionStep(const FighterInput& input, const OpponentView& opponent);
  void tagTransitionStep();
  bool throwLock(const std::string& oppState, const std::string& oppId) const;
  // player.cpp
  void applySkin();
  void applyPartyMode();
  const character_data::PartyHatAttachment* partyHatRecord() const;
  std::optional<character_data::HatPicture> partyHatPicture() const;
  engine::display::NodePtr newPicture(const std::string& path, double w, double h) const;
  void placeSkeletonGroup();
  void startTimer(engine::TimerId& slot, int64_t ms, std::function<void()> fn);
  // player_hits.cpp
  void RecordLandedHit(player& attacker, player& victim);

  FighterServices s_;
  std::string name_;
  FighterOptions options_;
  double L_, R_;
  bool isPlayer_;
  std::unique_ptr<FightEffect> effects_;
  std::unique_ptr<playerFightMemory> memory_;
  std::unique_ptr<BubbleKeeper> bubbles_;
  std::unique_ptr<PlayerIndicator> indicator_;
  std::unique_ptr<KidsDisplay> kids_;
  GroupPtr backGroup_, topGroup_, frontGroup_;

  double y_ = 0;
  StateConstraints rule_;
  std::string previousState_ = "Idle";
  std::optional<std::string> queuedNext_;
  std::optional<std::string> forcedHurt_;
  bool animFinished_ = false;
  std::string completedName_;
  struct EventRecord {
    std::string stringValue;
    int intValue = 0;
  };
  std::map<std::string, EventRecord> events_;
  double pendingDamage_ = 0;
  double pendingThrowDamage_ = 0;
  double recoilSpeed_ = 0;
  double jumpSpeed_ = -1, grav_ = 0.1, lift_ = 0;
  std::optional<std::string> winStatus_;
  bool gameOverPending_ = false;
  bool gameOverLock_ = false;
  std::optional<int> queuedAction_;
  std::optional<int> lastMashAction_;
  int knockDowns_ = 0, dizzyLoops_ = 0, mashPoints_ = 0;
  bool runAttackReady_ = false;
  double bonusMultiplier_ = 1, opponentBonusMultiplier_ = 1;
  int skinIndex_ = 1;
  int skinCounter_ = 0;
  bool skeletonFound_ = false;
  bool skeletonSearchDone_ = false;  // showcase: the search answered nothing, never ask again
  Point beforeShake_;
  engine::display::NodePtr leavingProp_, enteringProp_;
  int propKind_ = 0;
  double clawSpeed_ = 70;
  std::function<void(SwitchInfo)> switchOffDone_;
  std::function<void()> switchOnDone_;
  std::string glowPhase_;
  int glowAnchor_ = 0;  // 0 left hand, 1 right foot, 2 right hand, 3 left foot, 4 fixed point
  int glowDelay_ = 0;
  int lastComboHit_ = 0;
  std::optional<int> dizzyChannel_;
  std::map<std::string, int> hitCooldown_;
  bool wallRecoilLock_ = false;
  std::optional<double> rootXRef_, rootYRef_;
  // The state's animation ended in this step: the skeleton may already show the next one,
  // whose root pose is no motion of this state.
  bool rootMotionBreak_ = false;
  bool firstFrame_ = false;  // set by each state change; a new fighter has had none
  bool throwLanded_ = false;  // this grapple connected
  FighterCall<bool> grappleVictim_;  // releases the mark set at the throw test
  // What snapshots and views hand out (bound to scope_, made once).
  FighterCall<bool> markGrappled_;
  FighterCall<double> recoil_;
  engine::OwnerScope scope_;  // last, so it closes before the members its callbacks reach
};

}  // namespace fighter
