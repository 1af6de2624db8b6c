// The HUD and the screens the fight opens, made once at set-up and wired to the fight: the
// top bar with the pause button and the weapon slots, the touch controls, the corner
// sequence, the equipment, stage and leaderboards screens and the black cover; pausing,
// taking a weapon in hand, and the way out of the fight.
#include <array>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "career/overlay_game_over.h"
#include "career/overlay_stage.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "controls/overlay_tutorial_title.h"
#include "effects/weapon_data.h"
#include "engine/app/runtime.h"
#include "engine/input/touch_router.h"
#include "engine/scene/scene_manager.h"
#include "fight/fight_log.h"
#include "fight/fight_tutorial.h"
#include "fight/game.h"
#include "menus/overlay_equip.h"
#include "online/overlay_leaderboard.h"

namespace fight {

namespace d = engine::display;
using namespace FW_Constants;

namespace {
// The squares of the corner sequence and the order they must be touched in.
constexpr double kCornerSide = 150, kCornerInset = 75;
constexpr std::array<int, 4> kCornerOrder{3, 1, 4, 2};
constexpr int64_t kCornerGapMs = 1000;

std::shared_ptr<FW_Audio> audioOf(FW_Globals& hub) { return std::dynamic_pointer_cast<FW_Audio>(hub.audio); }
}  // namespace

void game::CreateHud() {
  // 1. The top bar.
  controls::overlay_game_info::Options info;
  info.onPaused = scope_.guard([this] { OnPauseButton(); });
  info.onUsedWeapon = scope_.guard([this](int slot) { OnUseWeapon(slot); });
  for (int s : {1, 2}) {
    info.player.push_back(players[s] ? players[s]->ID : std::string());
    info.health.push_back(players[s] ? players[s]->health : HEALTH.MAX);
  }
  info.tutorial = &tutorialState;
  auto bar = controls::overlay_game_info::create(ui_, std::move(info));
  registry.put(keys::overlay_game_info_OBJ, bar);
  hudLayer->insert(bar);
  // 2. The touch controls.
  controls::overlay_game_control::Options control;
  control.tutorial = &tutorialState;
  control.GetPlayerData = scope_.guard([this]() -> std::optional<int> {
    if (!tagTeams[1]) return std::nullopt;
    return tagTeams[1]->GetDirection();
  });
  control.playerID = players[1] ? players[1]->ID : player1Char;
  auto pad = controls::overlay_game_control::create(ui_, std::move(control));
  registry.put(keys::overlay_game_control_OBJ, pad);
  hudLayer->insert(pad);
  // 3. The corner sequence.
  createCornerSquares();
  // The hit words slide in over the bar and the controls, but a screen opened over the fight
  // (pause, equipment, a banner, the results) stands over them.
  hudLayer->insert(hitWordsLayer);
  // 4. The pause screen.
  controls::overlay_game_pause::Options pause;
  pause.tutorial = &tutorialState;
  pause.selectedChar = players[1] ? players[1]->ID : player1Char;
  pause.onClose = scope_.guard([this] {
    for (int s : {1, 2})
      if (players[s]) players[s]->resumeLoopingSFX();
    isPaused = false;
    fightLog()("resumed");
  });
  pause.onEquipPressed = scope_.guard([this] {
    if (auto equipment = registry.get<overlay_equip>(keys::overlay_equip_OBJ)) {
      equipment->toFront();
      equipment->show(player1Char, nullptr, {}, matchNumber == shopTutorialIndex);
    }
    if (tutorialState.step > 0) tutorialState.clickedButton = "Equip_Button";
  });
  pause.onRestartPressed = scope_.guard([this] {
    if (!hub_.showAlert) return;
    hub_.showAlert("", "Restart the match?", {"NO, CONTINUE MATCH", "YES, START OVER"}, scope_.guard([this](int index) {
                     if (index != 2) return;
                     if (auto pad = controls()) pad->hide(false);
                     if (auto bar = topBar()) bar->hide(false);
                     Navigate(NavigationAction::retry);
                   }));
  });
  pause.onExitPressed = scope_.guard([this] {
    if (!hub_.showAlert) return;
    hub_.showAlert("", "Quit to menu?", {"NO, CONTINUE MATCH", "YES"}, scope_.guard([this](int index) {
                     if (index == 2) Navigate(NavigationAction::back);
                   }));
  });
  auto pauseView = controls::overlay_game_pause::create(ui_, std::move(pause));
  registry.put(keys::overlay_game_pause_OBJ, pauseView);
  hudLayer->insert(pauseView);
  // 5. The equipment screen.
  overlay_equip::Options equip;
  equip.isUsingSingleChar = true;
  equip.tutorial = &tutorialState;
  equip.OnCheckCredits = scope_.guard([this] { RefreshCredits(); });
  equip.onIAPPurchase = scope_.guard([this](bool ok, const InAppTransaction& t,
                                            const InAppResult& r) { OnPurchaseResult(ok, t, r); });
  equip.onFinishedIntroAnimation = [] {};
  equip.onPressFameButton = scope_.guard([this] {
    if (auto audio = audioOf(hub_)) audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
    if (auto boards = registry.get<online::overlay_leaderboard>(keys::overlay_leaderboard_OBJ)) boards->show(player1Char);
  });
  equip.onClose = scope_.guard([this] {
    auto results = registry.get<overlay_game_over>(keys::overlay_game_over_OBJ);
    if (gameState == GAME_STATE_SUMMARY && results) results->UpdateLiveIndicator(career()->GetLive());
    RefreshWeaponSlots();  // weapons may have been bought
    // Back from the shop in the shop tutorial's fight: Resume is next.
    if (tutorialState.step > 0 && matchNumber == shopTutorialIndex)
      if (auto pause = this->pauseScreen()) pause->SetButtonAnimationForTutorial("Resume_Button");
    if (results && results->isVisible) results->CheckCoins();
  });
  auto equipment = overlay_equip::create(ui_, std::move(equip));
  registry.put(keys::overlay_equip_OBJ, equipment);
  hudLayer->insert(equipment);
  // 6. The stage screen.
  overlay_stage::Options stage;
  stage.isFromGameplay = true;
  stage.onDidSkip = [] {};
  stage.onQuickEquip = [] {};
  stage.onClose = scope_.guard([this] { Navigate(NavigationAction::back); });
  stage.onFightButtonPressed = scope_.guard([this] {
    if (auto audio = audioOf(hub_)) audio->loadPlaySFX(FW_Audio::LOAD_FIGHT_BTN);
    const auto& k = hub_.constants;
    auto flash = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
    flash->x = k.ScreenCenterX;
    flash->y = k.ScreenCenterY;
    flash->setFillColor(1, 1, 1, 1);
    hudLayer->insert(flash);
    engine::tween::Params fade;
    fade.props.alpha = 0;
    fade.time = 700;
    fade.delay = 50;
    fade.tag = kTag;
    fade.removeWhenDone = true;
    fade.onComplete = [this] { Navigate(NavigationAction::next); };
    scope_.to(flash, fade);
  });
  // Not enough street credits: the shop, whichever way the player chose.
  stage.onNotEnoughStreetCred = scope_.guard([this](bool) {
    if (auto equipment = registry.get<overlay_equip>(keys::overlay_equip_OBJ)) {
      equipment->toFront();
      equipment->show(player1Char, nullptr, "shop");
    }
  });
  auto stageScreen = overlay_stage::create(ui_, std::move(stage));
  registry.put(keys::overlay_stage_OBJ, stageScreen);
  hudLayer->insert(stageScreen);
  // 7. The leaderboards screen.
  online::overlay_leaderboard::Params boards;
  boards.char_ = player1Char;
  boards.onClose = [] {};
  boards.onAnimationFinish = [] {};
  boards.onCloseAnimationFinish = [] {};
  auto leaderboards = online::overlay_leaderboard::create(ui_, std::move(boards));
  registry.put(keys::overlay_leaderboard_OBJ, leaderboards);
  hudLayer->insert(leaderboards);
  // 8. The instruction banner; its Next skips a step once the tutorial runs steps.
  controls::overlay_tutorial_title::Options banner;
  banner.OnSkipPressed = scope_.guard([this] {
    if (tutorial_) tutorial_->skip();
  });
  auto title = controls::overlay_tutorial_title::create(ui_, std::move(banner));
  registry.put(keys::overlay_tutorial_title_OBJ, title);
  hudLayer->insert(title);
  // 9. The black cover, over everything made so far.
  hudLayer->insert(blackCover);
}

void game::createCornerSquares() {
  const auto& k = hub_.constants;
  const std::array<d::Point, 4> centres{{
      {k.ScreenLeftX + kCornerInset, k.ScreenBottomY - kCornerInset},
      {k.ScreenLeftX + kCornerInset, k.ScreenTopY + kCornerInset},
      {k.ScreenRightX - kCornerInset, k.ScreenBottomY - kCornerInset},
      {k.ScreenRightX - kCornerInset, k.ScreenTopY + kCornerInset},
  }};
  for (int i = 0; i < 4; ++i) {
    auto square = d::Rect::create(kCornerSide, kCornerSide);
    square->x = centres[size_t(i)].x;
    square->y = centres[size_t(i)].y;
    square->setFillColor(0, 0, 0, 0);  // catches touches only: nothing of it is drawn
    square->alpha = 0.01;
    square->name = "corner" + std::to_string(i + 1);
    hudLayer->insert(square);
    cornerSquares_[size_t(i)] = square;
    // The squares lie over the stick and Block: they note a touch beginning and let it
    // through to the controls under them. Whatever lies over them (a banner's shield, the
    // pause or results screen) takes its touches first, so those never count as taps.
    if (ui_.touch) ui_.touch->addListener(square, scope_.guard([this, i](const engine::input::TouchEvent& e) {
                                            if (e.phase == engine::input::TouchPhase::Began) onCornerTap(i + 1);
                                            return false;
                                          }));
  }
}

void game::onCornerTap(int square) {
  if (isPaused) return;  // the pause screen lies over the squares
  cornerTaps_.push_back(square);
  const size_t at = cornerTaps_.size() - 1;
  if (at >= kCornerOrder.size() || square != kCornerOrder[at]) return clearCornerAttempt();
  // Each tap must follow the previous one within a second.
  scope_.performInSlot("corner", kCornerGapMs, [this] { clearCornerAttempt(); });
  if (cornerTaps_.size() == kCornerOrder.size()) {
    hub_.isBigHead = !hub_.isBigHead;
    for (int s : {1, 2})
      if (players[s] && players[s]->playerSpine) players[s]->playerSpine->SetBigger(std::nullopt);
    clearCornerAttempt();
  }
}

void game::clearCornerAttempt() {
  cornerTaps_.clear();
  scope_.cancelSlot("corner");
}

void game::PauseGame() {
  const bool stepRuns = tutorialState.step > 0;
  const bool mayPause = (!isPaused && !stepRuns && players[1] && players[2] && players[1]->health > 0 &&
                         players[2]->health > 0) ||
                        (tutorialState.IsTutorialButtonClickCondition("Pause_Button") && tutorialState.active);
  if (!mayPause) {
    // A lesson step that is not about the pause refuses it: the button says so, silently.
    if (stepRuns && !isPaused)
      if (auto bar = topBar()) {
        fightLog()("pause refused: a lesson step runs");
        bar->ShakePauseButton();
      }
    return;
  }
  auto pause = pauseScreen();
  if (!pause) return;  // nothing could resume the fight
  for (int s : {1, 2})
    if (players[s]) players[s]->pauseLoopingSFX();
  if (auto audio = audioOf(hub_)) audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
  isPaused = true;
  fightLog()("paused");
  pause->show();
  if (stepRuns) tutorialState.clickedButton = "Pause_Button";
}

void game::OnPauseButton() {
  if (gameState != GAME_STATE_PLAY) return;
  fightLog()("zid pause button pressed!");
  PauseGame();
}

void game::OnUseWeapon(int slot) {
  fighter::player* p = players[1];
  if (!p || p->activeWeapon > 0) return;  // one weapon in hand at a time
  const auto* weapon = weapon_data::getWeaponForChar(player1Char, slot);
  if (!weapon) return;
  const int64_t count = hub_.saveFile.weaponCount(weapon->FRAME_INDEX);
  if (count <= 0) {
    fightLog()("weapon slot", slot, "is empty: nothing taken");
    return;
  }
  // Taken in hand, the weapon is spent: the record is written at once.
  hub_.saveFile.setWeaponCount(weapon->FRAME_INDEX, count - 1);
  hub_.saveGame();
  if (auto bar = topBar()) {
    bar->WeaponUpdate(slot, count - 1);
    bar->WeaponSort();
  }
  p->UseAttachment(slot, "weapon");
  if (auto c = controls()) c->ChangePunchButton(p->ID, slot);
}

void game::RefreshWeaponSlots() {
  auto bar = topBar();
  if (!bar) return;
  int slot = 0;
  for (const auto* w : weapon_data::getWeaponsForChar(player1Char)) {
    ++slot;
    if (w) bar->WeaponUpdate(slot, hub_.saveFile.weaponCount(w->FRAME_INDEX));
  }
  bar->WeaponSort();
}

void game::RefreshCredits() {
  if (auto equipment = registry.get<overlay_equip>(keys::overlay_equip_OBJ)) equipment->UpdateCoin();
  if (auto results = registry.get<overlay_game_over>(keys::overlay_game_over_OBJ)) results->CheckCoins();
}

void game::GoToMenu(bool belt) {
  if (hub_.audio) hub_.audio->changeBGMVolume(BGMVOL_LOW);
  menuReturnParams params;
  params.fromGameplay = true;
  if (belt) params.fromEndingChar = player1Char;
  rt_.scenes().gotoScene("scene_menu", params);
}

}  // namespace fight
