#include "scene_menu_placeholder.h"

#include <any>
#include <sstream>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_INAPP.h"
#include "career/charProgressManager.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "engine/app/runtime.h"
#include "engine/tween/transition.h"
#include "fight/fight_params.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "fighter/character_data.h"
#include "menus/character_display.h"
#include "menus/menu_common.h"
#include "menus/overlay_bio.h"
#include "menus/overlay_character_select_slider.h"
#include "menus/overlay_loading.h"
#include "menus/overlay_setting.h"
#include "menus/partymode_button.h"
#include "menus/play_button.h"
#include "online/FW_MultiPlayer.h"
#include "online/overlay_leaderboard.h"
#include "utils.h"

namespace {
const engine::TaggedLog kLog("scene_menu");
namespace pics = menu_pictures;

// The placeholder's layout on the 960 x 640 content area (a wider screen's letterbox strips stay
// clear): the grid at the right; at its left the showcase, and beside it a column of buttons
// over the state lines and PLAY.
constexpr double kLeft = 0, kTop = 0;
constexpr double kGridX = 704, kShowcaseX = 300, kShowcaseFeetY = 600;
constexpr double kLinesLeft = 12, kLinesTop = 428, kLinesWidth = 234, kStripScale = 0.55;
constexpr double kPartyX = 187.5, kPlayX = 140, kPlayY = 608;
constexpr double kButtonsLeft = 10, kSettingsTop = 10, kMoveListTop = 66, kBioTop = 122, kLeaderboardsTop = 202,
                 kBalanceTop = 278, kEquipTop = 352;
// The lines drawn: the title and the ladder's (the balance, the grid, the showcase and the belt
// strip show the rest, and every line is logged).
constexpr size_t kFirstDrawnLine = 5;
}  // namespace

SceneMenuPlaceholder::SceneMenuPlaceholder(FW_Globals& hub, Present present)
    : hub_(hub.lifetime().guard([h = &hub] { return h; })), present_(std::move(present)) {
  // The hooks the menu defines when it loads; the placeholder only shows what arrives.
  // The hub holds them, so they run only while it lasts; they stop with the scene.
  auto refresh = life_.guard([this, h = &hub] {
    if (h->currentScene() == kName) this->refresh();
  });
  hub.SceneMenu_SettingLoaded = life_.guard([this, h = &hub] {
    if (h->currentScene() != kName) return;
    if (grid_) grid_->Refresh();
    this->refresh();
  });
  hub.SceneMenu_CheckBackToGame = refresh;
}

SceneMenuPlaceholder::~SceneMenuPlaceholder() { cleanMenu(); }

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
  FW_Globals* hub = hub_();
  if (!hub) return;
  // The purchase object, once for the process.
  if (!hub->INAPP) hub->INAPP = FW_INAPP::create(*hub);
  auto* rt = hub->platform.runtime;
  // Only the first build after start-up comes from elsewhere than the fight.
  firstLoading_ = !rt || rt->scenes().previousName() != "scene_game";
  // Back from a fight: the fight scene goes, and tears its fight down.
  if (rt && rt->scenes().previousName() == "scene_game") rt->scenes().removeScene("scene_game");
  // The game-centre bridge, 500 ms after each creation; it replaces the one before.
  if (hub->platform.timers)
    hub->platform.timers->performWithDelay(kMultiPlayerDelayMs, hub->lifetime().guard(life_.guard([hub] {
      hub->MultiPlayer = FW_MultiPlayer::create(*hub);
      hub->MultiPlayer->init();
    })));
}

