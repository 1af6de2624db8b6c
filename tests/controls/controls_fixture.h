#pragma once
// A headless world with the fight's touch controls shown on the stage, as the fight builds
// them, and a poll that reads them the way the fight tick does (movement, action, special
// parameters, in that order). Fingers and keys reach them through the runtime.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "controls/overlay_game_control.h"
#include "engine/display/stage.h"
#include "widgets/alert_fixture.h"  // shoot(): screenshots where WIDGETS_SHOTS says
#include "widgets/ui_fixture.h"

struct ControlsWorld : UiWorld {
  fighter::TutorialState tutorial;
  int facing = FW_Constants::IS_FACING_RIGHT;
  std::shared_ptr<controls::overlay_game_control> controls;
  int closed = 0;

  // One poll of the fight tick.
  struct Poll {
    int64_t at = 0;
    int move = 0;  // the selected MOVES code, 0 for none
    int action = -1;
    std::optional<int> queued;
    bool blockWindow = false;
    bool horizontalLeft = false;  // any of LEFT, RIGHT, RUN_LEFT, RUN_RIGHT still set after getAction
  };
  std::vector<Poll> polls;

  explicit ControlsWorld(const std::string& character = "OLLIE PEMBERTON") {
    hub.platform.runtime = rt.get();
    controls::overlay_game_control::Options o;
    o.tutorial = &tutorial;
    o.GetPlayerData = [this]() -> std::optional<int> { return facing; };
    o.playerID = character;
    o.onClose = [this] { ++closed; };
    controls = controls::overlay_game_control::create(ui, o);
    rt->stage().root()->insert(controls);
    controls->show(false);
  }
  ~ControlsWorld() {
    if (controls) controls->clean();
  }

  Poll poll() {
    Poll p;
    p.at = now();
    auto& dpad = controls->getMovement();
    for (int m = 1; m <= 10; ++m)
      if (dpad[size_t(m)]) p.move = m;
    p.action = controls->getAction(facing);
    auto info = controls->getSpecialParam();
    p.queued = info.queuedAction;
    p.blockWindow = info.isBlockJustReleased;
    const auto& M = FW_Constants::MOVES;
    p.horizontalLeft = dpad[size_t(M.LEFT)] || dpad[size_t(M.RIGHT)] || dpad[size_t(M.RUN_LEFT)] || dpad[size_t(M.RUN_RIGHT)];
    return p;
  }
  // Polls once a frame after the stick's update, as the fight's handler does.
  void pollEveryFrame() {
    rt->frameEvents().add([this] { polls.push_back(poll()); });
  }
  std::vector<int> actionsSeen() const {
    std::vector<int> out;
    for (const auto& p : polls)
      if (p.action != -1) out.push_back(p.action);
    return out;
  }
  // The distinct directions held in turn (a run of equal polls counts once).
  std::vector<int> movesSeen() const {
    std::vector<int> out;
    int last = 0;
    for (const auto& p : polls) {
      if (p.move != 0 && p.move != last) out.push_back(p.move);
      last = p.move;
    }
    return out;
  }

  // Content points of the controls.
  static engine::display::Point centre(const engine::display::NodePtr& n) { return n->localToContent({0, 0}); }
  engine::display::Point stickCentre() const { return centre(controls->stick()); }

  // A finger (touch id) on a control.
  void press(const engine::display::NodePtr& n, engine::input::TouchId id = 21) {
    auto p = centre(n);
    touch(engine::input::TouchPhase::Began, float(p.x), float(p.y), id);
    frames();
  }
  void release(const engine::display::NodePtr& n, engine::input::TouchId id = 21, double dx = 0) {
    auto p = centre(n);
    touch(engine::input::TouchPhase::Ended, float(p.x + dx), float(p.y), id);
    frames();
  }
  // The stick finger: down at the centre, then moved by (dx, dy).
  void drag(double dx, double dy, engine::input::TouchId id = 11) {
    auto c = stickCentre();
    touch(engine::input::TouchPhase::Began, float(c.x), float(c.y), id);
    touch(engine::input::TouchPhase::Moved, float(c.x + dx), float(c.y + dy), id);
    frames();
  }
  void moveStick(double dx, double dy, engine::input::TouchId id = 11) {
    auto c = stickCentre();
    touch(engine::input::TouchPhase::Moved, float(c.x + dx), float(c.y + dy), id);
    frames();
  }
  void lift(engine::input::TouchId id = 11) {
    auto c = stickCentre();
    touch(engine::input::TouchPhase::Ended, float(c.x), float(c.y), id);
    frames();
  }
  void key(const std::string& name, bool down) {
    rt->queueKey({name, down});
    frames();
  }
};

