// The fight tick (the order is listed in game.h), reading the inputs, the fighters' update
// with tag switches and facing, and the stage shake; the special moves' and weapons' steps
// are in game_special.cpp.
#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "effects/fight_effect.h"
#include "effects/throwing_weapon.h"
#include "engine/core/random.h"
#include "engine/display/text.h"
#include "fight/fight_log.h"
#include "fight/game.h"

using namespace std::string_view_literals;  // a state name compared by its length first

namespace fight {

namespace d = engine::display;
using namespace FW_Constants;

// The first-dizzy hint's middle: clear under the top bar's avatars, names and weapon slots and
// under the lesson banner's band in play, over the fighters' bodies.
constexpr double kDizzyHintY = 310;

void game::FightTick() {
  fighter::player* p1 = players[1];
  fighter::player* p2 = players[2];
  if (!p1 || !p2) return;
  // 1. Ambience: it moves on through the hit-stop.
  trace("1 ambience");
  ambienceTick();
  // 2. Requests raised at the end of the last tick.
  trace("2 requests");
  if (hitStopRequested) {
    hitStopRequested = false;
    hitStopFrames = kHitStopFrames;
  }
  if (slowMotionRequested) {
    slowMotionRequested = false;
    rememberedTimeScale_ = hub_.timeScale;
    hub_.timeScale = FINAL_HIT_SLOW_MOTION;
    // Wall-clock time: it runs on through a pause.
    scope_.performInSlot("animationSpeed", kSlowMotionMs, [this] { hub_.timeScale = rememberedTimeScale_; });
  }
  // 3. The hit-stop: both fighters tremble around where the blow found them; nothing else.
  trace("3 hit-stop");
  if (hitStopFrames > 0) {
    --hitStopFrames;
    p1->Shake();
    p2->Shake();
    if (hitStopFrames == 0) {
      p1->StopShake();
      p2->StopShake();
    }
    return;
  }
  // 4. The camera: side 1 by its camera x, side 2 by its plain x.
  trace("4 camera");
  if (auto cam = fightCamera()) cam->update(p1->getForCameraX(), p1->getY(), p2->getX(), p2->getY());
  // 5. Inputs; while the full-screen cinematic plays both sides keep their last commands.
  if (!registry.has(keys::cinematic)) ReadInputs();
  // 6. The fighters.
  UpdateFighters();
  // 7. The stage shake.
  trace("7 shake");
  ShakeStep();
  // 8. Per fighter, side 1 first.
  specialSide_ = -1;
  for (int s : {1, 2}) {
    trace(s == 1 ? "8 fighter 1" : "8 fighter 2");
    fighter::player* p = players[s];
    groundImpactEffects(s);
    p->UpdatePlayerEffect();
    specialDetection(s);
  }
  // 9. The effects object.
  trace("9 effects");
  if (auto fx = effect()) fx->Update();
  // 10. The special move under way.
  trace("10 special move");
  specialMoveStep();
  // 11. Weapons leaving the hand, then each side's thrown objects.
  for (int s : {1, 2}) {
    trace(s == 1 ? "11 weapons 1" : "11 weapons 2");
    weaponStep(s);
  }
  // 12. Rage decays a point a tick below a full bar.
  for (int s : {1, 2}) {
    trace(s == 1 ? "12 rage 1" : "12 rage 2");
    if (players[s]->rage < RAGE.MAX) UpdatePlayerRage(s, -1);
  }
  // 13 and 14. Both fighters' blows, then what they ask for.
  hitStep();
  // 15. Thrown objects: side 2's on side 1 first, then side 1's on side 2.
  trace("15 thrown objects");
  thrownObjectTests();
  // 16. Skins.
  for (int s : {1, 2}) {
    trace(s == 1 ? "16 skin 1" : "16 skin 2");
    players[s]->UpdateSkin();
  }
  // 17. The end-of-match check.
  trace("17 end of match");
  EndOfMatchCheck();
}

void game::ReadInputs() {
  fighter::player* p1 = players[1];
  fighter::player* p2 = players[2];
  // Side 1: the controls polled in this order (the action poll may clear the table's
  // horizontal entries, so a high or low attack resolves from standing).
  trace("5 inputs 1");
  if (commandSources[1]) {
    SideCommand c = commandSources[1](*this, 1);
    ResolveMove(1, c.command, c.info);
  } else if (auto pad = controls()) {
    Command c;
    auto& dpad = pad->getMovement();
    c.action = pad->getAction(p1->direction);
    c.dpad = dpad;
    fighter::InputInfo info = pad->getSpecialParam();
    ResolveMove(1, c, info);
  } else {
    fighter::InputInfo info{"control", false, std::nullopt};
    ResolveMove(1, Command{}, info);
  }
  // Side 2: the computer, through the same resolution.
  trace("5 inputs 2");
  if (commandSources[2]) {
    SideCommand c = commandSources[2](*this, 2);
    ResolveMove(2, c.command, c.info);
  } else {
    const Command c = PickAiCommand(p2->get_data_for_AI(), p1->get_data_for_AI(), p1->lastAnimationState == "Block"sv);
    fighter::InputInfo info{"AI", false, std::nullopt};
    ResolveMove(2, c, info);
  }
  // 3. The computer's weapon, asked every tick (also while the tutorial opponent drives).
  if (matchAI) {
    const int slot = matchAI->use_weapon();
    if (slot > 0 && p2->activeWeapon <= 0) p2->UseAttachment(slot, "weapon");
  }
}

Command game::PickAiCommand(const fighter::FighterSnapshot& ai, const fighter::FighterSnapshot& enemy,
                            bool playerBlockReady) {
  if (tutorialState.step > 0 && tutorialAI) return tutorialAI->get_move(ai, enemy, &tutorialState, playerBlockReady);
  if (matchAI) return matchAI->get_move(ai, enemy);
  return Command{};  // no AI (logged when it was made): side 2 stands
}

void game::ResolveMove(int side, const Command& command, fighter::InputInfo& info) {
  fighter::player* self = players[side];
  fighter::player* opponent = other(side);
  if (!self || !opponent) return;
  fighterInputs[side] = resolveCommand(*self, *opponent, command, &tutorialState, &info);
}

void game::UpdateFighters() {
  fighter::player* p1 = players[1];
  fighter::player* p2 = players[2];
  if (!p1 || !p2) return;
  // 1. Tag switches: a side whose active member stands idle and free may switch now.
  for (int s : {1, 2}) {
    trace(s == 1 ? "6 fighters 1" : "6 fighters 2");
    fighter::player* p = players[s];
    const bool free = p->lastAnimationState == "Idle"sv && fighterInputs[s].state == "Idle"sv &&
                      !p->prepareForSpecialMove && p->health > 0 && thrownOnScreen(s == 1 ? 2 : 1) == 0 &&
                      !p->isOpponentSpecialMove &&
                      !p->isOpponentGrappleMove && p->isTagTransition == 0;
    if (free && tagTeams[s]) tagTeams[s]->SwitchOff(scope_.guard([this, s](fighter::player& incoming) {
      players[s] = &incoming;
      // The side's avatar is the member now in.
      if (auto bar = topBar()) bar->SetCharIcon(s, incoming.ID);
    }));
  }
  p1 = players[1];
  p2 = players[2];
  // 2. Side 1 first; side 2 sees where side 1 went this tick.
  {
    const auto view = p2->viewForOpponent();
    p1->update_2(fighterInputs[1], &view);
  }
  {
    const auto view = p1->viewForOpponent();
    p2->update_2(fighterInputs[2], &view);
  }
  // 3. Tag requests, counted in play only: every 300 ticks a team asks for another member.
  if (gameState == GAME_STATE_PLAY) {
    for (int s : {1, 2}) {
      if (!tagTeams[s]) continue;
      if (++tagTeams[s]->counter >= kTagSwitchFrames) {
        tagTeams[s]->counter = 0;
        tagTeams[s]->SetSwitch();
      }
    }
  }
  // 4. Facing each other.
  p1->CheckDirection(*p2);
  // 5. The first-dizzy hint; 6. the dizzy smasher.
  updateDizzyHint();
  if (auto pad = controls()) pad->ShowDizzySmasher(p1->isDizzy);
}

namespace {
constexpr std::pair<const char*, double> kDizzyHintLines[] = {{"Smash the button as fast as you can", -20.0},
                                                              {"to revive yourself quicker", 20.0}};
d::TextOptions dizzyHintLine(const char* text) {
  d::TextOptions o;
  o.text = text;
  o.font = std::string(DEFAULT_FONT);
  o.fontSize = 40;
  o.align = d::TextAlign::Center;
  return o;
}
}  // namespace

void game::PrepareDizzyHint() {
  // Its lines are laid out while the fight loads: shaped inside a frame they cost a millisecond.
  if (!hub_.saveFile.firstTimeDizzy || !ui_.fonts) return;
  for (const auto& [text, y] : kDizzyHintLines) d::Text::create(ui_.fonts, dizzyHintLine(text));
}

void game::updateDizzyHint() {
  fighter::player* p1 = players[1];
  if (!hub_.saveFile.firstTimeDizzy) return;
  if (p1->isDizzy && !dizzyHint && specialSide_ == -1) {
    const auto& k = hub_.constants;
    dizzyHint = d::Group::create();
    dizzyHint->x = k.ScreenCenterX;
    dizzyHint->y = kDizzyHintY;
    auto bar = d::Rect::create(k.ScreenWidth, 100);
    bar->setFillColor(0, 0, 0, 1);
    bar->alpha = 0.7;
    dizzyHint->insert(bar);
    for (const auto& [text, y] : kDizzyHintLines) {
      auto line = d::Text::create(ui_.fonts, dizzyHintLine(text));
      line->y = y;
      line->setFillColor(1, 1, 1);
      // The lines keep to the bar on a narrow screen.
      if (line->width() > k.ScreenWidth - 20) line->xScale = line->yScale = (k.ScreenWidth - 20) / line->width();
      dizzyHint->insert(line);
    }
    hudLayer->insert(dizzyHint);
  } else if (!p1->isDizzy && dizzyHint) {
    hub_.saveFile.firstTimeDizzy = false;
    dizzyHint->removeSelf();
    dizzyHint = nullptr;
  }
}

// A shake started with duration N offsets the stage for N - 1 ticks and puts it back in the
// N-th.
void game::ShakeStep() {
  auto fx = effect();
  if (!fx) return;
  switch (fx->screenShake.advance()) {
    case effects::ScreenShake::Step::Offset: ShakeStage(false); break;
    case effects::ScreenShake::Step::Restore: ShakeStage(true); break;
    case effects::ScreenShake::Step::None: break;
  }
}

void game::ShakeStage(bool restore) {
  StageContainer* containers[] = {&floorContainer, &backgroundContainer};
  if (restore) {
    for (auto* c : containers) {
      if (c->startX) c->pivot->x = *c->startX;
      if (c->startY) c->pivot->y = *c->startY;
      c->startX.reset();
      c->startY.reset();
    }
    return;
  }
  auto fx = effect();
  if (!fx) return;
  if (!backgroundContainer.startX)
    for (auto* c : containers) {
      c->startX = c->pivot->x;
      c->startY = c->pivot->y;
    }
  // Cosmetic draws: the shake never shifts the fight's own.
  engine::Random& random = hub_.platform.cosmeticRandom ? *hub_.platform.cosmeticRandom : *hub_.platform.random;
  const auto lo = int64_t(fx->screenShake.min.value_or(0)), hi = int64_t(fx->screenShake.max.value_or(0));
  auto offset = [&] {
    const double v = double(random.random(lo, hi));
    return random.random(1, 2) == 1 ? -v : v;
  };
  const double dx = offset(), dy = offset();
  floorContainer.pivot->x = *floorContainer.startX + dx;
  floorContainer.pivot->y = *floorContainer.startY + dy;
  // The far background moves a third as much.
  backgroundContainer.pivot->x = *backgroundContainer.startX + dx / 3;
  backgroundContainer.pivot->y = *backgroundContainer.startY + dy / 3;
}

}  // namespace fight
