#include "AI/ai_eniac.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

using namespace std::string_view_literals;  // a state name compared by its length first

namespace ai_eniac {
namespace {

using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

const engine::TaggedLog& log() {
  static const engine::TaggedLog l("ai_eniac");
  return l;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// LEFT and RIGHT are screen directions: forward is toward the opponent the fighter faces.
int directionFor(bool forward, bool jump, bool facingRight) {
  const bool right = facingRight == forward;
  if (jump) return right ? MOVES.JUMP_RIGHT : MOVES.JUMP_LEFT;
  return right ? MOVES.RIGHT : MOVES.LEFT;
}

int clampLogged(int value, int lo, int hi, const char* what) {
  if (value >= lo && value <= hi) return value;
  const int clamped = std::clamp(value, lo, hi);
  log()("AI.NEW(options):", what, value, "is out of range; using", clamped);
  return clamped;
}

}  // namespace

// ---- Creation ------------------------------------------------------------------------------

std::unique_ptr<MatchAI> New(const Options* options, std::shared_ptr<AI::Draws> draws) {
  // 1. The options, in order; errors stay here as a log line and no AI.
  const char* missing = nullptr;
  if (!options) missing = "ERROR: AI.NEW(options) missing 'options' argument table";
  else if (!options->character) missing = "ERROR: AI.NEW(options) missing 'character' table";
  else if (!options->aiLevel) missing = "ERROR: AI.NEW(options) missing 'aiLevel' key";
  else if (!options->matchN) missing = "ERROR: AI.NEW(options) missing 'matchN' key";
  if (missing) {
    log()(missing);
    return nullptr;
  }
  if (!draws) {
    log()("ERROR: AI.NEW(options) has nothing to draw chances from");
    return nullptr;
  }
  const int level = clampLogged(*options->aiLevel, 0, MAX_LEVEL, "aiLevel");
  const int matchN = clampLogged(*options->matchN, 1, MAX_LEVEL, "matchN");
  return std::unique_ptr<MatchAI>(new MatchAI(*options->character, level, matchN, std::move(draws)));
}

std::unique_ptr<MatchAI> New(const Options* options, engine::Random& gameStream) {
  return New(options, std::make_shared<AI::StreamDraws>(gameStream));
}

MatchAI::MatchAI(AI_Types::AiProfile& profile, int aiLevel, int matchN, std::shared_ptr<AI::Draws> draws)
    : profile_(&profile),
      draws_(std::move(draws)),
      aiLevel_(aiLevel),
      level_(aiLevel),
      matchN_(matchN),
      reaction_(REACTION_TICKS[size_t(aiLevel)]) {
  // 2. The character's moves and weapons.
  for (auto& [key, move] : character_data::getUniqueMovesForChar(profile.NAME)) uniqueMoves_.emplace_back(key, move);
  weapons_ = weapon_data::getWeaponsForChar(profile.NAME);
  // 3. The shared row itself is raised: later AIs of this row start from it.
  AI_Types::forEachStat(profile, [&](int& stat) { stat = std::max(stat, STAT_FLOOR[size_t(level_)]); });
  // 4. The movement table starts all false, with nothing held.
  // 5.
  lock(Lock::UNIQUE, double(range(0, 600)));
  lock(Lock::WEAPON, double(range(0, 600)));
  // 6.
  for (const auto& [key, move] : uniqueMoves_) log()(key);
  log()("AI Spawning new life form: '" + profile.NAME + "', Level: " + std::to_string(level_) + " with " +
        std::to_string(uniqueMoves_.size()) + " Unique moves");
}

// ---- Chances and locks -----------------------------------------------------------------------

bool MatchAI::chance(double tenths) { return chanceOf(tenths, *draws_); }

void MatchAI::lock(Lock l, double ticks) { locks_.lock(l, tick_, ticks); }

void MatchAI::dropDirection() {
  heldDirection_.reset();
  clearTable();
}

int MatchAI::hitCountOfSlot(int slot) const {
  if (slot < 1 || slot > int(weapons_.size()) || !weapons_[size_t(slot - 1)]) return 0;
  return weapons_[size_t(slot - 1)]->HIT_COUNT.value_or(0);
}

int MatchAI::use_weapon() {
  const int slot = usingWeapon_;
  usingWeapon_ = -1;
  return slot;
}

// ---- One call --------------------------------------------------------------------------------

AiCommand MatchAI::get_move(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp) {
  Facts f;
  f.d = std::abs(me.x - opp.x);
  f.rageFull = me.RAGE == FW_Constants::RAGE.MAX;
  f.outsideStrikeWindow = tick_ < oppAttackTime_ + 5 || tick_ > oppAttackTime_ + 12 || opp.DEFENSE;
  f.meleeArmed = weaponHitCount_ > 0;
  f.throwArmed = me.weaponInHand > 0 && weaponHitCount_ == 0;
  f.cornered = f.d < BANDS.LONG && ((me.leftWall && me.isLEFT) || (me.rightWall && !me.isLEFT));
  f.idle = me.ANIM == "Idle"sv;
  f.sinceGoodHit = tick_ - lastGoodAttack_;
  f.walls = me.leftWall || me.rightWall;
  const bool deferred = me.ANIM == "Dizzy"sv || me.HIT_GROUND || contains(me.ANIM, "Win") ||
                        contains(opp.ANIM, "Win") || me.ANIM == "Special-Attack"sv || opp.ANIM == "Special-Attack"sv;

  // 1. A fighter that cannot act, or a fight that is settled: nothing, and no time passes.
  if (deferred) {
    clearTable();
    return AiCommand{dpad_, FW_Constants::NO_ACTION};
  }
  // 2.
  if (isFree(Lock::MOVE) && isFree(Lock::DEFENSE)) moveStep(me, opp, f);
  // 3. - 5.
  actionStep(me, opp, f);
  defenceStep(me, opp, f);
  weaponStep(me, f);
  // 6.
  bookkeeping(me, opp);
  // 7.
  if (heldDirection_ && (*heldDirection_ == MOVES.RIGHT || *heldDirection_ == MOVES.LEFT)) ++motionCounter_;
  else motionCounter_ = 0;
  if (heldDirection_) dpad_[size_t(*heldDirection_)] = true;
  ++tick_;
  return AiCommand{dpad_, heldAction_.value_or(FW_Constants::NO_ACTION)};
}

// ---- Movement ----------------------------------------------------------------------------------

void MatchAI::moveStep(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp, const Facts& f) {
  const auto& p = *profile_;
  // 1. Let go of a direction that was sent, and pause.
  if (heldDirection_ && dpad_[size_t(*heldDirection_)]) {
    dropDirection();
    lock(Lock::MOVE, 5 + double(range(1, 25)));
    return;
  }
  // 2. Choose, from idle (or whenever armed to throw).
  if (!((f.idle && !isCharging_ && !me.CROUCHED) || f.throwArmed)) return;
  bool forward = true, jump = false, duck = false;
  double duration = 0;
  const double jumpLockBase = (12 - matchN_) * 10;
  auto backUp = [&] {  // away from the opponent, jumping when free
    forward = false;
    if (isFree(Lock::JUMP)) {
      lock(Lock::JUMP, jumpLockBase + double(range(30, 60)));
      jump = true;
    }
    duration = jump ? 15 : 30;
    lock(Lock::ATTACK, duration);
  };
  if (f.throwArmed && f.d < BANDS.THROW && !f.walls) {
    // a. Back up to throw.
    backUp();
  } else if (f.meleeArmed && f.d < BANDS.MEDIUM && !f.walls) {
    // b. Melee position.
    forward = false;
    duration = 10;
  } else if (chance(4) && !f.meleeArmed && !f.throwArmed && !f.walls &&
             (f.sinceGoodHit > 360 || me.HEALTH < 0.35 * FW_Constants::HEALTH.MAX) && f.d < BANDS.THROW &&
             level_ >= WEAPON_MIN_LEVEL && isFree(Lock::WEAPON)) {
    // c. Back off to look for a weapon (the weapon step takes it).
    backUp();
  } else if (f.d > BANDS.FAR) {
    // d. Far away: dash in, or wait.
    if (chance(p.RUN)) {
      duration = double(range(15, 30));
    } else {
      duration = 0;
      lock(Lock::MOVE, double(range(30, 60)));
    }
  } else if (f.d > BANDS.LONG && f.d < BANDS.FAR) {
    // e. Closing in: a jump now and then, else a run that grows with the distance.
    if (chance(p.JUMP / 2.0) && isFree(Lock::JUMP)) {
      jump = true;
      duration = 5;
      lock(Lock::JUMP, jumpLockBase + double(range(30, 60)));
      forward = f.walls || chance(9);
    } else {
      const double run = (f.d - BANDS.LONG) / 40;
      duration = run > 5 ? run : 0;
    }
  } else if (f.d > BANDS.DUCK && f.d < BANDS.LONG) {
    // f. Middle distance.
    enum Option { ADVANCE, SHUFFLE, MICROMOVE };
    std::vector<Option> options;
    if (f.d > BANDS.MEDIUM && !opp.HIT_GROUND && (isFree(Lock::ATTACK) || f.sinceGoodHit < 10)) options.push_back(ADVANCE);
    if (opp.HIT_GROUND || f.sinceGoodHit > 90) options.push_back(SHUFFLE);
    if (f.d > BANDS.SHORT && f.d < BANDS.LONG && f.sinceGoodHit > 30 && !f.cornered) options.push_back(MICROMOVE);
    if (f.throwArmed || f.meleeArmed) options = {SHUFFLE};
    if (!options.empty()) {
      switch (options[size_t(range(1, int64_t(options.size())) - 1)]) {
        case ADVANCE:
          duration = double(range(4, 7));
          break;
        case SHUFFLE:
          forward = f.cornered;
          if (isFree(Lock::JUMP) && f.cornered) {
            lock(Lock::JUMP, jumpLockBase + double(range(30, 60)));
            jump = true;
          }
          duration = jump ? 5 : (f.cornered ? 0 : 8);
          lock(Lock::MOVE, 12 - level_ + 5);  // stands only when nothing is pressed
          break;
        case MICROMOVE:
          duration = double(range(4, 6));
          forward = real() > 0.5;
          lock(Lock::MOVE, duration);
          break;
      }
    }
  } else if (f.d < BANDS.DUCK && (opp.DEFENSE || chance(p.DUCK)) && isFree(Lock::DUCK)) {
    // g. Duck.
    lock(Lock::DUCK, (12 - matchN_ + 2) * 30);
    duration = double(range(30, 45));
    duck = true;
  } else if (f.d <= BANDS.GRAPPLE && !f.cornered && !isFree(Lock::ATTACK)) {
    // h. Step back after an attack.
    forward = false;
    duration = double(range(6, 12));
  }
  // 3. The direction, pressed for the duration.
  if (duck) {
    clearTable();
    heldDirection_ = MOVES.DUCK;
  } else {
    heldDirection_ = directionFor(forward, jump, me.isLEFT);
  }
  if (duration > 0) lock(Lock::MOVE, duration);
  else dropDirection();
}

// ---- Action --------------------------------------------------------------------------------------

void MatchAI::actionStep(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp, const Facts& f) {
  const auto& p = *profile_;
  // 1. Release what was pressed.
  if (heldAction_ && !me.DEFENSE && isFree(Lock::ATTACK)) {
    heldAction_.reset();
    return;
  }
  // 3. Otherwise a block or a charge stays held.
  if (me.DEFENSE || opp.HIT_GROUND || !isFree(Lock::DELAY)) return;
  // 2. Decide.
  heldAction_.reset();
  double attackLock = 1;
  std::optional<int> press;
  if (isCharging_) {
    // a. Charge release.
    isCharging_ = false;
    press = real() > 0.5 ? ATTACKS.PUNCHHEAVY : ATTACKS.KICKHEAVY;
    lock(Lock::DELAY, 30);
    lock(Lock::MOVE, 30);
    lock(Lock::CHARGE, 900);
  } else if (f.rageFull && chance(SPECIAL_CHANCE) &&
             (chance(level_ / 3.0) || me.HEALTH < opp.HEALTH || me.HEALTH < 0.25 * FW_Constants::HEALTH.MAX)) {
    // b. Special move.
    press = ATTACKS.SPECIAL;
  } else if (f.throwArmed && f.d >= BANDS.THROW) {
    // c. Fire the weapon.
    press = ATTACKS.PUNCH;
    dropDirection();
  } else if (motionCounter_ > RUN_ATTACK_TICKS && f.d <= BANDS.SHORT) {
    // d. Running punch.
    press = ATTACKS.PUNCHHIGH;
    dropDirection();
    motionCounter_ = 0;
  } else if (f.d < BANDS.GRAPPLE && chance(p.GRAPPLE)) {
    // e. Grapple.
    press = ATTACKS.PUNCH;
  } else if (!uniqueMoves_.empty() && f.d > BANDS.MEDIUM && f.idle && chance(p.SPECIAL) && isFree(Lock::UNIQUE)) {
    // f. Unique move, when its window holds the distance.
    for (const auto& [key, move] : uniqueMoves_) {
      if (!move.DISTANCE) continue;
      const auto& w = *move.DISTANCE;
      if (w.MIN < f.d && (f.d < w.MAX || w.MAX == 0)) {
        press = move.ACTION;
        lock(Lock::UNIQUE, move.AI_COOLDOWN.value_or(0) * double(TICKS_PER_SECOND));
        break;
      }
    }
  }
  if (!press) {
    // The regular attacks by distance.
    if (f.d < BANDS.DUCK && chance(p.ATTACK) && me.CROUCHED) {
      // g. Crouched attack.
      press = real() < 0.5 ? ATTACKS.PUNCH : ATTACKS.KICK;
    } else if (f.d < BANDS.SHORT) {
      // h. Short range: a power charge against a dizzy opponent, else a short attack.
      if (chance(p.ATTACK) && isFree(Lock::CHARGE) && opp.ANIM == "Dizzy"sv) {
        attackLock = 90;
        lock(Lock::DELAY, 90);
        press = real() < 0.5 ? ATTACKS.PUNCHSTART : ATTACKS.KICKSTART;
        isCharging_ = true;
      } else {
        static const std::vector<int> armed{ATTACKS.KICK, ATTACKS.KICKLOW};
        static const std::vector<int> bare{ATTACKS.KICK,  ATTACKS.KICKLOW,  ATTACKS.KICKHIGH,
                                           ATTACKS.PUNCH, ATTACKS.PUNCHLOW, ATTACKS.PUNCHHIGH};
        const auto& list = f.meleeArmed || f.throwArmed ? armed : bare;
        press = list[size_t(range(1, int64_t(list.size())) - 1)];
      }
      dropDirection();
    } else if (f.d < BANDS.MEDIUM) {
      // i. Medium range.
      if (f.outsideStrikeWindow || f.meleeArmed) {
        press = ATTACKS.PUNCH;
      } else {
        static const std::vector<int> kickOnly{ATTACKS.KICK};
        static const std::vector<int> kickOrPunch{ATTACKS.KICK, ATTACKS.PUNCH};
        const auto& list = f.throwArmed ? kickOnly : kickOrPunch;
        press = list[size_t(range(1, int64_t(list.size())) - 1)];
        dropDirection();
      }
    } else if (f.d < BANDS.LONG && f.meleeArmed) {
      // j.
      press = ATTACKS.PUNCH;
    } else if (f.d > BANDS.LONG && f.d < BANDS.COMBO) {
      // k. Combinations.
      if (f.meleeArmed) {
        press = ATTACKS.PUNCH;
      } else if (chance(std::min(matchN_, p.COMBO)) && isFree(Lock::COMBO)) {
        press = real() < 0.5 ? ATTACKS.PUNCH_COMBO : ATTACKS.KARATE_COMBO;
        lock(Lock::COMBO, (15 - p.COMBO) * 20);
      }
    }
  }
  heldAction_ = press;
  lock(Lock::ATTACK, attackLock);
}

// ---- Defence -------------------------------------------------------------------------------------

void MatchAI::defenceStep(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp, const Facts& f) {
  const auto& p = *profile_;
  const bool comboComing = opp.ANIM == "Combo-Punch"sv || opp.ANIM == "Combo-Karate"sv;
  const double guard = comboComing ? BANDS.COMBO : BANDS.MEDIUM;
  bool mayBlock = true;
  // 1. Escape jump over the opponent, out of a corner, when behind or beaten about.
  if (f.d < BANDS.LONG && !isCharging_ && (me.HEALTH < opp.HEALTH || hitsTaken_ >= HITS_TO_IMPROVE - 1) &&
      isFree(Lock::JUMP)) {
    std::optional<int> escape;
    if (me.leftWall && me.isLEFT) escape = MOVES.JUMP_RIGHT;
    else if (me.rightWall && !me.isLEFT) escape = MOVES.JUMP_LEFT;
    if (escape) {
      lock(Lock::JUMP, (12 - matchN_) * 10 + 60);
      lock(Lock::MOVE, 30);
      lock(Lock::DELAY, 30);
      clearTable();
      heldDirection_ = *escape;
      heldAction_.reset();
      return;
    }
    // With no wall behind, no new block starts in this call; a held block is still let go
    // below, or it could stay pressed for as long as the AI stays behind on health.
    mayBlock = false;
  }
  // 2. Block.
  if (mayBlock && f.idle && !heldAction_ && f.d < guard && !isCharging_ &&
      (!chance(matchN_) || f.outsideStrikeWindow)) {
    if (chance(p.DEFENSE) && opp.ATTACK && isFree(Lock::DEFENSE)) {
      dropDirection();
      heldAction_ = ATTACKS.BLOCK;
      lock(Lock::DEFENSE, double(range(1, 12 - matchN_ + 5)));
    }
    return;
  }
  // 3. Block release, then a pause before the next block or movement.
  if (heldAction_ == ATTACKS.BLOCK && isFree(Lock::DEFENSE)) {
    heldAction_.reset();
    lock(Lock::DEFENSE, matchN_ * 6);
  }
}

// ---- Weapon ------------------------------------------------------------------------------------

void MatchAI::weaponStep(const fighter::FighterSnapshot& me, const Facts& f) {
  // 1. Pick: duck for a weapon now and then, far enough from the opponent.
  if (tick_ % 60 == 0 && level_ >= WEAPON_MIN_LEVEL && me.weaponInHand == 0 && !f.rageFull &&
      chance(level_ / double(MAX_LEVEL) * WEAPON_CHANCE_SCALE) && f.d > BANDS.LONG && isFree(Lock::WEAPON)) {
    clearTable();
    heldAction_.reset();
    heldDirection_ = MOVES.DUCK;
    lock(Lock::DELAY, 60);
    lock(Lock::MOVE, 20);
    lock(Lock::PREPING, 10);
    preparingWeapon_ = true;
  } else if (me.weaponInHand == 0) {
    weaponHitCount_ = 0;  // the weapon the AI took is gone
  }
  // 2. Ready.
  if (preparingWeapon_ && isFree(Lock::PREPING)) {
    preparingWeapon_ = false;
    heldAction_.reset();
    // A hit during the preparation may bring the level back below the weapons'. Levels 1 to
    // 3 still draw from their slots; at level 0 there is none to draw, so nothing is readied.
    const int top = int(std::ceil(level_ / double(MAX_LEVEL) * 5));
    if (top < 1) return;
    usingWeapon_ = int(range(1, top));
    weaponHitCount_ = hitCountOfSlot(usingWeapon_);
    lock(Lock::WEAPON, WEAPON_LOCK_TICKS);
  }
}

// ---- Bookkeeping ---------------------------------------------------------------------------------

void MatchAI::bookkeeping(const fighter::FighterSnapshot& me, const fighter::FighterSnapshot& opp) {
  // a. A new hit extends the streak; four in a streak shorten the reaction.
  if (me.HURT && !hurt_) {
    hurt_ = true;
    hitsTaken_ = isFree(Lock::HURT) ? 1 : hitsTaken_ + 1;
    if (hitsTaken_ >= HITS_TO_IMPROVE) {
      hitsTaken_ = 0;
      reaction_ *= 0.95;
    } else {
      lock(Lock::HURT, 150);
    }
  } else if (!me.HURT) {
    hurt_ = false;
  }
  // b. A hit on the opponent, or a long enough pause, ends the streak.
  if (opp.HURT || isFree(Lock::HURT)) hitsTaken_ = 0;
  // c.
  if (opp.HURT) lastGoodAttack_ = tick_;
  // d. The opponent's attacks, from their first tick.
  if (opp.ATTACK && !oppAttacking_) {
    oppAttacking_ = true;
    oppAttackTime_ = tick_;
    oppAttackAnim_ = opp.ANIM;
  } else if (oppAttacking_ && opp.ANIM != oppAttackAnim_) {
    oppAttacking_ = false;
    oppAttackAnim_.clear();
  }
  // e. The level climbs while unhurt and falls back at a hit.
  if (me.HURT) {
    inactivityTicks_ = 0;
    level_ = aiLevel_;
  } else {
    ++inactivityTicks_;
  }
  if (inactivityTicks_ > IDLE_SECONDS_BEFORE_RAMP * TICKS_PER_SECOND) {
    ++excessTicks_;
    if (excessTicks_ > RAMP_STEP_SECONDS * TICKS_PER_SECOND) {
      excessTicks_ = 0;
      level_ = std::min(MAX_LEVEL, level_ + 1);
    }
  }
  // f. The next action decision comes one jittered reaction delay later.
  if (!isCharging_ && isFree(Lock::DELAY))
    lock(Lock::DELAY, reaction_ * 0.9 + double(range(1, int64_t(reaction_ * 0.2 + 1))));
}

}  // namespace ai_eniac
