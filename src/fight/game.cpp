#include "fight/game.h"

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "career/overlay_ending.h"
#include "career/overlay_game_over.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "effects/fight_effect.h"
#include "effects/fighter_neighbours.h"
#include "effects/throwing_weapon.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/system/files.h"
#include "engine/tween/transition.h"
#include "fight/fight_log.h"
#include "fight/fight_tutorial.h"
#include "fight/overlay_ambient.h"
#include "fight/special_move_offer.h"
#include "fight/overlay_game_countdown.h"
#include "fighter/fighter_audio_adapter.h"
#include "fighter/fighter_skeleton_adapter.h"
#include "menus/overlay_equip.h"
#include "menus/overlay_loading.h"

namespace fight {

namespace d = engine::display;

std::string stateName(int state) {
  switch (state) {
    case -1: return "none";
    case FW_Constants::GAME_STATE_LOADING: return "LOADING";
    case FW_Constants::GAME_STATE_COUNTDOWN: return "COUNTDOWN";
    case FW_Constants::GAME_STATE_PLAY: return "PLAY";
    case FW_Constants::GAME_STATE_RESULT: return "RESULT";
    case FW_Constants::GAME_STATE_SUMMARY: return "SUMMARY";
    case FW_Constants::GAME_STATE_ENDING: return "ENDING";
    case FW_Constants::GAME_STATE_OPPONENT_LIST: return "OPPONENT_LIST";
    default: return std::to_string(state);
  }
}

std::unique_ptr<game> game::New(engine::app::Runtime& runtime, FW_Globals& hub, const fightParams& params) {
  std::unique_ptr<game> g(new game(runtime, hub, params));
  // 6. Kick off: the first loading screen, whose work is the whole set-up.
  game* self = g.get();
  g->ShowLoading([self] {
    self->SetState(FW_Constants::GAME_STATE_LOADING);
    self->SetUpFight();
  });
  return g;
}

// Construction, in order: the object's values, the layers, the hooks.
game::game(engine::app::Runtime& runtime, FW_Globals& hub, const fightParams& params)
    : rt_(runtime), hub_(hub), ui_(FW_UIContext::of(runtime, hub)) {
  scope_.bind(&runtime.timers(), &runtime.transitions());
  player1Char = params.player1Char;
  player1Skin = params.player1Skin;
  selectedStage = params.selectedStage;
  // 1. The values.
  fightRoot = d::Group::create();
  fightRoot->name = "fightRoot";
  shopTutorialIndex = FW_Constants::shopTutorialIndex();
  // 2. The layers.
  buildLayers();
  // 3. Not paused; the frame divider starts at 1.
  isPaused = false;
  frameDivider_ = 1;
  // 4. The tutorial, on the tutorial record's operations.
  makeTutorial();
  // 5. The return-to-foreground hook: a notification gift.
  hub.SceneGame_CheckBackToGame = scope_.guard([this] { SceneGame_CheckBackToGame(); });
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(hub.audio))
    fighterAudio_ = std::make_shared<fighter::FighterAudioAdapter>(audio);
}

game::~game() { clean(); }

void game::buildLayers() {
  const auto& k = hub_.constants;
  backgroundContainer = StageContainer::make(FW_Constants::Background_Width, k.ScreenHeight + 100);
  backgroundContainer.pivot->name = "backgroundContainer";
  backgroundContainer.place(k.ScreenCenterX, k.ScreenBottomY);
  backgroundContainer.recordBase();
  floorContainer = StageContainer::make(FW_Constants::FloorBackground_Width, k.ScreenHeight + 450);
  floorContainer.pivot->name = "floorContainer";
  floorContainer.place(k.ScreenCenterX, k.ScreenBottomY + 20);
  floorContainer.recordBase();
  fightersLayer = d::Group::create();
  fightersLayer->name = "fightersLayer";
  titleLayer = d::Group::create();
  titleLayer->name = "titleLayer";
  ambienceLayer = d::Group::create();
  ambienceLayer->name = "ambienceLayer";
  hudLayer = d::Group::create();
  hudLayer->name = "hudLayer";
  backLayer = d::Group::create();
  backLayer->name = "backLayer";
  hudLayer->insert(backLayer);
  hitWordsLayer = d::Group::create();
  hitWordsLayer->name = "hitWordsLayer";
  fightRoot->insert(backgroundContainer.pivot);
  fightRoot->insert(floorContainer.pivot);
  fightRoot->insert(hudLayer);
  floorContainer.content->insert(ambienceLayer);
  floorContainer.content->insert(titleLayer);
  floorContainer.content->insert(fightersLayer);
  streetGroup = d::Group::create();
  streetGroup->name = "streetGroup";

  blackCover = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  blackCover->x = k.ScreenCenterX;
  blackCover->y = k.ScreenCenterY;
  blackCover->setFillColor(0, 0, 0, 1);
  blackCover->alpha = 0;
  blackCover->isVisible = false;
  blackCover->name = "blackCover";
}

