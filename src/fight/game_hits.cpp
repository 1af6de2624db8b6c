// The fight's side of a blow: both hit tests in their order, the damage taken from the
// victim, the health bar, the hit texts, splash and flash, where the blow landed, the
// attacker's rage, and the requests the blows raise (hit-stop, final blow, stage shake).
// Rage changes only through UpdatePlayerRage.
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "effects/fight_effect.h"
#include "effects/throwing_weapon.h"
#include "effects/weapon_data.h"
#include "engine/core/random.h"
#include "fight/game.h"
#include "fight/overlay_ambient.h"
#include "fighter/character_data.h"

namespace fight {

using namespace FW_Constants;

namespace {
constexpr int kLongShake = 100000;  // a shake an animation starts and stops itself
bool isShe(const std::string& id) { return character_data::IS_SHE().count(id) > 0; }
}  // namespace

void game::hitStep() {
  fighter::player* p1 = players[1];
  fighter::player* p2 = players[2];
  // 13. Side 1's blows on side 2, then side 2's on side 1. A fighter that was thrown earlier
  // reports its own landing: it pays the throw.
  trace("13 hits 1");
  const fighter::HitResult r1 = p1->testCollision(*p2, &tutorialState);
  if (traceHit && (r1.hit || r1.hitGround)) traceHit(r1, r1.hitGround ? 1 : 2, false);
  if (r1.hitGround) OnGroundImpact(r1.specialMoveOwner, 1);
  else OnHitResult(r1, 2);
  trace("13 hits 2");
  const fighter::HitResult r2 = p2->testCollision(*p1, &tutorialState);
  if (traceHit && (r2.hit || r2.hitGround)) traceHit(r2, r2.hitGround ? 2 : 1, false);
  if (r2.hitGround) OnGroundImpact(r2.specialMoveOwner, 2);
  else OnHitResult(r2, 1);
  // 14. What the two results ask for.
  trace("14 after hits");
  if (tutorialState.step > 0) {
    tutorialState.collidedPlayer1_InfoForTutorial = std::make_shared<const fighter::HitResult>(r1);
    tutorialState.collidedPlayer2_InfoForTutorial = std::make_shared<const fighter::HitResult>(r2);
  }
  auto fx = effect();
  if (r1.hit || r2.hit) {
    if ((r1.isFreezeHit || r2.isFreezeHit) && hitStopFrames <= 0) hitStopRequested = true;
    if (r1.isFinalHit || r2.isFinalHit) {
      const auto& names = character_data::SPECIAL_MOVE_NAME();
      const auto brick = names.find("BRICK TALLOWAY");
      if (brick != names.end() && (r1.specialMoveOwner == brick->second || r2.specialMoveOwner == brick->second))
        finalBlowOwner = "BRICK TALLOWAY";
      if (fx) fx->StopFloatText();
    }
  }
  if (!fx) return;
  if (r1.shakeScreen == "start" || r2.shakeScreen == "start") fx->StartShakeEffect(kLongShake, 2, 5);
  else if (r1.shakeScreen == "stop" || r2.shakeScreen == "stop") fx->screenShake.counter = fx->screenShake.duration - 1;
}

void game::hitText(int side, const char* kind, std::optional<int> number) {
  if (traceStep) traceStep(("text " + std::string(kind)).c_str());
  if (auto fx = effect()) fx->ShowTextEffect(side, kind, hitWordsLayer, number);
}

game::Damage game::ApplyDamage(int victimSide) {
  fighter::player* victim = players[victimSide];
  const fighter::HealthUpdate u = victim->health_update();
  if (auto bar = topBar()) bar->SetHealthBar(victimSide, u.health, true, u.applied > 0);
  if (victim->health <= 0) other(victimSide)->isOpponentHealthFinish = true;
  return {u.applied, u.raw};
}

void game::OnHitResult(const fighter::HitResult& r, int victimSide) {
  if (!r.hit) return;
  const int attackerSide = victimSide == 1 ? 2 : 1;
  fighter::player* attacker = players[attackerSide];
  fighter::player* victim = players[victimSide];
  auto fx = effect();
  // 1. The owner of a special move's blow.
  std::string owner = r.specialMoveOwner;
  // 2 to 6. The hit texts, on the attacker's side; several may show for one blow.
  {
    if (!firstHitShown) hitText(attackerSide, "firsthit");
    const int inRow = attacker->fightMemory_getAttackInRow();
    if (inRow == 7) hitText(attackerSide, "amazing");
    if (inRow == 14) hitText(attackerSide, "psycho");
    if (r.isCritical) hitText(attackerSide, "critical");
    if (r.isCounter) hitText(attackerSide, "counter");
    if (r.isHeadHit) {
      hitText(attackerSide, "headhit");
      effects::fight_effect::ParticleRequest spit;
      spit.type = "spit";
      spit.x = r.x;
      spit.y = r.y;
      spit.particleCount = int(hub_.platform.cosmeticRandom ? hub_.platform.cosmeticRandom->random(5, 8) : 6);
      spit.layer = fightersLayer;
      if (fx) fx->ShowParticleEffect(spit);
    }
    const int combo = attacker->fightMemory_getCombo();
    if (combo > 0 && combo % 3 == 0) hitText(attackerSide, "combo", combo);
    if (attacker->lastAnimationState == "Kick-Heavy") hitText(attackerSide, "powerkick", combo);
    else if (attacker->lastAnimationState == "Punch-Heavy") hitText(attackerSide, "powerpunch", combo);
  }
  firstHitShown = true;  // the first blow of the visit, blocked or not
  // 7. Damage, and its number rising over the victim.
  const Damage damage = ApplyDamage(victimSide);
  if (fx && damage.applied > 0) fx->NewFloatDamageText(victim->x, victim->getY() - 280, int(damage.applied), fightersLayer);
  // 8. Splash and flash; a throw's grab shows none (its damage comes with the landing).
  if (fx && !r.isGrappleMove) {
    std::string splashOwner = owner.empty() ? std::string() : attacker->ID;  // the splash names the owner by character
    const weapon_data::WeaponRecord* thrown = nullptr;
    const weapon_data::WeaponRecord* held = nullptr;
    if (r.weaponIndexInArray > 0 && splashOwner.empty()) {
      // A unique move's object (a glove, a sled) is thrown from no slot: it splashes as a bare blow.
      if (r.weaponIndex > 0) thrown = weapon_data::getWeaponForChar(attacker->ID, r.weaponIndex);
    } else if (r.activeWeapon > 0) {
      held = weapon_data::getWeaponForChar(attacker->ID, r.activeWeapon);
    }
    fx->ShowSplashEffect(r.x, r.y, held, r.isBlocked, 1, fightersLayer, attacker->direction, splashOwner, thrown,
                         r.isHeavySplash, r.isNeedWhiteFlashEffect, victim->health <= 0);
    if (!r.isBlocked) {
      const auto& k = hub_.constants;
      if (r.isCritical || r.isNeedWhiteFlashEffect) {
        fx->ShowWhiteFlash(k.ScreenCenterX, k.ScreenCenterY, 50, 250, backLayer, 1.0);
        hub_.Vibrate();
      } else {
        fx->ShowWhiteFlash(k.ScreenCenterX, k.ScreenCenterY, 50, 250, backLayer, 0.2, "red");
      }
    }
  }
  // 9. Where the blow landed: the stage's centred coordinates as screen coordinates, without
  // the camera's zoom (the centre of the final-blow picture).
  lastHitPoint = ScreenPoint{r.x + hub_.constants.ScreenWidth / 2, r.y + hub_.constants.ScreenHeight / 2};
  // 10. Rage: three points a point of an ordinary blow; none for a special move's.
  if (owner.empty()) UpdatePlayerRage(attackerSide, 3 * damage.applied);
  // 11. A thrown object that struck is told so by its manager.
  if (r.weaponIndexInArray > 0)
    if (auto& weapons = throwingWeapons[size_t(attackerSide)]) weapons->HitTarget(r.weaponIndexInArray);
}

void game::OnGroundImpact(const std::string& owner, int victimSide) {
  const int throwerSide = victimSide == 1 ? 2 : 1;
  fighter::player* victim = players[victimSide];
  hub_.Vibrate();
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(hub_.audio)) {
    audio->playSFX(FW_Audio::SFX_Hit_Ground);
    audio->playSFX(audio->SFX_Get_Hit_Random(isShe(victim->ID)));
  }
  const Damage damage = ApplyDamage(victimSide);
  if (owner.empty()) UpdatePlayerRage(throwerSide, 3 * damage.applied);
  lastHitPoint = ScreenPoint{victim->x + hub_.constants.ScreenWidth / 2, hub_.constants.ScreenHeight - 306};
  if (auto fx = effect()) fx->NewFloatDamageText(victim->x, victim->getY(), int(damage.applied), fightersLayer);
}

