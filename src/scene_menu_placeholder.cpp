#include "scene_menu_placeholder.h"

#include <any>
#include <sstream>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_INAPP.h"
#include "engine/app/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/transition.h"
#include "fight/fight_params.h"
#include "career/charProgressManager.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "fighter/character_data.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/core/log.h"
#include "utils.h"

namespace {
const engine::TaggedLog kLog("scene_menu");
}

SceneMenuPlaceholder::SceneMenuPlaceholder(FW_Globals& hub, Present present)
    : hub_(hub.lifetime().guard([h = &hub] { return h; })), present_(std::move(present)) {
  // The hooks the menu defines when it loads; the placeholder only shows what arrives.
  // The hub holds them, so they run only while it lasts; they stop with the scene.
  auto refresh = life_.guard([this, h = &hub] {
    if (h->currentScene() == kName) this->refresh();
  });
  hub.SceneMenu_SettingLoaded = refresh;
  hub.SceneMenu_CheckBackToGame = refresh;
  if (!hub.INAPP) hub.INAPP = FW_INAPP::create(hub);
}

std::vector<std::string> SceneMenuPlaceholder::describe(FW_Globals& hub) {
  std::vector<std::string> lines;
  lines.push_back(std::string(FW_Constants::APPNAME));
  lines.push_back("street credits " + utils::DotNumber(static_cast<long long>(hub.saveFile.coins)));
  lines.push_back("last character " + hub.saveFile.lastChar);
  std::ostringstream settings;
  settings << "live version " << hub.currentLiveVersion << (hub.Hide_Stuff ? ", features hidden" : ", features shown")
           << (hub.saveFile.hideChar ? ", server characters hidden" : ", server characters shown")
           << (hub.isAllShareHide ? ", sharing off" : ", sharing on");
  lines.push_back(settings.str());
  charProgressManager career(hub, hub.saveFile.lastChar);
  auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  lines.push_back(hub.saveFile.lastChar + "'s career: " + count(career.GetWinTotal(), "medal") + ", " +
                  count(career.GetEndingTotal(), "belt") + ", fame " +
                  utils::DotNumber(static_cast<long long>(career.GetFame())));
  const int match = career.GetLastOpponent();
  if (auto opponent = career.GetOpponent(match))
    lines.push_back("next opponent " + *opponent + ", match " + std::to_string(match) + " of " +
                    std::to_string(FW_Constants::MAX_OPPONENT_TO_BEAT));
  else
    lines.push_back("no ladder drawn yet");
  if (hub.notifcationPrize) lines.push_back("gift waiting: " + *hub.notifcationPrize);
  return lines;
}

void SceneMenuPlaceholder::refreshIfChanged() {
  FW_Globals* hub = hub_();
  if (!showing_ || !hub) return;
  drawLadderIfNone(*hub);
  // The state is logged once the saved record is read, so no line names the defaults' random
  // character before the saved one.
  if ((!logged_ && hub->recordLoaded) || describe(*hub) != shown_) refresh();
}

void SceneMenuPlaceholder::drawLadderIfNone(FW_Globals& hub) {
  if (!hub.recordLoaded || !character_data::isSelectable(hub.saveFile.lastChar)) return;
  charProgressManager career(hub, hub.saveFile.lastChar);
  if (!career.IsHaveOpponentList()) career.GenerateOpponentList();
}

void SceneMenuPlaceholder::refresh() {
  FW_Globals* hub = hub_();
  if (!hub) return;
  drawLadderIfNone(*hub);
  auto lines = describe(*hub);
  shown_ = lines;
  if (balance_) balance_->SetLabel();
  if (hub->recordLoaded) {
    for (const auto& l : lines) kLog(l);
    logged_ = true;
  }
  if (present_) present_(lines);
}

void SceneMenuPlaceholder::create(const engine::scene::SceneEvent& e) {
  // Back from a fight: its return parameters, logged (the menu builds without its intro, and
  // asks for a rating after a belt).
  returnParams_.reset();
  if (e.params)
    if (const auto* back = std::any_cast<fight::menuReturnParams>(e.params)) {
      returnParams_ = *back;
      kLog("back from a fight", back->fromEndingChar ? "with the belt of " + *back->fromEndingChar : std::string());
    }
  // Back from a fight: the fight scene goes, and tears its fight down.
  FW_Globals* hub = hub_();
  if (!hub) return;
  // The purchase object, once for the process.
  if (!hub->INAPP) hub->INAPP = FW_INAPP::create(*hub);
  if (!hub->platform.runtime) return;
  auto& scenes = hub->platform.runtime->scenes();
  if (scenes.previousName() == "scene_game") scenes.removeScene("scene_game");
}

