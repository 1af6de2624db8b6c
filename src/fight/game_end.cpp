// The end of a match: the KO (controls and top bar away, the shake, the final-blow picture,
// the slow motion), the settling of both fighters, the result with its career moves and
// rewards, the result title, and GoToGameSummary: the personal best's scores, the results or
// championship screen, and the one write of the saved record.
#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "career/overlay_ending.h"
#include "career/overlay_game_over.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "effects/fight_effect.h"
#include "effects/throwing_weapon.h"
#include "effects/weapon_data.h"
#include "engine/app/runtime.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/system/files.h"
#include "fight/fight_log.h"
#include "fight/game.h"
#include "fight/overlay_game_result.h"
#include "menus/overlay_equip.h"
#include "online/FW_MultiPlayer.h"
#include "online/api_connection.h"
#include "overlay_alert_push_notif_explanation.h"

namespace fight {

namespace d = engine::display;
using namespace FW_Constants;

namespace {
constexpr const char* kFinalHitJpg = "finalHit.jpg";
constexpr const char* kFinalHitIgo = "finalHit.igo";
constexpr const char* kMeteorPicture = "Images/Game/meteorPrintScreen.jpg";
constexpr int64_t kCaptureDelayMs = 200;
constexpr int64_t kKoPulseMs = 500;
constexpr int64_t kPushPromptMs = 1000;
}  // namespace

MatchRewards computeRewards(int result, int n, bool ending, int beltsBefore, int tries, int hits, double health,
                            int specials) {
  MatchRewards r;
  if (result != IS_WIN) return r;
  const auto& row = opponentBonus(n);
  r.streetCredits = row.STREET_CRED;
  r.weapons = row.WEAPON_PRIZE;
  if (ending) {
    const auto& belts = BELT_BONUS();
    const int beltRow = std::min(beltsBefore + 1, int(belts.size()));
    for (const auto& e : belts[size_t(beltRow - 1)].PRIZE) r.weapons.push_back(e);
    r.belt = true;
  }
  r.medal = true;
  // No attack tried gives 0; more hits than tries (a special's many objects) never pass 100.
  r.hitPercent = tries > 0 ? std::min(100, int(int64_t(hits) * 100 / tries)) : 0;
  r.healthPercent = std::clamp(int(std::floor(health / HEALTH.MAX * 100)), 0, 100);
  // floor((h + p) / 2 / 100 * MAX_FAME), in whole numbers.
  r.fame = int64_t(r.hitPercent + r.healthPercent) * row.MAX_FAME / 200;
  r.specialBonus = int64_t(specials) * SPECIAL_MOVE_BONUS;
  return r;
}

d::Bounds finalHitSquare(ScreenPoint centre, const Evaluated& k) {
  const double half = game::kFinalHitSide / 2;
  // On whole points: the capture's pixels then make exactly the square's 612.
  const double cx = std::round(centre.x), cy = std::round(centre.y);
  double left = cx - half, right = cx + half, top = cy - half, bottom = cy + half;
  const double screenLeft = k.ScreenCenterX - k.ScreenWidth / 2, screenRight = k.ScreenCenterX + k.ScreenWidth / 2;
  const double screenTop = k.ScreenCenterY - k.ScreenHeight / 2, screenBottom = k.ScreenCenterY + k.ScreenHeight / 2;
  if (left < screenLeft) {
    left = screenLeft;
    right = left + game::kFinalHitSide;
  } else if (right > screenRight) {
    right = screenRight;
    left = right - game::kFinalHitSide;
  }
  if (top < screenTop) {
    top = screenTop;
    bottom = top + game::kFinalHitSide;
  } else if (bottom > screenBottom) {
    bottom = screenBottom;
    top = bottom - game::kFinalHitSide;
  }
  return d::Bounds{left, top, right, bottom, true};
}

void game::EndOfMatchCheck() {
  fighter::player* p1 = players[1];
  fighter::player* p2 = players[2];
  // 1. The KO, the first time a fighter is down.
  if (!koStarted && (p1->health <= HEALTH.MIN || p2->health <= HEALTH.MIN)) {
    const bool down1 = p1->health <= HEALTH.MIN, down2 = p2->health <= HEALTH.MIN;
    matchResult = down1 && down2 ? IS_DRAW : down1 ? IS_LOSE : IS_WIN;
    koStarted = true;
    startKO();
  }
  // 5. Settling, from the tick of the KO on, until the result.
  if (koStarted && gameState != GAME_STATE_RESULT) settle();
}

void game::startKO() {
  // 1. Controls and top bar slide away.
  if (auto pad = controls()) pad->hide(true);
  if (auto bar = topBar()) bar->hide(true);
  // 2. The KO's shake replaces any other.
  auto fx = effect();
  if (fx) fx->StartShakeEffect(50, 7, 11);
  // 3. Twice, half a second apart: a buzz and the special-move star on side 1.
  scope_.performWithDelay(
      kKoPulseMs,
      [this] {
        hub_.Vibrate();
        if (players[1]) players[1]->SpecialMoveScreenEffect();
      },
      2);
  // 4. The picture of the final blow, when a blow landed.
  finalHitPicture = nullptr;
  if (!lastHitPoint) return;
  if (finalBlowOwner == "BRICK TALLOWAY") {
    // 5. The meteor: a stock picture; no capture, no file, no flash.
    auto pic = d::Image::create(rt_.stage().textures(), kMeteorPicture, kFinalHitSide, kFinalHitSide);
    pic->isVisible = false;
    finalHitPicture = pic;
  } else {
    // 6. The effects tone down for the picture, taken a moment later.
    hub_.gameOverTakingPicture = true;
    const auto& k = hub_.constants;
    if (fx) fx->ShowWhiteFlash(k.ScreenCenterX, k.ScreenCenterY, 50, 250, backLayer, 0.1);
    scope_.performInSlot("lastHit", kCaptureDelayMs, [this] { captureFinalHit(); });
  }
  // 7. The slow motion starts with the next tick.
  slowMotionRequested = true;
}

void game::captureFinalHit() {
  const d::Bounds square = finalHitSquare(*lastHitPoint, hub_.constants);
  auto& stage = rt_.stage();
  const auto docs = rt_.files().folder(engine::Folder::Documents);
  // The picture is written whole or not at all: a failed capture keeps the old files. Only
  // the square is drawn; one encoding makes both files, written without fsync (the next
  // match makes them again; the saved record keeps its own).
  const auto pixels = stage.readRegion(square);
  const auto jpeg = pixels ? d::encodePixels(*pixels, d::PictureFormat::Jpeg) : std::nullopt;
  constexpr auto kPicture = engine::Files::Durability::NotDurable;
  const bool written = jpeg && engine::Files::write(docs / kFinalHitJpg, *jpeg, kPicture) &&
                       engine::Files::write(docs / kFinalHitIgo, *jpeg, kPicture);
  // Elsewhere than on iOS the screen shows the JPEG's pixels: decoded from the bytes just written.
  const bool jpegShown = !hub_.constants.isIOS;
  const auto shown = written && jpegShown ? d::Image::fromPicture(stage.renderer(), *jpeg, square.width(), square.height())
                                          : nullptr;
  if (!written || (jpegShown && !shown)) {
    fightLog()("no final-blow picture:", !pixels ? "nothing to capture" : !jpeg ? "not encoded"
                                         : !written                 ? "not written"
                                                                    : "not decoded");
    finalHitPicture = nullptr;
  } else if (shown) {
    finalHitPicture = shown;
    finalHitPicture->name = kFinalHitJpg;
  } else {
    finalHitPicture = d::Image::fromPixels(stage.renderer(), *pixels, square.width(), square.height());
  }
  if (finalHitPicture) finalHitPicture->isVisible = false;
  hub_.gameOverTakingPicture.reset();
}

void game::settle() {
  fighter::player* p1 = players[1];
  fighter::player* p2 = players[2];
  if (matchResult == IS_LOSE) {
    p2->CheckReadyToGameover("winner", false, thrownOnScreen(2));
    p1->CheckReadyToGameover("loser", p2->GetIsAttack());
  } else if (matchResult == IS_WIN) {
    p1->CheckReadyToGameover("winner", false, thrownOnScreen(1));
    p2->CheckReadyToGameover("loser", p1->GetIsAttack());
  } else {
    p1->CheckReadyToGameover("loser", p2->GetIsAttack());
    p2->CheckReadyToGameover("loser", p1->GetIsAttack());
  }
  if (!p1->readyToGameover || !p2->readyToGameover || hub_.timeScale == FINAL_HIT_SLOW_MOTION) return;
  result();
}

void game::result() {
  fighter::player* p1 = players[1];
  fighter::player* p2 = players[2];
  auto career = this->career();
  // 1. Both settle for good.
  p1->readyToGameover = p2->readyToGameover = false;
  // 2. The match's analytics and sound.
  const int n = career->GetLastOpponent();
  const std::string& c = player1Char;
  auto audio = std::dynamic_pointer_cast<FW_Audio>(hub_.audio);
  if (matchResult == IS_DRAW) {
    hub_.designEvent("Match:Draw" + std::to_string(n), c);
    if (audio) audio->loadPlaySFX(FW_Audio::LOAD_TIE);
  } else if (matchResult == IS_LOSE) {
    hub_.designEvent("Match:Lose" + std::to_string(n), c);
    if (audio) audio->loadPlaySFX(FW_Audio::LOAD_LOSE);
  } else {
    hub_.designEvent("Match:Win" + std::to_string(n), c);
    hub_.designEvent("Fight:" + c + ":MedalWon", std::string("none"));
    if (audio) audio->loadPlaySFX(FW_Audio::LOAD_WIN);
  }
  // 3. The result.
  SetState(GAME_STATE_RESULT);
  // 4. Nobody slides on: the losers, then the winner.
  p1->SetRecoil(0);
  p2->SetRecoil(0);
  // 5. A tutorial fight is shown once, won or lost.
  if (tutorialState.index > 0 && hub_.saveFile.lastTutorialIndex < n) hub_.saveFile.lastTutorialIndex = n;
  // 6. A win moves the ladder on; the twelfth empties it.
  if (matchResult == IS_WIN) {
    if (n == int(career->GetOpponentList().size())) {
      career->ResetOpponentList();
      career->SetFirstShare(false);
      isEnding = true;
    } else if (std::find(OPPONENT_LIST_CHECK_POINT_INTERVAL.begin(), OPPONENT_LIST_CHECK_POINT_INTERVAL.end(), n) !=
               OPPONENT_LIST_CHECK_POINT_INTERVAL.end()) {
      career->UpdateCheckPoint(n);
    }
    career->UpdateLastOpponent();
  }
  // The rewards join the ladder's move in the same tick: the record never holds one without
  // the other, whenever it is written (an exit or a suspension during the title).
  settleRecord(matchResult, isEnding);
  // 7. The floor's layers to the front, the fighters topmost.
  ambienceLayer->toFront();
  titleLayer->toFront();
  fightersLayer->toFront();
  // 8. The result title; when it has played, the rewards.
  overlay_game_result::Options o;
  o.userCondition = matchResult;
  o.onFinishAnimation = scope_.guard([this](int result) {
    if (auto title = registry.get<overlay_game_result>(keys::overlay_game_result_OBJ)) title->clean();
    registry.clear(keys::overlay_game_result_OBJ);
    GoToGameSummary(result, isEnding, finalHitPicture);
  });
  registry.put(keys::overlay_game_result_OBJ, overlay_game_result::create(ui_, std::move(o)));
}

void game::settleRecord(int result, bool ending) {
  if (settled_.done) return;
  settled_.done = true;
  const std::string& c = player1Char;
  auto career = this->career();
  fighter::player* p1 = players[1];
  const auto count = p1->fightMemory_getAttackCount();
  const int beltsBefore = career->GetEndingTotal();
  const MatchRewards r = computeRewards(result, matchNumber, ending, beltsBefore, count.try_, count.hit, p1->health,
                                        p1->fightMemory_getSpecialMoveUsed());
  settled_.rewards = r;
  // The prize: street credits and weapons (by the slots of c's weapon list).
  std::vector<PrizeItem> weapons;
  for (const auto& e : r.weapons)
    if (const auto* w = weapon_data::getWeaponForChar(c, e._type)) weapons.push_back({w->FRAME_INDEX, e.total});
  if (result == IS_WIN) {
    hub_.grantPrize(r.streetCredits, weapons);
    career->AddWinTotal();
    if (ending) {
      career->AddEndingTotal();
      career->UpdateCheckPoint(0);
      career->ResetLastOpponent();
    }
  }
  // Fame: nothing after a draw or a loss.
  settled_.newBest = career->AddFame(r.fame + r.specialBonus) && career->GetHighestFame() > 0;
}

void game::GoToGameSummary(int result, bool ending, d::NodePtr picture) {
  const std::string c = player1Char;
  // Taken at the result; only a summary reached some other way settles here.
  settleRecord(result, ending);
  const MatchRewards& r = settled_.rewards;
  if (result == IS_WIN) fightLog()("fame", r.fame + r.specialBonus, "for match", matchNumber);
  if (settled_.newBest) submitPersonalBest(c);
  if (ending) {
    openChampionship(c);
  } else {
    overlay_game_over::Options o;
    o.userCondition = result;
    o.character = c;
    o.streetCred = r.streetCredits;
    o.isEnding = false;
    o.onNavigationButtonPressed = scope_.guard([this](const std::string& action) { Navigate(action); });
    o.lockButton = false;
    o.captureImage = picture;
    o.onFreeCredits = scope_.guard([this] { RefreshCredits(); });
    o.onEquipPressed = scope_.guard([this, c](const std::string& tab) {
      if (auto equipment = registry.get<overlay_equip>(keys::overlay_equip_OBJ)) equipment->show(c, nullptr, tab);
    });
    auto results = overlay_game_over::create(ui_, std::move(o));
    registry.put(keys::overlay_game_over_OBJ, results);
    hudLayer->insert(results);
    results->show(true);
    if (auto equipment = registry.get<overlay_equip>(keys::overlay_equip_OBJ)) equipment->toFront();
    SetState(GAME_STATE_SUMMARY);
  }
  if (hub_.audio) hub_.audio->changeBGMVolume(BGMVOL_LOW);
  if (result == IS_WIN) considerPushPrompt();
  // The one write of the match: rewards, ladder, tutorial index, fame, the dizzy hint's flag.
  hub_.saveGame();
}

void game::submitPersonalBest(const std::string& c) {
  auto career = this->career();
  // The platform's board first: it needs neither the web API nor a name here (the bridge
  // posts only for a signed-in player).
  if (hub_.MultiPlayer) {
    const std::string platformBoard = GC_LeaderBoards(c);
    if (!platformBoard.empty()) hub_.MultiPlayer->submitScore(platformBoard, career->GetHighestFame());
  }
  auto* api = hub_.platform.api;
  if (!api || hub_.playerName.empty()) return;
  const int board = charProgressManager::GetLBIndex(c);
  if (board <= -1) return;
  online::ApiCallParams score;
  score.payload = {{"user_id", hub_.playerID},
                   {"leaderboard_id", board},
                   {"score", career->GetFame()},
                   {"belts", career->GetEndingTotal()},
                   {"medals", career->GetWinTotal()}};
  online::ApiPayload again = score.payload;
  FW_Globals* hub = &hub_;
  // The answer may come after the fight is gone: it reaches only the hub and the client.
  score.onFinish = hub_.lifetime().guard([hub, api, again, c](const online::ApiAnswer& answer) {
    if (!answer.error || answer.error->message != "Person not found") return;
    online::ApiCallParams registration;
    registration.payload = {{"user_id", hub->playerID}, {"push_token", hub->pushToken}, {"username", hub->playerName},
                            {"email", ""},           {"phone", ""},                  {"celeb", c}};
    // The second score leaves once the registration has been accepted, never before.
    registration.onFinish = hub->lifetime().guard([api, again](const online::ApiAnswer& registered) {
      if (registered.error) return;
      online::ApiCallParams retry;
      retry.payload = again;
      api->add_new_score(std::move(retry));
    });
    api->users(std::move(registration));
  });
  api->add_new_score(std::move(score));
}

void game::openChampionship(const std::string& c) {
  overlay_ending::Options o;
  o.char_ = c;
  o.beltTotal = career()->GetEndingTotal();
  o.onMainmenuButtonPressed = scope_.guard([this](const std::string&) { Navigate(NavigationAction::back, true); });
  auto ending = overlay_ending::create(ui_, std::move(o));
  registry.put(keys::overlay_ending_OBJ, ending);
  hudLayer->insert(ending);
  SetState(GAME_STATE_ENDING);
  hub_.designEvent("Fight:" + c + ":BeltWon", std::string("none"));
}

void game::considerPushPrompt() {
  const bool apple = hub_.constants.isIOS || hub_.constants.isSimulator.value_or(false);
  if (!apple || !hub_.pushToken.empty() || hub_.saveFile.lastTutorialIndex != 1 || !isTutorialFight ||
      career()->GetLastOpponent() != 2)
    return;
  scope_.performWithDelay(kPushPromptMs, [this] {
    overlay_alert_push_notif_explanation::Params p;
    p.title = "";
    p.message = "Get free weapons, street credits and updates from";
    p.labels = {"NO, THANKS", "ENABLE NOTIF"};
    p.character = player1Char;
    FW_Globals* hub = &hub_;
    p.listener = hub_.lifetime().guard([hub](const AlertEvent& e) {
      if (e.action == "clicked" && e.index == std::variant<int, std::string>(2) && hub->GT)
        hub->GT->RegisterForNotifications();
    });
    overlay_alert_push_notif_explanation::create(ui_, std::move(p));
  });
}

}  // namespace fight
