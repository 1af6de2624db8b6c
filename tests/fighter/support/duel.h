#pragma once
// A headless duel: two fighters on the fight tick's order without the fight scene, for the
// fighter's own tests (reach, special moves' firing points, the tag switch) and its
// neighbours' (the computer opponent, the effects). The fight's own duels, thrown objects
// included, run in the fight (tests/fight/fight_duel.h). Per tick, in the scene's order: hit-stop shake, freeze flags,
// each side's command (asked once the side before is resolved), its resolution and the
// weapon its computer opponent readied, a due tag switch of side 1, both updates, facing,
// effect groups, landing counter, the weapon step of each side (used-up and thrown weapons
// leave the hand, thrown ones and special-move items become objects, then its
// thrown-object manager's Update), both hit tests with health, rage, hit-stop and slow
// motion, the thrown-object tests (side 2's objects against fighter 1, then side 1's
// against fighter 2, each strike told to its manager), end-of-match readiness (the winner
// waits for its own objects) and the skin cycle. Commands come from scripts, one per side,
// or from a match AI driving a side as the fight scene does (driveWithAi).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "AI/ai_eniac.h"
#include "effects/throwing_weapon.h"
#include "fight/command_resolution.h"
#include "fighter/character_data.h"
#include "world.h"
#include "../../support/snapshot_digest.h"

namespace fightertest {

class Duel {
 public:
  using Script = std::function<fight::Command(int64_t tick, const fighter::player& self, const fighter::player& other)>;
  static constexpr int kHitStopFrames = 12;
  static constexpr int64_t kFinalSlowMotionMs = 2000;

  Duel(World& w, const std::string& id1, const std::string& id2, double x1 = -120, double x2 = 120)
      : p1(w.make(id1, 1, x1)),
        p2(w.make(id2, 2, x2)),
        weapons1(std::make_unique<effects::throwing_weapon>(w.ui())),
        weapons2(std::make_unique<effects::throwing_weapon>(w.ui())),
        w_(w) {
    p1->Reset(0, FW_Constants::HEALTH.MAX);
    p2->Reset(1, FW_Constants::HEALTH.MAX);
    p1->SetPosition(x1, World::kGround);
    p2->SetPosition(x2, World::kGround);
  }

  std::unique_ptr<fighter::player> p1, p2;
  // Each side's thrown-object manager (`throwingWeapons`).
  std::unique_ptr<effects::throwing_weapon> weapons1, weapons2;
  Script script1, script2;
  // A side's weapon pick, asked right after its command is resolved: a slot above 0 is put
  // in an empty hand.
  std::function<int()> weapon1, weapon2;
  fighter::InputInfo info1{"control", false, std::nullopt};
  fighter::InputInfo info2{"AI", false, std::nullopt};
  const fighter::TutorialState* tutorial = nullptr;
  int64_t ticks = 0;
  int hitStop = 0;
  bool resultKnown = false;
  bool matchEnded = false;
  int hits = 0;
  std::vector<fighter::HitResult> results;  // every result that landed or paid a throw
  std::vector<std::string> landedBy;          // beside each result: the attacker's state then
  std::vector<fighter::HitResult> thrownHits;  // the thrown objects' strikes, in order