void SceneMenuPlaceholder::startFight() {
  FW_Globals* hub = hub_();
  if (leaving_ || !hub || !hub->platform.runtime || !ui_ || !view) return;
  if (!character_data::isSelectable(hub->saveFile.lastChar)) return;
  leaving_ = true;
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(hub->audio)) audio->loadPlaySFX(FW_Audio::LOAD_FIGHT_BTN);
  namespace d = engine::display;
  auto cover = d::Rect::create(hub->constants.ScreenWidth, hub->constants.ScreenHeight);
  cover->x = hub->constants.ScreenCenterX;
  cover->y = hub->constants.ScreenCenterY;
  cover->setFillColor(0, 0, 0, 1);
  cover->alpha = 0;
  view->insert(cover);
  engine::tween::Params fade;
  fade.props.alpha = 1;
  fade.time = 500;
  fade.owner = life_.watch();
  engine::app::Runtime* rt = hub->platform.runtime;
  fight::fightParams params;
  params.player1Char = hub->saveFile.lastChar;
  params.player1Skin = 1;
  params.selectedStage = charProgressManager(*hub, params.player1Char).GetLastOpponent();
  fade.onComplete = [rt, params] { rt->scenes().gotoScene("scene_game", params); };
  ui_->transitions->to(cover, fade);
}

void SceneMenuPlaceholder::show(const engine::scene::SceneEvent& e) {
  if (e.phase != engine::scene::ScenePhase::Did) return;
  showing_ = true;
  refresh();
}

void SceneMenuPlaceholder::hide(const engine::scene::SceneEvent& e) {
  if (e.phase != engine::scene::ScenePhase::Did) return;
  showing_ = false;
  if (present_) present_({});
}

void SceneMenuPlaceholder::drawLines(const std::shared_ptr<engine::display::FontLibrary>& fonts,
                                     const std::vector<std::string>& lines) {
  namespace d = engine::display;
  if (!view) return;
  if (panel_) panel_->removeSelf();
  panel_ = d::Group::create();
  view->insert(0, panel_);  // under the buttons
  addMoveListButton();
  addShopButtons();
  auto back = d::Rect::create(960, 640);
  back->x = 480;
  back->y = 320;
  back->setFillColor(0.08, 0.08, 0.14);
  panel_->insert(back);
  double y = 200;
  for (size_t i = 0; i < lines.size(); ++i) {
    d::TextOptions o;
    o.text = lines[i];
    o.font = std::string(i == 0 ? FW_Constants::FONT_HEADER : FW_Constants::FONT_TEXT);
    o.fontSize = i == 0 ? 48 : 24;
    o.align = d::TextAlign::Center;
    auto t = d::Text::create(fonts, o);
    t->x = 480;
    t->y = y;
    if (i == 0) t->setFillColor(1.0, 0.85, 0.2);
    else t->setFillColor(1, 1, 1);
    panel_->insert(t);
    y += i == 0 ? 80 : 40;
  }
  if (strip_) strip_->clean();
  strip_.reset();
  FW_Globals* hub = hub_();
  if (ui_ && hub && !lines.empty()) {
    charProgressManager career(*hub, hub->saveFile.lastChar);
    strip_ = progress_indicator::create(*ui_);
    strip_->x = 480;
    strip_->y = y + 30;
    strip_->Update(career.GetLastOpponent(), career.GetEndingTotal());
    panel_->insert(strip_);
  }
  if (fight_) fight_->clean();
  fight_.reset();
  if (ui_ && hub && !lines.empty() && character_data::isSelectable(hub->saveFile.lastChar)) {
    FW_FlexibleButtonParams p;
    p.id = "buttonFight";
    p.label = "FIGHT";
    p.fontSize = 34;
    p.onPress = life_.guard([this](const engine::input::TouchEvent&) { startFight(); });
    fight_ = FW_FlexibleButton::create(*ui_, std::move(p));
    if (fight_) {
      fight_->x = kFightX;
      fight_->y = kFightY;
      panel_->insert(fight_);
    }
  }
}

void SceneMenuPlaceholder::addMoveListButton() {
  if (moveListButton_ || !ui_ || !view) return;
  const auto& picture = controls_pictures::kPauseButtons[2];  // the pause screen's Move list face
  moveListButton_ = controls::pictureButton(*ui_, "buttonMoveList", picture.normal, picture.pressed,
                                            life_.guard([this](const engine::input::TouchEvent&) { openMoveList(); }));
  if (!moveListButton_) return;
  const auto& k = ui_->hub->constants;
  moveListButton_->x = k.ScreenRightX - 20 - picture.normal.w / 2;
  moveListButton_->y = k.ScreenTopY + 60;
  view->insert(moveListButton_);
}