void SceneMenuPlaceholder::show(const engine::scene::SceneEvent& e) {
  if (e.phase == engine::scene::ScenePhase::Will) {
    if (ui_ && !loaded_ && !loading_) showLoading();
    return;
  }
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
  if (!view || !hub_()) return;  // nothing is drawn once the hub has gone
  if (panel_) panel_->removeSelf();
  panel_ = d::Group::create();
  panel_->isVisible = !bio_;  // stepped aside while the biography shows
  view->insert(0, panel_);  // under the buttons and the menu's pieces
  addMoveListButton();
  addShopButtons();
  auto back = d::Rect::create(960, 640);
  back->x = 480;
  back->y = 320;
  back->setFillColor(0.08, 0.08, 0.14);
  panel_->insert(back);
  double y = kLinesTop;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && i < kFirstDrawnLine) continue;
    d::TextOptions o;
    o.text = lines[i];
    o.font = std::string(i == 0 ? FW_Constants::FONT_HEADER : FW_Constants::FONT_TEXT);
    o.fontSize = i == 0 ? 22 : 13;
    o.width = kLinesWidth;
    o.align = d::TextAlign::Left;
    auto t = d::Text::create(fonts, o);
    t->anchorX = 0;
    t->anchorY = 0;
    t->x = kLinesLeft;
    t->y = y;
    if (i == 0) t->setFillColor(1.0, 0.85, 0.2);
    else t->setFillColor(1, 1, 1);
    panel_->insert(t);
    y += t->height() + 1;
  }
  if (strip_) strip_->clean();
  strip_.reset();
  FW_Globals* hub = hub_();
  if (ui_ && hub && !lines.empty()) {
    charProgressManager career(*hub, hub->saveFile.lastChar);
    strip_ = progress_indicator::create(*ui_);
    strip_->xScale = strip_->yScale = kStripScale;
    strip_->x = kLinesLeft + kLinesWidth / 2;
    strip_->y = y + 18;
    strip_->Update(career.GetLastOpponent(), career.GetEndingTotal());
    panel_->insert(strip_);
  }
}

void SceneMenuPlaceholder::addMoveListButton() {
  if (moveListButton_ || !ui_ || !view || !hub_()) return;
  moveListButton_ = menus::pictureButton(*ui_, "buttonMoveList", pics::kMoveList, pics::kMoveListOn,
                                         life_.guard([this](const engine::input::TouchEvent&) { openMoveList(); }));
  if (!moveListButton_) return;
  moveListButton_->x = kLeft + kButtonsLeft + pics::kMoveList.w / 2;
  moveListButton_->y = kTop + kMoveListTop + pics::kMoveList.h / 2;
  view->insert(moveListButton_);
}

bool SceneMenuPlaceholder::busy() const { return moveList_ || bio_ || settings_ || leaderboard_ || equip_ || store_; }

void SceneMenuPlaceholder::addShopButtons() {
  if (equipButton_ || !ui_ || !view || !hub_()) return;
  const auto& picture = controls_pictures::kPauseButtons[1];  // the pause screen's Equipment face
  equipButton_ = controls::pictureButton(*ui_, "buttonEquip", picture.normal, picture.pressed,
                                         life_.guard([this](const engine::input::TouchEvent&) { openEquip(); }));
  if (equipButton_) {
    equipButton_->x = kLeft + kButtonsLeft + picture.normal.w / 2;
    equipButton_->y = kTop + kEquipTop + picture.normal.h / 2;
    view->insert(equipButton_);
  }
  balance_ = button_streetcred::create(*ui_, {life_.guard([this](button_streetcred&) { openStore(); })});
  if (balance_) {
    balance_->x = kLeft + kButtonsLeft + pics::kLeaderboards.w / 2;
    balance_->y = kTop + kBalanceTop + 34;
    view->insert(balance_);
  }
}