// The landing reported in the last tick's hit step: dust, a flash and a short shake, once.
void game::groundImpactEffects(int side) {
  fighter::player* p = players[side];
  if (!p->hitGroundCounter || *p->hitGroundCounter != 0) return;
  ++*p->hitGroundCounter;
  auto fx = effect();
  if (!fx) return;
  const auto& k = hub_.constants;
  fx->ShowDustEffect(p->getX(), p->getY(), fightersLayer);
  fx->ShowWhiteFlash(k.ScreenCenterX, k.ScreenCenterY, 50, 250, backLayer, 1.0);
  if (fx->screenShake.counter <= 0) fx->StartShakeEffect(12, 3, 7);
  // The can on the pavement hops.
  if (auto a = ambience()) a->ShakeHappen();
}

void game::UpdatePlayerRage(int side, double delta) {
  fighter::player* p = players[side];
  if (!p) return;
  // 1. Gains wait until the player has passed the shop tutorial's fight, but for that
  // fight's full-rage steps.
  const auto* step = tutorialState.step > -1 ? tutorialState.currentStep() : nullptr;
  const bool gains = hub_.saveFile.lastTutorialIndex >= shopTutorialIndex ||
                     (isTutorialFight && career() && career()->GetLastOpponent() == shopTutorialIndex && step &&
                      step->FULL_RAGE);
  if (!gains && delta > 0) return;
  // 2. Rage stays between its bounds.
  p->UpdateRage(delta);
  // 3. A full bar: side 1's flashes once and shows the Special button; side 2's flashes with
  // every update that leaves it full.
  if (p->rage >= RAGE.MAX) {
    auto pad = controls();
    const bool firstFull = side == 2 || !pad || !pad->IsSpecialMoveEnable();
    if (firstFull) {
      const auto& k = hub_.constants;
      if (auto fx = effect()) fx->ShowWhiteFlash(k.ScreenCenterX, k.ScreenCenterY, 1, 600, fightRoot, 1.0);
      p->StartRageAnimation();
      if (side == 1 && pad) pad->SpecialMoveEnable(true);
    }
  }
  // 4. The bar, without a slide.
  if (auto bar = topBar()) bar->SetRageBar(side, p->rage, false);
}

}  // namespace fight
