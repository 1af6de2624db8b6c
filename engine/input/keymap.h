#pragma once
// Keys onto synthetic touches on named on-screen controls, so that a keyboard plays the
// touch controls exactly as fingers do (hit testing, shields, focus and all).
//
// Controls register where they are ("stick", "punch", "kick", "block", "special",
// "back"); a control without a position (unregistered, or its function answers nullopt,
// e.g. while hidden) gets no touches. Default keys:
//   stick    arrows or WASD; each axis held is pushed by 0.6 of the stick's reach, or all
//            of it with Shift held (run); a diagonal pushes both axes by that much
//   punch J, kick K, block L, special I; Escape and AC Back tap the "back" control (the
//   runtime's: the top screen's back, close or resume control, the fight's pause button).
// The stick's touch begins at its centre when the first direction key goes down, moves with
// every change and ends when the last one goes up. Buttons begin on key down and end on key
// up; back begins on key down and ends one frame later. Key repeat is ignored.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/touch_event.h"

namespace engine::input {

struct Point {
  float x = 0, y = 0;
};

enum class KeyAction { StickUp, StickDown, StickLeft, StickRight, Run, Punch, Kick, Block, Special, Back };

class KeyMap {
 public:
  // Walk and run pushes per axis, as fractions of the stick's reach: 0.6 lies past the walk
  // threshold (0.3) and below the run one (0.9); a full push runs. Pushing each axis (not
  // the diagonal's length) keeps Down+Right past the diagonal duck's 0.5 on both axes, so
  // keyed combinations reach DUCK_FORWARD.
  static constexpr float kWalkPush = 0.6f;
  static constexpr float kRunPush = 1.0f;

  using Locator = std::function<std::optional<Point>()>;

  KeyMap();  // the default keys above

  void bind(const std::string& key, KeyAction action);
  void unbind(const std::string& key);
  std::optional<KeyAction> actionOf(const std::string& key) const;
  // Every bound key name, sorted.
  std::vector<std::string> keyNames() const;

  // Registers (or replaces) a control's position; an empty locator removes it.
  void setControl(const std::string& name, Locator where);
  // The stick also gives its reach (the knob's largest distance from the centre).
  void setStick(Locator centre, float reach);
  void clearControl(const std::string& name);

  // Touches a key change makes now.
  std::vector<TouchEvent> onKey(const KeyEvent& e);
  // Touches deferred to the next frame (the pause tap's end); call once per frame first.
  std::vector<TouchEvent> nextFrame();

  static const char* controlName(KeyAction a);  // "punch", ... ("stick" for directions)

 private:
  std::optional<Point> locate(const std::string& name) const;
  std::optional<Point> stickPoint() const;
  void stickChanged(std::vector<TouchEvent>& out);

  std::map<std::string, KeyAction> bindings_;
  std::map<std::string, Locator> controls_;
  float stickReach_ = 0;
  std::set<std::string> down_;  // keys held, for repeat suppression
  std::map<KeyAction, int> held_;  // direction/run actions held (count of keys)
  bool stickActive_ = false;
  Point stickLast_;
  std::map<KeyAction, Point> buttonsDown_;  // buttons whose touch began, and where
  std::vector<TouchEvent> deferred_;
};

}  // namespace engine::input
