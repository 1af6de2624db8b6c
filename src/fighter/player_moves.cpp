// Move resolution: which state follows this tick, by fixed priorities, and the victim's
// half of a landed hit.
#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "effects/weapon_data.h"
#include "fighter/character_data.h"
#include "fighter/player.h"

using namespace std::string_view_literals;  // a state name compared by its length first

namespace fighter {

namespace {
using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

// Gravity below this still allows an air attack: the first 15 frames after take-off.
constexpr double kAirAttackGravity = 13;
// A change of action earns two points for "AI" input and one otherwise, so waking early takes 10
// or 20 changes.
constexpr int kMashPointsToWake = 20;
// positionStep takes 1.5 off this per step, so a blocked hit slides the fighter 22 + 20.5 + ... +
// 1, that is 172.5 over 15 steps, unless a bound or a new state ends it sooner.
constexpr double kBlockedRecoil = 22;

bool isJumpStart(const std::string& s) {
  return s == "Jump-Start"sv || s == "Jump-Start-Flip"sv || s == "Jump-Start-Flip-Backwards"sv;
}
}  // namespace

// A section returns once it has decided, so its place in the order is its priority. The result is
// only a name: animation_update enters the state, and getting the current name back changes
// nothing.
std::string player::determine_move(int move, int action, const FighterSnapshot* opponent,
                                   const TutorialState* tutorial, InputInfo* inputInfo) {
  InputInfo aiInput;
  InputInfo& info = inputInfo ? *inputInfo : aiInput;
  // A queued action is moved out of the input and outlives the tick: it replaces the action on
  // later calls until the standing section takes it or got_hit drops it.
  if (info.queuedAction) {
    queuedAction_ = info.queuedAction;
    info.queuedAction.reset();
  }
  if (queuedAction_) action = *queuedAction_;
  FighterSnapshot empty;
  if (options_.isTrue || !opponent) opponent = &empty;

  const std::string& state = lastAnimationState;
  // Shared gate of crouch, jump and walk. A pending special move closes it until an auto-pilot
  // target exists; then it opens again, since the fighter still has to reach that target.
  const bool free = !rule_.isAttack && !rule_.isHitGround && state != "Dizzy"sv && !isJumpStart(state) &&
                    !gameOverLock_ && !isOpponentSpecialMove && !isOpponentGrappleMove &&
                    !isOpponentHealthFinish && health > 0 && isTagTransition == 0 &&
                    (!prepareForSpecialMove || autoPilotTarget.has_value());

  std::string result = state;

  // 1. A reaction forced by a hit.
  if (forcedHurt_) {
    // For other reactions got_hit has already entered the state, so this name changes nothing;
    // "Damage-Grapple1" and "Damage-Grapple2" wait for this return to be entered.
    result = *forcedHurt_;
    forcedHurt_.reset();
    return result;
  }
  // 2. The follow-up of a finished animation.
  if (animFinished_ && (queuedNext_ || rule_.nextAnim)) {
    // A queued state beats the rule's own follow-up, which is how "Dizzy" can replace a stand-up.
    // animFinished_ stays set until animation_update enters the next state.
    if (queuedNext_) {
      result = *queuedNext_;
      queuedNext_.reset();
    } else {
      result = *rule_.nextAnim;
    }
    return result;
  }
  // 3. The end of the match.
  if (gameOverPending_) {
    gameOverPending_ = false;
    if (!gameOverLock_) {
      if (winStatus_ == "win"sv) {
        result = "Win";
        gameOverLock_ = true;
      } else if (winStatus_ == "lose"sv) {
        result = "Lose";
        gameOverLock_ = true;
      }
    }
    y_ = baseY;
    return result;
  }
  // 4. A reaction or knock-down holds.
  if (rule_.isHurt || rule_.isHitGround) return result;
  // 5. In the air: air attacks queue behind the current air animation.
  if (rule_.isAir) {
    // grav_ starts at 0.1 and grows by 0.9 a step: after 14 steps it is 12.7 and a press still
    // queues, after 15 it is 13.6 and does not.
    if (grav_ < kAirAttackGravity) {
      if (action == ATTACKS.PUNCH) queuedNext_ = "Punch-Air";
      else if (action == ATTACKS.KICK) queuedNext_ = "Kick-Air";
    }
    return result;
  }
  // 6. Crouch.
  if (move == MOVES.DUCK && free &&
      (state == "Idle"sv || state == "Run"sv || state == "Walk"sv || state == "Walk-Backwards"sv))
    return "Duck";
  // 7. Crouching actions.
  if (move == MOVES.DUCK &&
      (state == "Duck"sv || state == "Block-Duck"sv || state == "Duck-Punch-Power"sv || state == "Duck-Kick-Power"sv)) {
    if (action == ATTACKS.KICK) return "Duck-Kick";
    if (action == ATTACKS.KICKHEAVY) return "Duck-Kick-Heavy";
    if (action == ATTACKS.PUNCH) return "Duck-Punch";
    if (action == ATTACKS.PUNCHHEAVY) return "Duck-Punch-Heavy";
    if (action == ATTACKS.PUNCHSTART) return "Duck-Punch-Power";
    if (action == ATTACKS.KICKSTART) return "Duck-Kick-Power";
    if (action == ATTACKS.BLOCK) return "Block-Duck";
    return "Duck";
  }
  // 8. Standing.
  if (move == MOVES.IDLE) {
    if (state == "Dizzy"sv) {
      // Repeating the same action earns nothing; it has to differ from the last one counted.
      if (action > FW_Constants::NO_ACTION && action != lastMashAction_) {
        lastMashAction_ = action;
        mashPoints_ += info.inputType == "AI"sv ? 2 : 1;
        if (mashPoints_ >= kMashPointsToWake) {
          mashPoints_ = 0;
          dizzyLoops_ = 0;
          queuedNext_ = "Idle";
          isDizzy = false;
        }
      }
    }
    // A state with a fixed follow-up cannot be interrupted, except the landing "Jump-End". While
    // this gate is closed a queued action is kept for a later tick.
    const bool actionsApply = (!rule_.nextAnim || state == "Jump-End"sv) && !gameOverLock_ && state != "Dizzy"sv &&
                              !isOpponentSpecialMove && !isOpponentGrappleMove && !prepareForSpecialMove &&
                              !isOpponentHealthFinish && isTagTransition == 0;
    if (!actionsApply) return result;
    if (queuedAction_ && action == *queuedAction_) queuedAction_.reset();

    if (action == ATTACKS.KICK) return "Kick-Light";
    if (action == ATTACKS.KICKHEAVY) return "Kick-Heavy";
    if (action == ATTACKS.PUNCHHEAVY) return "Punch-Heavy";
    if (action == ATTACKS.PUNCH) {
      const bool inReach = std::abs(x - opponent->x) <= FW_Constants::GRAPPLE_DISTANCE;
      const bool oppThrowable = opponent->isTagTransition == 0 && opponent->recoilSpeed == 0 &&
                                (opponent->ANIM == "Idle"sv || opponent->ANIM == "Dizzy"sv || opponent->ANIM == "Block"sv);
      bool throwOk = inReach && activeWeapon == 0 && oppThrowable;
      if (info.inputType == "control"sv && !info.isBlockJustReleased) throwOk = false;
      if (tutorial && tutorial->step > 0 &&
          (!tutorial->active || (!tutorial->CheckMove("Grapple1") && !tutorial->CheckMove("Grapple2"))))
        throwOk = false;
      if (throwOk) {
        // The callback is kept so that animation_update can take the mark back if the grappler
        // leaves the throw before it has landed.
        if (opponent->SetIsOpponentGrappleMove) opponent->SetIsOpponentGrappleMove(true);
        grappleVictim_ = opponent->SetIsOpponentGrappleMove;
        throwLanded_ = false;
        return "Grapple1";
      }
      if (activeWeapon > 0) {
        const auto* weapon = weapon_data::getWeaponForChar(ID, activeWeapon);
        return weapon && weapon->HIT_COUNT ? "Swing" : "Throw";
      }
      return "Punch-Light";
    }
    if (action == ATTACKS.PUNCHSTART) return "Punch-Power";
    if (action == ATTACKS.KICKSTART) return "Kick-Power";
    if (action == ATTACKS.SPECIAL) {
      if (options_.isTrue) return "Special-Attack";
      // The special does not start here: autoPilotStep sees this flag, picks a spot at the right
      // distance and raises executeSpecialAttack after arrival.
      prepareForSpecialMove = true;
      return result;
    }
    if (action == ATTACKS.PUNCH_COMBO) return "Combo-Punch";
    if (action == ATTACKS.KARATE_COMBO) return "Combo-Karate";
    if (action == ATTACKS.UNIQUE1) {
      if (auto key = character_data::GetUniqueMove(ID, ATTACKS.UNIQUE1)) return *key;
    }
    if (action == ATTACKS.BLOCK) return "Block";
    if (action == ATTACKS.PUNCHHIGH) return runAttackReady_ ? "Punch-Run" : "Punch-High";
    if (action == ATTACKS.PUNCHLOW) return "Punch-Low";
    if (action == ATTACKS.KICKHIGH) return "Kick-High";
    if (action == ATTACKS.KICKLOW) return "Kick-Low";
    if (state == "Jump-End"sv || state == "Win-Idle"sv || state == "Lose-Idle"sv) return result;
    return "Idle";
  }
  // 9. Jumps.
  if ((move == MOVES.JUMP || move == MOVES.JUMP_RIGHT || move == MOVES.JUMP_LEFT) && free && !rule_.isAir) {
    const bool facingRight = direction == FW_Constants::IS_FACING_RIGHT;
    // isAirMove holds the jump's direction: -1 left, 0 straight up, 1 right, and -2 when there is
    // no jump. The flip depends on facing: a left jump while facing right goes backwards.
    if (move == MOVES.JUMP_LEFT) {
      isAirMove = -1;
      return facingRight ? "Jump-Start-Flip-Backwards" : "Jump-Start-Flip";
    }
    if (move == MOVES.JUMP_RIGHT) {
      isAirMove = 1;
      return facingRight ? "Jump-Start-Flip" : "Jump-Start-Flip-Backwards";
    }
    isAirMove = 0;
    return "Jump-Start";
  }
  // 10. Walk.
  if (free && !rule_.isAir) {
    if (move == MOVES.RIGHT || move == MOVES.RUN_RIGHT)
      return direction == FW_Constants::IS_FACING_LEFT ? "Walk-Backwards" : "Run";
    if (move == MOVES.LEFT || move == MOVES.RUN_LEFT)
      return direction == FW_Constants::IS_FACING_RIGHT ? "Walk-Backwards" : "Run";
  }
  return result;
}

void player::got_hit(const std::string& reaction, bool isFinalHit) {
  if (reaction != character_rules::ATTACK_BLOCKED) {
    forcedHurt_ = reaction;
    const StateConstraints r = character_rules::get_constraints(reaction);
    if (reaction != "Damage-Grapple1"sv && reaction != "Damage-Grapple2"sv) {
      // The state is entered before the recoil is set, because animation_update zeroes
      // recoilSpeed_ on entry and would wipe out a push set earlier.
      animation_update(reaction, isFinalHit);
      if (playerSpine) playerSpine->updateAnim();
    }
    if (r.isHurtRecoil > 0) recoilSpeed_ = r.isHurtRecoil;
    else if (r.yRecoil > 0) GotHitInAir(r.yRecoil);
    queuedAction_.reset();
  } else {
    forcedHurt_.reset();
    recoilSpeed_ = kBlockedRecoil;
  }
  // The speeds above are magnitudes. The push goes against the facing direction, so a fighter
  // facing right slides toward smaller x.
  if (direction == FW_Constants::IS_FACING_RIGHT) recoilSpeed_ = -recoilSpeed_;
}

}  // namespace fighter
