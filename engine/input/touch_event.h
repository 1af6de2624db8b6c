#pragma once
// One touch event, in content coordinates (the 960 x 640 letterboxed area).
#include <cstdint>
#include <string>

namespace engine::input {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);  // "began", "moved", "ended", "cancelled"

// Touch ids: fingers get SDL's ids mapped into 1..999; the mouse is 0; the key map's
// synthetic touches use the reserved ids below.
using TouchId = int64_t;
constexpr TouchId kMouseTouchId = 0;
constexpr TouchId kStickTouchId = 1001;
constexpr TouchId kPunchTouchId = 1002;
constexpr TouchId kKickTouchId = 1003;
constexpr TouchId kBlockTouchId = 1004;
constexpr TouchId kSpecialTouchId = 1005;
constexpr TouchId kBackTouchId = 1006;

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  TouchId id = 0;
  float x = 0, y = 0;
  float xStart = 0, yStart = 0;  // where this touch began (filled by the router)
  int64_t time = 0;              // engine clock ms (filled by the router)
};

struct KeyEvent {
  std::string key;  // SDL's key name: "Left", "A", "Left Shift", "Escape"
  bool down = true;
};

}  // namespace engine::input
