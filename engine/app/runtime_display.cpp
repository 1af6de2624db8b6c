// The runtime's display side: window, stage, transitions, drawing and screenshots.
#include <SDL.h>

#include "engine/app/runtime.h"
#include "engine/core/log.h"

namespace engine::app {
namespace {
const TaggedLog log("runtime");
}

bool Runtime::openDisplay() { return true; }
void Runtime::stepTransitions() {}
void Runtime::draw() {}
bool Runtime::screenshot(const std::string& file) {
  log("no screenshot yet", file);
  return false;
}
std::pair<float, float> Runtime::windowToContent(float x, float y) const { return {x, y}; }

}  // namespace engine::app