void SceneMenuPlaceholder::openEquip() {
  FW_Globals* hub = hub_();
  if (busy() || !ui_ || !hub) return;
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
  if (busy() || !ui_ || !hub) return;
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

void SceneMenuPlaceholder::openMoveList() {
  if (busy() || !ui_) return;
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

// ---- the menu's pieces --------------------------------------------------------------------

void SceneMenuPlaceholder::showLoading() {
  if (!view) return;
  menus::overlay_loading::Params p;
  p.isFirstLoading = firstLoading_;
  p.scene = "mainmenu";
  p.char_ = ui_->hub->saveFile.lastChar;
  p.onLoad = life_.guard([this] {
    buildMenu();
    if (loading_) loading_->clean();
    loading_.reset();
  });
  loading_ = menus::overlay_loading::create(*ui_, p);
  view->insert(loading_);
  loading_->show();
}

void SceneMenuPlaceholder::buildMenu() {
  namespace d = engine::display;
  if (loaded_ || !view || !ui_) return;
  loaded_ = true;
  FW_Globals& hub = *ui_->hub;
  body_ = d::Group::create();
  view->insert(body_);
  if (loading_) loading_->toFront();

  // The showcase first, so the grid's first selection finds it.
  menus::character_display::Params sp;
  sp.x = kLeft + kShowcaseX;
  sp.y = kTop + kShowcaseFeetY;
  sp.isLoadAll = true;
  showcase_ = menus::character_display::create(*ui_, sp);
  body_->insert(showcase_);

  menus::overlay_character_select_slider::Params gp;
  gp.startingCharacter = hub.saveFile.lastChar;
  gp.x = kLeft + kGridX;
  gp.onSelect = life_.guard([this](const std::string& id) { onSelect(id); });
  gp.IsLockedFromMenu = life_.guard([this] { return busy(); });
  grid_ = menus::overlay_character_select_slider::create(*ui_, gp);
  body_->insert(grid_);

  party_ = menus::partymode_button::create(*ui_, {kLeft + kPartyX, kTop + pics::kPartyBanner.h / 2,
                                                  life_.guard([this] {
                                                    if (showcase_) showcase_->SetParty(ui_->hub->isPartyMode);
                                                  })});
  body_->insert(party_);

  play_ = menus::play_button::create(*ui_, {body_, life_.guard([this](const std::optional<std::string>& mode) {
                                              pressPlay(mode);
                                            })});
  play_->SetPosition(kLeft + kPlayX, kTop + kPlayY);

  auto button = [&](const char* id, const pics::Picture& normal, const pics::Picture& pressed, void (SceneMenuPlaceholder::*fn)(),
                    double left, double top) {
    auto b = menus::pictureButton(*ui_, id, normal, pressed, life_.guard([this, fn](const engine::input::TouchEvent&) {
                                    if (!busy()) (this->*fn)();
                                  }));
    if (!b) return b;
    b->x = kLeft + left + normal.w / 2;
    b->y = kTop + top + normal.h / 2;
    body_->insert(b);
    return b;
  };
  settingsButton_ = button("buttonSetting", pics::kSettings, pics::kSettingsOn, &SceneMenuPlaceholder::openSettings,
                           kButtonsLeft, kSettingsTop);
  leaderboardsButton_ = button("buttonLeaderboards", pics::kLeaderboards, pics::kLeaderboardsOn,
                               &SceneMenuPlaceholder::openLeaderboards, kButtonsLeft, kLeaderboardsTop);
  bioButton_ = button("buttonBio", pics::kBio, pics::kBioOn, &SceneMenuPlaceholder::openBio, kButtonsLeft, kBioTop);
  placeBioButton();

  if (hub.platform.runtime) frameListener_ = hub.platform.runtime->frameEvents().add(life_.guard([this] { frame(); }));
  kLog("the menu is built");
}

void SceneMenuPlaceholder::frame() {
  if (showcase_) showcase_->Update();
  if (party_) party_->Update();
}

void SceneMenuPlaceholder::onSelect(const std::string& id) {
  FW_Globals* hub = hub_();
  if (!hub) return;
  if (hub->saveFile.lastChar != id) kLog("selected", id);
  hub->saveFile.lastChar = id;
  drawLadderIfNone(*hub);
  if (showcase_) showcase_->SelectChar(id);
  placeBioButton();
  if (showing_ && describe(*hub) != shown_) refresh();
}

void SceneMenuPlaceholder::placeBioButton() {
  FW_Globals* hub = hub_();
  if (!bioButton_ || !hub) return;
  // Only a fighter with a biography has the button.
  const auto& bios = character_data::CHAR_BIO();
  auto it = bios.find(hub->saveFile.lastChar);
  bioButton_->isVisible = it != bios.end() && !it->second.empty();
}

void SceneMenuPlaceholder::openBio() {
  if (!bioButton_ || !bioButton_->isVisible) return;
  controls::playClick(*ui_);
  menus::overlay_bio::Params p;
  p.selectedChar = ui_->hub->saveFile.lastChar;
  p.onClose = life_.guard([this] {
    if (bio_) bio_->clean();
    bio_.reset();
    showMenu(true);
  });
  // The panel's veil is nearly clear: the menu steps aside while it shows.
  showMenu(false);
  bio_ = menus::overlay_bio::create(*ui_, p);
  view->insert(bio_);
  kLog("opened the biography of", p.selectedChar);
}

void SceneMenuPlaceholder::showMenu(bool shown) {
  for (const auto& n : std::initializer_list<std::shared_ptr<engine::display::Node>>{panel_, body_, moveListButton_,
                                                                                     equipButton_, balance_})
    if (n) n->isVisible = shown;
}

void SceneMenuPlaceholder::openSettings() {
  controls::playClick(*ui_);
  auto& hub = *ui_->hub;
  if (hub.audio) hub.audio->stopBGMChannel(300);
  settings_ = overlay_setting::create(*ui_, {life_.guard([this] {
                                        if (settings_) settings_->clean();
                                        settings_.reset();
                                        // The music row takes effect now, at the menu's volume.
                                        if (auto* h = hub_(); h && h->audio) {
                                          h->audio->changeBGMVolume(FW_Constants::BGMVOL_LOW);
                                          h->audio->playMusic();
                                        }
                                        kLog("closed the settings");
                                      })});
  view->insert(settings_);
  settings_->show();
  kLog("opened the settings");
}

void SceneMenuPlaceholder::openLeaderboards() {
  controls::playClick(*ui_);
  online::overlay_leaderboard::Params p;
  p.char_ = ui_->hub->saveFile.lastChar;
  p.onCloseAnimationFinish = life_.guard([this] {
    if (leaderboard_) leaderboard_->clean();
    leaderboard_.reset();
    kLog("closed the leaderboards");
  });
  leaderboard_ = online::overlay_leaderboard::create(*ui_, p);
  view->insert(leaderboard_);
  leaderboard_->show(std::string(online::overlay_leaderboard::kWorldwide));
  kLog("opened the leaderboards");
}

void SceneMenuPlaceholder::pressPlay(const std::optional<std::string>& mode) {
  if (busy()) return;
  kLog("PLAY", mode ? *mode : std::string("(first)"));
  startFight();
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
  // The member the showcase shows starts the fight.
  params.player1Skin = showcase_ ? showcase_->GetLastSkin() : 1;
  params.selectedStage = charProgressManager(*hub, params.player1Char).GetLastOpponent();
  fade.onComplete = [rt, params] { rt->scenes().gotoScene("scene_game", params); };
  ui_->transitions->to(cover, fade);
}

void SceneMenuPlaceholder::cleanMenu() {
  FW_Globals* hub = hub_();
  if (frameListener_ && hub && hub->platform.runtime) hub->platform.runtime->frameEvents().remove(frameListener_);
  frameListener_ = 0;
  auto cleanIt = [](auto& p) {
    if (p) p->clean();
    p.reset();
  };
  cleanIt(loading_);
  cleanIt(equip_);
  cleanIt(store_);
  cleanIt(equipButton_);
  cleanIt(balance_);
  cleanIt(bio_);
  cleanIt(settings_);
  cleanIt(leaderboard_);
  cleanIt(moveList_);
  cleanIt(grid_);
  cleanIt(showcase_);
  cleanIt(party_);
  cleanIt(play_);
  cleanIt(bioButton_);
  cleanIt(settingsButton_);
  cleanIt(leaderboardsButton_);
  cleanIt(moveListButton_);
  if (body_) body_->removeSelf();
  body_.reset();
}

void SceneMenuPlaceholder::destroy(const engine::scene::SceneEvent&) { cleanMenu(); }
