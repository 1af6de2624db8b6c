// Match start, stage and sides: the stage of the ladder position, both sides on it, the
// computer's level, and the reset and kick-off of every match.
#include <algorithm>
#include <cmath>

#include "AI/AI_Types.h"
#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/sponsored_levels.h"
#include "career/charProgressManager.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_tutorial_title.h"
#include "effects/fight_effect.h"
#include "effects/overlay_special_move_name.h"
#include "effects/throwing_weapon.h"
#include "effects/weapon_data.h"
#include "engine/app/runtime.h"
#include "engine/core/random.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/system/files.h"
#include "fight/fight_choices.h"
#include "fight/fight_log.h"
#include "fight/fight_tutorial.h"
#include "fight/game.h"
#include "fight/overlay_game_countdown.h"
#include "fighter/character_data.h"
#include "online/api_connection.h"

namespace fight {

namespace d = engine::display;
using namespace FW_Constants;

int aiLevel(int matchNumber, int belts, bool tutorial) {
  int level = tutorial ? 0 : std::min(MAX_OPPONENT_TO_BEAT, int(std::ceil(matchNumber * 0.5)) + 3 * belts);
  if (matchNumber == MAX_OPPONENT_TO_BEAT) level = std::min(level + 1, MAX_OPPONENT_TO_BEAT);
  return level;
}

void game::CreateStage() {
  // 1. The previous stage goes.
  if (streetPicture) streetPicture->removeSelf();
  if (backgroundPicture) backgroundPicture->removeSelf();
  for (auto& p : sponsoredPictures) p->removeSelf();
  sponsoredPictures.clear();
  streetPicture.reset();
  backgroundPicture.reset();
  rt_.releaseUnusedPictures();  // before the next stage's pictures come in
  // 2. The ladder position's stage, or one drawn among the named ones.
  const auto& ids = stageIDS();
  int index = std::clamp(career()->GetLastOpponent(), 1, int(ids.size()));
  if (ids[size_t(index - 1)] == RANDOM_STAGE) {
    std::vector<int> named;
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] != RANDOM_STAGE) named.push_back(int(i) + 1);
    engine::Random& random = *hub_.platform.random;
    if (!named.empty()) index = named[size_t(random.random(1, int64_t(named.size())) - 1)];
  }
  selectedStage = index;
  const std::string& stage = ids[size_t(index - 1)];
  const auto& specs = BG_SPEC();
  const BgSpec bg = size_t(index - 1) < specs.size() ? specs[size_t(index - 1)] : BgSpec{0, 0, 0};
  // 3. The street's height (246 when the record gives none); the camera reads half of it.
  const double streetHeight = bg.STREET_HEIGHT > 0 ? bg.STREET_HEIGHT : choices::kDefaultStreetHeight;
  hub_.constants.STREET_HEIGHT = streetHeight / 2;
  // 4. The street, standing on the floor layer's bottom edge.
  auto& textures = rt_.stage().textures();
  auto street = d::Image::create(textures, "Images/Game/GameBG/" + stage + " Street.png", FloorBackground_Width,
                                 streetHeight);
  street->x = 0;
  street->anchorY = 1;
  street->y = floorContainer.height() / 2;
  hub_.streetY = street->y;
  streetGroup->insert(street);
  streetPicture = street;
  floorContainer.content->insert(0, streetGroup);
  // 5. The background stands on the street line.
  backgroundContainer.pivot->y = hub_.constants.ScreenBottomY - hub_.constants.STREET_HEIGHT + bg.OFFSET_Y;
  // 6. The background picture.
  auto back = d::Image::create(textures, "Images/Game/GameBG/" + stage + ".jpg", Background_Width, 760);
  if (bg.BG_SCALE > 0) back->xScale = back->yScale = bg.BG_SCALE;
  backgroundContainer.content->insert(back);
  backgroundPicture = back;
  backgroundContainer.recordBase();
  // 7. The animated background of the ring and the pier.
  createAnimatedBackground(stage);
  // 8. Sponsored pictures of this stage, under the one rule for the server's names, files
  // and numbers; a picture that cannot be loaded is left out and not reported.
  sponsored_levels::PlacementLimits limits;
  limits.maxWidth = limits.maxHeight = choices::kSponsoredMaxSize;
  limits.minX = limits.minY = -choices::kSponsoredMaxOffset;
  limits.maxX = limits.maxY = choices::kSponsoredMaxOffset;
  for (const auto& ad : hub_.ADS) {
    if (ad.Area != stage) continue;
    std::shared_ptr<d::Group> layer;
    if (ad.Group == "Background") layer = backgroundContainer.content;
    else if (ad.Group == "Game") layer = floorContainer.content;
    if (!layer) {
      fightLog()("sponsored picture", ad.ID.text(), "skipped: no layer", ad.Group);
      continue;
    }
    const auto place = sponsored_levels::placeable(ad, rt_.files(), limits);
    if (!place) continue;
    auto pic = d::Image::create(textures, place->file, place->width, place->height);
    if (pic->missing()) continue;  // a file the decoder could not read: neither shown nor reported
    pic->x = place->x;
    pic->y = place->y;
    layer->insert(pic);
    sponsoredPictures.push_back(pic);
    if (auto* api = hub_.platform.api) {
      online::ApiCallParams p;
      p.payload["ID"] = ad.ID;
      api->adimpression(std::move(p));
    }
  }
}

