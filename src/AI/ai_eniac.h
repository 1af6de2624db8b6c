#pragma once
// The match AI (`ai_eniac`): drives the computer's fighter at a level from 0 to 12. It
// counts its own ticks (one per call that is not deferred), keeps named lock-outs, reads
// distance bands between the fighters and draws chances in tenths from the character's
// profile; the level sets how fast it reacts and how freely it uses its special move and
// weapons, and climbs while its fighter goes unhurt.
//
// Use by the fight (one AI per match; the old one is simply dropped):
//   at set-up and at every match start, with side 2's active fighter's profile:
//     ai_eniac::Options o{AI_Types::profileFor(id), aiLevel, matchNumber};
//     matchAI = ai_eniac::New(&o, streams.game);  // null (logged): side 2 stands idle
//   every fight tick, after side 1's command is resolved:
//     const fight::Command c = matchAI->get_move(side2.get_data_for_AI(), side1.get_data_for_AI());
//     fighter::InputInfo aiInput{"AI"};
//     side2Input = fight::resolveCommand(side2, side1, c, &tutorialState, &aiInput);
//     const int slot = matchAI->use_weapon();
//     if (slot > 0 && side2.activeWeapon <= 0) side2.UseAttachment(slot, "weapon");
// While a tutorial step runs, the tutorial opponent (ai_tutorial.h) answers instead of
// get_move; use_weapon is still asked every tick.
//
// One call of get_move, in order: deferral, movement (by distance bands), action, defence,
// weapon, bookkeeping (hit streak, the opponent's attacks, level, reaction), output.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AI/AI_Types.h"
#include "AI/ai_draws.h"
#include "FW_Modules/FW_Constants.h"
#include "effects/weapon_data.h"
#include "fight/command_resolution.h"
#include "fighter/character_data.h"
#include "fighter/player.h"

namespace ai_eniac {

// ---- Constants of the module ------------------------------------------------------------

inline constexpr int TICKS_PER_SECOND = 30;
inline constexpr int HITS_TO_IMPROVE = 4;            // a streak this long shortens the reaction
inline constexpr int IDLE_SECONDS_BEFORE_RAMP = 15;  // unhurt before the level climbs
inline constexpr int RAMP_STEP_SECONDS = 15;         // per level step while it climbs
inline constexpr int SPECIAL_CHANCE = 4;             // tenths, with a full rage bar
inline constexpr int WEAPON_MIN_LEVEL = 4;
inline constexpr int WEAPON_CHANCE_SCALE = 8;  // the weapon chance is level / 12 x 8 tenths
inline constexpr int WEAPON_LOCK_TICKS = 30 * TICKS_PER_SECOND;
inline constexpr int MAX_LEVEL = 12;
inline constexpr std::array<int, 13> STAT_FLOOR{0, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10};
inline constexpr std::array<int, 13> REACTION_TICKS{100, 50, 28, 21, 18, 15, 12, 10, 9, 8, 7, 6, 1};
// Ticks of pressing LEFT or RIGHT without a break after which the running punch may come.
inline constexpr double RUN_ATTACK_TICKS = FW_Constants::TIME_TO_ABLE_RUN_ATTACK / (1000.0 / TICKS_PER_SECOND);

// Distance bands (stage points between the fighters' x): a base plus fixed steps.
struct DistanceBands {
  double GRAPPLE = 160;      // throws; the step back
  double DUCK = 160 + 30;    // ducks, crouched attacks
  double SHORT = 160 + 65;   // short attacks, the power charge, the running punch
  double MEDIUM = 160 + 135; // medium attacks, the guard, the unique moves from here on
  double LONG = 160 + 215;   // cornered, the escape jump, a swung weapon
  double COMBO = 160 + 300;  // combinations between LONG and this; the guard against one
  double THROW = 160 + 380;  // backing up to throw, or to look for a weapon; firing beyond
  double FAR = 900;          // beyond it the AI dashes in or waits
};
inline constexpr DistanceBands BANDS{};

// The named lock-outs.
enum class Lock { MOVE, DEFENSE, JUMP, ATTACK, WEAPON, DUCK, DELAY, CHARGE, UNIQUE, COMBO, PREPING, HURT, COUNT };

// Each lock frees at a tick (a real number): free with no entry or once the tick reaches it.
// Locking for n ticks sets the entry to the tick plus n (never less than the tick),
// replacing any earlier one, so a later lock may shorten a running one.
class LockTable {
 public:
  bool isFree(Lock lock, int64_t tick) const {
    const auto& e = entries_[size_t(lock)];
    return !e || double(tick) >= *e;
  }
  void lock(Lock lock, int64_t tick, double ticks) { entries_[size_t(lock)] = double(tick) + std::max(0.0, ticks); }
  std::optional<double> entry(Lock lock) const { return entries_[size_t(lock)]; }

