#pragma once
// How well a drawn node stands out from what lies behind it, as a player reads it: the frame
// is drawn with the node and without it, and every pixel the node changes is compared by the
// contrast ratio of relative luminances ((L1 + 0.05) / (L2 + 0.05), 1 to 21).
//
//   EXPECT_GE(testsupport::inkContrast(stage, *amount).median, testsupport::kReadableContrast);
//
// The median over the changed pixels judges the letters' body: a thin outline or the soft
// edge of the ink moves it little.
#include "engine/display/node.h"
#include "engine/display/stage.h"

namespace testsupport {

// The least contrast for large text in the web's accessibility guidelines (WCAG 2, level AA):
// every word a screen draws is at least that large on a phone.
inline constexpr double kReadableContrast = 3.0;

struct InkContrast {
  double median = 0;  // 0 when the node changed no pixel (or nothing could be read)
  int pixels = 0;     // pixels the node changed
};

InkContrast inkContrast(engine::display::Stage& stage, engine::display::Node& node);

}  // namespace testsupport
