// Hit tests and damage: a fighter's blow against the opponent, a thrown object against
// the fighter, the damage of one blow, the landed-hit statistics, rage, Reset and clean.
#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "engine/tween/transition.h"
#include "fighter/character_data.h"
#include "fighter/damage_mapping.h"
#include "fighter/fighter_sounds.h"
#include "fighter/player.h"

using namespace std::string_view_literals;  // a state name compared by its length first

namespace fighter {

double ceilWhole(double v);  // player.cpp

namespace {
constexpr int kHitCooldownFrames = 7;
constexpr int kCriticalFrom = 95;  // of 1..100: 6 chances in 100
// Measured inward from a stage bound; a victim standing inside this strip makes the attacker
// recoil instead.
constexpr double kWallZone = 50;
constexpr double kWallRecoil = 25;
constexpr double kThrowPlacement = 150;
constexpr double kJexOThrowPlacement = 130;
constexpr double kSpecialHitHeight = 160;
constexpr double kSpecialHitOffsetX = 30;

// Damage sums and products carry at most a few decimals; rounding to a millionth removes
// the binary error (90 - 0.7 * 90 = 27.000000000000007), so ceilings give the intended value.
double exact(double v) { return std::round(v * 1e6) / 1e6; }

bool oneOf(std::string_view s, std::initializer_list<std::string_view> list) {
  for (std::string_view l : list)
    if (s == l) return true;
  return false;
}

// Returns a reference to a static empty string for an unknown id, so a caller may hold the
// reference, but must not take an empty result for a match.
const std::string& specialMoveName(const std::string& id) {
  static const std::string none;
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto it = names.find(id);
  return it == names.end() ? none : it->second;
}
}  // namespace

// A state that has not landed yet has no entry and counts as 0, which means ready to hit.
int player::hitCooldown(const std::string& state) const {
  auto it = hitCooldown_.find(state);
  return it == hitCooldown_.end() ? 0 : it->second;
}

// Picks a base value, then applies head and counter bonuses, the critical multiplier and last the
// block or run effect. The order matters: the bonuses are multiplied by a critical, and the
// critical result is rounded up before a block reduces it. The result may be fractional, and
// callers round up only when they judge whether it empties the health.
double player::ComputeDamage(const std::string& state, bool isRun, bool isBlocked, int comboHit, bool isHeadHit,
                             bool isCounter, bool isCritical, std::optional<double> baseDamage) const {
  const auto& table = damage_mapping();
  double damage = 0;
  if (baseDamage) {
    // A given base replaces the table lookup entirely; the state then only decides whether a block
    // or run applies.
    damage = *baseDamage;
  } else if (state == "Special-Attack"sv) {
    damage = table.specialAttack(ID);
  } else if (state == "Swing"sv) {
    // Without a weapon in hand, or with no weapon record for this fighter, a swing starts from 0.
    if (activeWeapon > 0)
      if (const auto* w = weapon_data::getWeaponForChar(ID, activeWeapon)) damage = weapon_data::swingDamage(*w);
  } else {
    damage = table.normalHit(state);
    // The third blow of a combo has its own damage; if the table lists none, the normal value
    // stays.
    if ((state == "Combo-Punch"sv || state == "Combo-Karate"sv) && comboHit == 3) {
      auto it = table.lastHitComboDamage.find(state);
      if (it != table.lastHitComboDamage.end()) damage = it->second;
    }
  }
  if (isHeadHit) damage += table.headHitBonus;
  if (isCounter) damage += table.counterBonus;
  // With a multiplier of 1.5, a blow of 7 becomes 10.5 and then 11.
  if (isCritical) damage = ceilWhole(exact(damage * table.criticalMultiplier));
  // Throws and special attacks pass through a block at full damage and gain nothing from running.
  const bool blockable = !oneOf(state, {"Grapple1", "Grapple2", "Special-Attack"});
  if (isBlocked && blockable) damage = std::max(0.0, exact(damage - exact(table.blockEffect * damage)));
  // A running blow gains runEffect; no snapshot reports running, so no blow does.
  if (isRun && !isBlocked && blockable) damage = exact(damage + exact(table.runEffect * damage));
  return damage;
}

CollisionBox player::getCollisionBody() const {
  // Without a skeleton group there is no position to build from, so an empty box is returned.
  if (!playerSpine || !playerSpine->group()) return {};
  return playerSpine->getCollisionBody(playerSpine->group()->x, playerSpine->group()->y);
}

// Both sides change together: the attacker's combo run grows and its timeout restarts, while the
// victim's run is closed and its attacks in a row drop to 0. The fighters are passed in because a
// thrown object is tested by the victim, which then credits the thrower.
void player::RecordLandedHit(player& attacker, player& victim) {
  attacker.fightMemory_updateCombo(true);
  victim.fightMemory_updateCombo(false);
  attacker.fightMemory_updateAttackInRow(true);
  victim.fightMemory_updateAttackInRow(false);
  attacker.fightMemory_addAttackCount(true, 1);
}

// Resolves this fighter's animation events against the opponent. A "ground" event settles damage
// owed from a throw, while a "hit" event or forced damage starts a blow, which must pass the
// overlap test and a list of vetoes before it changes anything. Each exit clears the events, so
// one event is handled once.
HitResult player::testCollision(player& opponent, const TutorialState* tutorial) {
  HitResult result;
  if (GetEvent("startShake")) result.shakeScreen = "start";
  else if (GetEvent("stopShake")) result.shakeScreen = "stop";

  // A thrown fighter's landing is paid before the tutorial gate, so a thrown human also
  // pays its throw damage while a tutorial step runs.
  if (GetEvent("ground")) {
    // Throw damage is left on the victim by the attacker's own test and falls due here. Setting it
    // back to -1 keeps a second landing from charging it again.
    if (grappleDamage > 0) {
      result.hitGround = true;
      queue_damage(grappleDamage);
      grappleDamage = -1;
      hitGroundCounter = 0;
      if (opponent.lastAnimationState == "Special-Attack"sv) result.specialMoveOwner = specialMoveName(opponent.ID);
    }
    events_.clear();
    return result;
  }
  // Holds back the human's blow while a tutorial step is inactive or expects a different move; the
  // computer's blows pass.
  if (isPlayer_ && tutorial && tutorial->step > 0 && (!tutorial->active || !tutorial->CheckMove(lastAnimationState))) {
    events_.clear();
    return result;
  }

  const bool forced = aForceDamage.has_value();
  // A fighter caught in the opponent's special move or throw lands nothing, not even a forced
  // blow.
  if (!((GetEvent("hit") || forced) && !isOpponentSpecialMove && !isOpponentGrappleMove)) {
    events_.clear();
    return result;
  }
  // Taken before anything below turns, moves or hurts the opponent, so every later decision sees
  // it as it was when the blow arrived.
  const FighterSnapshot opp = opponent.get_data_for_AI();
  const std::string rememberedState = lastAnimationState;
  std::string state = lastAnimationState;
  // For this one value the blow is judged as a special attack, though the fighter plays another
  // state. The override is local, so the animation state is untouched.
  if (forced && *aForceDamage == "BRICK TALLOWAY"sv) state = "Special-Attack";
  const StateConstraints rule = character_rules::get_constraints(state);
  // Combo blows carry their number in the event; 0 stands for a blow without one, including a
  // forced blow.
  const int hitNumber = forced ? 0 : (GetEvent("hit") ? events_.at("hit").intValue : 0);

  // Special attacks skip the skeleton overlap test and count as touching at any distance; the
  // vetoes further down can still cancel them. The hit point is therefore derived from the
  // opponent's position.
  if (state == "Special-Attack"sv) {
    HitResult fixed;
    fixed.hit = true;
    if (ID == "GIGGLE CLIP CHAMP"sv) {
      fixed.x = opponent.x;
      fixed.y = opponent.baseY;
      RemoveCursorEffect();
    } else {
      fixed.x = opponent.x + (opp.direction == FW_Constants::IS_FACING_RIGHT ? kSpecialHitOffsetX : -kSpecialHitOffsetX);
      fixed.y = opponent.baseY - kSpecialHitHeight;
    }
    result = fixed;
  } else if (playerSpine) {
    character_rules::SkipBodyPart skip = rule.skipBodyPart;
    if (!skip.HEAD) skip.HEAD = true;
    const CollisionBox box = opponent.getCollisionBody();
    // Within the rule's distance the overlap on that axis is waived. With a limit of 100, fighters
    // at 0 and 80 ignore x, while fighters at 0 and 120 still need their boxes to meet.
    const bool ignoreX = rule.collisionBasedOnDistance && std::abs(x - opponent.x) <= *rule.collisionBasedOnDistance;
    const bool ignoreY =
        rule.collisionBasedOnDistanceY && std::abs(y_ - opponent.y_) <= *rule.collisionBasedOnDistanceY;
    const CollisionAnswer a = playerSpine->collision(box, direction, skip, ignoreX, ignoreY);
    // The result is rebuilt from the skeleton's answer, so the shake order read from this frame's
    // events has to be carried across.
    const std::string shake = result.shakeScreen;
    result = HitResult{};
    result.shakeScreen = shake;
    result.hit = a.hit;
    result.x = a.x;
    result.y = a.y;
    result.headHit = a.headHit;
  }

  if (result.hit) {
    // When both fighters are throwing, this throw stands only if the opponent's own "hit" event is
    // still pending.
    const bool bothThrowing = oneOf(state, {"Grapple1", "Grapple2"}) && oneOf(opp.ANIM, {"Grapple1", "Grapple2"});
    // A touch is also dropped while this state cools down, when the state is no attack and nothing
    // is forced, when the victim is on the ground outside a multiple hurt, during a tag
    // transition, and during the slow motion of the final hit.
    if (hitCooldown(state) > 0 || (!rule.isAttack && !forced) || (opp.HIT_GROUND && !opp.isMultipleHurt) ||
        (bothThrowing && !opponent.GetEvent("hit")) || opp.isTagTransition > 0 ||
        (s_.hub && s_.hub->timeScale == FW_Constants::FINAL_HIT_SLOW_MOTION))
      result.hit = false;
  }

  if (result.hit) {
    const bool special = state == "Special-Attack"sv;
    // 1. Face each other.
    CheckDirection(opponent, state != "Variation-Smash"sv);
    // 2.
    hitCooldown_[state] = kHitCooldownFrames;
    // 3. Wall recoil.
    const bool noWallSpecial =
        special && oneOf(ID, {"FELIX BARROW", "TONY ZID HEADLINE", "GRANT HOLLIS", "JEX-O", "GIGGLE CLIP CHAMP",
                              "TAMSIN", "BRICK TALLOWAY", "OLLIE PEMBERTON", "JUDE SKYHOPPER"});
    const bool comboEnd = (state == "Combo-Punch"sv || state == "Combo-Karate"sv) && hitNumber == 3;
    // In a move of several numbered blows, earlier ones must not push the attacker out of reach,
    // so wall recoil is kept for unnumbered blows and the third combo blow.
    const bool qualifies =
        !noWallSpecial &&
        !oneOf(state, {"Variation-Maverick", "Variation-Glock17", "Variation-triple-kick-part1",
                       "Variation-triple-kick-part2"}) &&
        (hitNumber == 0 || comboEnd);
    // The attacker is pushed away from the wall its victim stands at. With bounds of -588 and 588,
    // an opponent beyond 538 gives a recoil of -25 and one below -538 gives 25.
    if (qualifies && opponent.x > R_ - kWallZone) {
      wallRecoilLock_ = true;
      recoilSpeed_ = -kWallRecoil;
    } else if (qualifies && opponent.x < L_ + kWallZone) {
      wallRecoilLock_ = true;
      recoilSpeed_ = kWallRecoil;
    }
    // 4. Critical.
    result.isCritical = !special && !forced && s_.random->random(1, 100) >= kCriticalFrom;
    // 6. Block.
    if (opp.DEFENSE) result.isBlocked = character_rules::IsBlocked(state, opp.AIR, opp.CROUCHED);
    // 7. Throw.
    if (oneOf(state, {"Grapple1", "Grapple2"}) || (special && (ID == "JEX-O"sv || ID == "GRANT HOLLIS"sv))) {
      // Has to be settled before the head-hit test and the damage: a throw takes no critical or
      // head bonus, and its damage is stored for the landing.
      result.isGrappleMove = true;
      result.isCritical = false;
    }
    // 8.
    if (state == "Swing"sv) result.activeWeapon = activeWeapon;
    // 9.
    result.isFreezeHit = rule.isFreezeHit;
    if (special || forced) {
      result.isNeedWhiteFlashEffect = true;
      result.specialMoveOwner = specialMoveName(ID);
      if (ID == "TAMSIN"sv && s_.audio)
        if (auto sound = character_data::GetSpecialMoveSound(ID)) s_.audio->loadPlaySFX(*sound);
    }
    if (state == "Combo-Punch"sv || state == "Combo-Karate"sv) result.isHeavySplash = hitNumber == 3;
    else result.isHeavySplash = rule.heavy_effect.value_or(false);
    // 10. Hit sound.
    if (s_.audio) {
      if (ID == "OTIS KAYE"sv && special) s_.audio->loadPlaySFX(sounds::LOAD_OtisKaye_Puff);
      else s_.audio->playSFX(sounds::SFX_Get_Body_Hit_Random);
    }
    // 11, 12.
    result.isHeadHit = result.headHit && !result.isBlocked && !result.isGrappleMove;
    // A counter needs an opponent still attacking and an attack of ours that began later: ours at
    // 5200 against theirs at 5000 counts, the reverse does not.
    result.isCounter = opp.ATTACK && memory_->GetLastAttackTime() > opponent.fightMemory_getLastAttackTime();
    // 13. Damage.
    double damage = ComputeDamage(state, false, result.isBlocked, hitNumber, result.isHeadHit, result.isCounter,
                                  result.isCritical);
    // Scales the computer's ordinary blows only. It comes after the critical rounding, so the
    // amount may be fractional again.
    if (!isPlayer_ && !special) damage = exact(damage * bonusMultiplier_);
    // 17. A tutorial step that asks the player to block: the computer's blows deal nothing.
    if (!isPlayer_ && tutorial && tutorial->step > 0 && tutorial->needToBlock) damage = 0;
    // 14. Final when what health will actually lose empties it.
    const bool final = opponent.health <= ceilWhole(exact(opponent.pendingDamage_ + damage));
    // 15. Reaction.
    if (!opp.isMultipleHurt) {
      // A victim in a multiple hurt keeps the reaction it has, but the damage and statistics below
      // still apply.
      character_rules::HurtQuery q;
      q.attacker_state = state;
      q.attacker_name = ID;
      q.victim_name = opponent.ID;
      q.heavy_damage = result.isCritical;
      q.victim_inAir = opp.AIR;
      q.victim_isDucked = opp.CROUCHED;
      q.victim_isBlock = result.isBlocked;
      q.combo_count = hitNumber;
      q.isFinalHit = final;
      // Runs before the damage is queued; the final flag already includes this blow, so the
      // reaction can be the finishing one although health has not dropped yet.
      opponent.got_hit(character_rules::get_hurt_animation(q), final);
    }
    // 16.
    result.isFinalHit = final;
    // An ordinary finishing blow freezes even if its rule does not ask for it; specials and throws
    // keep what their rule says.
    if (final && !special && !result.isGrappleMove) result.isFreezeHit = true;
    // 18.
    if (texture->parent()) texture->toFront();
    // 19. Queue the damage, or leave a throw's for the landing.
    if (!result.isGrappleMove) {
      // This only adds to the pending sum; the victim's health is not changed here.
      opponent.queue_damage(damage);
    } else {
      // The victim pays when its own testCollision meets a "ground" event.
      opponent.SetGrappleDamage(damage);
      const double place = special && ID == "JEX-O"sv ? kJexOThrowPlacement : kThrowPlacement;
      // The victim is set at a fixed distance in front of the thrower, whatever the gap was. A
      // thrower at 100 facing left puts it at 100 - 150 = -50.
      opponent.x = direction == FW_Constants::IS_FACING_RIGHT ? x + place : x - place;
      opponent.y_ = opponent.baseY;
      throwLanded_ = true;
    }
    // 20, 21. Statistics.
    fightMemory_storeAttack(state, damage, result.isBlocked);
    opponent.fightMemory_storeDamage(state, damage, result.isBlocked);
    // A blocked blow earns no combo or hit count, except for throws and specials, whose damage a
    // block does not reduce either.
    if (!result.isBlocked || result.isGrappleMove || special) {
      RecordLandedHit(*this, opponent);
      if (state == "Combo-Punch"sv || state == "Combo-Karate"sv) memory_->AddComboCount(true);
    }
    // 22.
    if (forced) {
      lastAnimationState = rememberedState;
      // Cleared only once the blow has landed; a forced blow that was vetoed stays set for the
      // next call.
      aForceDamage.reset();
    }
    // 23.
    SetPositionBeforeShake();
    // Must follow the throw placement, which may just have moved the opponent.
    opponent.SetPositionBeforeShake();
    // 24. After-hit animation.
    if (rule.afterHitAnimation) {
      const std::string& after = *rule.afterHitAnimation;
      // The second part of the triple kick needs a victim that is standing and was really struck.
      const bool skipAfter = after == "Variation-triple-kick-part2"sv && (result.isBlocked || opp.AIR);
      if (!skipAfter) {
        // The follow-up is queued rather than started here. Marking the animation as finished
        // makes it due without waiting for the current one to end.
        queuedNext_ = after;
        animFinished_ = true;
        if (after == "Variation-Bounce"sv) {
          // The bounce sets its own launch values, and isAirMove takes the sign opposite to the
          // facing: -1 when facing right.
          jumpSpeed_ = 60;
          grav_ = 1;
          lift_ = 0;
          isAirMove = direction == FW_Constants::IS_FACING_RIGHT ? -1 : 1;
        }
        // This follow-up waits for the first kick's animation to end by itself.
        if (after == "Variation-triple-kick-part2"sv) animFinished_ = false;
      }
    }
  }
  // Also reached by a miss or a vetoed touch, so the same event is not tried again.
  events_.clear();
  return result;
}

// Here this fighter is the victim: it tests a thrown object against its own body, works out the
// damage from the thrower's data and queues it on itself. Early returns leave the object unmarked
// and the events in place.
HitResult player::playerWeaponCollision(ThrownObject& object, player& thrower, const TutorialState* tutorial) {
  HitResult result;
  if (tutorial && tutorial->step > 0) {
    if (tutorial->isSpecialMove) {
      bool specialItem = false;
      // Objects carry the name of a special move, not a fighter id, so ids are translated first.
      // The check for an empty owner matters because an unknown id also translates to an empty
      // name and would match an ordinary object.
      for (const char* id :
           {"DESMOND RIVERTON", "VOLKARD", "CAL BLOCKTON", "ZID CREWLINE", "MADDOXA", "BIG ROLO", "SANTA"})
        if (!object.specialMoveOwner.empty() && object.specialMoveOwner == specialMoveName(id)) specialItem = true;
      if (!specialItem) return result;
    } else if (!object.uniqueMove.empty()) {
      return result;
    }
  }
  // A fighter on the ground cannot be hit by objects, nor can an object on its way back hit
  // anyone.
  if (object.moveBack || rule_.isHitGround) return result;
  // Set before the skeleton test, which receives the object with this mark. The mark stays on the
  // object after the call.
  if (lastAnimationState == "Special-Attack"sv || prepareForSpecialMove || isTagTransition > 0) object.isIgnore = true;
  if (playerSpine) {
    const CollisionAnswer a = playerSpine->weaponCollision(object);
    result.hit = a.hit;
    result.x = a.x;
    result.y = a.y;
    result.weaponIndexInArray = a.weaponIndexInArray;
  }
  result.weaponIndex = object.indexWeapon;
  if (result.hit) {
    // Stance and air state are read before got_hit can change them.
    const FighterSnapshot self = get_data_for_AI();
    const bool specialItem = !object.specialMoveOwner.empty();
    const bool tutorialRuns = tutorial && tutorial->step > 0;
    bool critical = false;
    // No random number is drawn during a tutorial or for a special-move object, so these are never
    // critical.
    if (!tutorialRuns && !specialItem) critical = s_.random->random(1, 100) >= kCriticalFrom;
    result.isCritical = critical;
    const auto& table = damage_mapping();
    double base = 0;
    // A special item takes the thrower's special damage or the fixed minimum, a unique move its
    // table value, and any other object its weapon category. If the thrower has no such weapon,
    // the base stays 0 and the hit still gets a reaction.
    if (specialItem) {
      if (object.fullDamage) {
        base = table.specialAttack(thrower.ID);
        result.isNeedWhiteFlashEffect = true;
      } else {
        base = table.minimumSpecialMoveDamage;
      }
      result.specialMoveOwner = object.specialMoveOwner;
    } else if (!object.uniqueMove.empty()) {
      base = table.normalHit(object.uniqueMove);
    } else if (const auto* w = weapon_data::getWeaponForChar(thrower.ID, object.indexWeapon)) {
      base = weapon_data::categoryDamage(*w);
    }
    bool blocked = self.DEFENSE;
    // A low object is stopped only by a crouched block, and a special-move object by none.
    if (object.lowHit) blocked = self.DEFENSE && self.CROUCHED;
    if (specialItem) blocked = false;
    result.isBlocked = blocked;
    // The state passed in is the victim's own, since the base is already known. Head and counter
    // bonuses do not exist for thrown objects.
    double damage = ComputeDamage(lastAnimationState, false, blocked, 0, false, false, critical, base);
    // ComputeDamage spares the throw and special states from the block; a thrown object is
    // blocked by the stance, whatever this fighter plays.
    if (blocked && oneOf(lastAnimationState, {"Grapple1", "Grapple2", "Special-Attack"}))
      damage = std::max(0.0, exact(damage - exact(table.blockEffect * damage)));
    // Mirrors the scaling in testCollision: there the computer's blow is scaled by its own bonus,
    // here the human victim scales what it receives.
    if (isPlayer_ && !specialItem) damage = exact(damage * opponentBonusMultiplier_);
    // Damage queued earlier counts too, and the sum is rounded up: with health 30, 20 pending and
    // 9.3 new, 29.3 becomes 30 and the hit is final. It must be judged before queue_damage, or
    // this hit would count twice.
    const bool final = health <= ceilWhole(exact(pendingDamage_ + damage));
    queue_damage(damage);
    character_rules::HurtQuery q;
    q.attacker_state = std::string(character_rules::WEAPON_THROW);
    q.victim_name = ID;
    // A critical raises the damage of an object but is not passed on to the choice of reaction.
    q.heavy_damage = false;
    q.victim_inAir = self.AIR;
    q.victim_isDucked = self.CROUCHED;
    q.victim_isBlock = blocked;
    if (!object.specialMoveOwner.empty()) q.isSpecialMove = object.specialMoveOwner;
    if (!object.uniqueMove.empty()) q.isUniqueMove = object.uniqueMove;
    q.isFullDamage = object.fullDamage;
    q.isFinalHit = final;
    got_hit(character_rules::get_hurt_animation(q), final);
    result.isFinalHit = final;
    if (!blocked) {
      // The thrower gets the credit, even for an object with a special-move owner; a blocked
      // object changes no combo.
      RecordLandedHit(thrower, *this);
      if (s_.audio) s_.audio->playSFX(sounds::SFX_Get_Body_Hit_Random);
    }
  }
  // A miss clears the events as well, so a later testCollision on this fighter in the same step
  // finds none.
  events_.clear();
  return result;
}

// Readies the fighter for another round where it stands; x is not changed. The idle update runs
// first, on the old state, so that whatever it queues or flags is wiped by the assignments after
// it.
void player::Reset(int dir, std::optional<double> maxHealth, bool showIndicator) {
  update_2(FighterInput{x, y_, "Idle"});
  queuedNext_.reset();
  health = maxHealth.value_or(FW_Constants::HEALTH.MAX);
  rage = FW_Constants::RAGE.MIN;
  walkDistanceTotal = 0;
  SetDirection(dir);
  readyToGameover = false;
  queuedAction_.reset();
  // rule_ is this fighter's own copy, so the shared rule table is not altered.
  rule_.isHurt = false;
  gameOverPending_ = false;
  winStatus_.reset();
  gameOverLock_ = false;
  memory_->clean();
  StopRageAnimation();
  UseAttachment(0, "weapon");
  // The old bubbles are taken down before the keeper is replaced, because the new one knows
  // nothing of them.
  if (bubbles_) {
    bubbles_->RemoveAll();
    bubbles_->clean();
  }
  if (s_.neighbours.newBubbleKeeper) bubbles_ = s_.neighbours.newBubbleKeeper();
  knockDowns_ = dizzyLoops_ = mashPoints_ = 0;
  recoilSpeed_ = 0;
  wallRecoilLock_ = false;
  rootXRef_.reset();
  firstFrame_ = true;
  if (backGroup_) backGroup_->x = baseX;
  if (frontGroup_) frontGroup_->x = baseX;
  glowPhase_.clear();
  prepareForSpecialMove = isOpponentSpecialMove = isOpponentGrappleMove = isOpponentHealthFinish = false;
  executeSpecialAttack = false;
  // An indicator from the last round goes in any case; a new one appears only on request and when
  // a factory is available.
  if (indicator_) {
    indicator_->clean();
    indicator_.reset();
  }
  if (showIndicator && s_.neighbours.newPlayerIndicator) {
    indicator_ = s_.neighbours.newPlayerIndicator();
    if (indicator_ && indicator_->group() && backGroup_) backGroup_->insert(indicator_->group());
  }
}

void player::UpdateRage(double amount) {
  // A negative amount spends rage; both ends are clamped, so callers need not check the range.
  rage = std::clamp(rage + amount, static_cast<double>(FW_Constants::RAGE.MIN),
                    static_cast<double>(FW_Constants::RAGE.MAX));
}

void player::StartRageAnimation() {
  if (effects_) effects_->SetRageVisibility(true, false);
}

void player::StopRageAnimation(bool animated) {
  if (effects_) effects_->SetRageVisibility(false, animated);
}

// A fighter without effects reports no visible rage.
bool player::GetRageVisibility() const { return effects_ && effects_->GetRageVisibility(); }

void player::clean() {
  // The scope is closed just below, which makes a second call do nothing.
  if (isCleaned()) return;
  // Nothing the fighter started may reach it after this: its timers (the shared slots' too)
  // and transitions stop with its scope, and the shared slots it holds are given back.
  scope_.clean();
  auto& slots = *s_.slots;
  // The slots are shared with the other fighter, so each is zeroed only if this one owns it;
  // otherwise the other's running timer would be lost from its slot.
  if (slots.specialMoveDelayOwner == this) {
    slots.specialMoveDelay = 0;
    slots.specialMoveDelayOwner = nullptr;
  }
  if (slots.finishDelayOwner == this) {
    slots.finishDelay = 0;
    slots.finishDelayOwner = nullptr;
  }
  // Props of an unfinished tag switch would stay on screen, since their transitions have just been
  // stopped and can no longer remove them.
  if (leavingProp_) leavingProp_->removeSelf();
  if (enteringProp_) enteringProp_->removeSelf();
  leavingProp_.reset();
  enteringProp_.reset();
  dizzyChannel_.reset();
  if (playerSpine) playerSpine->clean();
  for (auto* g : {backGroup_.get(), topGroup_.get(), frontGroup_.get()})
    if (g) g->removeSelf();
  if (texture) texture->removeSelf();
  if (effects_) effects_->clean();
  if (memory_) {
    // Clearing the figures leaves the combo timer running, so release has to follow to stop it and
    // free the side's slot.
    memory_->clean();
    memory_->release();
  }
  if (indicator_) indicator_->clean();
  if (kids_) kids_->clean();
  skinIndex_ = 1;
  skeletonFound_ = false;
}

}  // namespace fighter