  void tick() {
    w_.frame();
    ++ticks;
    if (hitStop > 0) {
      p1->Shake();
      p2->Shake();
      if (--hitStop == 0) {
        p1->StopShake();
        p2->StopShake();
      }
      return;
    }
    for (auto* p : {p1.get(), p2.get()}) p->isOpponentSpecialMove = false;
    if (p1->prepareForSpecialMove || p1->lastAnimationState == "Special-Attack") p2->isOpponentSpecialMove = true;
    if (p2->prepareForSpecialMove || p2->lastAnimationState == "Special-Attack") p1->isOpponentSpecialMove = true;

    fight::Command c1 = script1 ? script1(ticks, *p1, *p2) : fight::Command{};
    refuseSpecial(*p1, c1);
    const auto in1 = fight::resolveCommand(*p1, *p2, c1, tutorial, &info1);
    equip(*p1, weapon1);
    fight::Command c2 = script2 ? script2(ticks, *p2, *p1) : fight::Command{};
    refuseSpecial(*p2, c2);
    const auto in2 = fight::resolveCommand(*p2, *p1, c2, nullptr, &info2);
    equip(*p2, weapon2);
    if (dueSwitch1_ && canSwitch(*p1, in1, *weapons2)) switchSide1(std::move(dueSwitch1_));
    const std::string before1 = p1->lastAnimationState, before2 = p2->lastAnimationState;
    {
      const auto v2 = p2->viewForOpponent();
      p1->update_2(in1, &v2);
    }
    {
      const auto v1 = p1->viewForOpponent();
      p2->update_2(in2, &v1);
    }
    specialStarted(*p1, before1);
    specialStarted(*p2, before2);
    p1->CheckDirection(*p2);
    p1->UpdatePlayerEffect();
    p2->UpdatePlayerEffect();
    for (auto* p : {p1.get(), p2.get()})
      if (p->hitGroundCounter && *p->hitGroundCounter >= 0) ++*p->hitGroundCounter;
    weaponStep(1);
    weaponStep(2);

    handle(p1->testCollision(*p2, tutorial), *p1, *p2);
    handle(p2->testCollision(*p1, nullptr), *p2, *p1);
    thrownTests(*weapons2, *p1, *p2, nullptr);
    thrownTests(*weapons1, *p2, *p1, tutorial);
    rageDecay(*p1);
    rageDecay(*p2);

    if (p1->health <= 0 || p2->health <= 0) resultKnown = true;
    if (resultKnown && !matchEnded) {
      if (p1->health > 0) {
        p1->CheckReadyToGameover("winner", false, weapons1->GetTotalWeaponInScreen());
        p2->CheckReadyToGameover("loser", p1->GetIsAttack());
      } else if (p2->health > 0) {
        p2->CheckReadyToGameover("winner", false, weapons2->GetTotalWeaponInScreen());
        p1->CheckReadyToGameover("loser", p2->GetIsAttack());
      } else {
        p1->CheckReadyToGameover("loser", p2->GetIsAttack());
        p2->CheckReadyToGameover("loser", p1->GetIsAttack());
      }
      if (p1->readyToGameover && p2->readyToGameover && w_.hub.timeScale == 1) matchEnded = true;
    }
    p1->UpdateSkin();
    p2->UpdateSkin();
  }

  // The tag-team manager's switch of side 1: the active member leaves, and when its
  // animation ends the entering member takes the side's values over and comes in.
  void switchSide1(std::unique_ptr<fighter::player> entering) {
    incoming1_ = std::move(entering);
    incoming1_->texture->isVisible = false;
    p1->SwitchOff([this](fighter::SwitchInfo info) {
      p1->texture->isVisible = false;
      incoming1_->SetPropertyForSwitch(p1->GetPropertyForSwitch());
      incoming1_->texture->isVisible = true;
      benched1.push_back(std::move(p1));
      p1 = std::move(incoming1_);
      p1->SwitchOn([this] { ++switchesDone; }, info);
    });
  }
  std::vector<std::unique_ptr<fighter::player>> benched1;
  int switchesDone = 0;
  // A switch of side 1 that is due: it starts in the first tick the tag-team rules allow,
  // among them an empty opponent's manager.
  void switchSide1WhenReady(std::unique_ptr<fighter::player> entering) {
    entering->texture->isVisible = false;
    dueSwitch1_ = std::move(entering);
  }
  bool switchDue1() const { return dueSwitch1_ != nullptr; }

  // The fight's match start empties both managers; its tear-down cleans them.
  void removeAllThrown() {
    weapons1->RemoveAll();
    weapons2->RemoveAll();
  }

