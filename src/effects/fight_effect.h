#pragma once
// The effects object `fight_effect`: short-lived feedback drawn into layers its caller
// passes (hit sparks, hit texts, damage numbers, flashes, splashes, debris, confetti, the
// rage aura, power-up orbs, the crosshair, puffs, dust, spit) and the screen-shake record
// the fight tick applies. Every owner (the fight object, each fighter, the menu showcase,
// the menu scene, the party-mode button) makes its own and cleans it.
//
// Each object keeps its own timers and transitions in its owner scope, so one owner's
// clean() (the fight's, at every match start) stops only its own work: never another
// object's aura exit or star. Nothing an object started touches anything after its clean()
// or its destruction; callbacks reach display objects only through weak handles, so a
// splash removed by Reset never shows again (a potion cloud's delayed pictures included).
// clean() leaves the object usable: its scope is opened anew.
//
// Draws take the hub's cosmetic random stream, so effects never shift a replay. Sounds go
// through FW_Audio on the hub when there is one.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "effects/effect_sheets.h"
#include "effects/weapon_data.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "fighter/neighbours.h"

namespace engine {
class Random;
}
class FW_Audio;

namespace effects {

using GroupPtr = std::shared_ptr<engine::display::Group>;
using NodePtr = engine::display::NodePtr;
using NodeHandle = engine::display::NodeHandle;

// Timings of the effects that are this build's own, each with its reason.
namespace choices {
// The sledgehammer slides down its own height with the fade-out (after 150 ms, over 50 ms),
// so the slide ends as the picture goes at 200 ms.
inline constexpr int64_t kSledgeSlideDelayMs = 150;
inline constexpr int64_t kSledgeSlideMs = 50;
inline constexpr int64_t kSledgeGoneMs = 200;
}  // namespace choices

// An owner scope that can be closed and opened again: what was started through it stops,
// and the owner goes on working (the clean() of an object that stays usable).
class RenewableScope {
 public:
  RenewableScope(engine::Timers* timers, engine::tween::Transitions* transitions)
      : timers_(timers), transitions_(transitions) {
    renew();
  }
  engine::OwnerScope& operator*() { return *scope_; }
  engine::OwnerScope* operator->() { return &*scope_; }
  void renew() { scope_.emplace(timers_, transitions_); }

 private:
  engine::Timers* timers_;
  engine::tween::Transitions* transitions_;
  std::optional<engine::OwnerScope> scope_;
};

// The public shake record the fight tick advances once per tick.
struct ScreenShake {
  int counter = -1;   // -1 before the first shake, 0 after one has ended
  int duration = -1;  // ticks
  std::optional<double> min, max;  // offset range in points, absent until the first shake

  enum class Step { None, Offset, Restore };
  // One tick: what the tick does to the shaken layers. A shake of duration d offsets them
  // for d - 1 ticks and restores them on the d-th.
  Step advance();
};

// One splash `ShowSplashEffect` makes, chosen from the hit alone.
struct SplashPlan {
  enum class Kind {
    PowderPop,
    Explosion,
    SpecialHitPop,
    GuardPop,
    GlassDebris,
    ExtinguisherDebris,
    PotionCloud,
    ImpactPop,
    HitPop,
    SledgeHammer,
    LightSaberPop,
    SwordStreak,
  };
  Kind kind;
  double x = 0, y = 0;
  // A pop's options (AnimatePop): absent values take their defaults.
  std::optional<double> targetScale, baseAlpha;
  std::optional<int64_t> disappearTime, delayDissapear;
  // Debris: the piece count and the range of Random(a, b) / 10 for the piece scale.
  int pieces = 0, scaleMin = 0, scaleMax = 0;
  double rotation = 0;  // the sword streak's turn, degrees
  // Sounds played once with the splash: preloaded ids and files played by path.
  std::vector<int> sounds;
  std::vector<std::string> soundFiles;
  bool operator==(const SplashPlan&) const = default;
};

// What `ShowSplashEffect` is given, with the two values it reads from its surroundings.
struct SplashHit {
  double x = 0, y = 0;
  const weapon_data::WeaponRecord* heldWeapon = nullptr;
  bool isBlocked = false;
  int direction = 0;  // the attacker's facing
  std::string specialOwner;  // a CharacterId for a special move's hit, else empty
  const weapon_data::WeaponRecord* thrownWeapon = nullptr;
  bool isHeavySplash = false, isFullSpecial = false, isFinalHit = false;
  std::optional<double> streetY;  // the hub's street line (the sledgehammer stands on it)
  bool partyMode = false;
  std::string layerName;  // confetti stays out of "character_display"
};

struct SplashChoice {
  std::vector<SplashPlan> splashes;
  bool confetti = false;  // a burst at the hit point too
};

// The choice of `ShowSplashEffect`: special owner, then guard, then thrown weapon, then the
// melee kinds; a kind its branch does not list shows nothing.
SplashChoice chooseSplashes(const SplashHit& hit);

// Options of the two picture animations the splashes share.
struct PopOptions {
  std::optional<double> targetScale;     // 1
  std::optional<int64_t> disappearTime;  // fade-out, ms: not slowed in picture mode
  std::optional<int64_t> delayDissapear;  // hold before the fade-out, ms: 0
  std::optional<double> baseAlpha;       // 1
};
struct SplashOptions {
  double baseScale = 0.2;
  double xScaleTarget = 1, yScaleTarget = 1;
  int64_t appearAlphaTime = 50, animationScaleTime = 300, hideAlphaTime = 150, delayTime = 100;
};

// One confetti piece and its per-frame step (step 4 of Update).
struct ConfettiPiece {
  NodePtr picture;
  double speedX = 0, speedY = 0, breakX = 0, breakY = 0;
  std::string xDirection;  // "right" or "left"
  double xMovement = 0, rotateInc = 0;
  int counter = 0, targetDissapear = 0;
  // Moves the piece one frame; false once it has faded out (the caller frees its slot).
  bool step();
};

// One spit particle and its per-frame fall.
struct SpitParticle {
  NodePtr dot;
  double gravY = 0, moveX = 0;
  bool isOutOfScreen = false;
};

class fight_effect final : public fighter::FightEffect {
 public:
  // `new`: no display objects yet; the hit-text slots come with the first text and the
  // orb pool with the first charge.
  explicit fight_effect(const FW_UIContext& ui);
  ~fight_effect() override;
  fight_effect(const fight_effect&) = delete;
  fight_effect& operator=(const fight_effect&) = delete;

