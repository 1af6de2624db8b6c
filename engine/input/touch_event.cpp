/*
 * Turns a touch phase into a lower-case word; a value outside the enum also gives "cancelled".
 */
#include "engine/input/touch_event.h"

namespace engine::input {

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: break;
  }
  return "cancelled";
}

}  // namespace engine::input
