/*
 * Hands out one read-only set of display defaults, built on the first call.
 */
#include "config.h"

namespace config {
const DisplayConfig& display() {
  static const DisplayConfig c;
  return c;
}
}  // namespace config
