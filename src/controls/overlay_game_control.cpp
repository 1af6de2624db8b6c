/*
 * Collects touches and key presses for the human player and holds them until the fight polls.
 * Button events write the held flags and a single pending action, while the stick's per-frame
 * callback rewrites the direction table and feeds the recogniser. A poll reads the table by
 * reference, then getAction, which uses up the pending action and may clear entries of that same
 * table, then getSpecialParam. Callbacks given to the stick, the buttons and the key map hold weak
 * pointers, while timers and transitions belong to scope_, which clean() closes.
 */
#include "controls/overlay_game_control.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "effects/weapon_data.h"
#include "engine/app/runtime.h"
#include "engine/input/keymap.h"
#include "utils.h"

namespace controls {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = controls_pictures;
using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

namespace {

constexpr const char* kTag = "overlay_game_control";
constexpr const char* kGlowTag = "dizzyGlow";
constexpr double kButtonW = 109, kButtonH = 115, kButtonAlpha = 0.6;

void say(const char* what) { utils::class_print(kTag, true, what); }

// The face list by action code: the Punch face is the entry at PUNCH.
const char* faceOf(int action) {
  // Callers add "On" to the returned name to get the pressed frame. Any code other than the three
  // tested gets the guard face.
  if (action == ATTACKS.SPECIAL) return "UI_ButtonSpecial";
  if (action == ATTACKS.PUNCH) return "UI_ButtonPunch";
  if (action == ATTACKS.KICK) return "UI_ButtonKick";
  return "UI_ButtonGuard";
}

// A missing or hidden node gives no point, so a key has nowhere to press while its button is out
// of sight. The point is the node's own origin in content coordinates, so it follows the controls
// as they slide.
std::optional<engine::input::Point> centreOf(const d::NodePtr& node) {
  if (!node || !node->isVisibleInTree()) return std::nullopt;
  auto p = node->localToContent({0, 0});
  return engine::input::Point{float(p.x), float(p.y)};
}

}  // namespace

// Building happens here and not in the constructor because build() calls shared_from_this(), which
// needs a shared_ptr to own the object already.
std::shared_ptr<overlay_game_control> overlay_game_control::create(const FW_UIContext& ui, Options o) {
  std::shared_ptr<overlay_game_control> c(new overlay_game_control());
  c->ui_ = ui;
  c->scope_.bind(ui.timers, ui.transitions);
  if (!o.GetPlayerData)
    o.GetPlayerData = []() -> std::optional<int> {
      say("player data");
      return std::nullopt;
    };
  if (o.playerID.empty() && ui.hub) o.playerID = ui.hub->saveFile.lastChar;
  if (!o.onClose) o.onClose = [] { say("Window Closed"); };
  // Never null after this line, so later code uses it without a check. The fallback record is a
  // member and lives as long as the controls do.
  c->tutorial_ = o.tutorial ? o.tutorial : &c->noTutorial_;
  c->options_ = std::move(o);
  // Must follow the move into options_, since it reads the completed player id and callback from
  // there.
  c->recogniser_ = std::make_unique<InputRecogniser>(*ui.hub->platform.clock, c->options_.playerID,
                                                     c->options_.GetPlayerData);
  c->build();
  return c;
}

// Insertion order is drawing order, back to front. The zone goes in first, so the stick and
// buttons lie above it.
void overlay_game_control::build() {
  const auto& k = ui_.hub->constants;
  atlas_ = gameplayAtlas(ui_);
  // Weak because the controls own the stick, which keeps this callback: a strong pointer would
  // form a cycle and neither would be freed.
  std::weak_ptr<overlay_game_control> weak = std::static_pointer_cast<overlay_game_control>(shared_from_this());

  // 1. The zone that swallows touches over the lower left, so a missed stick touches nothing.
  const double zw = k.ScreenWidth * 0.6, zh = k.ScreenHeight * 0.75;
  zone_ = d::Rect::create(zw, zh);
  // Positions are centres. On a 1000 by 600 screen the zone is 600 by 450, centred 300 from the
  // left edge and 225 above the bottom.
  zone_->x = k.ScreenLeftX + zw / 2;
  zone_->y = k.ScreenBottomY - zh / 2;
  zone_->alpha = 0.01;
  zone_->fill.a = 0;  // catches touches only: nothing of it is drawn
  insert(zone_);
  zoneListener_ = ui_.touch->addListener(zone_->handle(), [](const engine::input::TouchEvent&) { return true; });

  // 2-3. The dizzy glow and the smasher, hidden.
  const double smashX = k.ScreenRightX - 180, smashY = k.ScreenBottomY - 130;
  glow_ = d::Image::create(*ui_.textures, pics::kGlow.file, pics::kGlow.w, pics::kGlow.h);
  glow_->x = smashX;
  glow_->y = smashY;
  glow_->isVisible = false;
  insert(glow_);
  engine::widgets::ButtonOptions so;
  so.defaultFile = pics::kSmasher.file;
  so.overFile = pics::kSmasherOn.file;
  so.width = pics::kSmasher.w;
  so.height = pics::kSmasher.h;
  // Made as a Punch button, so taps on it take the same path as Punch: same gate, same held flag,
  // same actions. The alpha set below replaces the dimmer one makeButton gives.
  smasher_ = makeButton(Which::Punch, "buttonDizzySmahser", smashX, smashY, so);
  smasher_->alpha = 1;
  smasher_->isVisible = false;
  insert(smasher_);

  // 4. The button group: the stick and the four buttons.
  buttons_ = d::Group::create();
  // One group for the stick and the four buttons lets ShowDizzySmasher hide them with a single
  // flag. The glow and smasher stay outside it.
  insert(buttons_);
  joystick::Options jo;
  jo.innerImage = pics::kKnob.file;
  jo.innerImageWidth = pics::kKnob.w;
  jo.position_x = k.ScreenLeftX + 140;
  jo.position_y = k.ScreenBottomY - 130;
  jo.onMove = [weak](joystick& s) {
    if (auto self = weak.lock()) self->onStick(s);
  };
  jo.onRelease = [weak] {
    if (auto self = weak.lock()) self->recogniser_->forgetLastMovement();
  };
  // Without a runtime this is null, onStick is never called and the direction table stays empty.
  engine::FrameEvents* frames = ui_.hub->platform.runtime ? &ui_.hub->platform.runtime->frameEvents() : nullptr;
  stick_ = joystick::newJoystick(ui_, frames, jo);
  buttons_->insert(stick_);

  auto atlasFace = [&](int action) {
    engine::widgets::ButtonOptions o;
    o.sheet = atlas_.sheet;
    o.defaultFrame = faceOf(action);
    o.overFrame = o.defaultFrame + "On";
    o.width = kButtonW;
    o.height = kButtonH;
    return o;
  };
  special_ = makeButton(Which::Special, "buttonSpecial", k.ScreenRightX - 90, k.ScreenBottomY - 400,
                        atlasFace(ATTACKS.SPECIAL));
  // Slot 0 means no weapon, so the empty character id is never looked up.
  punch_ = makeButton(Which::Punch, "buttonAttack", k.ScreenRightX - 90, k.ScreenBottomY - 240, punchFace("", 0));
  kick_ = makeButton(Which::Kick, "buttonKick", k.ScreenRightX - 250, k.ScreenBottomY - 80, atlasFace(ATTACKS.KICK));
  engine::widgets::ButtonOptions guard;
  guard.defaultFile = pics::kGuard.file;
  guard.overFile = pics::kGuardOn.file;
  guard.width = kButtonW;
  guard.height = kButtonH;
  block_ = makeButton(Which::Block, "buttonBlock", k.ScreenRightX - 90, k.ScreenBottomY - 80, guard);
  for (const auto& b : {special_, punch_, kick_, block_}) buttons_->insert(b);

  // The root: hidden, resting where it was made, parked three quarters of a screen lower.
  baseY_ = y;
  parkedY_ = baseY_ + k.ScreenHeight * 0.75;
  isVisible = false;
  // Comes after the stick is built, because it reads the stick's joyMax.
  registerKeys();
}

std::shared_ptr<engine::widgets::Button> overlay_game_control::makeButton(Which which, const std::string& id, double x,
                                                                          double y, engine::widgets::ButtonOptions o) {
  o.id = id;
  // The button stores this callback and the controls store the button, so the link back is weak
  // here too.
  std::weak_ptr<overlay_game_control> weak = std::static_pointer_cast<overlay_game_control>(shared_from_this());
  o.onEvent = [weak, which](const engine::widgets::ButtonEvent& e) {
    if (auto self = weak.lock()) self->onButton(which, e);
  };
  auto b = engine::widgets::Button::create(*ui_.touch, *ui_.textures, std::move(o));
  b->x = x;
  b->y = y;
  b->alpha = kButtonAlpha;
  return b;
}

engine::widgets::ButtonOptions overlay_game_control::punchFace(const std::string& characterId, int slot) const {
  engine::widgets::ButtonOptions o;
  o.width = kButtonW;
  o.height = kButtonH;
  // The Punch button reaches further toward the screen's edge than its picture.
  o.touchOffset = {0, 0, 150, 50};
  // Slot 0 skips the lookup. A slot for which no weapon is found ends with the same plain Punch
  // face from the atlas.
  const weapon_data::WeaponRecord* weapon = slot == 0 ? nullptr : weapon_data::getWeaponForChar(characterId, slot);
  if (weapon) {
    o.defaultFile = weapon_data::buttonPicturePath(weapon->FRAME_INDEX, false);
    o.overFile = weapon_data::buttonPicturePath(weapon->FRAME_INDEX, true);
  } else {
    o.sheet = atlas_.sheet;
    o.defaultFrame = faceOf(ATTACKS.PUNCH);
    o.overFrame = o.defaultFrame + "On";
  }
  return o;
}

// ---- Buttons ----

bool overlay_game_control::gateRefuses(Which which) const {
  // Nothing is refused unless a tutorial step runs. During one, Punch is refused while the step
  // waits for an animation and the tutorial is not active; Special passes only if the step's first
  // target move is "Special-Attack" and the tutorial is active. A null step lets Punch through and
  // refuses Special.
  if (!tutorial_->stepRuns()) return false;
  const auto* step = tutorial_->currentStep();
  if (which == Which::Punch) return step && step->NEED_TO_FINISH_ANIMATION && !tutorial_->active;
  if (which == Which::Special)
    return !(step && !step->TARGET_MOVE.empty() && step->TARGET_MOVE.front() == "Special-Attack" && tutorial_->active);
  return false;
}

// Leaves at most one held flag standing. It runs on releases as well as presses, so the latest
// accepted event decides which button counts as held.
void overlay_game_control::clearOthers(Which which) {
  if (which != Which::Punch) punchHeld_ = false;
  if (which != Which::Kick) kickHeld_ = false;
  if (which != Which::Block) blockHeld_ = false;
}

void overlay_game_control::onButton(Which which, const engine::widgets::ButtonEvent& e) {
  const bool began = e.phase == "began";
  if (!began && e.phase != "ended") return;  // the controls act on presses and releases alone
  // Gated buttons: the gate decides on the press; a release follows its press.
  if (which == Which::Punch || which == Which::Special) {
    // A refused press, and the release that follows it, return before clearOthers, so they leave
    // the other buttons' held flags as they were.
    bool& pressed = which == Which::Punch ? punchPressed_ : specialPressed_;
    if (began) {
      if (gateRefuses(which)) return;
      pressed = true;
    } else {
      if (!pressed) return;
      pressed = false;
    }
  }
  clearOthers(which);
  switch (which) {
    case Which::Punch:
    case Which::Kick: {
      const bool punch = which == Which::Punch;
      bool& held = punch ? punchHeld_ : kickHeld_;
      bool& light = punch ? punchLight_ : kickLight_;
      const char* slot = punch ? "punchHold" : "kickHold";
      if (began) {
        held = true;
        // If the release arrives before the next poll it overwrites this value, so a very quick
        // tap is delivered as the attack itself and not as its start.
        pending_ = punch ? ATTACKS.PUNCHSTART : ATTACKS.KICKSTART;
        light = true;
        // A 200 ms tap cancels the timer with the flag still true and counts as light; after 600
        // ms the timer has cleared it and the release is heavy. The lambda refers to a member
        // flag, which outlives scope_.
        scope_.performInSlot(slot, kHoldMs, [&light] { light = false; });
      } else {
        scope_.cancelSlot(slot);
        held = false;
        // A heavy release bypasses the recogniser. A light one is recorded there, and whatever
        // action it answers becomes the pending one.
        if (!light) pending_ = punch ? ATTACKS.PUNCHHEAVY : ATTACKS.KICKHEAVY;
        else pending_ = recogniser_->recordInput(punch ? ATTACKS.PUNCH : ATTACKS.KICK);
      }
      break;
    }
    case Which::Block:
      if (began) {
        blockHeld_ = true;
        pending_ = ATTACKS.BLOCK;
      } else {
        blockHeld_ = false;
        pending_ = recogniser_->recordInput(ATTACKS.BLOCK);
        blockJustReleased_ = true;
        // Reset cancels this timer by the same slot name. A bare this is enough, since scope_ is
        // destroyed before the flag it writes.
        scope_.performInSlot("blockRelease", kBlockWindowMs, [this] { blockJustReleased_ = false; });
      }
      break;
    case Which::Special:
      // Special acts on release alone; its press only passes the gate and clears the held flags.
      if (!began) pending_ = recogniser_->recordInput(ATTACKS.SPECIAL);
      break;
  }
}

// ---- Stick ----

void overlay_game_control::onStick(joystick& s) {
  // The table is rebuilt from nothing on each call, so at most one direction is set and a resting
  // stick leaves none.
  dpad_.fill(false);
  if (!s.joyX || !s.joyY || !s.joyAngle) return;
  const double x = *s.joyX, y = *s.joyY;
  // Only a knob exactly at the centre selects nothing; a push straight up (whose joyX is
  // exactly 0) jumps like any other.
  if (x == 0 && y == 0) return;
  int code = 0;
  // Order matters: diagonals come before the straight directions, whose tests they would also
  // meet, and running before walking. For example x -0.4, y -0.5 is JUMP_LEFT; x 0.4, y 0.6 misses
  // the diagonal's 0.5 and becomes DUCK; x 0.95, y 0.1 is RUN_RIGHT.
  if (x <= -0.3 && y <= -0.3) code = MOVES.JUMP_LEFT;
  else if (x >= 0.3 && y <= -0.3) code = MOVES.JUMP_RIGHT;
  else if (x <= -0.5 && y >= 0.5) code = MOVES.DUCK_LEFT;
  else if (x >= 0.5 && y >= 0.5) code = MOVES.DUCK_RIGHT;
  else if (y <= -0.3) code = MOVES.JUMP;
  else if (y >= 0.5) code = MOVES.DUCK;
  else if (x <= -0.9) code = MOVES.RUN_LEFT;
  else if (x <= -0.3) code = MOVES.LEFT;
  else if (x >= 0.9) code = MOVES.RUN_RIGHT;
  else if (x >= 0.3) code = MOVES.RIGHT;
  // A small push such as x 0.2, y 0.4 meets no threshold: no direction is set and nothing is
  // recorded.
  if (code == 0) return;
  dpad_[static_cast<size_t>(code)] = true;
  // Runs on every frame the stick stays pushed, so the recogniser receives the same code
  // repeatedly, not once per push.
  recogniser_->recordMovement(code);
}

// ---- The poll ----

int overlay_game_control::getAction(int facing) {
  // The pending action is taken and reset to -1 (none) before the held checks, so each is
  // delivered at most once, and one that a held button hides is dropped.
  int action = pending_;
  pending_ = -1;
  if (punchHeld_) return ATTACKS.PUNCHSTART;
  if (kickHeld_) return ATTACKS.KICKSTART;
  if (blockHeld_) return ATTACKS.BLOCK;
  if (action == ATTACKS.PUNCH || action == ATTACKS.KICK) {
    // Only level walking or running counts; a diagonal such as JUMP_RIGHT leaves the attack plain.
    // With RUN_LEFT set, PUNCH becomes PUNCHLOW for a fighter facing right and PUNCHHIGH for one
    // facing left. A facing that is neither value changes nothing.
    const bool right = dpad_[MOVES.RIGHT] || dpad_[MOVES.RUN_RIGHT];
    const bool left = dpad_[MOVES.LEFT] || dpad_[MOVES.RUN_LEFT];
    const bool facesRight = facing == FW_Constants::IS_FACING_RIGHT, facesLeft = facing == FW_Constants::IS_FACING_LEFT;
    const bool forward = (right && facesRight) || (left && facesLeft);
    const bool backward = (left && facesRight) || (right && facesLeft);
    const bool punch = action == ATTACKS.PUNCH;
    if (forward) action = punch ? ATTACKS.PUNCHHIGH : ATTACKS.KICKHIGH;
    else if (backward) action = punch ? ATTACKS.PUNCHLOW : ATTACKS.KICKLOW;
    // The entries stay cleared only until the next onStick fills the table from the stick again.
    if (forward || backward)
      for (int m : {MOVES.LEFT, MOVES.RIGHT, MOVES.RUN_LEFT, MOVES.RUN_RIGHT}) dpad_[static_cast<size_t>(m)] = false;
  }
  return action;
}

fighter::InputInfo overlay_game_control::getSpecialParam() {
  fighter::InputInfo info;
  info.inputType = "control";
  // Reading does not lower this flag: each poll inside the window sees it true, until the timer or
  // Reset clears it.
  info.isBlockJustReleased = blockJustReleased_;
  info.queuedAction = recogniser_->takeQueuedAction();
  return info;
}

// ---- The fight's calls ----

void overlay_game_control::ShowDizzySmasher(bool flag) {
  // The button group's visibility serves as the state, so repeating the same flag on every update
  // does nothing and the glow's loops start only once.
  if (flag && buttons_->isVisible) {
    buttons_->isVisible = false;
    smasher_->isVisible = true;
    glow_->isVisible = true;
    // Two loops share the glow without touching the same property: size between 1 and 1.1 in steps
    // of 1000 ms, alpha between 0.8 and 1 in steps of 400 ms. The common tag lets one cancel stop
    // both.
    tw::Params grow, back, dim, bright;
    grow.props.xScale = grow.props.yScale = 1.1;
    back.props.xScale = back.props.yScale = 1;
    grow.time = back.time = 1000;
    dim.props.alpha = 0.8;
    bright.props.alpha = 1;
    dim.time = bright.time = 400;
    grow.tag = back.tag = dim.tag = bright.tag = kGlowTag;
    loopSteps(scope_, glow_, {grow, back});
    loopSteps(scope_, glow_, {dim, bright});
  } else if (!flag && !buttons_->isVisible) {
    buttons_->isVisible = true;
    smasher_->isVisible = false;
    glow_->isVisible = false;
    ui_.transitions->cancel(std::string(kGlowTag));
  }
}

// Visibility is the whole state here: IsSpecialMoveEnable reads it back, and while hidden the
// "special" key finds no point to press.
void overlay_game_control::SpecialMoveEnable(bool flag) { special_->isVisible = flag; }

bool overlay_game_control::IsSpecialMoveEnable() const { return special_->isVisible; }

void overlay_game_control::ChangePunchButton(const std::string& characterId, int slot) {
  const double px = punch_->x, py = punch_->y;
  // The old button goes with the finger on it, so its release never comes: let go now.
  if (punchHeld_ || punchPressed_) {
    punchHeld_ = punchLight_ = punchPressed_ = false;
    scope_.cancelSlot("punchHold");
  }
  punch_->removeSelf();
  // A new button replaces the old one at the same place. The key map needs no new registration,
  // because its callback reads punch_ each time it is asked.
  punch_ = makeButton(Which::Punch, "buttonAttack", px, py, punchFace(characterId, slot));
  buttons_->insert(punch_);
}

void overlay_game_control::SetButtonAnimationForTutorial(const std::string& name) {
  d::NodePtr target;
  if (name == "Special") target = special_;
  else if (name == "Punch") target = punch_;
  else if (name == "Kick") target = kick_;
  else if (name == "Block") target = block_;
  else if (name == "Joystick") target = stick_;
  // A name that matches none of the five leaves the target null, and nothing pulses.
  if (target) startTutorialPulse(scope_, target, tutorialPulseBig(), tutorialPulseSmall());
}

void overlay_game_control::CancelButtonAnimationForTutorial() {
  // Pulses stop before the scales are set, or a running one would write over them. All five pieces
  // are reset, as nothing records which was pulsing.
  stopTutorialPulses(ui_);
  for (const d::NodePtr& n : {d::NodePtr(special_), d::NodePtr(punch_), d::NodePtr(kick_), d::NodePtr(block_),
                              d::NodePtr(stick_)})
    n->xScale = n->yScale = 1;
}

void overlay_game_control::Reset() {
  // Kick and block stay held: a finger still on them lets go with its own release.
  punchHeld_ = false;
  blockJustReleased_ = false;
  scope_.cancelSlot("blockRelease");
  smasher_->isVisible = false;
  glow_->isVisible = false;
  // Restores the normal buttons whether or not the smasher was showing, so the next
  // ShowDizzySmasher(true) starts from a known state.
  buttons_->isVisible = true;
  ui_.transitions->cancel(std::string(kGlowTag));
}

void overlay_game_control::slide(double toY, int64_t time, int64_t delay, std::function<void()> done) {
  // Show and hide share one transition id, so a new slide replaces the one under way and the two
  // never pull y in different directions.
  ui_.transitions->cancel(slide_);
  tw::Params p;
  p.props.y = toY;
  p.time = time;
  p.delay = delay;
  p.tag = kTag;
  p.onComplete = std::move(done);
  slide_ = scope_.to(shared_from_this(), std::move(p));
}

void overlay_game_control::show(bool animated) {
  isVisible = true;
  if (animated) {
    y = parkedY_;
    slide(baseY_, 700, 100, nullptr);
  } else {
    // A slide still running would go on moving y after it is set here.
    ui_.transitions->cancel(slide_);
    y = baseY_;
  }
  // Each show begins without Special; SpecialMoveEnable(true) brings it back.
  special_->isVisible = false;
}

void overlay_game_control::hide(bool animated) {
  if (animated) {
    // The controls stay visible until the slide ends, and the owner is told last, once they are
    // hidden.
    slide(parkedY_, 1000, 0, [this] {
      isVisible = false;
      auto done = options_.onClose;  // a copy: the owner may clean the controls from it
      done();
    });
    return;
  }
  ui_.transitions->cancel(slide_);
  y = parkedY_;
  isVisible = false;
  auto done = options_.onClose;
  done();
}

void overlay_game_control::showAlpha() { fadeHud(scope_, shared_from_this(), 1, kTag); }

void overlay_game_control::hideAlpha() { fadeHud(scope_, shared_from_this(), 0, kTag); }

// ---- Keys ----

void overlay_game_control::registerKeys() {
  // The key map belongs to the runtime; without one the controls answer touches only.
  if (!ui_.hub->platform.runtime) return;
  auto& keys = ui_.hub->platform.runtime->keys();
  std::weak_ptr<overlay_game_control> weak = std::static_pointer_cast<overlay_game_control>(shared_from_this());
  // The centre is asked for through the callback each time, but joyMax is copied once, at
  // registration.
  keys.setStick(
      [weak]() -> std::optional<engine::input::Point> {
        auto self = weak.lock();
        return self ? centreOf(self->stick_) : std::nullopt;
      },
      float(stick_->joyMax));
  keys.setControl("punch", [weak]() -> std::optional<engine::input::Point> {
    auto self = weak.lock();
    if (!self) return std::nullopt;
    // While the smasher shows, the punch key presses it in place of the hidden Punch button.
    if (self->smasher_->isVisibleInTree()) return centreOf(self->smasher_);
    return centreOf(self->punch_);
  });
  // Takes a pointer to the member, not a copy of the button, so each request reads the field as it
  // stands then.
  auto button = [weak](std::shared_ptr<engine::widgets::Button> overlay_game_control::*pick) {
    return [weak, pick]() -> std::optional<engine::input::Point> {
      auto self = weak.lock();
      return self ? centreOf((*self).*pick) : std::nullopt;
    };
  };
  keys.setControl("kick", button(&overlay_game_control::kick_));
  keys.setControl("block", button(&overlay_game_control::block_));
  keys.setControl("special", button(&overlay_game_control::special_));
}

// ---- Tear-down ----

void overlay_game_control::clean() {
  if (cleaned_) return;
  // Set before the work below, so a second or nested call returns at once.
  cleaned_ = true;
  say("destroyed");
  // Ends the stick's per-frame call, so onStick no longer runs on controls being torn down.
  if (stick_) stick_->Clean();
  ui_.touch->removeListener(zoneListener_);
  if (ui_.hub->platform.runtime) {
    auto& keys = ui_.hub->platform.runtime->keys();
    for (const char* name : {"stick", "punch", "kick", "block", "special"}) keys.clearControl(name);
  }
  // Closes the timers and transitions, some of whose callbacks use a bare this, before the group
  // leaves its parent.
  scope_.clean();
  removeSelf();
}

}  // namespace controls