  // Side 1 or 2 follows `ai` (which must outlive the duel's use of it): its command every
  // tick from both fighters' snapshots, resolved as the computer's input, then its weapon.
  void driveWithAi(int side, ai_eniac::MatchAI& ai) {
    Script s = [&ai](int64_t, const fighter::player& self, const fighter::player& other) {
      return ai.get_move(self.get_data_for_AI(), other.get_data_for_AI());
    };
    std::function<int()> w = [&ai] { return ai.use_weapon(); };
    (side == 1 ? script1 : script2) = std::move(s);
    (side == 1 ? weapon1 : weapon2) = std::move(w);
    (side == 1 ? info1 : info2) = fighter::InputInfo{"AI", false, std::nullopt};
  }

  void run(int64_t n) {
    for (int64_t i = 0; i < n; ++i) tick();
  }
  // Runs until `done` holds or `limit` ticks have passed; answers whether it held.
  bool runUntil(const std::function<bool()>& done, int64_t limit) {
    for (int64_t i = 0; i < limit; ++i) {
      if (done()) return true;
      tick();
    }
    return done();
  }

  // A digest of both fighters' snapshots and health: equal runs give equal digests.
  uint64_t digest() const { return testsupport::snapshotDigest(*p1, *p2); }

 private:
  // A swung weapon used up, or a thrown one leaving the hand, empties the hand. (The thrown
  // object itself, made from the held weapon before the hand empties, is not flown yet.)
  void equip(fighter::player& p, const std::function<int()>& pick) {
    if (!pick) return;
    const int slot = pick();
    if (slot > 0 && p.activeWeapon <= 0) p.UseAttachment(slot, "weapon");
  }
  void refuseSpecial(fighter::player& p, fight::Command& c) {
    if (c.action == FW_Constants::ATTACKS.SPECIAL && p.rage < FW_Constants::RAGE.MAX) c.action = -1;
  }
  void specialStarted(fighter::player& p, const std::string& before) {
    if (before != "Special-Attack" && p.lastAnimationState == "Special-Attack") p.UpdateRage(-FW_Constants::RAGE.MAX);
  }
  void rageDecay(fighter::player& p) {
    if (p.rage < FW_Constants::RAGE.MAX) p.UpdateRage(-1);
  }
  void gainRage(fighter::player& p, double amount) {
    const bool wasFull = p.rage >= FW_Constants::RAGE.MAX;
    p.UpdateRage(amount);
    if (!wasFull && p.rage >= FW_Constants::RAGE.MAX) p.StartRageAnimation();
  }
  void handle(const fighter::HitResult& r, fighter::player& tester, fighter::player& other) {
    if (r.hitGround) {
      // The tester was thrown and has landed: it pays, the thrower gains rage.
      const auto hu = tester.health_update();
      if (hu.health <= 0) other.isOpponentHealthFinish = true;
      if (r.specialMoveOwner.empty()) gainRage(other, 3 * hu.applied);
      results.push_back(r);
      landedBy.push_back(other.lastAnimationState);
      return;
    }
    if (!r.hit) return;
    ++hits;
    results.push_back(r);
    landedBy.push_back(tester.lastAnimationState);
    const auto hu = other.health_update();
    if (hu.health <= 0) tester.isOpponentHealthFinish = true;
    if (r.specialMoveOwner.empty()) gainRage(tester, 3 * hu.applied);
    if (r.isFreezeHit) hitStop = kHitStopFrames;
    if (r.isFinalHit) {
      w_.hub.timeScale = FW_Constants::FINAL_HIT_SLOW_MOTION;
      FW_Globals* hub = &w_.hub;
      w_.timers.performWithDelay(kFinalSlowMotionMs, [hub] { hub->timeScale = 1; });
    }
  }