void game::SetState(int state) {
  if (state == gameState) return;
  fightLog()("state", stateName(gameState), "->", stateName(state));
  gameState = state;
  stateTrace.push_back(state);
}

std::shared_ptr<charProgressManager> game::career() const {
  return registry.get<charProgressManager>(keys::charProgressManager);
}
std::shared_ptr<controls::overlay_game_control> game::controls() const {
  return registry.get<controls::overlay_game_control>(keys::overlay_game_control_OBJ);
}
std::shared_ptr<controls::overlay_game_info> game::topBar() const {
  return registry.get<controls::overlay_game_info>(keys::overlay_game_info_OBJ);
}
std::shared_ptr<camera> game::fightCamera() const { return registry.get<camera>(keys::camera); }
std::shared_ptr<controls::overlay_game_pause> game::pauseScreen() const {
  return registry.get<controls::overlay_game_pause>(keys::overlay_game_pause_OBJ);
}
int game::thrownOnScreen(int side) const {
  const auto& t = throwingWeapons[size_t(side)];
  return t ? t->GetTotalWeaponInScreen() : 0;
}

std::shared_ptr<effects::fight_effect> game::effect() const {
  return registry.get<effects::fight_effect>(keys::fight_effect);
}

void game::ShowLoading(std::function<void()> onLoad) {
  menus::overlay_loading::Params o;
  o.onLoad = scope_.guard(std::move(onLoad));
  o.scene = "gameplay";
  o.char_ = player1Char;
  auto loading = menus::overlay_loading::create(ui_, std::move(o));
  registry.put(keys::overlay_loading_OBJ, loading);
  fightRoot->insert(loading);
  loading->show();
}

fighter::FighterServices game::fighterServices() {
  fighter::FighterServices s;
  s.hub = &hub_;
  s.clock = &rt_.clock();
  s.timers = &rt_.timers();
  s.transitions = &rt_.transitions();
  s.random = hub_.platform.random ? hub_.platform.random : &rt_.random().game;
  s.audio = fighterAudio_.get();
  const auto resources = rt_.files().folder(engine::Folder::Resources);
  s.newSkeleton = fighter::makeSkeletonFactory(FighterSkeleton::Env{resources, &rt_.stage().textures(), &hub_},
                                               fightersLayer);
  s.neighbours = effects::fighterNeighbours(ui_);
  s.slots = playerSlots_;  // one set of shared slots per fight
  d::TextureCache* textures = &rt_.stage().textures();
  s.newPicture = [textures](const std::string& path, double w, double h) -> d::NodePtr {
    return d::Image::create(*textures, path, w, h);
  };
  s.screenHeight = hub_.constants.ScreenHeight;
  return s;
}

// In the first loading screen's onLoad, in one go.
void game::SetUpFight() {
  // 1. The career of the player's character.
  registry.put(keys::charProgressManager, std::make_shared<charProgressManager>(hub_, player1Char));
  // 2. The stage; 3. walls and ground line from its street (once per visit).
  CreateStage();
  const double streetWidth = FW_Constants::FloorBackground_Width;
  leftWall = -streetWidth / 2 + 140;
  rightWall = streetWidth / 2 - 140;
  groundY = (hub_.streetY ? *hub_.streetY : floorContainer.height() / 2) - 96;
  // 4. The ladder position.
  matchNumber = career()->GetLastOpponent();
  // 5. Heads at their own size.
  hub_.isBigHead = false;
  // 6. Both sides; 7. the AI (built again by StartMatch, which is the one used).
  CreateSide(1);
  CreateSide(2);
  SetUpAI(players[2] ? players[2]->ID : opponentId, matchNumber, career()->GetEndingTotal(), false);
  // 8. Each side's command, standing.
  for (int s : {1, 2})
    if (players[s]) fighterInputs[s] = {players[s]->x, players[s]->getY(), "Idle"};
  // 9. The HUD and the screens.
  CreateHud();
  // 10. The effects object; 11. the thrown-object managers; 12. the ambience, between the
  // street's inner walls on its ground line.
  registry.put(keys::fight_effect, std::make_shared<effects::fight_effect>(ui_));
  effect()->PreloadForFight();
  PrepareDizzyHint();
  for (int s : {1, 2}) throwingWeapons[size_t(s)] = std::make_shared<effects::throwing_weapon>(ui_);
  auto& cosmetic = hub_.platform.cosmeticRandom ? *hub_.platform.cosmeticRandom : rt_.random().cosmetic;
  registry.put(keys::overlay_ambient,
               std::make_shared<overlay_ambient>(rt_.stage().textures(), cosmetic,
                                                 overlay_ambient::Options{leftWall, rightWall, groundY}));
  // 13. The camera: its smallest scale shows the whole street with a small margin.
  const double minScale = hub_.constants.ScreenWidth / (0.95 * floorContainer.width());
  FW_Globals* hub = &hub_;
  registry.put(keys::camera, std::make_shared<camera>(&floorContainer, &backgroundContainer, minScale,
                                                      camera::Screen{hub_.constants.ScreenWidth, hub_.constants.ScreenHeight},
                                                      [hub] { return hub->constants.STREET_HEIGHT; }));
  // The end of the match builds the results screen in one frame: its pictures are decoded now.
  endOfMatchPictures_ = overlay_game_over::loadPictures(ui_, player1Char, career()->GetEndingTotal());
  overlay_game_over::prepareTexts(ui_, matchNumber);
  // 14. The match.
  StartMatch();
  // 15. The loading screen has done its work.
  if (auto loading = registry.get<menus::overlay_loading>(keys::overlay_loading_OBJ)) loading->clean();
  registry.clear(keys::overlay_loading_OBJ);
  // 16. One frame handler for the whole visit.
  frameListener_ = rt_.frameEvents().add(scope_.guard([this] { OnFightFrame(); }));
}