void SceneMenuPlaceholder::openMoveList() {
  if (moveList_ || !ui_) return;
  controls::playClick(*ui_);
  // The last character's moves, over everything; gone again once it has left the screen.
  moveList_ = controls::overlay_movement_list::create(*ui_, {"", life_.guard([this] {
                                                             if (!moveList_) return;
                                                             moveList_->clean();
                                                             moveList_.reset();
                                                             kLog("closed the move list");
                                                           })});
  kLog("opened the move list of", moveList_->selectedChar());
}

void SceneMenuPlaceholder::addShopButtons() {
  if (equipButton_ || !ui_ || !view) return;
  const auto& k = ui_->hub->constants;
  const auto& picture = controls_pictures::kPauseButtons[1];  // the pause screen's Equipment face
  equipButton_ = controls::pictureButton(*ui_, "buttonEquip", picture.normal, picture.pressed,
                                         life_.guard([this](const engine::input::TouchEvent&) { openEquip(); }));
  if (equipButton_) {
    equipButton_->x = k.ScreenLeftX + 20 + picture.normal.w / 2;
    equipButton_->y = k.ScreenBottomY - 56;
    view->insert(equipButton_);
  }
  balance_ = button_streetcred::create(*ui_, {life_.guard([this](button_streetcred&) { openStore(); })});
  if (balance_) {
    balance_->x = k.ScreenCenterX;
    balance_->y = k.ScreenTopY + 48;
    view->insert(balance_);
  }
}

void SceneMenuPlaceholder::openEquip() {
  FW_Globals* hub = hub_();
  if (equip_ || store_ || !ui_ || !hub) return;
  controls::playClick(*ui_);
  // A new screen for each press, cleaned when it has closed.
  overlay_equip::Options o;
  o.character = hub->saveFile.lastChar;
  o.OnCheckCredits = life_.guard([this] { refresh(); });
  o.onIAPPurchase = life_.guard([this](bool ok, const InAppTransaction&, const InAppResult&) {
    FW_Globals* h = hub_();
    if (!ok || !equip_ || !h) return;
    equip_->CheckActivateButtonVisibility();
    if (equip_->isVisible) equip_->CheckTabOrder();
    equip_->UpdateCoin();
    h->saveGame();
  });
  o.onClose = life_.guard([this] {
    if (!equip_) return;
    // Cleaned on the next frame: this call comes from inside the screen.
    ui_->timers->performWithDelay(0, [closed = std::move(equip_)] { closed->clean(); });
    refresh();
    kLog("closed the equipment screen");
  });
  equip_ = overlay_equip::create(*ui_, o);
  if (view) view->insert(equip_);
  if (!equip_->show(hub->saveFile.lastChar, nullptr, {}, false, true)) {
    equip_->clean();
    equip_.reset();
    return;
  }
  kLog("opened the equipment screen of", hub->saveFile.lastChar);
}

void SceneMenuPlaceholder::openStore() {
  FW_Globals* hub = hub_();
  if (equip_ || store_ || !ui_ || !hub) return;
  controls::playClick(*ui_);
  overlay_coin_store::Params p;
  p.character = hub->saveFile.lastChar;
  p.OnCheckCredits = life_.guard([this] { refresh(); });
  p.onClose = life_.guard([this] {
    if (!store_) return;
    ui_->timers->performWithDelay(0, [closed = std::move(store_)] { closed->clean(); });
    refresh();
    kLog("closed the street-credit screen");
  });
  store_ = overlay_coin_store::create(*ui_, p);
  if (view) view->insert(store_);
  if (!store_->show(false, false, hub->saveFile.lastChar)) {
    store_->clean();
    store_.reset();
    return;
  }
  kLog("opened the street-credit screen");
}

void SceneMenuPlaceholder::destroy(const engine::scene::SceneEvent&) {
  if (equip_) equip_->clean();
  equip_.reset();
  if (store_) store_->clean();
  store_.reset();
  if (equipButton_) equipButton_->clean();
  equipButton_.reset();
  if (balance_) balance_->clean();
  balance_.reset();
  if (moveList_) moveList_->clean();
  moveList_.reset();
  if (moveListButton_) moveListButton_->clean();
  moveListButton_.reset();
  if (fight_) fight_->clean();
  fight_.reset();
}
