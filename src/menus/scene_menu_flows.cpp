// The main menu's flows: the selection, PLAY and the way into a fight, the stage screen's
// callbacks, the special-move preview with its GET MOVE offer, the purchase result, the
// notification gifts and the hub hooks.
#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_LoadSetting.h"
#include "career/charProgressManager.h"
#include "career/overlay_stage.h"
#include "career/progress_indicator.h"
#include "effects/overlay_special_move_name.h"
#include "effects/weapon_data.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "fighter/character_data.h"
#include "menus/button_streetcred.h"
#include "menus/character_display.h"
#include "menus/menu_common.h"
#include "menus/overlay_character_select_slider.h"
#include "menus/overlay_equip.h"
#include "menus/play_button.h"
#include "menus/scene_menu.h"
#include "online/overlay_coin_store.h"
#include "overlay_alert.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_freecredit.h"
#include "utils_display.h"

namespace menus {

namespace {
namespace keys = menu_keys;
namespace tw = engine::tween;
const engine::TaggedLog kLog("scene_menu");

std::string moveName(const std::string& character) {
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto it = names.find(character);
  return it == names.end() ? std::string("Special Move") : it->second;
}
}  // namespace

// ---- selection ---------------------------------------------------------------------------

void scene_menu::onSelect(const std::string& id) {
  // 1. The first selection ever (the first build makes it).
  if (hub_.saveFile.ftu_selectChar == 0) {
    hub_.saveFile.ftu_selectChar = 1;
    hub_.designEvent("ftue:selectChar", std::nullopt);
  }
  // 2. A fresh career accessor for the new character.
  if (auto old = get<charProgressManager>(keys::charProgressManager)) old->clean();
  if (hub_.saveFile.lastChar != id) kLog("selected", id);
  hub_.saveFile.lastChar = id;
  auto career = std::make_shared<charProgressManager>(hub_, id);
  registry_.put(keys::charProgressManager, career);
  // 3. A ladder for a character without one.
  if (!career->IsHaveOpponentList()) career->GenerateOpponentList();
  // 4. The showcase, the name, the belt strip and BIO.
  selectedChar_ = id;
  if (auto s = showcase()) s->SelectChar(id);
  if (built_ || name_) placeName();
  refreshStrip();
  placeBio();
}

// ---- PLAY and the way into a fight -------------------------------------------------------

void scene_menu::OnPlayTouch(const std::optional<std::string>& givenMode) {
  // 1. Only in the main state, not busy, and never once the way into a fight has begun.
  if (!mainMenuAnswers() || goingToFight_) return;
  // 2. The first PLAY ever keeps the button's mode (none); every later one is "arcade".
  const bool first = hub_.saveFile.ftu_clickPlay == 0;
  std::optional<std::string> mode = givenMode;
  if (first) {
    hub_.saveFile.ftu_clickPlay = 1;
    hub_.designEvent("ftue:clickPlay", std::nullopt);
    scope_.cancelSlot(kBlinkTimer);
  } else {
    mode = std::string("arcade");
  }
  kLog("PLAY", mode ? *mode : std::string("(first)"));
  // 3. On Android the music drops to the menu's level.
  if (hub_.constants.isAndroid && hub_.audio) {
    hub_.audio->changeBGMVolume(FW_Constants::BGMVOL_LOW);
    hub_.audio->playMusic();
  }
  // 4. The state before, the skin the showcase shows.
  previousState_ = state_;
  if (auto s = showcase()) selectedSkin_ = s->GetLastSkin();
  fight::fightParams params;
  params.player1Char = selectedChar_;
  params.player1Skin = selectedSkin_;
  // Any stage serves: the fight takes the ladder position's. Drawn from the cosmetic stream
  // so the fight's own draws stay those of its seed.
  engine::Random* random = hub_.platform.cosmeticRandom ? hub_.platform.cosmeticRandom : hub_.platform.random;
  const auto stages = int64_t(FW_Constants::stageIDS().size());
  params.selectedStage = random && stages > 0 ? int(random->random(1, stages)) : 1;
  if (first) {
    // 5. Straight into the first match, without a sound or the stage screen.
    params.fromSceneMenu = true;
    goToFight(params, true);
    return;
  }
  // 6. The stage screen, after the flash and the menu's leave (650 ms).
  playClick(ui_);
  setState(FW_Constants::MENU_STATE_MULTIPLAYER);
  if (flash_) {
    flash_->isVisible = true;
    flash_->alpha = 1;
    auto fade = tween(400);
    fade.delay = 50;
    fade.props.alpha = 0;
    fade.onComplete = scope_.guard([this] {
      flash_->isVisible = false;
      menuLeaves([this] { openStage(); });
    });
    scope_.to(flash_, fade);
  } else {
    menuLeaves([this] { openStage(); });
  }
}

void scene_menu::openStage() {
  if (stage()) return;
  overlay_stage::Options o;
  o.char_ = selectedChar_;
  o.onClose = scope_.guard([this] {
    menuReturns();
    auto closed = stage();
    registry_.clear(keys::overlay_stage);
    if (closed) closed->clean();  // freed inside its own report (engine/core/report.h)
    kLog("closed the stage screen");
  });
  o.onFightButtonPressed = scope_.guard([this] {
    fight::fightParams params;
    params.player1Char = selectedChar_;
    params.player1Skin = selectedSkin_;
    engine::Random* random = hub_.platform.cosmeticRandom ? hub_.platform.cosmeticRandom : hub_.platform.random;
    const auto stages = int64_t(FW_Constants::stageIDS().size());
    params.selectedStage = random && stages > 0 ? int(random->random(1, stages)) : 1;
    goToFight(params, false);
  });
  o.onNotEnoughStreetCred = scope_.guard([this](bool isFree) { openStore(isFree); });
  o.onDidSkip = scope_.guard([this] {
    refreshStrip();
    if (auto b = balance()) b->SetLabel();
  });
  o.onQuickEquip = scope_.guard([this] {
    if (auto b = balance()) b->SetLabel();
  });
  auto s = overlay_stage::create(ui_, o);
  registry_.put(keys::overlay_stage, s);
  if (root_) root_->insert(s);
  s->show(selectedChar_);
  kLog("opened the stage screen of", selectedChar_);
}

void scene_menu::goToFight(fight::fightParams params, bool fromSceneMenu) {
  // The way into a fight runs once: a second FIGHT or PLAY after it began does nothing.
  if (goingToFight_ || cleaned_) return;
  goingToFight_ = true;
  busy_ = true;  // nothing of the menu answers on the way into a fight
  // 1. The fight button's sound.
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(hub_.audio)) audio->loadPlaySFX(FW_Audio::LOAD_FIGHT_BTN);
  // 2. The flash; the state that is never left.
  if (flash_) {
    flash_->isVisible = true;
    flash_->alpha = 1;
  }
  setState(FW_Constants::MENU_STATE_GO_FIGHT);
  kLog("into the fight of", params.player1Char);
  // 3, 4. After 50 ms the flash fades (700 ms); the black cover then closes after the pause.
  const int64_t pause = fromSceneMenu ? 0 : 500;
  auto fade = tween(700);
  fade.delay = 50;
  fade.props.alpha = 0;
  fade.onComplete = scope_.guard([this, pause, params] {
    if (flash_) flash_->isVisible = false;
    if (!cover_) return;
    cover_->isVisible = true;
    cover_->alpha = 0;
    cover_->toFront();
    auto close = tween(500);
    close.delay = pause;
    close.props.alpha = 1;
    // 5. The fight scene; its creation removes this one.
    close.onComplete = scope_.guard([this, params] {
      if (auto* rt = hub_.platform.runtime) rt->scenes().gotoScene("scene_game", params);
    });
    scope_.to(cover_, close);
  });
  if (flash_) scope_.to(flash_, fade);
}