void game::OnFightFrame() {
  using namespace FW_Constants;
  if (gameState == GAME_STATE_LOADING) return;
  // The frame divider: with TICK_SLOW_MULTIPLE N of 2 or more only every N-th frame runs.
  if (frameDivider_ >= TICK_SLOW_MULTIPLE) {
    frameDivider_ = 1;
  } else {
    ++frameDivider_;
    return;
  }
  trace("frame tutorial");
  if (tutorial_) tutorial_->check();
  if (auto equip = registry.get<overlay_equip>(keys::overlay_equip_OBJ); equip && equip->isVisible) {
    trace("frame equipment");
    equip->Update();
  }
  if (gameState == GAME_STATE_SUMMARY) {
    trace("frame results");
    if (auto results = registry.get<overlay_game_over>(keys::overlay_game_over_OBJ)) results->Update();
    return;
  }
  if (gameState == GAME_STATE_ENDING) {
    trace("frame championship");
    if (auto ending = registry.get<overlay_ending>(keys::overlay_ending_OBJ)) ending->Update();
  } else if (isPaused) {
    return;
  } else if (gameState == GAME_STATE_COUNTDOWN) {
    // The local keeps the banner alive: its Update may end in StartPlay, which cleans it.
    if (!isTutorialFight) {
      trace("frame countdown");
      if (auto banner = registry.get<overlay_game_countdown>(keys::overlay_game_countdown_OBJ)) banner->Update();
    }
    trace("frame camera");
    if (auto cam = fightCamera(); cam && players[1] && players[2])
      cam->update(players[1]->getForCameraX(), players[1]->getY(), players[2]->getX(), players[2]->getY());
    // The ring's crowd or the pier's wheel.
    animatedBackgroundUpdate();
  }
  if (gameState == GAME_STATE_PLAY || gameState == GAME_STATE_RESULT) FightTick();
  else UpdateFighters();
}

void game::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  // 1. The frame handler.
  if (frameListener_) rt_.frameEvents().remove(frameListener_);
  frameListener_ = 0;
  // 2. The fight's timers and its transitions.
  scope_.clean();
  rt_.transitions().cancel(kTag);
  // 3. The players; 4. both sides' fighters.
  players = {};
  for (auto& t : tagTeams) {
    if (t) t->clean();
    t.reset();
  }
  // 5. The thrown objects; 6. the effects object (again in step 8, harmlessly).
  for (auto& t : throwingWeapons) {
    if (t) t->clean();
    t.reset();
  }
  if (auto fx = effect()) fx->clean();
  // 7. The hit flashes' layer.
  if (backLayer) backLayer->removeSelf();
  // 8. Every owned object.
  for (const auto& key : registry.cleanAll()) fightLog()("clean failed:", key);
  // 9. The street line; slow motion and the picture mode never outlive the fight.
  hub_.streetY.reset();
  hub_.timeScale = 1;
  hub_.gameOverTakingPicture.reset();
  // 10. The root with whatever is left in it.
  if (fightRoot) fightRoot->removeSelf();
}

}  // namespace fight
