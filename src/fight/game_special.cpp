// Special moves and weapons in the fight tick: the per-fighter crosshair, BRICK TALLOWAY's
// cinematic and the special-move detection with its offer (step 8), the special move under
// way with its title and drain (step 10), weapons leaving the hand and the special moves'
// objects launched into the thrown-object managers (step 11), and the thrown objects' hit
// tests after both fighters' blows (step 15).
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_tutorial_title.h"
#include "effects/fight_effect.h"
#include "effects/overlay_btalloway_special_move.h"
#include "effects/overlay_special_move_name.h"
#include "effects/throwing_weapon.h"
#include "fight/fight_log.h"
#include "fight/fight_tutorial.h"
#include "fight/game.h"
#include "fight/special_move_offer.h"
#include "fighter/character_data.h"

namespace fight {

using namespace FW_Constants;

namespace {
constexpr const char* kHatSlot = "chara38_18";  // VOLKARD's hat
const std::string& specialName(const std::string& id) {
  static const std::string none;
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto it = names.find(id);
  return it == names.end() ? none : it->second;
}
}  // namespace

// Step 8, after the fighter's ground-impact effects and its effect layers.
void game::specialDetection(int s) {
  fighter::player* p = players[s];
  fighter::player* o = other(s);
  // 1. The crosshair its special move puts on the opponent.
  if (p->isTargetingOpponent) {
    p->isTargetingOpponent = false;
    o->AddCursorEffect();
  }
  // 2. BRICK TALLOWAY's full-screen cinematic.
  if (p->cinematic && !registry.has(keys::cinematic) && *p->cinematic == "BRICK TALLOWAY") makeCinematic(s);
  // 3. Held again in step 10 while the opponent's special move goes on.
  p->isOpponentSpecialMove = false;
  // 4. The special move asked for or playing; side 2 wins a tie.
  if (!p->prepareForSpecialMove && p->lastAnimationState != "Special-Attack") return;
  specialSide_ = s;
  auto career = this->career();
  if (s == 1 && career && !career->IsActivatedSpecialMove() && !isTutorialFight &&
      hub_.saveFile.freeSpecialMove == 0) {
    // A move not bought yet: offered instead, the request dropped, rage and button kept.
    ShowSpecialMoveOffer();
    isPaused = true;
    specialSide_ = -1;
    p->prepareForSpecialMove = false;
    p->autoPilotTarget.reset();
  }
  if (tutorialState.step > 0 && !specialBannerHidden_) {
    if (auto banner = registry.get<controls::overlay_tutorial_title>(keys::overlay_tutorial_title_OBJ)) banner->hide();
    specialBannerHidden_ = true;
  }
}

void game::makeCinematic(int s) {
  effects::overlay_btalloway_special_move::Options o;
  o.onFinishedAnimation = scope_.guard([this, s] {
    registry.clear(keys::cinematic);
    if (players[s]) players[s]->cinematic.reset();
  });
  o.onDamage = scope_.guard([this, s] {
    if (players[s]) players[s]->aForceDamage = players[s]->ID;
  });
  o.opponent = character_data::IS_SHE().count(other(s)->ID) > 0;
  auto cinematic = effects::overlay_btalloway_special_move::create(ui_, std::move(o));
  cinematic->x = hub_.constants.ScreenCenterX;
  cinematic->y = hub_.constants.ScreenCenterY;
  registry.put(keys::cinematic, cinematic);
  fightRoot->insert(cinematic);  // above the stage and the HUD
}

void game::ShowSpecialMoveOffer() {
  if (!offer_) {
    special_move_offer::Host h;
    h.resume = scope_.guard([this] {
      isPaused = false;
      if (players[1]) players[1]->autoPilotTarget.reset();
    });
    h.onPurchaseResult = scope_.guard([this](bool ok, const InAppTransaction& t,
                                             const InAppResult& r) { OnPurchaseResult(ok, t, r); });
    offer_ = std::make_unique<special_move_offer>(ui_, scope_, std::move(h));
  }
  if (players[1]) offer_->Show(players[1]->ID);
}

// Step 10: the special move of `specialSide_` under way.
void game::specialMoveStep() {
  if (specialSide_ == -1) return;
  const int s = specialSide_;
  fighter::player* attacker = players[s];
  fighter::player* opponent = other(s);
  // 1. The opponent is held; 2. the first-dizzy hint stays away.
  opponent->isOpponentSpecialMove = true;
  if (dizzyHint) {
    dizzyHint->removeSelf();
    dizzyHint = nullptr;
  }
  auto pad = controls();
  auto bar = topBar();
  auto title = registry.get<effects::overlay_special_move_name>(keys::overlay_special_move_name_OBJ);
  // 3. The start: the bar empties and the title drops in while the fighter gets into place.
  if (!title && attacker->lastAnimationState != "Special-Attack") {
    UpdatePlayerRage(s, -RAGE.MAX);
    if (s == 1 && pad) pad->SpecialMoveEnable(false);
    if (pad) pad->hideAlpha();
    if (bar) bar->hideAlpha();
    if (opponent->isAirMove > -2) opponent->move_x_ended();
    effects::overlay_special_move_name::Params p;
    p.char_ = attacker->ID;
    p.targetY = hub_.constants.ScreenCenterY - 80;
    p.isGame = true;
    p.onTextComplete = scope_.guard([this] { registry.clear(keys::overlay_special_move_name_OBJ); });
    title = effects::overlay_special_move_name::create(ui_, std::move(p));
    registry.put(keys::overlay_special_move_name_OBJ, title);
    // The title's coordinates are the screen's: its origin goes where the screen's top left
    // corner lies in the zoomed floor layer, at the inverse of the zoom, so it covers the
    // screen behind the fighters wherever the camera stands.
    titleLayer->insert(title);
    const auto& k = hub_.constants;
    const engine::display::Point corner = titleLayer->contentToLocal({k.ScreenLeftX, k.ScreenTopY});
    const engine::display::Point across = titleLayer->contentToLocal({k.ScreenLeftX + k.ScreenWidth, k.ScreenTopY});
    const double scale = k.ScreenWidth > 0 ? (across.x - corner.x) / k.ScreenWidth : 1;
    title->x = corner.x;
    title->y = corner.y;
    title->xScale = title->yScale = scale > 0 ? scale : 1;
    title->Show();
    return;
  }
  // 4. The end, the tick its animation completes.
  if (attacker->completedAnimation != "Special-Attack" || !title) return;
  title->Hide();
  if (pad) pad->showAlpha();
  if (bar) bar->showAlpha();
  specialBannerHidden_ = false;
  auto career = this->career();
  if (s == 1 && career && !career->IsActivatedSpecialMove() && !isTutorialFight && hub_.saveFile.freeSpecialMove > 0) {
    // The video's free use is spent (written with the match's end).
    hub_.saveFile.freeSpecialMove = 0;
    hub_.saveFile.freeSpecialMoveCounter = 0;
  }
}

// Step 11 for one side: a used-up weapon or a thrown one leaves the hand, a released item of
// the special move flies, then the side's objects move.
void game::weaponStep(int side) {
  fighter::player* p = players[side];
  fighter::player* o = other(side);
  effects::throwing_weapon* weapons = throwingWeapons[size_t(side)].get();
  // 1. A melee weapon swung as often as it lasts.
  if (p->weaponUsedCount == 0) {
    p->weaponUsedCount = -1;
    DropHeldWeapon(side);
  }
  // 2. A thrown weapon starts where the hand held it, with its rotation.
  if (p->isThrowing) {
    const fighter::WeaponDetail hand = p->GetHoldingWeaponData();
    effects::ThrowRequest r;
    r.x = hand.x;
    r.y = hand.y;
    r.rotation = hand.rotation;
    if (weapons) weapons->Create(r, p->ID, p->activeWeapon, side, p->direction, fightersLayer, false);
    DropHeldWeapon(side);
  }
  // 3. An object of the special move.
  if (!p->specialThrowingItem.empty()) {
    const std::string& item = p->specialThrowingItem;
    std::function<void()> back;
    if (item == specialName("VOLKARD")) {
      // The hat leaves the head and comes back to it.
      p->UseAttachment(std::string(), "attachment", kHatSlot);
      back = scope_.guard([this, side] {
        fighter::player* thrower = players[side];
        if (thrower && thrower->ID == "VOLKARD") thrower->UseAttachment(std::string(kHatSlot), "attachment", kHatSlot);
      });
    }
    effects::ThrowRequest r;
    r.specialItemName = item;
    r.x = p->x;
    if (item == specialName("BIG ROLO") || item == specialName("SANTA")) r.x = o->x;  // it falls onto the opponent
    if (item == effects::kSled) {
      // The sled comes in from beyond the stage edge behind SANTA.
      const double width = hub_.constants.ScreenWidth;
      r.x = p->direction == IS_FACING_RIGHT ? -width : width;
    }
    r.y = p->baseY;
    r.intValue = p->specialMoveThrowingInt;
    if (weapons) weapons->Create(r, p->ID, 0, side, p->direction, fightersLayer, true, std::move(back));
  }
  // 4. The side's objects move.
  if (weapons) weapons->Update();
}

void game::DropHeldWeapon(int side) {
  fighter::player* p = players[side];
  if (side == 1) {
    if (auto bar = topBar()) bar->ShowWeaponsGroup();
    if (auto pad = controls()) pad->ChangePunchButton(player1Char, 0);
  }
  p->UseAttachment(0, "weapon");
}

// Step 15, after both fighters' blows: side 2's objects on side 1 first, then side 1's on
// side 2 (with the tutorial's limits on thrown objects).
void game::thrownObjectTests() {
  bool finalHit = false;
  for (int thrower : {2, 1}) {
    effects::throwing_weapon* weapons = throwingWeapons[size_t(thrower)].get();
    if (!weapons) continue;
    const int victim = thrower == 1 ? 2 : 1;
    const int n = weapons->GetTotalWeaponInScreen();  // objects made by a strike wait for the next tick
    for (int i = 1; i <= n; ++i) {
      effects::ThrownObject* object = weapons->GetWeapon(i);
      if (!object) continue;
      const fighter::HitResult r =
          players[victim]->playerWeaponCollision(*object, *players[thrower], thrower == 1 ? &tutorialState : nullptr);
      if (traceHit && r.hit) traceHit(r, victim, true);
      OnHitResult(r, victim);
      if (thrower == 1 && r.hit && !r.specialMoveOwner.empty() && tutorialState.step > 0 && tutorial_)
        tutorial_->specialObjectHit();
      finalHit = finalHit || (r.hit && r.isFinalHit);
    }
  }
  if (finalHit)
    if (auto fx = effect()) fx->StopFloatText();
}

}  // namespace fight
