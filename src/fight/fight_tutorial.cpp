#include "fight/fight_tutorial.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/owner_scope.h"
#include "fighter/player.h"

namespace fight {

namespace {
const engine::TaggedLog kLog("fight_tutorial");
}

bool fight_tutorial::specialEndsByPlaying(const std::string& id) {
  return id == "DESMOND RIVERTON" || id == "VOLKARD" || id == "ZID CREWLINE" || id == "CAL BLOCKTON";
}

std::vector<std::string> fight_tutorial::pulsesFor(const std::string& move) {
  if (move == "Swing" || move == "Punch-Light") return {"Punch"};
  if (move == "Combo-Punch") return {"Punch", "Joystick"};
  if (move == "Kick-Light") return {"Kick"};
  if (move == "Combo-Karate") return {"Kick", "Joystick"};
  if (move == "Grapple1" || move == "Grapple2" || move == "Kick-Heavy") return {"Punch", "Kick"};
  if (move == "Punch-Low" || move == "Punch-High") return {"Punch", "Kick", "Joystick"};
  if (move == "Special-Attack") return {"Special"};
  if (move == "Block") return {"Block"};
  if (move == "Jump") return {"Joystick"};
  return {};
}

fight_tutorial::fight_tutorial(fighter::TutorialState& state, engine::OwnerScope& timers, Host host)
    : state_(state), timers_(timers), host_(std::move(host)) {
  // A blow or a throw counts during a step only when it is one of the step's target moves.
  state_.checkMove = [this](std::string_view move) {
    const auto* s = current();
    return s && std::find(s->TARGET_MOVE.begin(), s->TARGET_MOVE.end(), move) != s->TARGET_MOVE.end();
  };
}

int fight_tutorial::stepCount() const {
  const auto& lessons = state_.lessons();
  if (state_.index < 1 || state_.index > int(lessons.size())) return 0;
  return int(lessons[size_t(state_.index - 1)].MOVEMENT_LIST.size());
}

bool fight_tutorial::isShopTutorialMatch() const {
  return host_.matchNumber && host_.shopTutorialIndex > 0 && host_.matchNumber() == host_.shopTutorialIndex;
}
bool fight_tutorial::isFirstMatch() const { return host_.matchNumber && host_.matchNumber() == 1; }

bool fight_tutorial::choose(int n, int lastTutorialIndex) {
  const auto& lessons = state_.lessons();
  bool chosen = false;
  for (size_t i = 0; i < lessons.size(); ++i) {
    if (lessons[i].APPEAR_STAGE != n || lastTutorialIndex >= lessons[i].APPEAR_STAGE) continue;
    state_.step = 1;  // the last entry that matches wins
    state_.index = int(i) + 1;
    chosen = true;
  }
  syncStepFlags();
  return chosen;
}

void fight_tutorial::reset() {
  state_.step = -1;
  state_.active = false;
  state_.isFreezing = false;
  state_.clickedButton.clear();
  state_.moveDistanceStart = 0;
  state_.isSpecialMove = false;
  specialObjectHit_ = objectsAwaited_ = false;
  syncStepFlags();
}

void fight_tutorial::cancelTimers() {
  for (const char* slot : {kShowSlot, kFreezeSlot, kDoneSlot, kAdvanceSlot}) timers_.cancelSlot(slot);
}

void fight_tutorial::syncStepFlags() {
  const auto* s = current();
  state_.needToBlock = s && s->NEED_TO_BLOCK;
}

void fight_tutorial::showStep() {
  timers_.performInSlot(kShowSlot, kShowMs, [this] { show(); });
}

void fight_tutorial::show() {
  const auto* s = current();
  if (!s) return;
  const int n = state_.step;
  // A weapon to choose with none to choose from could never end: skipped as by Next.
  if (s->NEED_TO_CHOOSE_WEAPON == "any" && host_.ownsWeapon && !host_.ownsWeapon()) {
    kLog("step", n, "asks for a weapon and side 1 owns none: skipped");
    skip();
    return;
  }
  const Fighter f = host_.fighter1 ? host_.fighter1() : Fighter{};
  kLog("lesson", state_.index, "step", n, "shows");
  specialObjectHit_ = objectsAwaited_ = false;
  if (host_.showBanner)
    host_.showBanner(s->INSTRUCTION, timers_.guard([this](int shownStep) { shown(shownStep); }), s->DONE,
                     isShopTutorialMatch(), isFirstMatch(), n, f.heldWeaponFrame);
  auto pulse = [this](Screen screen, const std::string& name) {
    if (host_.pulse) host_.pulse(screen, name);
  };
  if (s->NEED_TO_MOVE) {
    state_.moveDistanceStart = f.walkDistanceTotal;
    pulse(Screen::Controls, "Joystick");
  }
  if (s->FULL_RAGE) {
    if (host_.fillRage) host_.fillRage();
    state_.isSpecialMove = true;
  }
  if (s->NEED_TO_CLICK_BUTTON == "Pause_Button") pulse(Screen::TopBar, "Pause_Button");
  else if (s->NEED_TO_CLICK_BUTTON == "Equip_Button") pulse(Screen::Pause, "Equip_Button");
  else if (s->NEED_TO_CLICK_BUTTON == "StreetCredit_Button") pulse(Screen::Equip, "StreetCredit_Button");
  if (s->NEED_TO_CHOOSE_WEAPON == "any") pulse(Screen::TopBar, "weapons");
  if ((s->NEED_TO_FINISH_ANIMATION || s->NEED_TO_HIT_OPPONENT) && !s->TARGET_MOVE.empty())
    for (const auto& name : pulsesFor(s->TARGET_MOVE.front())) pulse(Screen::Controls, name);
  // Every step says whether it is a reading step, so one never carries over to the next.
  state_.isFreezing = s->FREEZING_TUTORIAL;
  if (s->DONE) {
    // The closing step: the fight goes on as an ordinary one while its words stay a moment.
    reset();
    timers_.performInSlot(kDoneSlot, kDoneHideMs, [this] {
      if (host_.hideBanner) host_.hideBanner({});
    });
  }
}

void fight_tutorial::shown(int s) {
  // A banner of a step already left behind (skipped, completed, or the closing one) settles
  // into nothing.
  if (state_.step != s) return;
  state_.active = true;
  kLog("lesson", state_.index, "step", s, "is active");
  const auto* step = current();
  if (state_.isFreezing && step && !step->NEED_TO_CLICK_BUTTON)
    timers_.performInSlot(kFreezeSlot, kReadMs, [this, s] {
      if (state_.step == s) advance();
    });
}

void fight_tutorial::check() {
  if (state_.step <= 0 || !state_.active) return;
  const auto* s = current();
  if (!s) return;
  const Fighter f = host_.fighter1 ? host_.fighter1() : Fighter{};
  auto cancelControls = [this] {
    if (host_.cancelPulses) host_.cancelPulses(Screen::Controls);
  };
  // 1. A special-move step.
  if (state_.isSpecialMove && !s->NEED_TO_FINISH_ANIMATION) {
    // A move whose blow is thrown lands after it has played, when one of its objects strikes.
    if (specialObjectHit_ && s->NEED_TO_HIT_OPPONENT) {
      state_.isSpecialMove = false;
      objectsAwaited_ = false;
      cancelControls();
      advance();
      return;
    }
    const bool played = f.completedAnimation == "Special-Attack";
    if (played && specialEndsByPlaying(f.ID)) {
      state_.isSpecialMove = false;
      advance();
      return;
    }
    // Missed: another try, once the objects the move threw are gone without striking (a bar
    // filled while they fly would leave a free special move for after the lesson).
    const bool out = host_.objectsOut && host_.objectsOut() > 0;
    if (played && out) objectsAwaited_ = true;
    if ((played && !out) || (objectsAwaited_ && !out)) {
      objectsAwaited_ = false;
      if (host_.fillRage) host_.fillRage();
      return;
    }
    if (played) return;
  }
  // 2. A move played through.
  if (s->NEED_TO_FINISH_ANIMATION && state_.CheckMove(f.completedAnimation)) {
    cancelControls();
    advance();
    return;
  }
  // 3. A move that must land.
  if (s->NEED_TO_HIT_OPPONENT && state_.CheckMove(f.lastAnimationState)) {
    const auto& hit = state_.collidedPlayer1_InfoForTutorial;
    if (hit && hit->hit) {
      state_.isSpecialMove = false;
      cancelControls();
      advance();
    }
    return;
  }
  // 4. A walk.
  if (s->NEED_TO_MOVE && f.walkDistanceTotal - state_.moveDistanceStart >= s->TARGET_DISTANCE) {
    cancelControls();
    advance();
    return;
  }
  // 5. A button.
  if (s->NEED_TO_CLICK_BUTTON && state_.clickedButton == *s->NEED_TO_CLICK_BUTTON) {
    state_.clickedButton.clear();
    advance();
    return;
  }
  // 6. Back to the fight.
  if (s->NEED_TO_BACK_TO_GAME) {
    if (!host_.isPaused || !host_.isPaused()) advance();
    return;
  }
  // 7. A weapon in hand.
  if (s->NEED_TO_CHOOSE_WEAPON == "any" && f.activeWeapon > 0) advance();
}

void fight_tutorial::advance(bool forced) {
  kLog("lesson", state_.index, "step", state_.step, forced ? "skipped" : "done");
  if (host_.skipButtonVisibility) host_.skipButtonVisibility(false);
  // No step waits for the special move once its step is left, also by Next: the move's
  // objects still flying would otherwise end the next step when they strike.
  state_.isSpecialMove = false;
  ++state_.step;
  if (state_.step > stepCount()) {
    reset();
    if (host_.hideBanner) host_.hideBanner({});
    return;
  }
  state_.active = false;
  syncStepFlags();
  timers_.performInSlot(kAdvanceSlot, forced ? kForcedMs : kAdvanceMs, [this] {
    if (host_.hideBanner) host_.hideBanner(timers_.guard([this] { showStep(); }));
  });
}

void fight_tutorial::cancelStepPulses(const FW_Constants::TutorialStep& s) {
  auto cancel = [this](Screen screen) {
    if (host_.cancelPulses) host_.cancelPulses(screen);
  };
  if (s.NEED_TO_MOVE || s.NEED_TO_FINISH_ANIMATION || s.NEED_TO_HIT_OPPONENT) cancel(Screen::Controls);
  if (s.NEED_TO_CLICK_BUTTON == "Pause_Button") cancel(Screen::TopBar);
  else if (s.NEED_TO_CLICK_BUTTON == "Equip_Button") cancel(Screen::Pause);
  else if (s.NEED_TO_CLICK_BUTTON == "StreetCredit_Button") cancel(Screen::Equip);
  if (s.NEED_TO_CHOOSE_WEAPON == "any") cancel(Screen::TopBar);
  if (isShopTutorialMatch()) cancel(Screen::Pause);
}

void fight_tutorial::skip() {
  const auto* s = current();
  if (!s) return;
  if (!state_.active) timers_.cancelSlot(kShowSlot);
  else if (state_.isFreezing && !s->NEED_TO_CLICK_BUTTON) timers_.cancelSlot(kFreezeSlot);
  cancelStepPulses(*s);
  state_.isFreezing = s->FREEZING_TUTORIAL;
  advance(true);
}

}  // namespace fight
