// The fight's side of a blow: both hit tests in their order, the damage taken from the
// victim, the health bar, the hit texts, splash and flash, where the blow landed, the
// attacker's rage, and the requests the blows raise (hit-stop, final blow, stage shake).
// Rage changes only through UpdatePlayerRage.
#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "fight/game.h"
#include "fighter/character_data.h"

namespace fight {

using namespace FW_Constants;

void game::hitStep() {
  fighter::player* p1 = players[1];
  fighter::player* p2 = players[2];
  // 13. Side 1's blows on side 2, then side 2's on side 1. A fighter that was thrown earlier
  // reports its own landing: it pays the throw.
  trace("13 hits 1");
  const fighter::HitResult r1 = p1->testCollision(*p2, &tutorialState);
  if (r1.hitGround) OnGroundImpact(r1.specialMoveOwner, 1);
  else OnHitResult(r1, 2);
  trace("13 hits 2");
  const fighter::HitResult r2 = p2->testCollision(*p1, &tutorialState);
  if (r2.hitGround) OnGroundImpact(r2.specialMoveOwner, 2);
  else OnHitResult(r2, 1);
  // 14. What the two results ask for.
  trace("14 after hits");
  if (tutorialState.step > 0) {
    tutorialState.collidedPlayer1_InfoForTutorial = std::make_shared<const fighter::HitResult>(r1);
    tutorialState.collidedPlayer2_InfoForTutorial = std::make_shared<const fighter::HitResult>(r2);
  }
  if (r1.hit || r2.hit) {
    if ((r1.isFreezeHit || r2.isFreezeHit) && hitStopFrames <= 0) hitStopRequested = true;
    if (r1.isFinalHit || r2.isFinalHit) {
      const auto& names = character_data::SPECIAL_MOVE_NAME();
      const auto brick = names.find("BRICK TALLOWAY");
      if (brick != names.end() && (r1.specialMoveOwner == brick->second || r2.specialMoveOwner == brick->second))
        finalBlowOwner = "BRICK TALLOWAY";
    }
  }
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
  std::string owner = r.specialMoveOwner;
  firstHitShown = true;  // the first blow of the visit, blocked or not
  // Damage.
  const Damage damage = ApplyDamage(victimSide);
  // Where the blow landed: the stage's centred coordinates as screen coordinates, without the
  // camera's zoom (the centre of the final-blow picture).
  lastHitPoint = ScreenPoint{r.x + hub_.constants.ScreenWidth / 2, r.y + hub_.constants.ScreenHeight / 2};
  (void)victim;
  // Rage: three points a point of an ordinary blow; none for a special move's.
  if (owner.empty()) UpdatePlayerRage(attackerSide, 3 * damage.applied);
  (void)attacker;
}

void game::OnGroundImpact(const std::string& owner, int victimSide) {
  const int throwerSide = victimSide == 1 ? 2 : 1;
  fighter::player* victim = players[victimSide];
  if (hub_.platform.vibrate) hub_.Vibrate();
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(hub_.audio)) {
    audio->playSFX(FW_Audio::SFX_Hit_Ground);
    audio->playSFX(audio->SFX_Get_Hit_Random(character_data::IS_SHE().count(victim->ID) > 0));
  }
  const Damage damage = ApplyDamage(victimSide);
  if (owner.empty()) UpdatePlayerRage(throwerSide, 3 * damage.applied);
  lastHitPoint = ScreenPoint{victim->x + hub_.constants.ScreenWidth / 2, hub_.constants.ScreenHeight - 306};
}

void game::groundImpactEffects(int side) {
  fighter::player* p = players[side];
  if (!p->hitGroundCounter || *p->hitGroundCounter != 0) return;
  // The landing's effects play once.
  ++*p->hitGroundCounter;
}

void game::UpdatePlayerRage(int side, double delta) {
  fighter::player* p = players[side];
  if (!p) return;
  // Gains wait until the player has passed the shop tutorial's fight, but for that fight's
  // full-rage steps.
  const auto* step = tutorialState.step > -1 ? tutorialState.currentStep() : nullptr;
  const bool gains = hub_.saveFile.lastTutorialIndex >= shopTutorialIndex ||
                     (isTutorialFight && career() && career()->GetLastOpponent() == shopTutorialIndex && step &&
                      step->FULL_RAGE);
  if (!gains && delta > 0) return;
  p->UpdateRage(delta);
  if (p->rage >= RAGE.MAX) {
    auto pad = controls();
    if (side == 2 || (pad && !pad->IsSpecialMoveEnable())) {
      p->StartRageAnimation();
      if (side == 1 && pad) pad->SpecialMoveEnable(true);
    }
  }
  if (auto bar = topBar()) bar->SetRageBar(side, p->rage, false);
}

}  // namespace fight
