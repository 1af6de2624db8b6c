#pragma once
// `joystick`: the fight's on-screen analogue stick. A ring with a knob that one finger drags;
// the stick measures how far and which way the finger has moved since it touched down and
// keeps that in four outputs, calls its owner's `onMove` once every frame (touched or not,
// shown or not) and its owner's `onRelease` when the finger lifts. It turns nothing into
// moves itself: the touch controls read the outputs.
//
// Outputs (absent at rest, which includes "touched but not moved yet"):
//   joyX, joyY  the displacement over joyMax, clamped to the unit disc, y downwards;
//   joyAngle    0 up, clockwise, in [0, 360);  joyVector  the clamped length over joyMax.
// They are worked out through the angle, in that order, so a push exactly straight up has a
// joyX of exactly 0 while the other axis pushes leave a residue of about 1e-16.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/core/timer.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

namespace controls {

class joystick : public engine::display::Group {
 public:
  struct Options {
    std::string outerSheet = "image_sheets.gameplay_data2", outerFrame = "joystick_base";
    std::string pressSheet = "image_sheets.gameplay_data2", pressFrame = "joystick_baseOn";
    std::string innerImage;  // the knob's picture file
    double innerImageWidth = 64;
    double position_x = 0, position_y = 0;
    double outerAlpha = 0.4, innerAlpha = 0.8, ghost = 0, joystickAlpha = 1;
    std::function<void(joystick&)> onMove;  // every frame, from newJoystick until Clean
    std::function<void()> onRelease;        // after each release
  };

  // Builds the stick; its onMove is registered on `frames` (the runtime's) at once. Without
  // frame events (a world with no runtime) it is never called, with a log line.
  static std::shared_ptr<joystick> newJoystick(const FW_UIContext& ui, engine::FrameEvents* frames, Options options);

  // Releases the finger's focus, puts the disc and the knob back at the centre, clears the
  // outputs, dims the pressed ring and stops the opening transitions.
  void joystickStop();
  // Removes the touch listener and the per-frame call; the owner removes the group.
  void Clean();

  // Pieces, back to front.
  std::shared_ptr<engine::display::Node> joystickOuter, joystickPress, joystickInner;
  std::shared_ptr<engine::display::Circle> joystickTouch;

  double joyMax = 0;
  double joyCentreX = 0, joyCentreY = 0;
  std::optional<double> joyX, joyY, joyAngle, joyVector;
  std::function<void()> onRelease;

 protected:
  joystick() = default;

 private:
  bool onTouch(const engine::input::TouchEvent& e);
  void computeOutputs();
  void placeKnob();

  FW_UIContext ui_;
  engine::FrameEvents* frames_ = nullptr;
  engine::FrameEvents::ListenerId frameListener_ = 0;
  engine::input::TouchRouter::ListenerId touchListener_ = 0;
  std::function<void(joystick&)> onMove_;
  double innerAlpha_ = 0.8;
  double markX_ = 0, markY_ = 0;  // finger minus disc at touch-down
  std::set<engine::input::TouchId> focused_;
  engine::tween::TransitionId openRing_ = 0, openKnob_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the pieces its callbacks reach
};

}  // namespace controls