// ---- the special-move preview ------------------------------------------------------------

void scene_menu::pressPreview() {
  if (!mainMenuAnswers()) return;
  auto s = showcase();
  if (!s) return;
  playClick(ui_);
  if (previewButton_) previewButton_->isVisible = false;
  if (caption_) caption_->isVisible = false;
  effects::overlay_special_move_name::Params p;
  p.char_ = selectedChar_;
  p.charDisplay = s;
  p.onTextComplete = scope_.guard([this] { registry_.clear(keys::overlay_special_move_name); });
  auto title = effects::overlay_special_move_name::create(ui_, p);
  registry_.put(keys::overlay_special_move_name, title);
  if (root_) root_->insert(title);
  title->Show();
  attackRequest_ = FW_Constants::ATTACKS.SPECIAL;
  s->SetUpdateTime();
  busy_ = true;
  kLog("preview of the special move of", selectedChar_);
}

void scene_menu::endOfPreview() {
  if (!attackRequest_) return;  // the equipment screen's own demonstration
  // 1-3. Back to idling; the button and caption again; the title goes, the showcase home.
  attackRequest_.reset();
  if (previewButton_) previewButton_->isVisible = true;
  if (caption_) caption_->isVisible = true;
  if (auto title = specialMoveTitle()) title->Hide();
  putShowcaseBack();
  // 4. A character with the move is done; one without it is offered the move.
  auto career = get<charProgressManager>(keys::charProgressManager);
  if (!career || career->IsActivatedSpecialMove()) {
    busy_ = false;
    return;
  }
  scope_.performWithDelay(kOfferDelayMs, [this] { showOffer(); });
}