  ScreenShake screenShake;

  // ---- structure and hit feedback ----
  // Per frame: spit particles, finished particle groups, debris, then confetti (only in
  // party mode or with force).
  void Update(bool force = false);
  void StartShakeEffect(int duration, double min, double max);
  void ShowWhiteFlash(std::optional<double> x, std::optional<double> y, std::optional<int64_t> inTime,
                      std::optional<int64_t> outTime, const GroupPtr& layer, std::optional<double> alpha = {},
                      const std::string& color = {});
  void ShowTextEffect(int side, const std::string& kind, const GroupPtr& layer, std::optional<int> number = {});
  void ShowHitEffect(double x, double y, const GroupPtr& layer, int direction, const std::string& stateName,
                     const std::shared_ptr<const character_rules::HitSparkList>& hitProperties,
                     int hitNumber) override;
  void StopHitEffect(const std::string& stateName) override;
  void NewFloatDamageText(double x, double y, int damage, const GroupPtr& layer);
  void StopFloatText();
  // Loads what every fight's effects show (pictures, the damage numbers' faces) ahead of play.
  void PreloadForFight();
  void Reset();
  void clean() override;

  // ---- fighter auras and charge effects ----
  void NewRageEffect(const GroupPtr& frontLayer, const GroupPtr& backLayer) override;
  void SetRageVisibility(bool visible, bool animateOut = false) override;
  // Whether the front aura counts as shown (also during its exit).
  bool GetRageVisibility() const override;
  void UpdateHoldPowerEffect(const GroupPtr& layer, double x, double y) override;
  void ReleaseHoldPowerEffect(double x, double y) override;
  void RemoveHoldPowerEffect();
  void NewCursorEffect(const GroupPtr& layer, fighter::Point position) override;
  void UpdateCursorEffect(fighter::Point position) override;
  void DestroyCursorEffect() override;
  void NewPuff(double x, double y, const GroupPtr& layer) override;
  void ShowDustEffect(double x, double y, const GroupPtr& layer);
  struct ParticleRequest {
    std::string type = "spit";
    double x = 0, y = 0;
    int particleCount = 0;
    GroupPtr layer;
  };
  void ShowParticleEffect(const ParticleRequest& request);

  // ---- confetti and the special-move star ----
  void CreateConfettiHitEffect(double x, double y, const GroupPtr& layer, bool forceCheer);
  void SpecialMoveScreenEffect() override;

  // ---- hit splashes ----
  // The fifth argument is not read (callers pass 1).
  void ShowSplashEffect(double x, double y, const weapon_data::WeaponRecord* heldWeapon, bool isBlocked, int unused,
                        const GroupPtr& layer, int direction, const std::string& specialOwner,
                        const weapon_data::WeaponRecord* thrownWeapon, bool isHeavySplash, bool isFullSpecial,
                        bool isFinalHit);
  void AnimatePop(const NodePtr& picture, int direction, const PopOptions& options = {});
  void AnimateSplash(const NodePtr& picture, const SplashOptions& options, std::function<void()> onDone);