std::vector<std::string> game::GetTeamMembers(const std::string& id) {
  const auto& combine = character_data::characterCombine();
  if (auto it = combine.find(id); it != combine.end()) return it->second;
  return {id};
}

void game::CreateSide(int side) {
  tagTeams[side] = std::make_unique<tagTeamManager>(hub_.platform.random);
  const auto& k = hub_.constants;
  double maxHealth = HEALTH.MAX;
  std::string sideId = player1Char;
  double x = -0.5 * k.ScreenCenterX;
  if (side == 2) {
    auto career = this->career();
    auto opponent = career->GetOpponent(matchNumber);
    if (!opponent) {
      // A damaged save: the ladder's last entry, or a new ladder; never a side without a fighter.
      const auto ladder = career->GetOpponentList();
      if (!ladder.empty()) {
        opponent = ladder.back();
      } else {
        career->GenerateOpponentList();
        opponent = career->GetOpponent(matchNumber);
        if (!opponent && !career->GetOpponentList().empty()) opponent = career->GetOpponentList().back();
      }
      fightLog()("no ladder entry for match", matchNumber, "; the opponent is", opponent.value_or("none"));
    }
    opponentId = opponent.value_or(std::string(character_data::TEAM_ID));
    sideId = opponentId;
    maxHealth = HEALTH.MAX * opponentBonus(matchNumber).HEALTH_MULTIPLE;
    x = 0.5 * k.ScreenCenterX;
  }
  const auto members = GetTeamMembers(sideId);
  for (const auto& member : members) {
    auto f = std::make_unique<fighter::player>(fighterServices(), member, maxHealth, RAGE.MIN, side - 1,
                                               side == 1 ? "player_1" : "player_2", fighter::FighterOptions{},
                                               leftWall, rightWall, side == 1, player1Skin, sideId);
    tagTeams[side]->Insert(std::move(f), fightersLayer, x, groundY);
    effects::overlay_special_move_name::PrepareTitle(ui_, member);
  }
  const int first = int(hub_.platform.random->random(1, int64_t(std::max<size_t>(members.size(), 1))));
  players[side] = tagTeams[side]->SwitchOn(first);
}

void game::SetUpAI(const std::string& opponentMember, int match, int belts, bool tutorial) {
  // A team's profile is the member's active at the match start; it stays through switches.
  ai_eniac::Options o;
  o.character = AI_Types::profileFor(opponentMember);
  o.aiLevel = aiLevel(match, belts, tutorial);
  o.matchN = match;
  o.difficulty = 2;
  matchAI = ai_eniac::New(&o, *hub_.platform.random);  // null (logged): side 2 stands
  ai_tutorial::Options t;
  t.character = o.character;
  tutorialAI = ai_tutorial::New(t);
}