void scene_menu::showOffer() {
  overlay_alertWithCharPose::Params p;
  p.title = moveName(selectedChar_);
  p.message = "Support " + selectedChar_ + " and Kick Ass At the Same Time!";
  p.labels = {"MAYBE LATER", "GET MOVE"};
  p.character = selectedChar_;
  p.listener = scope_.guard([this](const AlertEvent& e) {
    const int* i = std::get_if<int>(&e.index);
    offerPressed(e.action == "clicked" && i ? *i : 0);
  });
  offer_ = overlay_alertWithCharPose::create(ui_, std::move(p));
}

void scene_menu::offerPressed(int button) {
  offer_.reset();
  // Any button releases the lock.
  busy_ = false;
  if (button != 2) return;
  const std::string key = hub_.INAPP ? hub_.INAPP->GetStoreDataID({"SPECIAL MOVE", selectedChar_}) : std::string();
  if (key.empty()) {
    kLog("no store product for the special move of", selectedChar_);
    return;
  }
  hub_.INAPP->buySpecialMoveStreetCred(
      key, scope_.guard([this](bool ok, const InAppTransaction& t, const InAppResult& r) { OnPurchaseResult(ok, t, r); }),
      FW_Constants::SPECIAL_MOVE_PRICE, scope_.guard([this] { notEnoughPrompt(); }));
}

void scene_menu::notEnoughPrompt() {
  const bool gateOpen = FW_LoadSetting::gateOpen(hub_.currentLiveVersion);
  std::vector<std::string> buttons = gateOpen ? std::vector<std::string>{"FREE STREET CRED", "BUY STREET CRED"}
                                              : std::vector<std::string>{"BUY STREET CRED"};
  auto listener = scope_.guard([this, gateOpen](int index) { openStore(gateOpen && index == 1); });
  if (hub_.showAlert) hub_.showAlert("Not enough Street Credits", "Do you want more street cred?", buttons, listener);
  else kLog("no alert to offer more street credits");
}