 private:
  std::array<std::optional<double>, size_t(Lock::COUNT)> entries_{};
};

// A chance of n tenths: one whole number drawn from 0 to 9, a success below n. So a
// fractional n succeeds on ceil(n) of the ten draws, 0 never and 10 or more always.
inline bool chanceOf(double tenths, AI::Draws& draws) { return double(draws.range(0, 9)) < tenths; }

// The AI's command has the controls' form: the movement table and an action.
using AiCommand = fight::Command;

struct Options {
  // The profile row itself (the shared one of AI_Types): its stats are raised in place.
  AI_Types::AiProfile* character = nullptr;
  std::optional<int> aiLevel;  // 0 to 12
  std::optional<int> matchN;   // 1 to 12
  int difficulty = 2;          // passed by the fight; not read
};

class MatchAI {
 public:
  // The command for this tick, from both fighters' snapshots taken this tick.
  AiCommand get_move(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp);
  // The weapon slot the AI has readied, handed out once; -1 otherwise.
  int use_weapon();

  // ---- read-outs (tests, the benchmark) ----
  int64_t tick() const { return tick_; }
  int aiLevel() const { return aiLevel_; }
  int currentLevel() const { return level_; }
  int matchN() const { return matchN_; }
  double reactionDelay() const { return reaction_; }
  int hitsTaken() const { return hitsTaken_; }
  bool isFree(Lock lock) const { return locks_.isFree(lock, tick_); }
  std::optional<double> lockEntry(Lock lock) const { return locks_.entry(lock); }
  const AI_Types::AiProfile& profile() const { return *profile_; }
  std::optional<int> heldDirection() const { return heldDirection_; }
  std::optional<int> heldAction() const { return heldAction_; }
  bool isCharging() const { return isCharging_; }
  bool hasUniqueMoves() const { return !uniqueMoves_.empty(); }

 private:
  friend std::unique_ptr<MatchAI> New(const Options* options, std::shared_ptr<AI::Draws> draws);
  MatchAI(AI_Types::AiProfile& profile, int aiLevel, int matchN, std::shared_ptr<AI::Draws> draws);

  // The values every step of one call reads, taken at its start.
  struct Facts {
    double d = 0;
    bool rageFull = false;
    bool outsideStrikeWindow = false;
    bool meleeArmed = false;
    bool throwArmed = false;
    bool cornered = false;
    bool idle = false;
    int64_t sinceGoodHit = 0;
    bool walls = false;  // own leftWall or rightWall
  };

  bool chance(double tenths);
  int64_t range(int64_t lo, int64_t hi) { return draws_->range(lo, hi); }
  double real() { return draws_->real(); }
  void lock(Lock lock, double ticks);
  void dropDirection();
  void clearTable() { dpad_.fill(false); }

  void moveStep(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp, const Facts& f);
  void actionStep(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp, const Facts& f);
  void defenceStep(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp, const Facts& f);
  void weaponStep(const fighter::FighterSnapshot& me, const Facts& f);
  void bookkeeping(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp);
  int hitCountOfSlot(int slot) const;

  AI_Types::AiProfile* profile_;
  std::shared_ptr<AI::Draws> draws_;
  std::vector<std::pair<std::string, character_data::UniqueMoveRecord>> uniqueMoves_;
  weapon_data::WeaponList weapons_;  // slots 1 to 6 at 0 to 5
  int aiLevel_;
  int level_;
  int matchN_;
  double reaction_;
  int64_t tick_ = 0;
  fight::MovementTable dpad_{};
  std::optional<int> heldDirection_;
  std::optional<int> heldAction_;
  LockTable locks_;
  int hitsTaken_ = 0;
  int64_t oppAttackTime_ = 0;
  bool oppAttacking_ = false;
  std::string oppAttackAnim_;
  int usingWeapon_ = -1;
  int weaponHitCount_ = 0;
  bool preparingWeapon_ = false;
  int inactivityTicks_ = 0;
  int excessTicks_ = 0;
  int motionCounter_ = 0;
  bool isCharging_ = false;
  int64_t lastGoodAttack_ = 0;
  bool hurt_ = false;  // the fighter was hurt at the previous call
};

// `new`: checks the options in order ("ERROR: AI.NEW(options) missing ..."), clamps a level
// or match number out of range (logged), raises the profile row to the starting level's
// floor, locks the unique move and the weapon search for a random while and writes its
// console lines. A failed check logs its message and answers null.
std::unique_ptr<MatchAI> New(const Options* options, std::shared_ptr<AI::Draws> draws);
// The same, drawing from the fight's game stream (which outlives the AI).
std::unique_ptr<MatchAI> New(const Options* options, engine::Random& gameStream);

}  // namespace ai_eniac