  // The tag-team rules of a switch: standing idle and asked to, not preparing a special
  // move, alive, the opponent's thrown objects gone, held by nothing, no switch under way.
  static bool canSwitch(const fighter::player& p, const fighter::FighterInput& in,
                        const effects::throwing_weapon& opponentWeapons) {
    return p.lastAnimationState == "Idle" && in.state == "Idle" && !p.prepareForSpecialMove && p.health > 0 &&
           opponentWeapons.GetTotalWeaponInScreen() == 0 && !p.isOpponentSpecialMove && !p.isOpponentGrappleMove &&
           p.isTagTransition == 0;
  }

  // The weapon step of one side: a used-up melee weapon leaves the hand, a thrown one
  // becomes an object where the hand held it, a released special item becomes its object
  // (VOLKARD's hat leaves his head until it comes back), then the side's manager moves.
  void weaponStep(int side) {
    fighter::player& p = side == 1 ? *p1 : *p2;
    const fighter::player& o = side == 1 ? *p2 : *p1;
    effects::throwing_weapon& weapons = side == 1 ? *weapons1 : *weapons2;
    if (p.weaponUsedCount == 0) {
      p.weaponUsedCount = -1;
      p.UseAttachment(0, "weapon");
    }
    if (p.isThrowing) {
      const fighter::WeaponDetail hand = p.GetHoldingWeaponData();
      effects::ThrowRequest r;
      r.x = hand.x;
      r.y = hand.y;
      r.rotation = hand.rotation;
      weapons.Create(r, p.ID, p.activeWeapon, side, p.direction, w_.layer, false);
      p.UseAttachment(0, "weapon");
      ++weaponsThrown;
    }
    if (!p.specialThrowingItem.empty()) {
      const auto& names = character_data::SPECIAL_MOVE_NAME();
      const std::string& item = p.specialThrowingItem;
      std::function<void()> back;
      if (item == names.at("VOLKARD")) {
        p.UseAttachment(std::string(), "attachment", kHatSlot);
        back = [this, side] {
          fighter::player& thrower = side == 1 ? *p1 : *p2;
          if (thrower.ID == "VOLKARD") thrower.UseAttachment(std::string(kHatSlot), "attachment", kHatSlot);
          ++hatsBack;
        };
      }
      effects::ThrowRequest r;
      r.specialItemName = item;
      r.x = p.getX();
      if (item == names.at("BIG ROLO") || item == names.at("SANTA")) r.x = o.getX();
      if (item == effects::kSled) {
        const double width = w_.hub.constants.ScreenWidth;
        r.x = p.direction == FW_Constants::IS_FACING_RIGHT ? -width : width;
      }
      r.y = p.baseY;
      r.intValue = p.specialMoveThrowingInt;
      weapons.Create(r, p.ID, 0, side, p.direction, w_.layer, true, std::move(back));
    }
    weapons.Update();
  }

  // The thrown-object tests of one manager's objects against the victim, in list order,
  // the count taken before the first test; each strike goes to the manager.
  void thrownTests(effects::throwing_weapon& weapons, fighter::player& victim, fighter::player& thrower,
                   const fighter::TutorialState* t) {
    const int n = weapons.GetTotalWeaponInScreen();
    for (int i = 1; i <= n; ++i) {
      effects::ThrownObject* object = weapons.GetWeapon(i);
      if (!object) continue;
      const fighter::HitResult r = victim.playerWeaponCollision(*object, thrower, t);
      if (!r.hit) continue;
      thrownHits.push_back(r);
      handle(r, thrower, victim);
      weapons.HitTarget(r.weaponIndexInArray);
    }
  }

 public:
  static constexpr const char* kHatSlot = "chara38_18";
  int weaponsThrown = 0;
  int hatsBack = 0;

 private:
  World& w_;
  std::unique_ptr<fighter::player> incoming1_;
  std::unique_ptr<fighter::player> dueSwitch1_;
};

}  // namespace fightertest