void scene_menu::OnPurchaseResult(bool success, const InAppTransaction&, const InAppResult& result) {
  // 1. Only while the menu is the current scene.
  if (hub_.currentScene() != kName || !success || result.specialMove.empty()) return;
  auto e = equip();
  // 2. The equipment screen shows the move as owned.
  if (state_ == FW_Constants::MENU_STATE_EQUIP && e) {
    e->CheckActivateButtonVisibility();
    e->CheckTabOrder();
  }
  // 3. The balance.
  if (state_ == FW_Constants::MENU_STATE_MAIN) {
    if (auto b = balance()) b->SetLabel();
  } else if (state_ == FW_Constants::MENU_STATE_EQUIP && e) {
    e->UpdateCoin();
  }
  // 4. The news; 5. the record.
  overlay_alert::create(ui_, "Special Move Activated", moveName(result.specialMove) + " now active!", {"GREAT"});
  hub_.saveGame();
  kLog("special move activated for", result.specialMove);
}

// ---- the rating prompt -------------------------------------------------------------------

void scene_menu::startRatingPrompt() {
  if (!fromEndingChar_) return;
  utils::askForFeedback(ui_, *fromEndingChar_, utils::feedbackPlatform(ui_));
}

// ---- the hub hooks -----------------------------------------------------------------------

void scene_menu::SceneMenu_CheckBackToGame() {
  // A gift that comes while the loading screen shows waits for the build.
  if (!built_) {
    giftWaiting_ = true;
    return;
  }
  const std::optional<std::string> gift = hub_.notifcationPrize;
  // Gone, whatever it was.
  hub_.notifcationPrize.reset();
  if (gift && *gift != "none") grantGift(*gift);
}

void scene_menu::grantGift(const std::string& gift) {
  const std::string& who = hub_.saveFile.lastChar;
  auto keepAlert = [this](std::shared_ptr<AlertSkeleton> alert) {
    if (auto old = giftAlert(); old && old != alert) old->clean();
    registry_.put(keys::prizeAlert, std::move(alert));
  };
  if (gift == "weapon1" || gift == "weapon2" || gift == "weapon3") {
    std::vector<PrizeItem> prizes;
    if (gift == "weapon1") {
      engine::Random fallback(1);
      engine::Random& r = hub_.platform.cosmeticRandom ? *hub_.platform.cosmeticRandom : fallback;
      for (int id : weapon_data::RandomAddWeapons(1, "common", r)) prizes.push_back({id, 1});
    } else {
      const int total = gift == "weapon2" ? 2 : 4;
      for (const auto* w : weapon_data::getWeaponsForChar(who))
        if (w) prizes.push_back({w->FRAME_INDEX, total});
    }
    if (prizes.empty()) {
      kLog("gift", gift, "has no weapons for", who, ": nothing granted");
      return;
    }
    // Saved at once: a gift is never lost to a killed app.
    if (!hub_.addWeapons(prizes)) {
      kLog("gift", gift, "could not be granted");
      return;
    }
    overlay_alert_freeprize::Params p;
    p.title = "Boom!";
    p.prizes = prizes;
    p.labels = {"OK"};
    p.extra = AlertExtra{"char_avatar", who};
    keepAlert(overlay_alert_freeprize::create(ui_, std::move(p)));
    if (auto e = equip(); e && e->isVisible) e->UpdateWeapon();
    kLog("gift", gift, "granted:", prizes.size(), "weapons");
    return;
  }
  if (gift == "streetcredits" || gift == "streetcredits2") {
    const int64_t amount = gift == "streetcredits" ? 50000 : 100000;
    if (!hub_.addStreetCredits(amount)) {
      kLog("gift", gift, "could not be granted");
      return;
    }
    overlay_alert_freecredit::Params p;
    p.title = "Boom!";
    p.amount = amount;
    p.labels = {"OK"};
    keepAlert(overlay_alert_freecredit::create(ui_, std::move(p)));
    refreshBalance();
    kLog("gift", gift, "granted:", amount, "street credits");
    return;
  }
  kLog("gift", gift, "is no gift: nothing granted");
}

void scene_menu::SceneMenu_SettingLoaded() {
  // The server-controlled trio may show now.
  if (auto g = grid()) g->Refresh();
}

}  // namespace menus