  // ---- what the object holds, for its owners and tests ----
  struct SplashEntry {
    NodeHandle node;
    int index = 0;  // 1-based position in the list
    struct Piece {
      NodeHandle picture;
      double moveX = 0, moveY = 0, rotationMove = 0;
    };
    std::vector<Piece> pieces;  // debris only
    int target = 0, count = 0;
    bool isNeedUpdateMovement = false;
  };
  const std::deque<SplashEntry>& splashList() const { return splashes_; }
  NodePtr flash() const { return flash_.lock(); }
  NodePtr star() const { return star_.lock(); }
  NodePtr auraFront() const { return auraFront_; }
  NodePtr auraBack() const { return auraBack_; }
  NodePtr crosshair() const { return cursor_; }
  bool charging() const { return charging_; }
  int busyTextSlots(int side) const;
  bool numbersBlocked() const { return numbersBlocked_; }
  std::vector<NodePtr> damageNumbers() const;
  std::vector<NodePtr> orbs() const;
  int confettiCount() const;
  int confettiCursor() const { return confettiCursor_; }
  NodePtr confettiPiece(int slot) const;  // 1..200
  size_t particleGroups() const { return particleGroups_.size(); }
  std::vector<NodePtr> dust() const;

  static constexpr int kConfettiSlots = 200;
  static constexpr int kConfettiBurst = 60;
  static constexpr int kOrbs = 50;
  static constexpr int kTextSlots = 6;

 private:
  engine::Random& rnd() const;
  int R(int a, int b) const;
  bool coin() const { return R(1, 2) == 1; }
  bool pictureMode() const;
  std::shared_ptr<FW_Audio> audio() const;
  void playSound(int id) const;
  void playFile(const std::string& path) const;
  engine::OwnerScope& scope() { return *scope_; }

  SplashEntry& addSplash(const NodePtr& node, const GroupPtr& layer);
  void showSplash(const SplashPlan& plan, const GroupPtr& layer, int direction);
  void explosion(double x, double y, const GroupPtr& layer);
  void debris(const SplashPlan& plan, const GroupPtr& layer, int direction);
  void potionCloud(double x, double y, const GroupPtr& layer);
  void stepDebris();
  void stepParticles();
  void stepConfetti();
  void hideAura();
  void buildTextSlots(const GroupPtr& layer);

  FW_UIContext ui_;
  const EffectSheets* sheets_;

  NodeHandle flash_;
  // Kept in place as the list grows (a match's splashes stay listed until Reset).
  std::deque<SplashEntry> splashes_;
  std::vector<size_t> moving_;  // the debris entries still falling, in list order
  std::map<std::string, std::map<int, NodeHandle>> sparks_;
  struct TextSlot {
    NodePtr node;
    double y = 0;
  };
  std::array<std::array<TextSlot, kTextSlots>, 2> textSlots_;
  bool textSlotsBuilt_ = false;
  std::vector<NodeHandle> numbers_;
  std::vector<GroupPtr> spareNumbers_;  // damage numbers done with, shown again by the next hits
  bool numbersBlocked_ = false;

  struct ParticleGroup {
    std::shared_ptr<engine::display::Group> group;
    int particleTotal = 0, particleFinished = 0;
    std::vector<SpitParticle> particles;
  };
  std::vector<ParticleGroup> particleGroups_;
  std::vector<NodeHandle> dust_;
  NodePtr auraFront_, auraBack_;
  double auraBaseX_ = 0, auraBaseY_ = 0;
  bool auraExiting_ = false;
  struct Orb {
    std::shared_ptr<engine::display::Group> node;
    double startX = 0, startY = 0;
  };
  std::vector<Orb> orbs_;
  bool charging_ = false;
  std::shared_ptr<engine::display::Group> cursor_, cursorContent_, cursorSpin_;
  std::array<std::optional<ConfettiPiece>, kConfettiSlots> confetti_;
  int confettiCursor_ = 1;
  NodeHandle star_;

  // The crosshair's spin lasts until DestroyCursorEffect, not until clean(); the aura's
  // exit ends when the aura is hidden at once.
  RenewableScope cursorScope_;
  RenewableScope auraScope_;
  RenewableScope scope_;  // last: closes before what its callbacks reach
};

// The start point of one power-up orb around (x, y): never within 30 points of it on both
// axes.
fighter::Point orbStartPoint(double x, double y, engine::Random& random);

}  // namespace effects
