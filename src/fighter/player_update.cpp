// The per-frame update: skeleton step, state entry, position, item events, charge glow,
// the special move's auto-pilot and the published completion.
#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"
#include "fighter/fighter_sounds.h"
#include "fighter/player.h"

using namespace std::string_view_literals;  // a state name compared by its length first

namespace fighter {

namespace {
using namespace sounds;
engine::TaggedLog kLog("player");

// animation_update sets the count and chargeGlowStep takes one off in the same frame, so it reads
// 7 after the first frame, 0 after the eighth, and the ninth draws.
constexpr int kGlowDelayFrames = 8;  // a held attack glows from its ninth frame
constexpr int64_t kFinishDelayMs = 2000;
constexpr int64_t kSpecialDelayMs = 200;
constexpr int64_t kSwingSoundDelayMs = 200;
// Without enough mashing, the fighter wakes when the "Dizzy" animation completes for the fourth
// time.
constexpr int kDizzyLoopsToWake = 4;
constexpr int kKnockDownsToDizzy = 3;

bool oneOf(std::string_view s, std::initializer_list<std::string_view> list) {
  for (std::string_view l : list)
    if (s == l) return true;
  return false;
}

// A follow-up that is a stand-up marks a state as a knock-down; the dizzy count and the handling
// of a lost fight both rest on this test.
bool isStandUp(const std::optional<std::string>& next) {
  return next && (*next == "Standup-Back"sv || *next == "Standup-Front"sv);
}

// Returns a reference, so an unknown id needs the static empty string: a local one would be gone
// by the time the caller reads it.
const std::string& specialMoveName(const std::string& id) {
  static const std::string none;
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto it = names.find(id);
  return it == names.end() ? none : it->second;
}
}  // namespace

// The order matters: the skeleton step delivers completions and events first, so the state entry,
// position, item and glow steps of the same frame already see them.
void player::update_2(const FighterInput& input, const OpponentView* opponent) {
  if (isCleaned()) return;
  // 1. Find the body parts.
  if (!skeletonFound_ && !skeletonSearchDone_ && playerSpine) {
    // An empty result ends the search for good, while a result holding false lets it run again
    // next frame.
    const auto found = playerSpine->init();
    if (!found) skeletonSearchDone_ = true;
    else skeletonFound_ = *found;
  }
  // 2. One skeleton step; completions and events arrive here.
  if (playerSpine) playerSpine->updateAnim();
  // 3. Enter the requested state.
  animation_update(input.state, false);
  // 4. Position.
  if (opponent && !options_.isTrue) positionStep(input, *opponent);
  // 5. Speech bubbles.
  if (bubbles_) bubbles_->Update();
  // 6. The skeleton follows the fighter.
  placeSkeletonGroup();
  // 7. A weapon set earlier gets its picture.
  if (playerSpine) playerSpine->InitWeaponUpdate();
  // 8. A held weapon leaves the hand.
  isThrowing = GetEvent("throw") && activeWeapon > 0;
  // 9. Item events.
  itemEvents();
  // 10. Hit cooldowns run down.
  for (auto& [state, frames] : hitCooldown_)
    if (frames > 0) --frames;
  // 11. Charge glow.
  chargeGlowStep();
  // 12. Player indicator.
  if (indicator_) indicator_->Update(x, baseY - y_, direction);
  // 13. Auto-pilot.
  autoPilotStep(opponent);
  // 14. Publish a completion for exactly one frame.
  if (!completedAnimation.empty()) {
    // A completion that arrives in frame N is published at the end of N and cleared at the end of
    // N+1, so readers between the two frames see it once.
    completedAnimation.clear();
    completedName_.clear();
  } else if (!completedName_.empty()) {
    completedAnimation = completedName_;
  }
}

// Enters a state, or does nothing if it is already current, has no rule, or is a stand-up with no
// health left. Side effects tied to the old state run first, then the fields switch over, and the
// skeleton starts last.
void player::animation_update(const std::string& newState, bool isFinalHit) {
  // A throw that never connected frees its victim once the grappler does something else.
  if (grappleVictim_ && newState != "Grapple1"sv && newState != "Grapple2"sv) {
    // This comes before the same-state check, so it runs on every call. A throw that landed keeps
    // its victim marked here; the callback is dropped either way.
    if (!throwLanded_) grappleVictim_(false);
    grappleVictim_ = {};
  }
  // 1.
  if (newState == lastAnimationState) return;
  if (health <= 0 && (newState == "Standup-Front"sv || newState == "Standup-Back"sv)) return;
  if (!character_rules::hasRule(newState)) {
    kLog("no rule for state", newState, "- staying in", lastAnimationState);
    return;
  }
  // 2.
  const StateConstraints newRule = character_rules::get_constraints(newState);
  // Copies, because rule_ and lastAnimationState are overwritten further down while later steps
  // still compare old with new.
  const StateConstraints leftRule = rule_;
  const std::string leaving = lastAnimationState;
  playStateSound(newState);
  // 3.
  if (newRule.isAttack) {
    if (texture->parent()) texture->toFront();
    memory_->AddAttackCount();
    // One attack is already counted above, so only the rest is added: a rule with
    // totalAttackInAnimation 3 adds 2, and "CAL BLOCKTON" comes to 20 for one special move.
    int extra = 0;
    if (newRule.totalAttackInAnimation) extra = *newRule.totalAttackInAnimation - 1;
    else if (newState == "Special-Attack"sv) {
      if (ID == "CAL BLOCKTON"sv) extra = 19;
      else if (ID == "ZID CREWLINE"sv) extra = 4;
      else if (ID == "MADDOXA"sv) extra = 6;
    }
    if (extra > 0) memory_->AddAttackCount(std::nullopt, extra);
    if (newState == "Combo-Punch"sv || newState == "Combo-Karate"sv) memory_->AddComboCount();
    if (newState == "Special-Attack"sv && s_.hub && s_.hub->isPartyMode) {
      const auto* hat = partyHatRecord();
      if (hat && hat->hideWhenSpecialMove) UseAttachment(std::string(), "partyHat", partyHatPicture() ? partyHatPicture()->slotName : std::string());
    }
  }
  // 4. Charge glow.
  if (newRule.isHoldPower) {
    // The anchor number chooses the limb in glowAnchorPosition: 0 left hand, 1 right foot, 2 right
    // hand, 3 left foot.
    glowPhase_ = "hold";
    glowDelay_ = kGlowDelayFrames;
    if (newState == "Punch-Power"sv) glowAnchor_ = 0;
    else if (newState == "Kick-Power"sv) glowAnchor_ = 1;
    else if (newState == "Duck-Punch-Power"sv) glowAnchor_ = 2;
    else glowAnchor_ = 3;
  } else if (leftRule.isHoldPower) {
    // Leaving a hold for an attack lets the glow discharge; leaving it for another kind of state,
    // such as a return to "Duck", just drops it.
    if (newRule.isAttack) glowPhase_ = "release";
    else glowPhase_.clear();
  } else if (leftRule.isSkipSkin.value_or(false)) {
    if (playerSpine) playerSpine->SetReInit();
  }
  // 5.
  if (leaving == "Combo-Punch"sv || leaving == "Combo-Karate"sv) memory_->ResetComboCount();
  // 6.
  if (!newRule.isAir && !oneOf(newState, {"Jump-Start", "Jump-Start-Flip", "Jump-Start-Flip-Backwards"}))
    isAirMove = -2;
  // 7.
  if (leaving == "Swing"sv && weaponUsedCount > 0) --weaponUsedCount;
  // 8. Special-move attachments.
  const auto& attachTable = character_data::SPECIAL_MOVE_ATTACHMENT();
  auto attach = attachTable.find(ID);
  // The first entry's ONLY_IN_SIMPLE_ANIMATION decides for the whole list. The emptiness test must
  // come first, as front() on an empty list is undefined.
  const bool attachApply = attach != attachTable.end() && !attach->second.empty() &&
                           (!attach->second.front().ONLY_IN_SIMPLE_ANIMATION || options_.isTrue);
  if (leaving == "Special-Attack"sv && attachApply)
    for (const auto& a : attach->second) UseAttachment(std::string(), "specialAttackInventory", a.SLOT_NAME);
  if (newState == "Special-Attack"sv) {
    // The request is fulfilled, so autoPilotStep stops looking for a spot.
    prepareForSpecialMove = false;
    if (attachApply)
      for (const auto& a : attach->second) UseAttachment(a.WEAPON_NAME, "specialAttackInventory", a.SLOT_NAME);
    memory_->AddSpecialMoveUsed(1);
    if (ID == "GIGGLE CLIP CHAMP"sv) isTargetingOpponent = true;
    if (ID == "OTIS KAYE"sv && s_.audio) s_.audio->loadPlaySFX(LOAD_SMACK_CAM);
    // The held weapon's attachment is put back by onAnimationComplete when the special ends, using
    // activeWeapon, which this call site leaves for that purpose.
    if (!options_.isTrue) UseAttachment(0, "weapon", {}, true);
  }
  // 9.
  {
    const StateConstraints prev = character_rules::get_constraints(previousState_);
    if (prev.isHurt || prev.isAttack) move_x_ended();
  }
  // 10. A jump leaves the ground.
  if (oneOf(newState, {"Jump", "Jump-Flip", "Jump-Flip-Backwards"}) && !leftRule.isAir) {
    // Upward is smaller y. positionStep applies the lift once; test_move_y then lowers the speed
    // before using it, so the first steps rise by 49.9, 48.9 and 47, and the pull grows by 0.9
    // each time.
    jumpSpeed_ = 50;
    grav_ = 0.1;
    lift_ = 50;
  }
  // 11.
  if (newState != "Damage-Grapple1"sv && newState != "Damage-Grapple2"sv) isOpponentGrappleMove = false;
  // 12. Run readiness.
  if (newState == "Run"sv) {
    // Each entry into "Run" starts the wait anew. Once the timer has fired, determine_move turns a
    // high punch into "Punch-Run".
    runAttackReady_ = false;
    scope_.performInSlot("run", FW_Constants::TIME_TO_ABLE_RUN_ATTACK, [this] { runAttackReady_ = true; });
  }
  // 13. Per-state values.
  recoilSpeed_ = 0;
  wallRecoilLock_ = false;
  // Root offsets count from a reference taken inside the state. Keeping the old one would turn the
  // difference between two animations' offsets into a sudden jump of the fighter.
  rootXRef_.reset();
  rootYRef_.reset();
  rootMotionBreak_ = false;
  // Holds root motion back for one positionStep; the step after it takes the reference, so travel
  // starts from zero.
  firstFrame_ = true;
  dizzyLoops_ = 0;
  mashPoints_ = 0;
  if (leaving == "Dizzy"sv) isDizzy = false;
  lastComboHit_ = 0;
  previousState_ = leaving;
  lastAnimationState = newState;
  rule_ = newRule;
  // If this stayed set, determine_move would leave the new state for its follow-up on the very
  // next call.
  animFinished_ = false;
  if (effects_) effects_->StopHitEffect(leaving);
  // 14.
  if (newRule.isAttack && newState != "Combo-Punch"sv && newState != "Combo-Karate"sv) {
    memory_->SetLastAttackTime();
    // The two combos are left out here because they show their effect on each "hit" event in
    // onAnimationEvent.
    if (effects_ && newRule.hitAnimationProperty)
      effects_->ShowHitEffect(0, 0, topGroup_, direction, newState, newRule.hitAnimationProperty, 1);
  }
  // 15. A knock-down that ends the fight plays without its stand-up.
  bool chainOff = false;
  if (newRule.isHitGround) {
    const double throwDamage = pendingThrowDamage_;
    pendingThrowDamage_ = 0;
    // The pending throw damage is compared with the health left: with health 8 and damage 10 the
    // fall is final, and the skeleton is told not to chain into the stand-up.
    if ((health <= throwDamage || isFinalHit) && isStandUp(newRule.nextAnim)) chainOff = true;
  }
  // 16.
  if (playerSpine) {
    // Started after the fields have switched, so the callbacks find rule_ and lastAnimationState
    // already describing the new state.
    playerSpine->changeAnim(
        newState, scope_.guard([this](const std::string& name) { onAnimationComplete(name); }),
        scope_.guard([this](const SkeletonEvent& e) { onAnimationEvent(e); }), chainOff);
  }
}

void player::playStateSound(const std::string& s) {
  // The dizzy sound repeats, so its channel is kept and stopped on entry to a different state.
  if (dizzyChannel_ && s != "Dizzy"sv) {
    if (s_.audio) s_.audio->stopChannel(*dizzyChannel_);
    dizzyChannel_.reset();
  }
  FighterAudio* a = s_.audio;
  if (!a) return;
  if (oneOf(s, {"Punch-Light", "Punch-High", "Punch-Low", "Punch-Run", "Duck-Punch", "Punch-Air", "Variation-Smash"}))
    a->playSFX(SFX_PUNCH);
  else if (oneOf(s, {"Kick-Light", "Kick-High", "Kick-Low", "Duck-Kick", "Kick-Air", "Variation-Somersault",
                     "Variation-tackle", "Variation-triple-kick-part1", "Variation-triple-kick-part2"}))
    a->playSFX(SFX_KICK);
  else if (oneOf(s, {"Punch-Heavy", "Kick-Heavy", "Duck-Punch-Heavy", "Duck-Kick-Heavy"}))
    a->loadPlaySFX(LOAD_POWER_SWOOSH);
  else if (s == "Swing"sv) {
    scope_.performWithDelay(kSwingSoundDelayMs, [this] {
      if (s_.audio) s_.audio->playSFX(SFX_Swing_Weapon);
    });
  } else if (s == "Block"sv || s == "Block-Duck"sv || s == "Variation-Air-Swim"sv)
    a->playSFX(SFX_Block);
  else if (oneOf(s, {"Jump-Start-Flip", "Jump-Flip-Backwards", "Jump"}))
    a->loadPlaySFX(LOAD_FLIP);
  else if (s == "Dizzy"sv)
    dizzyChannel_ = a->playSFX_Repeating(SFX_Dizzy);
  else if (s == "Damage-Air-Land"sv || s == "Damage-Combo-3"sv)
    a->playSFX(SFX_Hit_Ground);
  else if (s == "Variation-Mad-Clown"sv)
    a->loadPlaySFX(PSYCHO_LAUGH);
  else if (s == "Variation-Boulder-Attack"sv)
    a->loadPlaySFX(BOULDER_ATTACK);
  else if (oneOf(s, {"Damage-Grapple1", "Damage-Grapple2", "Damage-JexO", "Damage-Hollis"})) {
  } else if (s == "Special-Attack"sv) {
    if (ID != "TAMSIN"sv)
      if (auto sound = character_data::GetSpecialMoveSound(ID)) a->loadPlaySFX(*sound);
    if (effects_) effects_->SpecialMoveScreenEffect();
  } else if (character_rules::get_constraints(s).isHurt) {
    // A reaction makes a sound about half the time. The grapple, "Damage-JexO" and "Damage-Hollis"
    // reactions match the empty branch above and so never reach this one.
    if (s_.random->random(1, 2) == 1) {
      const auto& she = character_data::IS_SHE();
      auto it = she.find(ID);
      a->playSFX(it != she.end() && it->second ? SFX_Get_Hit_Random_She : SFX_Get_Hit_Random);
    }
  }
}

void player::onAnimationEvent(const SkeletonEvent& e) {
  // Keyed by the string value; the generated skeletons write the same text as the name.
  const std::string text = e.stringValue.empty() ? e.name : e.stringValue;
  if (text.empty()) return;
  // Events are keyed by text, so a repeat of the same text overwrites the earlier number instead
  // of adding a second entry.
  events_[text] = {text, e.intValue};
  const std::string& s = lastAnimationState;
  if (text == "hit"sv && (s == "Combo-Punch"sv || s == "Combo-Karate"sv)) {
    if (effects_) effects_->ShowHitEffect(0, 0, topGroup_, direction, s, rule_.hitAnimationProperty, e.intValue);
    // The effect is shown for each event, but the sound plays only when the hit number changes.
    // With numbers 1, 1, 2, 3 that gives punch, punch, kick.
    if (e.intValue != lastComboHit_) {
      lastComboHit_ = e.intValue;
      if (s_.audio) s_.audio->playSFX(e.intValue == 3 ? sounds::SFX_KICK : sounds::SFX_PUNCH);
    }
  } else if (text == "hit"sv && (s == "Variation-Maverick"sv || s == "Variation-Glock17"sv)) {
    if (s_.audio) s_.audio->loadPlaySFX(sounds::LOAD_MAVERICK);
  } else if (ID == "GIGGLE CLIP CHAMP"sv && s == "Special-Attack"sv) {
    if (text == "hold"sv) {
      glowPhase_ = "hold";
      glowAnchor_ = 4;
      // With no delay the glow appears in this frame, since events arrive before chargeGlowStep
      // runs. Anchor 4 is a fixed offset instead of a limb.
      glowDelay_ = 0;
    } else if (text == "release"sv) {
      glowPhase_ = "release";
      if (options_.isTrue && options_.OnEvent) options_.OnEvent("release", ID);
    }
  }
}

void player::onAnimationComplete(const std::string& name) {
  completedName_ = name;
  // positionStep drops its root references on this flag. A looping animation's offset jumps back
  // to its start, and without a fresh reference that jump would move the fighter.
  if (name == rule_.anim) rootMotionBreak_ = true;
  if (name == "Lose"sv) {
    auto& slots = *s_.slots;
    // The slot is shared, so the timer clears it only while this fighter is still the recorded
    // owner; otherwise it would erase the other's timer id. animFinished_ is set in either case.
    slots.finishDelayOwner = this;
    startTimer(slots.finishDelay, kFinishDelayMs, [this] {
      if (s_.slots->finishDelayOwner == this) {
        s_.slots->finishDelay = 0;
        s_.slots->finishDelayOwner = nullptr;
      }
      animFinished_ = true;
    });
  } else {
    animFinished_ = true;
  }
  const StateConstraints done = character_rules::get_constraints(name);
  if (isStandUp(done.nextAnim) && health > 0) {
    // The third completed knock-down queues "Dizzy", which determine_move prefers to the stand-up
    // named by the rule. The count then starts again.
    if (++knockDowns_ >= kKnockDownsToDizzy) {
      queuedNext_ = "Dizzy";
      knockDowns_ = 0;
      isDizzy = true;
    }
  } else if (isStandUp(done.nextAnim) && health <= 0) {
    // With no health left, the matching lying state takes the place of the stand-up that
    // animation_update would refuse.
    queuedNext_ = *done.nextAnim == "Standup-Back"sv ? "Lying-Back" : "Lying-Front";
  } else if (name == "Dizzy"sv) {
    if (++dizzyLoops_ >= kDizzyLoopsToWake) {
      mashPoints_ = 0;
      dizzyLoops_ = 0;
      queuedNext_ = "Idle";
      isDizzy = false;
    }
  }
  if (name == "Special-Attack"sv) {
    // Undoes what entering the special changed: the weapon is attached again if one is held, and
    // in party mode a hidden hat returns.
    if (playerSpine) playerSpine->SetReInit();
    if (activeWeapon > 0) UseAttachment(activeWeapon, "weapon");
    if (s_.hub && s_.hub->isPartyMode) {
      const auto* hat = partyHatRecord();
      if (hat && hat->hideWhenSpecialMove) applyPartyMode();
    }
  }
}

void player::itemEvents() {
  // Cleared each frame before the events are read, so an item request lasts one frame unless its
  // event is present again.
  specialThrowingItem.clear();
  specialMoveThrowingInt = 0;
  if (events_.empty()) return;  // most frames: nothing below applies
  auto has = [this](const char* e) { return events_.count(e) > 0; };
  auto num = [this](const char* e) { return events_.at(e).intValue; };
  const std::string& special = specialMoveName(ID);
  if (ID == "DESMOND RIVERTON"sv) {
    if (has("fire")) specialThrowingItem = special;
  } else if (ID == "VOLKARD"sv) {
    if (has("hat")) specialThrowingItem = special;
  } else if (ID == "CAL BLOCKTON"sv) {
    // Within a fighter the first matching event wins: if "egg" and "Variation-PixelDrops" are both
    // present, only the special item is requested.
    if (has("egg")) {
      specialThrowingItem = special;
      specialMoveThrowingInt = num("egg");
    } else if (has("Variation-PixelDrops")) {
      specialThrowingItem = "Variation-PixelDrops";
    }
  } else if (ID == "BIG ROLO"sv) {
    if (has("money")) {
      specialThrowingItem = special;
      specialMoveThrowingInt = num("money");
    } else if (has("boxingGlove")) {
      specialThrowingItem = "Variation-Punch-Gun";
    }
  } else if (ID == "SANTA"sv) {
    if (has("gift")) specialThrowingItem = special;
    else if (has("hoho")) {
      if (bubbles_) bubbles_->Create("hoho", direction, topGroup_);
    } else if (has("ohno")) {
      if (bubbles_) bubbles_->Create("ohno", direction, topGroup_);
    } else if (has("sled")) {
      specialThrowingItem = "Variation-Santa";
    }
  } else if (ID == "MADDOXA"sv) {
    if (has("envelope")) {
      specialThrowingItem = special;
      specialMoveThrowingInt = num("envelope");
    }
  } else if (ID == "ZID CREWLINE"sv) {
    if (has("kids")) {
      specialThrowingItem = special;
      specialMoveThrowingInt = num("kids");
      if (options_.isTrue) {
        // The display is created on first use and then reused. Clearing the events keeps the same
        // "kids" event from creating another kid next frame.
        if (!kids_ && s_.neighbours.newKidsDisplay) kids_ = s_.neighbours.newKidsDisplay();
        if (kids_) kids_->CreateKid(90, texture, specialMoveThrowingInt);
        events_.clear();
      }
    }
  } else if (ID == "BRICK TALLOWAY"sv) {
    if (has("brick")) cinematic = ID;
  }
}

Point player::glowAnchorPosition() const {
  Point p;
  if (glowAnchor_ == 4) {
    // The offset is for facing left; facing right mirrors it to 180 across, with the height
    // unchanged.
    p = {-180, -160};
    if (direction == FW_Constants::IS_FACING_RIGHT) p.x = -p.x;
  } else if (playerSpine) {
    switch (glowAnchor_) {
      case 0: p = playerSpine->getLeftHandPosition(); break;
      case 1: p = playerSpine->getRightFootPosition(); break;
      case 2: p = playerSpine->getRightHandPosition(); break;
      default: p = playerSpine->getLeftFootPosition(); break;
    }
  }
  // The positions so far are relative to the skeleton group, so its own position is added to place
  // the glow in the fighter's surroundings.
  if (playerSpine && playerSpine->group()) {
    p.x += playerSpine->group()->x;
    p.y += playerSpine->group()->y;
  }
  return p;
}

void player::chargeGlowStep() {
  if (glowPhase_.empty()) return;
  // The count runs down only while holding, so an attack released during the delay draws no glow.
  if (glowDelay_ == 0) {
    const Point p = glowAnchorPosition();
    if (effects_) effects_->UpdateHoldPowerEffect(texture, p.x, p.y);
    // A release draws the glow one last time at the limb's current position, then discharges it
    // there and ends the phase.
    if (glowPhase_ == "release"sv) {
      if (effects_) effects_->ReleaseHoldPowerEffect(p.x, p.y);
      glowPhase_.clear();
    }
  } else if (glowDelay_ > 0 && glowPhase_ == "hold"sv) {
    --glowDelay_;
  }
}

// Works in stages over several frames: wait for an opponent in a suitable state, set a target,
// wait to arrive, pause for 200 ms, then raise executeSpecialAttack.
void player::autoPilotStep(const OpponentView* opponent) {
  auto& slots = *s_.slots;
  if (autoPilotTarget && isAirMove == -2) {
    if (std::abs(x - *autoPilotTarget) <= FW_Constants::AUTO_PILOT_OFFSET) {
      // Cleared at once so that arrival starts one timer only. While that timer runs, the isActive
      // check below keeps a new target from being chosen.
      autoPilotTarget.reset();
      slots.specialMoveDelayOwner = this;
      startTimer(slots.specialMoveDelay, kSpecialDelayMs, [this] {
        if (s_.slots->specialMoveDelayOwner == this) {
          s_.slots->specialMoveDelay = 0;
          s_.slots->specialMoveDelayOwner = nullptr;
        }
        StopRageAnimation(true);
        executeSpecialAttack = true;
      });
    }
    return;
  }
  if (autoPilotTarget || !prepareForSpecialMove || executeSpecialAttack) return;
  if (slots.specialMoveDelay && s_.timers->isActive(slots.specialMoveDelay)) return;
  if (!opponent) return;
  const std::string& os = opponent->state;
  if (!(oneOf(os, {"Idle", "Dizzy", "Block", "Duck", "Block-Duck"}) || opponent->holdPower)) return;

  const auto& distances = character_data::SPECIAL_MOVE_MAXIMUM_DISTANCE();
  auto it = distances.find(ID);
  const int maxDistance = it == distances.end() ? 0 : it->second;
  // No distance limit is listed, so the fighter's own place becomes the target and counts as
  // reached on the next step.
  if (maxDistance == 0) {
    SetAutoPilot(x);
    return;
  }
  // Arrival is accepted within AUTO_PILOT_OFFSET of the target, so aiming that much closer keeps
  // the fighter inside the maximum even when it stops short.
  const double d = maxDistance - FW_Constants::AUTO_PILOT_OFFSET;
  const double ox = opponent->x;
  const bool facingLeft = direction == FW_Constants::IS_FACING_LEFT;
  const bool farther = std::abs(x - ox) > d;
  // Used when neither side of the opponent has room for the full distance: picks the bound farther
  // from the opponent, and on a tie the one behind the fighter.
  auto roomier = [&] {
    const double right = R_ - ox, left = ox - L_;
    if (right > left) return R_;
    if (right < left) return L_;
    return facingLeft ? R_ : L_;
  };
  double target;
  if (facingLeft) {
    // With d 280 and the opponent at 500, the near side is 780. If the fighter is closer than d
    // and 780 lies past R_, the far side at 220 is tried.
    if (farther || ox + d <= R_) target = ox + d;
    else if (ox - d >= L_) target = ox - d;
    else target = roomier();
  } else {
    if (farther || ox - d >= L_) target = ox - d;
    else if (ox + d <= R_) target = ox + d;
    else target = roomier();
  }
  SetAutoPilot(target);
}

// ---- snapshot and small queries --------------------------------------------------------

FighterSnapshot player::get_data_for_AI() const {
  FighterSnapshot s;
  s.x = x;
  s.y = y_;
  s.HEALTH = health;
  s.ATTACK = rule_.isAttack;
  s.DEFENSE = rule_.isDefense;
  s.HURT = rule_.isHurt;
  s.AIR = rule_.isAir;
  s.CROUCHED = rule_.isCrouched;
  s.RAGE = rage;
  s.isLEFT = playerSpine ? playerSpine->getFlipX() : direction == FW_Constants::IS_FACING_RIGHT;
  const double wall = 2 * FW_Constants::playerWidth;
  s.leftWall = x < L_ + wall;
  // Left is tested first and excludes right, so both flags are never set together, even in a
  // narrow arena.
  s.rightWall = !s.leftWall && x > R_ - wall;
  s.HIT_GROUND = rule_.isHitGround;
  s.ANIM = lastAnimationState;
  s.direction = direction;
  s.weaponInHand = activeWeapon;
  s.heavy_effect = rule_.heavy_effect;
  s.isTagTransition = isTagTransition;
  s.SetIsOpponentGrappleMove = markGrappled_;
  s.recoilSpeed = recoilSpeed_;
  s.isMultipleHurt = rule_.isMultipleHurt;
  return s;
}

OpponentView player::viewForOpponent() const {
  OpponentView v;
  v.x = x;
  v.state = lastAnimationState;
  v.ground = GetIsGround();
  v.hurt = GetIsHurt();
  v.attack = GetIsAttack();
  v.id = ID;
  // The opponent's positionStep pushes this fighter through this callback when it is held at a
  // bound and cannot make room itself.
  v.setRecoil = recoil_;
  v.holdPower = GetIsHoldPower();
  return v;
}

void player::pauseLoopingSFX() {
  if (dizzyChannel_ && s_.audio) s_.audio->pauseChannel(*dizzyChannel_);
}

void player::resumeLoopingSFX() {
  if (dizzyChannel_ && s_.audio) s_.audio->resumeChannel(*dizzyChannel_);
}

WeaponDetail player::GetHoldingWeaponData() const {
  WeaponDetail w;
  if (!playerSpine) return w;
  const WeaponDetail part = playerSpine->GetWeaponDetail();
  w.x = x + part.x;
  // The height is taken from the ground line, not from y_, so a jump does not change it.
  w.y = baseY + part.y;
  w.rotation = part.rotation;
  return w;
}

void player::UpdatePlayerEffect() {
  // These two groups follow only sideways and stay at their height during a jump, while the top
  // group follows y_ as well.
  if (backGroup_) backGroup_->x = x;
  if (frontGroup_) frontGroup_->x = x;
  if (topGroup_) {
    topGroup_->x = x;
    topGroup_->y = y_;
  }
  if (effects_ && playerSpine) effects_->UpdateCursorEffect(playerSpine->getBodyPosition());
}

void player::AddCursorEffect() {
  if (effects_ && playerSpine) effects_->NewCursorEffect(frontGroup_, playerSpine->getBodyPosition());
}

void player::RemoveCursorEffect() {
  if (effects_) effects_->DestroyCursorEffect();
}

void player::SpecialMoveScreenEffect() {
  if (effects_) effects_->SpecialMoveScreenEffect();
}

}  // namespace fighter