void game::StartMatch() {
  // 1. The end-of-match values and the hit-stop.
  koStarted = false;
  matchResult = -1;
  finalBlowOwner.clear();
  if (finalHitPicture) finalHitPicture->removeSelf();
  finalHitPicture = nullptr;
  isEnding = false;
  settled_ = {};
  hitStopFrames = 0;
  hitStopRequested = false;
  slowMotionRequested = false;
  specialSide_ = -1;
  // 2. The fight's music volume, a moment after the load.
  scope_.performInSlot("playSong", 150, [this] {
    if (hub_.audio) hub_.audio->changeBGMVolume(BGMVOL_HIGH);
  });
  // 3. A new draw for each match: the time in whole seconds mixed with the launch seed, so
  // --seed varies the fights and a headless replay holds.
  if (hub_.platform.random) hub_.platform.random->seed(choices::matchSeed(rt_.clock().epochSeconds(), rt_.launchSeed()));
  // 4. The tutorial of this ladder position, when it has not run yet; its timers from the
  // last match stop.
  isTutorialFight = false;
  if (tutorial_) {
    tutorial_->cancelTimers();
    tutorial_->reset();
    isTutorialFight = tutorial_->choose(career()->GetLastOpponent(), hub_.saveFile.lastTutorialIndex);
  }
  specialBannerHidden_ = false;
  // 5. The computer's level for this match.
  SetUpAI(players[2] ? players[2]->ID : opponentId, matchNumber, career()->GetEndingTotal(), isTutorialFight);
  // 6. The ladder's damage multiple: side 2's blows, and its thrown weapons on side 1.
  const auto& bonus = opponentBonus(matchNumber);
  if (players[2]) players[2]->SetBonusMultiplier(bonus.DAMAGE_MULTIPLE);
  if (players[1]) players[1]->SetOpponentBonusMultiplier(bonus.DAMAGE_MULTIPLE);
  // 7. Not paused.
  isPaused = false;
  // 8. Effects and ambience start clean; the controls forget the last match.
  if (auto fx = effect()) {
    fx->clean();
    fx->Reset();
  }
  if (auto c = controls()) c->Reset();
  // 9. The street swept; a can may lie on it.
  ambienceAtMatchStart(stageIDS()[size_t(std::clamp(selectedStage, 1, int(stageIDS().size())) - 1)]);
  // 10. Both sides at their marks, at full health and empty rage, invisible until the cover
  // has faded.
  auto bar = topBar();
  for (int s : {1, 2}) {
    fighter::player* p = players[s];
    if (!p) continue;
    fighterInputs[s] = {p->baseX, p->baseY, "Idle"};
    double maxHealth = HEALTH.MAX;
    if (s == 2) {
      maxHealth *= bonus.HEALTH_MULTIPLE;
      if (isTutorialFight) maxHealth *= HEALTH_REDUCE_TUTORIAL;
    }
    tagTeams[s]->counter = 0;
    p->Reset(s - 1, maxHealth, s == 1 && player1Char == opponentId);
    if (bar) {
      bar->SetMaxHealth(s, maxHealth);
      bar->SetHealthBar(s, p->health, false);
      bar->SetRageBar(s, p->rage, false);
    }
    p->SetAlpha(0);
    // 7. What the side threw last match is gone.
    if (throwingWeapons[size_t(s)]) throwingWeapons[size_t(s)]->RemoveAll();
  }
  // 11. Heads back to their own size at once.
  hub_.isBigHead = false;
  for (int s : {1, 2})
    if (players[s] && players[s]->playerSpine) players[s]->playerSpine->SetBigger(false);
  // 12. The countdown, and the camera's intro.
  SetState(GAME_STATE_COUNTDOWN);
  if (auto cam = fightCamera()) cam->Reset();
  // 13. The countdown banner, hidden until the cover has faded.
  if (!isTutorialFight) {
    overlay_game_countdown::Options o;
    o.player = {player1Char, opponentId};
    o.onFinishAnimation = scope_.guard([this] { StartPlay(); });
    auto banner = overlay_game_countdown::create(ui_, std::move(o));
    registry.put(keys::overlay_game_countdown_OBJ, banner);
    hudLayer->insert(banner);
  }
  // 14. No blow has landed.
  lastHitPoint.reset();
  // 15. The cover fades out; then the banner, the HUD and the fighters come in.
  blackCover->toFront();
  blackCover->isVisible = true;
  blackCover->alpha = 1;
  engine::tween::Params fade;
  fade.props.alpha = 0;
  fade.time = 500;
  fade.tag = kTag;
  fade.onComplete = [this] {
    blackCover->isVisible = false;
    hub_.designEvent("Play:Match", player1Char);
    hub_.designEvent("Fight:" + player1Char + ":Start", std::string("none"));
    if (!isTutorialFight) {
      if (auto banner = registry.get<overlay_game_countdown>(keys::overlay_game_countdown_OBJ)) banner->show();
    } else {
      scope_.performInSlot("newTimer", choices::kTutorialStartMs, [this] { StartPlay(); });
    }
    RefreshWeaponSlots();
    if (auto bar = topBar()) {
      bar->show(true);
      bar->ShowWeaponsGroup();
    }
    if (auto c = controls()) {
      c->show(true);
      c->ChangePunchButton(player1Char, 0);
    }
    for (int s : {1, 2})
      if (players[s]) players[s]->SetAlpha(1, 500);
  };
  scope_.to(blackCover, fade);
}

void game::StartPlay() {
  SetState(GAME_STATE_PLAY);
  if (auto banner = registry.get<overlay_game_countdown>(keys::overlay_game_countdown_OBJ)) banner->clean();
  registry.clear(keys::overlay_game_countdown_OBJ);
  // 3. A tutorial fight's first step, its banner on top.
  if (isTutorialFight && tutorial_) {
    if (auto banner = registry.get<controls::overlay_tutorial_title>(keys::overlay_tutorial_title_OBJ)) banner->toFront();
    tutorial_->showStep();
  }
}

}  // namespace fight
