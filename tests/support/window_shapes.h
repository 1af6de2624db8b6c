#pragma once
// The shapes of window a player may have (3:2, 4:3, 16:9, 19.5:9, 21:9 and portrait) and
// what every screen must do at each: lie over the whole visible area, so that a touch
// anywhere on it lands on the screen on top.
#include <gtest/gtest.h>

#include <string>

#include "engine/display/node.h"
#include "engine/display/stage.h"
#include "support/layout_check.h"

namespace testsupport {

struct WindowShape {
  int w, h;
  const char* name;
};
inline constexpr WindowShape kWindowShapes[] = {{960, 640, "960x640"},     {1024, 768, "1024x768"},
                                                {1136, 640, "1136x640"},   {2436, 1125, "2436x1125"},
                                                {2560, 1080, "2560x1080"}, {640, 960, "640x960"}};

// Launch options (any record with windowW and windowH) for a window of that shape.
template <class Options>
Options windowOf(const WindowShape& s, Options o = {}) {
  o.windowW = s.w;
  o.windowH = s.h;
  return o;
}

// Every point of a 13 x 9 grid over the visible area, its edges included, falls on `overlay`.
inline ::testing::AssertionResult touchesLandOn(const engine::display::Stage& stage,
                                                const engine::display::Node& overlay) {
  const engine::display::Bounds v = visibleArea(stage.metrics());
  for (int i = 0; i <= 12; ++i)
    for (int j = 0; j <= 8; ++j) {
      const double x = v.xMin + 0.5 + (v.width() - 1) * i / 12, y = v.yMin + 0.5 + (v.height() - 1) * j / 8;
      auto hit = engine::display::topmostAt(stage.root(), x, y);
      if (!hit || !hit->isInside(overlay))
        return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") a touch reaches "
                                             << (hit ? nodePath(*hit) : std::string("nothing"));
    }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
