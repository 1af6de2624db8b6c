// The way between matches and what reaches the fight from outside: Navigate behind the black
// fade (a rematch, the stage screen, the next match, the menu), the match load, a
// notification gift handed over on the way back to the foreground, and a special move bought
// with street credits, activated on the spot.
#include <algorithm>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "career/overlay_game_over.h"
#include "career/overlay_stage.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "effects/fight_effect.h"
#include "effects/overlay_btalloway_special_move.h"
#include "effects/overlay_special_move_name.h"
#include "effects/weapon_data.h"
#include "engine/app/runtime.h"
#include "engine/core/random.h"
#include "fight/fight_log.h"
#include "fight/game.h"
#include "fighter/character_data.h"
#include "menus/overlay_equip.h"
#include "menus/overlay_loading.h"
#include "overlay_alert.h"
#include "overlay_alert_freecredit.h"

namespace fight {

using namespace FW_Constants;

void game::Navigate(const std::string& action, bool belt) {
  // One way out at a time: a second report during the fade is let go.
  if (navigating_) {
    fightLog()("navigation", action, "ignored: one is under way");
    return;
  }
  navigating_ = true;
  // 1. The black cover fades in; the state stays as it is meanwhile.
  blackCover->toFront();
  blackCover->isVisible = true;
  blackCover->alpha = 0;
  engine::tween::Params fade;
  fade.props.alpha = 1;
  fade.time = 500;
  fade.tag = kTag;
  fade.onComplete = [this, action, belt] {
    navigating_ = false;
    blackCover->isVisible = false;
    blackCover->alpha = 0;
    // 2. The action.
    if (action == NavigationAction::retry) {
      LoadMatch();
    } else if (action == NavigationAction::next) {
      CreateStage();  // the new ladder position's stage, its animated background with it
      matchNumber = career()->GetLastOpponent();
      LoadMatch();
    } else if (action == NavigationAction::to_stage) {
      SetState(GAME_STATE_OPPONENT_LIST);
      if (auto stage = registry.get<overlay_stage>(keys::overlay_stage_OBJ)) {
        stage->toFront();
        stage->show(player1Char);
      }
    } else if (action == NavigationAction::back) {
      GoToMenu(belt);
    } else {
      fightLog()("navigation", action, "is no action: the fight stays where it is");
    }
  };
  scope_.to(blackCover, fade);
}

void game::LoadMatch() {
  auto career = this->career();
  // 1. The opponent the top bar shows: the ladder's entry, or its last one.
  const auto ladder = career->GetOpponentList();
  std::string opponent = career->GetOpponent(matchNumber).value_or(ladder.empty() ? opponentId : ladder.back());
  // 2. The results screen goes; 3. the stage screen stops and hides.
  if (auto results = registry.get<overlay_game_over>(keys::overlay_game_over_OBJ)) results->clean();
  registry.clear(keys::overlay_game_over_OBJ);
  if (auto stage = registry.get<overlay_stage>(keys::overlay_stage_OBJ)) {
    stage->CancelAnimation();
    stage->isVisible = false;
  }
  // A special move's title or cinematic still up belongs to the match that is over.
  if (auto title = registry.get<effects::overlay_special_move_name>(keys::overlay_special_move_name_OBJ)) title->clean();
  registry.clear(keys::overlay_special_move_name_OBJ);
  if (auto cinematic = registry.get<effects::overlay_btalloway_special_move>(keys::cinematic)) cinematic->clean();
  registry.clear(keys::cinematic);
  // 4. Loading.
  SetState(GAME_STATE_LOADING);
  // 5. Behind the loading screen.
  ShowLoading([this, opponent] {
    // 1. Side 2 anew.
    if (tagTeams[2]) tagTeams[2]->clean();
    players[2] = nullptr;
    rt_.releaseUnusedPictures();  // the last opponent's, the results screen's
    CreateSide(2);
    // 2. Its avatar: the member who stands on stage (a team's own draw would show another);
    // 3. no pause left over.
    if (auto bar = topBar()) bar->SetCharIcon(2, players[2] ? players[2]->ID : opponent);
    if (auto pause = pauseScreen()) pause->hide();
    // 4. The match; 5. the bars at once.
    StartMatch();
    if (auto bar = topBar())
      for (int s : {1, 2})
        if (players[s]) {
          bar->SetHealthBar(s, players[s]->health, false);
          bar->SetRageBar(s, players[s]->rage, false);
        }
    // 6. The loading screen has done its work.
    if (auto loading = registry.get<menus::overlay_loading>(keys::overlay_loading_OBJ)) loading->clean();
    registry.clear(keys::overlay_loading_OBJ);
  });
}

void game::SceneGame_CheckBackToGame() {
  // 1. A match in play pauses first, by the pause's own rules.
  if (gameState == GAME_STATE_PLAY) PauseGame();
  const std::optional<std::string> gift = hub_.notifcationPrize;
  // 5. Gone, whatever it was.
  hub_.notifcationPrize.reset();
  if (gift && *gift != "none") grantGift(*gift);
}

void game::grantGift(const std::string& gift) {
  if (gift == "weapon1" || gift == "weapon2" || gift == "weapon3") {
    // 2. Weapons: one common weapon, or every weapon of the fighter's list twice or four times.
    std::vector<PrizeItem> prizes;
    if (gift == "weapon1") {
      // A gift comes from outside the fight: its draw leaves the fight's own alone.
      engine::Random& r = hub_.platform.cosmeticRandom ? *hub_.platform.cosmeticRandom : *hub_.platform.random;
      for (int id : weapon_data::RandomAddWeapons(1, "common", r)) prizes.push_back({id, 1});
    } else {
      const int total = gift == "weapon2" ? 2 : 4;
      for (const auto* w : weapon_data::getWeaponsForChar(player1Char))
        if (w) prizes.push_back({w->FRAME_INDEX, total});
    }
    // Written at once: a gift is never lost to a killed app.
    if (!hub_.addWeapons(prizes)) {
      fightLog()("gift", gift, "could not be granted");
      return;
    }
    overlay_alert_freeprize::Params p;
    p.title = "Boom!";
    p.prizes = prizes;
    p.labels = {"OK"};
    p.extra = AlertExtra{"char_avatar", player1Char};
    registry.put(keys::prizeAlert, overlay_alert_freeprize::create(ui_, std::move(p)));
    RefreshWeaponSlots();  // the top bar's counts (none yet before the first match starts)
    if (auto equipment = registry.get<overlay_equip>(keys::overlay_equip_OBJ); equipment && equipment->isVisible)
      equipment->UpdateWeapon();
    return;
  }
  if (gift == "streetcredits" || gift == "streetcredits2") {
    // 3. Street credits, written at once.
    const int64_t amount = gift == "streetcredits" ? 50000 : 100000;
    if (!hub_.addStreetCredits(amount)) {
      fightLog()("gift", gift, "could not be granted");
      return;
    }
    overlay_alert_freecredit::Params p;
    p.title = "Boom!";
    p.amount = amount;
    p.labels = {"OK"};
    registry.put(keys::prizeAlert, overlay_alert_freecredit::create(ui_, std::move(p)));
    RefreshCredits();
    return;
  }
  // 4. Anything else grants nothing.
  fightLog()("gift", gift, "is no gift: nothing granted");
}

void game::OnPurchaseResult(bool success, const InAppTransaction&, const InAppResult& result) {
  if (hub_.currentScene() != "scene_game" || !success || result.specialMove.empty()) return;
  auto equipment = registry.get<overlay_equip>(keys::overlay_equip_OBJ);
  auto pause = pauseScreen();
  const bool equipOpen = equipment && equipment->isVisible, pauseOpen = pause && pause->isVisible;
  // 1. Bought in the shop: it shows the move as owned.
  if (equipOpen) {
    equipment->CheckActivateButtonVisibility();
    equipment->CheckTabOrder();
  } else if (!pauseOpen) {
    // 2. Bought from the fight's offer: a flash and the fighter's rage aura.
    const auto& k = hub_.constants;
    if (auto fx = effect()) fx->ShowWhiteFlash(k.ScreenCenterX, k.ScreenCenterY, 1, 600, fightRoot, 1.0);
    if (players[1]) players[1]->StartRageAnimation();
  }
  // 3. The balance.
  if (equipment) equipment->UpdateCoin();
  // 4. The news; GREAT lets a fight held by the offer go on.
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto name = names.find(result.specialMove);
  const std::string message = (name == names.end() ? std::string("Special move") : name->second) + " now active!";
  overlay_alert::create(ui_, "Special Move Activated", message, {"GREAT"}, scope_.guard([this](const AlertEvent&) {
                          auto equipment = registry.get<overlay_equip>(keys::overlay_equip_OBJ);
                          auto pause = pauseScreen();
                          const bool screens = (equipment && equipment->isVisible) || (pause && pause->isVisible);
                          if (!screens && isPaused) isPaused = false;
                        }));
  // 5. The analytics.
  int64_t medals = 0;
  for (const auto& [id, record] : hub_.saveFile.charProgressData) medals += record.winTotal;
  hub_.designEvent("Purchase:MyProgress:" + std::to_string(medals), std::string("none"));
  hub_.designEvent("Purchase:From:scene_game", std::string("none"));
  // 6. The record (already written with the purchase; again with the move's news).
  hub_.saveGame();
}

}  // namespace fight
